// The page: runs the program (build-web/scomponi.js, the same C++ compiled to WebAssembly)
// with the polynomial as its operand and --no-wait, shows what it writes, sets the final
// factorisations apart, and plots the polynomial with the zeros that the run found.
"use strict";

(function () {
  const field = document.getElementById("polinomio");
  const form = document.getElementById("modulo");
  const transcript = document.getElementById("trascrizione");
  const final = document.getElementById("finale");
  const plot = document.getElementById("grafico");
  const options = {
    rational: document.getElementById("opzione-rational"),
    ruffini: document.getElementById("opzione-ruffini"),
    complete: document.getElementById("opzione-complete"),
  };
  const decoder = new TextDecoder("utf-8");
  let output = [];
  let errors = [];
  let program = null;

  function text(chunks) {
    const size = chunks.reduce((n, c) => n + c.length, 0);
    const all = new Uint8Array(size);
    let at = 0;
    for (const c of chunks) {
      all.set(c, at);
      at += c.length;
    }
    return decoder.decode(all);
  }

  function run(args) {
    output = [];
    errors = [];
    const status = program.callMain(args);
    return { status, stdout: text(output), stderr: text(errors) };
  }

  // The typed polynomial, from the echo "1x^3+-6x^2+11x^1+-6 = 0" (highest power first).
  function typedPolynomial(stdout) {
    const echo = stdout.match(/(?:^|\n|riprovare\.)((?:-?\d+x\^\d+\+)*-?\d+) = 0\n/);
    if (!echo) {
      return null;
    }
    return echo[1].split("+").map((term) => Number(term.split("x")[0]));
  }

  // The value of a zero as the run writes it: an integer, a fraction, or the quadratic
  // formula's "(C(B + OsqrtR))/T"; null for a complex one.
  function valueOf(zero) {
    if (zero.includes("i*") || !/^[-0-9+/() sqrt]+$/.test(zero)) {
      return null;
    }
    const expression = zero.replace(/sqrt(\d+)/g, "Math.sqrt($1)").replace(/(\d)\(/g, "$1*(");
    const value = Function('"use strict"; return (' + expression + ");")();
    return Number.isFinite(value) ? value : null;
  }

  // The zeros of a factorisation line "2(x-1/2)(x-(0 + 4i*1)/4) = 0": the text after "(x-".
  function factorZeros(line) {
    const zeros = [];
    let depth = 0;
    let start = -1;
    for (let i = 0; i < line.length; i++) {
      if (line[i] === "(") {
        if (depth === 0 && line.startsWith("(x-", i)) {
          start = i + 3;
        }
        depth++;
      } else if (line[i] === ")") {
        depth--;
        if (depth === 0 && start >= 0) {
          zeros.push(line.slice(start, i));
          start = -1;
        }
      }
    }
    return zeros;
  }

  function zerosOfRun(stdout) {
    const found = [];
    for (const m of stdout.matchAll(/Lo zero della funzione e': (\S+)\n/g)) {
      found.push(m[1]);
    }
    const finalLine = stdout.match(/La scomposizione finale e':\n(.*)/);
    if (finalLine) {
      found.push(...factorZeros(finalLine[1]));
    }
    return [...new Set(found)].map((t) => ({ text: t, value: valueOf(t) })).filter((z) => z.value !== null);
  }

  function horner(p, x) {
    return p.reduce((v, c) => v * x + c, 0);
  }

  const svg = "http://www.w3.org/2000/svg";
  function element(name, attributes, parent) {
    const e = document.createElementNS(svg, name);
    for (const [k, v] of Object.entries(attributes)) {
      e.setAttribute(k, v);
    }
    parent.appendChild(e);
    return e;
  }

  function drawPlot(p, zeros) {
    plot.replaceChildren();
    if (!p || p.length < 2) {
      return;
    }
    const values = zeros.map((z) => z.value);
    let low = values.length ? Math.min(...values) : -5;
    let high = values.length ? Math.max(...values) : 5;
    const margin = Math.max(1, (high - low) * 0.25);
    low -= margin;
    high += margin;
    const width = 400, height = 300, samples = 400;
    const points = [];
    for (let i = 0; i <= samples; i++) {
      const x = low + ((high - low) * i) / samples;
      points.push([x, horner(p, x)]);
    }
    // The vertical scale from the middle of the values, so that a steep end does not flatten
    // the rest; what passes it is cut at the edge.
    const ys = points.map(([, y]) => y).filter(Number.isFinite).sort((a, b) => a - b);
    let bottom = Math.min(0, ys[Math.floor(ys.length * 0.1)]);
    let top = Math.max(0, ys[Math.floor(ys.length * 0.9)]);
    if (top - bottom < 1e-9) {
      top += 1;
      bottom -= 1;
    }
    const sx = (x) => ((x - low) / (high - low)) * width;
    const sy = (y) => height - ((Math.min(Math.max(y, bottom), top) - bottom) / (top - bottom)) * height;
    element("line", { class: "asse", x1: 0, x2: width, y1: sy(0), y2: sy(0) }, plot);
    if (low < 0 && high > 0) {
      element("line", { class: "asse", x1: sx(0), x2: sx(0), y1: 0, y2: height }, plot);
    }
    element("path", { class: "curva", d: points.map(([x, y], i) => (i ? "L" : "M") + sx(x).toFixed(2) + " " +
                                                             sy(y).toFixed(2)).join(" ") }, plot);
    zeros.forEach((z, i) => {
      const mark = element("g", { class: "zero", "data-zero": z.text }, plot);
      element("circle", { cx: sx(z.value), cy: sy(0), r: 4 }, mark);
      const label = element("text", { x: sx(z.value) + 5, y: sy(0) - 8 - 14 * (i % 3) }, mark);
      label.textContent = z.text;
    });
  }

  function show(result) {
    transcript.textContent = result.stdout;
    final.classList.toggle("errore", result.stderr !== "");
    if (result.stderr !== "") {
      final.textContent = result.stderr.trim();
      drawPlot(null, []);
      return;
    }
    const lines = [];
    for (const heading of ["La scomposizione finale e':", "La scomposizione in fattori irriducibili e':"]) {
      const m = result.stdout.match(new RegExp(heading + "\\n(.*)"));
      if (m) {
        lines.push(heading + " " + m[1]);
      }
    }
    if (!lines.length) {
      lines.push(result.stdout.trim().split("\n").pop());
    }
    final.textContent = lines.join("\n");
    drawPlot(typedPolynomial(result.stdout), zerosOfRun(result.stdout));
  }

  // A control character typed or pasted into the field, with its place (counted in
  // characters from 1, as the program counts): no polynomial holds one, and the program could
  // not even see a NUL (its operand, a C string, would end there); null when there is none.
  function controlCharacter(typed) {
    const characters = [...typed];
    const at = characters.findIndex((c) => /\p{Cc}/u.test(c));
    if (at < 0) {
      return null;
    }
    const code = characters[at].codePointAt(0).toString(16).toUpperCase().padStart(4, "0");
    return "scomponi: polinomio non valido: carattere di controllo U+" + code + " alla posizione " + (at + 1);
  }

  function scomponi() {
    const refused = controlCharacter(field.value);
    if (refused) {
      show({ status: 2, stdout: "", stderr: refused + "\n" });
      return;
    }
    const args = ["--no-wait"];
    for (const name of ["rational", "ruffini", "complete"]) {
      if (options[name].checked && !options[name].disabled) {
        args.push("--" + name);
      }
    }
    args.push("--", field.value);
    show(run(args));
  }

  form.addEventListener("submit", (event) => {
    event.preventDefault();
    if (program) {
      scomponi();
    }
  });

  createScomponi({
    scomponiOutput: (bytes) => output.push(bytes),
    scomponiError: (bytes) => errors.push(bytes),
    print: () => {},
    printErr: () => {},
  }).then((instance) => {
    program = instance;
    if (!run(["--version"]).stdout.includes("NTL")) {
      options.complete.disabled = true;
      document.getElementById("nota-complete").hidden = false;
    }
    scomponi();
  });
})();
