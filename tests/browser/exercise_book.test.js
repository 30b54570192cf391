// The page as the exercise book, in Debian's chromium driven by Playwright: the solution of
// an example of every method (one element per step with its `data-metodo`), the solutions and
// the graph's marks against the program's JSON for generated polynomials (approximate
// solutions included), a new polynomial always replacing the old graph and a failure leaving
// none, the curve cut where it leaves the scale (never drawn along an edge), the link of an
// exercise and Back, a refused polynomial marked, the sheet printed on A4, a phone's width,
// axe-core finding no violation, and no script evaluated. Screenshots of the page's states
// go to SCOMPONI_SCREENSHOTS (build-web/screenshots) for a person to look at.
//
//     SCOMPONI_WEB=build-web/web SCOMPONI_LINUX=build/scomponi node --test tests/browser
"use strict";
const test = require("node:test");
const assert = require("node:assert");
const fs = require("node:fs");
const path = require("node:path");
const { spawnSync } = require("node:child_process");
const { web, linux, screenshots, onLinux, serve, launch, open, runInPage } = require("./support.js");

// The Linux program's object for the polynomial (`scomponi --json -- POLINOMIO`).
function jsonOnLinux(operand) {
  const done = spawnSync(linux, ["--json", "--", operand], { env: { ...process.env, LC_ALL: "C.UTF-8" }, input: "" });
  return JSON.parse(done.stdout.toString("utf8"));
}

// The Linux program's text as the page writes it: the minus sign, superscripts as the
// digits that a sup element holds ("x⁴ - 4" as "x4 − 4").
function asOnThePage(text) {
  return text.replace(/-/g, "\u2212").replace(/[\u2070\u00b9\u00b2\u00b3\u2074-\u2079]/g,
                                           (c) => String("\u2070\u00b9\u00b2\u00b3\u2074\u2075\u2076\u2077\u2078\u2079".indexOf(c)));
}

// What the Linux program writes under --explain in a UTF-8 locale (its own writer of the
// textbook's notation, apart from the page's, which draws from the object's data): the
// equation as it writes it ("Equazione: (x² - 4)(x + 1) = 0"), and its final list of
// solutions, each as "x = ∛2", "x = −√(2 + √3)" or "x ≈ 1,25992" (without its place and its
// multiplicity), both with the minus sign.
function explainedOnLinux(operand) {
  const done = spawnSync(linux, ["--explain", "--no-wait", "--", operand], { env: { ...process.env, LC_ALL: "C.UTF-8" },
                                                                            input: "" });
  const lines = done.stdout.toString("utf8").split("\n");
  const equation = lines.find((l) => l.startsWith("Equazione: "));
  const last = lines.find((l) => /^(Soluzione reale|Soluzioni reali in ordine crescente): /.test(l));
  const solutions = last ? last.replace(/^[^:]*: /, "").split(/, (?=x)/).map((e) =>
    e.replace(/^x[\u2080-\u2089]*/, "x").replace(/ \((doppia|tripla|molteplicità \d+)\)$/, "").replace(/-/g, "\u2212")) : [];
  return { equation: equation === undefined ? null : asOnThePage(equation), solutions,
           lines: lines.map(asOnThePage) };
}

// What the page shows of a solution: the steps' methods, the solutions listed, and the
// graph's geometry (its frame, the axis, the curve's pieces, the numbers on its axes, the
// marks with their labels' boxes, its accessible description).
function pageState() {
  const svg = document.getElementById("grafico");
  const frame = svg.querySelector(".cornice");
  const box = frame ? { left: +frame.getAttribute("x"), top: +frame.getAttribute("y"),
                        right: +frame.getAttribute("x") + +frame.getAttribute("width"),
                        bottom: +frame.getAttribute("y") + +frame.getAttribute("height") } : null;
  const axis = [...svg.querySelectorAll(".asse")].find((l) => l.getAttribute("y1") === l.getAttribute("y2"));
  const pieces = [];
  for (const [, command, x, y] of (svg.querySelector(".curva")?.getAttribute("d") || "")
    .matchAll(/([ML])(-?[\d.]+) (-?[\d.]+)/g)) {
    if (command === "M") {
      pieces.push([]);
    }
    pieces[pieces.length - 1].push([Number(x), Number(y)]);
  }
  const described = document.getElementById(svg.getAttribute("aria-describedby"));
  // Text as a reader reads it, MathML's roots and bars included: "(1 − √2)/2".
  const read = (node) => {
    const inner = () => [...node.childNodes].map(read).join("");
    const grouped = (e) => (e.childNodes.length > 1 || e.localName === "mrow" && e.children.length > 1 ? "(" + read(e) + ")" :
                            read(e));
    if (node.nodeType !== Node.ELEMENT_NODE) {
      return node.textContent;
    }
    if (node.localName === "mo" && node.previousElementSibling) {
      return " " + node.textContent + " "; // a binary operator
    }
    // A root over a number, "√2", "∛2"; over more, "√(2 + √3)", "∛((1 + √5)/2)".
    const radicand = (nodes) => (nodes.length === 1 && ["mn", "mi"].includes(nodes[0].localName) ? read(nodes[0]) :
                                 "(" + nodes.map(read).join("") + ")");
    if (node.localName === "msqrt") {
      return "\u221a" + radicand([...node.children]);
    }
    if (node.localName === "mroot") {
      const index = Number(node.children[1].textContent);
      const sign = index === 3 ? "\u221b" : index === 4 ? "\u221c" :
        String(index).replace(/\d/g, (d) => "\u2070\u00b9\u00b2\u00b3\u2074\u2075\u2076\u2077\u2078\u2079"[d]) + "\u221a";
      return sign + radicand([node.children[0]]);
    }
    if (node.localName === "mfrac") {
      return grouped(node.children[0]) + "/" + grouped(node.children[1]);
    }
    return inner();
  };
  // MathML's structure: "math(mo:−,mn:2,msqrt(mn:2))".
  const structure = (e) => (["mn", "mo", "mi"].includes(e.localName) ? e.localName + ":" + e.textContent :
                            e.localName + "(" + [...e.children].map(structure).join(",") + ")");
  return {
    shown: !document.getElementById("risultato").hidden,
    methods: [...document.querySelectorAll("#spiegazione [data-metodo]")].map((e) => e.dataset.metodo),
    headings: [...document.querySelectorAll("#spiegazione [data-metodo] > h3")].map((e) => e.textContent),
    explanation: document.getElementById("spiegazione").textContent,
    equation: document.querySelector("#spiegazione .equazione")?.textContent ?? null,
    // Each step's sentences, expressions and lines, its mathematics read aloud.
    steps: [...document.querySelectorAll("#spiegazione [data-metodo]")].map((e) =>
      [...e.querySelectorAll(".frase, .espressione, .zeri-t li")].map(read).join(" | ")),
    changes: [...document.querySelectorAll("#spiegazione .trasformazioni li")].map((e) => e.textContent),
    byFactor: [...document.querySelectorAll("#spiegazione .per-fattore li")].map(read),
    byFactorValues: [...document.querySelectorAll("#spiegazione .per-fattore li")].map((li) =>
      [...li.querySelectorAll("[data-valore]")].map((e) => Number(e.dataset.valore))),
    solutionMath: [...document.querySelectorAll("#soluzioni li")].map((li) => [...li.querySelectorAll("math")].map(structure)),
    ruffini: [...document.querySelectorAll("#spiegazione table.ruffini")].map((t) =>
      [...t.rows].map((r) => [...r.cells].map((c) => c.textContent))),
    solutions: [...document.querySelectorAll("#soluzioni li")].map((li) => ({ valore: li.dataset.valore ?? null,
                                                                             text: li.textContent })),
    box,
    axis: axis ? Number(axis.getAttribute("y1")) : null,
    pieces,
    ticks: [...svg.querySelectorAll("text.tacca")].map((t) => {
      const b = t.getBBox();
      return { axis: t.dataset.asse, text: t.textContent, x: +t.getAttribute("x"), y: +t.getAttribute("y"),
               inside: b.x >= 0 && b.y >= 0 && b.x + b.width <= svg.viewBox.baseVal.width &&
                       b.y + b.height <= svg.viewBox.baseVal.height };
    }),
    marks: [...svg.querySelectorAll("[data-zero]")].map((g) => {
      const circle = g.querySelector("circle");
      const label = g.querySelector("text").getBBox();
      return { zero: g.dataset.zero, valore: g.dataset.valore, x: +circle.getAttribute("cx"),
               y: +circle.getAttribute("cy"), label: { left: label.x, right: label.x + label.width, top: label.y,
                                                       bottom: label.y + label.height } };
    }),
    description: described ? described.textContent : null,
  };
}

// A number as the graph writes it on an axis ("−0,5", "2"); NaN for a power of ten.
function numeral(text) {
  return /·|10[⁰¹²³⁴⁵⁶⁷⁸⁹⁻]/.test(text) ? NaN : Number(text.replace("\u2212", "-").replace(",", "."));
}

const words = { 1: "semplice", 2: "doppia", 3: "tripla", 4: "quadrupla" };

// The page's solutions and graph against the program's object; `crossings` false where the
// curve between some zeros stays within a pixel of the axis on any linear scale.
function checkAgainst(state, json, operand, crossings = true) {
  const solutions = json.soluzioni || [];
  const what = operand + ": ";
  assert.ok(state.shown, what + "no solution shown");
  // The list of the solutions.
  if (!solutions.length) {
    assert.deepStrictEqual(state.solutions, [{ valore: null, text: "nessuna soluzione reale" }], what);
  } else {
    assert.deepStrictEqual(state.solutions.map((s) => Number(s.valore)), solutions.map((s) => s.valore), what);
    state.solutions.forEach((s, i) => assert.match(s.text, new RegExp(words[solutions[i].molteplicita] ||
                                                                      "molteplicità " + solutions[i].molteplicita),
                                                   what + "multiplicity"));
  }
  // One mark per real solution, in order, on the axis, its label inside the drawing.
  assert.deepStrictEqual(state.marks.map((m) => [m.zero, Number(m.valore)]), solutions.map((s) => [s.testo, s.valore]),
                         what + "marks");
  const { box } = state;
  const width = box.right - box.left;
  for (const [i, m] of state.marks.entries()) {
    assert.ok(Math.abs(m.y - state.axis) < 0.01, what + "a mark off the axis");
    assert.ok(m.x > box.left + 0.05 * width && m.x < box.right - 0.05 * width, what + "a zero without its margin");
    assert.ok(i === 0 || m.x >= state.marks[i - 1].x, what + "marks out of order");
    assert.ok(m.label.left >= box.left - 2 && m.label.right <= box.right + 2 && m.label.top >= box.top - 2 &&
              m.label.bottom <= box.bottom + 2, what + "the label of " + m.zero + " outside the drawing");
  }
  // No label over another.
  for (const [i, a] of state.marks.entries()) {
    for (const b of state.marks.slice(i + 1)) {
      assert.ok(a.label.right <= b.label.left || b.label.right <= a.label.left || a.label.bottom <= b.label.top ||
                b.label.bottom <= a.label.top, what + "the labels of " + a.zero + " and " + b.zero + " overlap");
    }
  }
  // Numbers on both axes, at least three each, inside the drawing, where the marks agree with them.
  for (const axis of ["x", "y"]) {
    assert.ok(state.ticks.filter((t) => t.axis === axis).length >= 3, what + "fewer than three numbers on " + axis);
  }
  assert.deepStrictEqual(state.ticks.filter((t) => !t.inside).map((t) => t.text), [], what + "numbers cut at the edge");
  const xs = state.ticks.filter((t) => t.axis === "x" && Number.isFinite(numeral(t.text)));
  if (xs.length >= 2 && state.marks.length) {
    const [a, b] = [xs[0], xs[xs.length - 1]];
    const at = (v) => a.x + ((v - numeral(a.text)) / (numeral(b.text) - numeral(a.text))) * (b.x - a.x);
    for (const m of state.marks) {
      assert.ok(Math.abs(at(Number(m.valore)) - m.x) < 0.5, what + "the mark of " + m.zero + " not where the axis says");
    }
  }
  // The curve inside the frame, cut at its edges, never drawn along one.
  assert.ok(state.pieces.length > 0, what + "no curve");
  for (const piece of state.pieces) {
    for (const [x, y] of piece) {
      assert.ok(x >= box.left - 0.01 && x <= box.right + 0.01 && y >= box.top - 0.01 && y <= box.bottom + 0.01,
                what + "the curve outside the frame");
    }
    for (let i = 1; i < piece.length; i++) {
      for (const edge of [box.top, box.bottom]) {
        assert.ok(!(Math.abs(piece[i - 1][1] - edge) < 0.02 && Math.abs(piece[i][1] - edge) < 0.02 &&
                    Math.abs(piece[i][0] - piece[i - 1][0]) > 0.1), what + "the curve drawn along an edge");
      }
    }
  }
  // The curve crosses the axis at each zero of odd multiplicity (and only there): the side of
  // the axis changes, the points on it (to the path's rounding) passed over.
  let crossed = 0;
  for (const piece of state.pieces) {
    let side = 0;
    for (const [, y] of piece) {
      const now = Math.abs(y - state.axis) <= 0.01 ? 0 : Math.sign(y - state.axis);
      if (now !== 0) {
        crossed += side !== 0 && now !== side ? 1 : 0;
        side = now;
      }
    }
  }
  if (crossings) {
    assert.strictEqual(crossed, solutions.filter((s) => s.molteplicita % 2 === 1).length, what + "crossings");
    // No label that the curve runs over.
    assert.deepStrictEqual(labelsUnderTheCurve(state), [], what + "labels under the curve");
  }
  // The equation as the program's text writes it (a product = 0 as given); the zeros in the
  // accessible description as its text writes them in a UTF-8 locale ("∛2", "−√(2 + √3)",
  // "1,25992": the page draws them from their parts); and each in the line of its factor, one
  // line per factor, the factor vanishing there.
  const written = explainedOnLinux(operand);
  assert.strictEqual(state.equation, written.equation, what + "the equation");
  assert.strictEqual(written.solutions.length, solutions.length, what + "the solutions written");
  const factors = json.scomposizione.fattori;
  assert.strictEqual(state.byFactor.length, factors.length, what + "the lines of the factors");
  for (const [i, s] of solutions.entries()) {
    const read = written.solutions[i];
    assert.ok(read.startsWith(s.esatta ? "x = " : "x \u2248 "), what + s.testo + " written as " + read);
    assert.ok(state.description.includes(read), what + read + " (" + s.testo + ") not in the description: " +
                                                 state.description);
    // (Solutions in a line are joined by ", "; a decimal comma has a digit after it.)
    const shown = new RegExp(read.replace(/[.*+?^${}()|[\]\\]/g, "\\$&") + "(, |$| )");
    assert.deepStrictEqual(state.byFactor.map((line) => shown.test(line)), factors.map((f, i) => i === s.fattore),
                           what + s.testo + " in its factor's line: " + state.byFactor.join("; "));
    const p = factors[s.fattore].polinomio.map(Number);
    const at = p.reduce((sum, c) => sum * s.valore + c, 0);
    const scale = p.reduce((sum, c) => sum * Math.abs(s.valore) + Math.abs(c), 0);
    assert.ok(Math.abs(at) <= 1e-5 * scale, what + s.testo + " not a zero of its factor " + p.join(","));
  }
  assert.deepStrictEqual(state.byFactorValues, factors.map((f, i) => solutions.filter((s) => s.fattore === i)
    .map((s) => s.valore)), what + "the values of each factor's line");
}

// Generated polynomials of every shape: products of textbook factors (a x + b, squares,
// quadratics without rational zeros, cubics with irrational zeros) times a constant.
function generated() {
  let seed = 20261225;
  const next = (n) => {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    return seed % n;
  };
  const times = (p, q) => {
    const r = new Array(p.length + q.length - 1).fill(0);
    p.forEach((a, i) => q.forEach((b, j) => (r[i + j] += a * b)));
    return r;
  };
  const factors = [() => [next(3) + 1, next(13) - 6], () => [1, 0, -(next(7) + 2)], () => [1, next(5) - 2, next(5) + 3],
                   () => [1, 0, next(5) - 2, next(7) - 3], () => [2, next(7) - 3, 0, next(5) - 5]];
  const cases = [];
  for (let k = 0; k < 40; k++) {
    let p = [[1, -1, 2, 3][next(4)]];
    for (let n = next(3) + 1; n > 0; n--) {
      p = times(p, factors[next(factors.length)]());
    }
    if (p.length < 2 || p.length > 12) {
      continue;
    }
    const degree = p.length - 1;
    cases.push(p.map((c, i) => (c === 0 ? "" : (c < 0 ? " - " : " + ") + Math.abs(c) +
                                (degree - i > 0 ? "x^" + (degree - i) : ""))).join("").trim().replace(/^\+ /, ""));
  }
  return cases;
}

// Does the segment from a to b ([x, y]) pass through the box { left, right, top, bottom }?
// (Sampled finely: a segment of the path is at most a few units long.)
function throughBox([x0, y0], [x1, y1], b) {
  const n = Math.max(1, Math.ceil(Math.hypot(x1 - x0, y1 - y0) / 0.25));
  for (let i = 0; i <= n; i++) {
    const x = x0 + ((x1 - x0) * i) / n, y = y0 + ((y1 - y0) * i) / n;
    if (x > b.left && x < b.right && y > b.top && y < b.bottom) {
      return true;
    }
  }
  return false;
}

// The labels of the marks that the curve runs over (their boxes shrunk by half a unit).
function labelsUnderTheCurve(state) {
  return state.marks.filter((m) => {
    const b = { left: m.label.left + 0.5, right: m.label.right - 0.5, top: m.label.top + 0.5, bottom: m.label.bottom - 0.5 };
    return state.pieces.some((piece) => piece.some((p, i) => i > 0 && throughBox(piece[i - 1], p, b)));
  }).map((m) => m.zero);
}

// One exercise of each kind of the chapter on equations of degree higher than two: products
// equal to 0, Ruffini's rule (with fractions among the candidates too), the raccoglimenti,
// the notable products, binomial, biquadratic and trinomial equations, x^4 + 4, squares of
// trinomials, irrational and approximate solutions, close zeros.
const chapter = [
  "(x^2 - 4)(x + 1) = 0", "x(x - 1)(2x + 3) = 0", "x^3 - 6x^2 + 11x - 6 = 0", "2x^3 - x^2 + 2x - 1 = 0",
  "x^3 - 2 = 0", "x^4 - 2 = 0", "x^6 - 5x^3 + 4 = 0", "x^4 - 5x^2 + 4 = 0", "x^4 - 4x^2 + 1 = 0", "x^4 + 4 = 0",
  "x^4 + x^2 + 1 = 0", "x^3 - 8 = 0", "8x^3 + 27 = 0", "x^3 - 3x^2 + 3x - 1 = 0", "x^4 + 2x^3 + 3x^2 + 2x + 1 = 0",
  "(x^2 - 1)^2 - (x + 1)^2 = 0", "x^4 - 16 = 0", "6x^3 - 2x^2 = 0", "x^3 - 4x = 0", "2x^3 + 3x^2 - 8x - 12 = 0",
  "x^3 - x^2 - 2x + 2 = 0", "6x^4 - 5x^3 - 13x^2 + 5x + 2 = 0", "x^5 - x^4 - 5x^3 + 5x^2 + 4x - 4 = 0",
  "x^4 - 10x^2 + 9 = 0", "2x^4 + x^3 - 8x^2 - x + 6 = 0",
];

// The candidates of each search as the console lists them under --explain ("DIV(-6) = { 1 -1
// ... }", "DIV(6)/DIV(2) = { 1/2 -1/2 ... }"), one list per search, in order.
function candidatesOnLinux(operand) {
  const done = spawnSync(linux, ["--explain", "--no-wait", "--", operand], { env: { ...process.env, LC_ALL: "C.UTF-8" },
                                                                            input: "" });
  const searches = [];
  for (const line of done.stdout.toString("utf8").split("\n")) {
    const listed = line.match(/^DIV\(-?\d+\)(\/DIV\(-?\d+\))? = \{ (.*) \}$/);
    if (listed) {
      if (!listed[1]) {
        searches.push([]);
      }
      searches[searches.length - 1].push(...listed[2].split(" "));
    }
  }
  return searches;
}

// The new kinds of steps and exact roots as the program writes them, gathered from its own
// objects into one: binomial, pure, biquadratic and trinomial equations, a sum of squares,
// the completion of the square, the square of a trinomial, and a step of a method the page
// does not know; roots of index 2 to 5, one under another.
function radicalsOnLinux() {
  const stepOf = (operand, method) => {
    const found = jsonOnLinux(operand).passi.find((s) => s.metodo === method);
    assert.ok(found, operand + ": no step " + method);
    return found;
  };
  const solutionOf = (operand) => ({ ...jsonOnLinux(operand).soluzioni[0], fattore: 0 });
  return {
    polinomio: ["1", "0", "0", "0", "0", "0", "-2"],
    passi: [
      stepOf("x^3 - 2", "equazione binomia"),
      stepOf("x^4 + 3", "equazione binomia"),
      stepOf("2x^2 - 6", "equazione pura"),
      stepOf("x^2 + 4", "somma di quadrati"),
      stepOf("x^4 - 4x^2 + 1", "equazione biquadratica"),
      stepOf("x^6 + x^3 - 1", "equazione trinomia"),
      stepOf("x^4 + 4", "completamento del quadrato"),
      stepOf("x^4 + 2x^3 + 3x^2 + 2x + 1", "quadrato di trinomio"),
      { metodo: "metodo sconosciuto", da: ["1", "0", "-1"], fattori: [["1", "-1"], ["1", "1"]] },
    ],
    scomposizione: { costante: "1", fattori: [{ polinomio: ["1", "0", "0", "0", "0", "0", "-2"], esponente: 1 }],
                     completa: true },
    soluzioni: ["x^4 - 2", "x^4 - 4x^2 + 1", "x^3 - 2", "x^5 - 3"].map(solutionOf).sort((a, b) => a.valore - b.valore),
  };
}

// An example of each method, with the method it shows.
const examples = [
  ["6x^3 - 2x^2", "raccoglimento totale"],
  ["4x^2 - 9", "differenza di quadrati"],
  ["8x^3 + 27", "somma di cubi"],
  ["x^3 - 8", "differenza di cubi"],
  ["x^2 - 6x + 9", "quadrato di binomio"],
  ["x^2 + 7x + 12", "trinomio notevole"],
  ["6x^2 - x - 2", "trinomio di secondo grado"],
  ["x^3 - 3x^2 + 3x - 1", "cubo di binomio"],
  ["2x^3 - x^2 + 2x - 1", "raccoglimento parziale"],
  ["x^3 - 6x^2 + 11x - 6", "regola di Ruffini"],
  ["x^2 + 4", "somma di quadrati"],
  ["x^2 - 3", "equazione pura"],
  ["x^3 - 2", "equazione binomia"],
  ["x^4 - 4x^2 + 1", "equazione biquadratica"],
  ["x^6 + x^3 - 1", "equazione trinomia"],
  ["x^4 + 4", "completamento del quadrato"],
  ["x^4 + 2x^3 + 3x^2 + 2x + 1", "quadrato di trinomio"],
  ["x^4 + 3x^3 + 6x^2 + 5x + 3", "fattorizzazione completa"],
];

test("the page as the exercise book", async (t) => {
  const server = await serve();
  const origin = "http://127.0.0.1:" + server.address().port;
  const browser = await launch();
  fs.mkdirSync(screenshots, { recursive: true });
  const shoot = (page, name) => page.screenshot({ path: path.join(screenshots, name + ".png"), fullPage: true });
  try {
    const page = await browser.newPage({ viewport: { width: 1100, height: 900 } });
    const problems = [];
    page.on("console", (message) => message.type() === "error" && problems.push(message.text()));
    page.on("pageerror", (error) => problems.push(String(error)));
    await page.addInitScript(() => {
      document.addEventListener("securitypolicyviolation", (e) => console.error("policy: " + e.violatedDirective));
    });
    await open(page, origin);
    const solve = async (operand, options = []) => {
      const got = await runInPage(page, options, operand);
      return { got, state: await page.evaluate(pageState), json: jsonOnLinux(operand) };
    };

    await t.test("the empty page: the field, the examples, no result", async () => {
      const state = await page.evaluate(pageState);
      assert.strictEqual(state.shown, false);
      assert.strictEqual(await page.inputValue("#polinomio"), "");
      assert.strictEqual(await page.evaluate(() => document.getElementById("dettagli").open), false);
      await shoot(page, "vuota");
    });

    await t.test("an example of every method: its steps, its solutions, its graph", async () => {
      // The page's own examples, one for each method in x (those in several letters, "in più
      // lettere: ...", are the letters' own, drawn without a graph).
      const listed = await page.evaluate(() => [...document.querySelectorAll("#esempi a")].map((a) =>
        [new URLSearchParams(a.getAttribute("href")).get("p"), a.textContent]));
      assert.deepStrictEqual(listed.filter(([, text]) => !text.startsWith("in più lettere")), examples);
      assert.ok(listed.some(([, text]) => text.startsWith("in più lettere")));
      for (const [operand, method] of examples) {
        const { got, state, json } = await solve(operand);
        assert.strictEqual(got.transcript, onLinux([], operand).stdout, operand);
        assert.deepStrictEqual(state.methods, json.passi.map((s) => s.metodo), operand);
        assert.ok(state.methods.includes(method), operand + ": " + state.methods.join(", "));
        assert.ok(state.headings.every((h, i) => h.toLowerCase() === state.methods[i].toLowerCase()), operand);
        // The textbook's notation: no "^", no "x^1", no "*", the minus sign.
        assert.doesNotMatch(state.explanation, /\^|\*|sqrt|\+ -|\+-/, operand);
        assert.doesNotMatch(state.explanation, /(^|[^a-zA-Z])-\s*\d/, operand);
        checkAgainst(state, json, operand);
      }
      // An equation as typed: what was done to it, then its solution.
      for (const operand of ["(x - 1)(x + 2) = 4", "x^2 = 4", "x/2 - 1/3"]) {
        const { state, json } = await solve(operand);
        assert.ok(json.trasformazioni.length > 0, operand);
        assert.deepStrictEqual(state.changes, json.trasformazioni.map((c) => c + "."), operand);
        checkAgainst(state, json, operand);
      }
      // A product = 0 as it was given, each factor factored on its own (no product expanded);
      // a difference of two squares as written.
      for (const operand of ["(x^2 - 4)(x + 1) = 0", "x(x - 1)(2x + 3) = 0", "-2(x - 3)^2 = 0",
                             "(x^2 - 1)^2 - (x + 1)^2 = 0"]) {
        const { state, json } = await solve(operand);
        assert.ok(json.fattori_dati || json.quadrati_dati, operand);
        assert.deepStrictEqual(state.changes, [], operand);
        assert.strictEqual(state.explanation.includes("Il primo membro è un prodotto"), Boolean(json.fattori_dati), operand);
        assert.deepStrictEqual(state.methods, json.passi.map((s) => s.metodo), operand);
        checkAgainst(state, json, operand);
      }
      // The solutions factor by factor, as the exercise book lists them.
      const byFactor = [
        ["(x^2 - 2)(x^3 + x + 1)(x - 1)^2", ["(x \u2212 1)2 = 0: x = 1 (doppia)", "x2 \u2212 2 = 0: x = \u2212\u221a2, x = \u221a2",
                                           "x3 + x + 1 = 0: x \u2248 \u22120,682328"]],
        ["x^4 + 4", ["x2 \u2212 2x + 2 = 0: nessuna soluzione reale (\u0394 < 0)",
                     "x2 + 2x + 2 = 0: nessuna soluzione reale (\u0394 < 0)"]],
        ["6x^3 - 2x^2", ["x2 = 0: x = 0 (doppia)", "3x \u2212 1 = 0: x = 1/3"]],
        // Two factors of each kind with irrational solutions: each its own.
        ["(x^2 - 2)(x^2 - 3)", ["x2 \u2212 3 = 0: x = \u2212\u221a3, x = \u221a3", "x2 \u2212 2 = 0: x = \u2212\u221a2, x = \u221a2"]],
        ["(x^3 - 2)(x^3 - 3x + 1)", ["x3 \u2212 3x + 1 = 0: x \u2248 \u22121,87939, x \u2248 0,347296, x \u2248 1,53209",
                                     "x3 \u2212 2 = 0: x = \u221b2"]],
        ["(4x^2 - 4x - 1)(x^2 - 8)(x^3 - 2)", ["x2 \u2212 8 = 0: x = \u22122\u221a2, x = 2\u221a2",
                                               "4x2 \u2212 4x \u2212 1 = 0: x = (1 \u2212 \u221a2)/2, x = (1 + \u221a2)/2",
                                               "x3 \u2212 2 = 0: x = \u221b2"]],
      ];
      for (const [operand, lines] of byFactor) {
        const { state, json } = await solve(operand);
        assert.strictEqual(state.byFactor.length, json.scomposizione.fattori.length, operand);
        assert.deepStrictEqual(state.byFactor, lines, operand);
      }
      // The roots drawn from their parts in MathML: the root sign over the radicand, the bar.
      const { state: roots, json: rootsJson } = await solve("(4x^2 - 4x - 1)(x^2 - 8)");
      assert.deepStrictEqual(rootsJson.soluzioni.map((s) => s.testo), ["-2sqrt(2)", "(1 - sqrt(2))/2", "(1 + sqrt(2))/2",
                                                                      "2sqrt(2)"]);
      assert.deepStrictEqual(roots.solutionMath, [["math(mo:\u2212,mn:2,msqrt(mn:2))"],
                                                  ["math(mfrac(mrow(mn:1,mo:\u2212,msqrt(mn:2)),mn:2))"],
                                                  ["math(mfrac(mrow(mn:1,mo:+,msqrt(mn:2)),mn:2))"],
                                                  ["math(mn:2,msqrt(mn:2))"]]);
      await shoot(page, "radici");
      // Ruffini's table as the school draws it: the coefficients, the zero with the products,
      // the sums ending in the remainder 0.
      await solve("x^3 - 6x^2 + 11x - 6");
      const state = await page.evaluate(pageState);
      assert.deepStrictEqual(state.ruffini[0], [["", "1", "\u22126", "11", "\u22126"], ["1", "", "1", "\u22125", "6"],
                                                ["", "1", "\u22125", "6", "0"]]);
      assert.match(state.explanation, /P\(1\) = 0/);
      await shoot(page, "risolta");
      await page.setViewportSize({ width: 360, height: 740 });
      await shoot(page, "risolta-360");
      await page.setViewportSize({ width: 1100, height: 900 });
    });

    await t.test("generated polynomials: the solutions and the marks as the JSON gives them", async () => {
      let approximate = 0;
      for (const operand of generated()) {
        const { state, json } = await solve(operand);
        approximate += (json.soluzioni || []).filter((s) => !s.esatta).length;
        checkAgainst(state, json, operand);
      }
      assert.ok(approximate > 0, "no approximate solution among the generated polynomials");
    });

    await t.test("a new polynomial replaces the old graph; a failure leaves none", async () => {
      const first = await solve("x^3 - 6x^2 + 11x - 6");
      assert.deepStrictEqual(first.state.marks.map((m) => m.zero), ["1", "2", "3"]);
      const second = await solve("x^2 - 8");
      assert.deepStrictEqual(second.state.marks.map((m) => m.zero), second.json.soluzioni.map((s) => s.testo));
      assert.strictEqual(second.state.marks.length, 2);
      checkAgainst(second.state, second.json, "x^2 - 8");
      await runInPage(page, [], "x^2 +");
      const failed = await page.evaluate(pageState);
      assert.deepStrictEqual([failed.shown, failed.marks, failed.pieces, failed.ticks, failed.solutions, failed.methods],
                             [false, [], [], [], [], []]);
      assert.strictEqual(failed.description, "");
    });

    await t.test("the curve is cut where it leaves the scale", async () => {
      // x^4 + 4 never reaches the axis: its lowest point (4, at 0) stays clear of it.
      const { state } = await solve("x^4 + 4");
      const lowest = Math.max(...state.pieces.flat().map(([, y]) => y));
      assert.ok(state.axis - lowest > 20, "x^4 + 4 drawn near the axis: " + (state.axis - lowest));
      // Four real zeros, the curve's shape between them on the scale.
      const quartic = "6x^4 - 5x^3 - 13x^2 + 5x + 2";
      const four = await solve(quartic);
      assert.strictEqual(four.json.soluzioni.length, 4);
      assert.ok(four.json.soluzioni.every((s) => !s.esatta));
      checkAgainst(four.state, four.json, quartic);
      // 16 real zeros close together, each label readable (the curve between the inner ones
      // is a millionth of its outer lobes).
      const swinnertonDyer = "x^16 - 136x^14 + 6476x^12 - 141912x^10 + 1513334x^8 - 7453176x^6 + 13950764x^4 - " +
                             "5596840x^2 + 46225";
      const sixteen = await solve(swinnertonDyer);
      assert.strictEqual(sixteen.json.soluzioni.length, 16);
      checkAgainst(sixteen.state, sixteen.json, swinnertonDyer, false);
      // Steep past its outer zeros, it leaves the scale there: cut at the frame's edge.
      const ends = four.state.pieces.flatMap((p) => [p[0][1], p[p.length - 1][1]]);
      assert.ok(ends.some((y) => Math.abs(y - four.state.box.top) < 0.01 || Math.abs(y - four.state.box.bottom) < 0.01),
                "the quartic is not cut");
    });

    await t.test("the link of an exercise runs it, and Back goes to the previous one", async () => {
      await open(page, origin, "?p=x%5E4%2B4&opzioni=complete");
      assert.strictEqual(await page.inputValue("#polinomio"), "x^4+4");
      assert.strictEqual(await page.isChecked("#opzione-complete"), true);
      assert.strictEqual(await page.textContent("#trascrizione"), onLinux(["--complete"], "x^4+4").stdout);
      await page.fill("#polinomio", "x^2 - 1");
      await page.press("#polinomio", "Enter");
      assert.strictEqual(await page.evaluate(() => location.search), "?p=x%5E2+-+1&opzioni=complete");
      // Given with an option, the exercise shows what the option changes: the transcript, open.
      assert.strictEqual(await page.evaluate(() => document.getElementById("dettagli").open), true);
      await page.uncheck("#opzione-complete");
      assert.strictEqual(await page.evaluate(() => location.search), "?p=x%5E2+-+1");
      assert.strictEqual(await page.textContent("#trascrizione"), onLinux([], "x^2 - 1").stdout);
      await page.click("#esempi a >> text=somma di cubi");
      assert.strictEqual(await page.inputValue("#polinomio"), "8x^3 + 27");
      assert.deepStrictEqual((await page.evaluate(pageState)).methods, jsonOnLinux("8x^3 + 27").passi.map((s) => s.metodo));
      const back = async (operand, options) => {
        await page.waitForFunction((p) => document.getElementById("polinomio").value === p, operand);
        assert.strictEqual(await page.textContent("#trascrizione"), onLinux(options, operand).stdout, operand);
        assert.strictEqual(await page.isChecked("#opzione-complete"), options.includes("--complete"), operand);
      };
      await page.goBack();
      await back("x^2 - 1", []);
      await page.goBack();
      await back("x^2 - 1", ["--complete"]);
      await page.goBack();
      await back("x^4+4", ["--complete"]);
      await page.goForward();
      await back("x^2 - 1", ["--complete"]);
      // Opened in a new page from the address it left, the same exercise.
      const again = await browser.newPage();
      await open(again, origin, await page.evaluate(() => location.search));
      assert.strictEqual(await again.inputValue("#polinomio"), "x^2 - 1");
      assert.strictEqual(await again.textContent("#trascrizione"), onLinux(["--complete"], "x^2 - 1").stdout);
      await again.close();
    });

    await t.test("several letters: the steps of the scomposizione as the JSON gives them, no solutions, no graph",
                 async () => {
      for (const operand of ["ax + ay + bx + by", "x^2 - 5xy + 6y^2", "3a^2b - 6ab^2", "x^2 + 2xy + y^2 - 9",
                             "a^3 - 3a^2b + 4b^3", "x^2y^2 + 1"]) {
        const { got, state, json } = await solve(operand);
        assert.strictEqual(got.transcript, onLinux([], operand).stdout, operand);
        assert.deepStrictEqual(state.methods, json.passi.map((s) => s.metodo), operand);
        assert.doesNotMatch(state.explanation, /\^|\*|\+ -|\+-/, operand);
        assert.strictEqual(await page.evaluate(() => getComputedStyle(document.getElementById("grafico")).display), "none",
                           operand);
        assert.strictEqual(state.solutions.length, 1, operand);
        // The scomposizione as the program's text writes it, but for the minus sign.
        const last = onLinux([], operand).stdout.split("\n").find((l) => l.startsWith("Scomposizione"));
        const shown = await page.evaluate(() => document.querySelector("#spiegazione .scomposizione .espressione")
          .textContent);
        assert.strictEqual(shown.replace(/\u2212/g, "-"),
                           last.replace(/^Scomposizione: /, "")
                             .replace(/[\u2070\u00b9\u00b2\u00b3\u2074-\u2079]/g,
                                      (d) => String("\u2070\u00b9\u00b2\u00b3\u2074\u2075\u2076\u2077\u2078\u2079".indexOf(d))),
                           operand);
        if (operand === "ax + ay + bx + by") {
          await shoot(page, "lettere");
        } else if (operand === "a^3 - 3a^2b + 4b^3") {
          await shoot(page, "lettere-ruffini");
        }
      }
      // Back to one letter: the graph again.
      await solve("x^2 - 1");
      assert.notStrictEqual(await page.evaluate(() => getComputedStyle(document.getElementById("grafico")).display), "none");
    });

    await t.test("a refused polynomial: the message, the typed text with the wrong character marked", async () => {
      const table = [
        // typed, the text shown with its mark in [], missing: the mark stands for what is missing
        ["x^2 +", "x^2 +[\u2423]", true],
        ["x^2 + 3y = 1", "x^2 + 3y [=] 1", false],
        ["x^2 + \u00e9", "x^2 + [\u00e9]", false],
        ["x^2 + 3x^", "x^2 + 3x^[\u2423]", true],
        ["x^2 # 1", "x^2 [#] 1", false],
        ["x^^2", "x^[^]2", false],
        ["3x^25", null, false],
      ];
      for (const [typed, marked, missing] of table) {
        await page.fill("#polinomio", typed);
        await page.press("#polinomio", "Enter");
        const shown = await page.evaluate(() => {
          const code = document.querySelector("#errore code");
          const mark = code?.querySelector("mark");
          return {
            message: document.querySelector("#errore .messaggio")?.textContent,
            marked: code ? [...code.childNodes].map((n) => (n === mark ? "[" + n.textContent + "]" : n.textContent)).join("") :
                           null,
            missing: mark ? mark.classList.contains("manca") : false,
            invalid: document.getElementById("polinomio").getAttribute("aria-invalid"),
            shown: !document.getElementById("risultato").hidden,
          };
        });
        const json = jsonOnLinux(typed);
        const stderr = onLinux([], typed).stderr;
        assert.strictEqual(shown.message, json.errore, typed);
        assert.strictEqual("scomponi: " + json.errore, stderr.split("\n")[0], typed);
        assert.doesNotMatch(shown.message, /--help/);
        assert.deepStrictEqual([shown.marked, shown.missing, shown.invalid, shown.shown], [marked, missing, "true", false],
                               typed);
        if (typed === "x^2 + 3y = 1") {
          await shoot(page, "errore");
        }
      }
      // Until the field changes.
      await page.fill("#polinomio", "x^2 + 3y = 1");
      await page.press("#polinomio", "Enter");
      await page.press("#polinomio", "Backspace");
      assert.deepStrictEqual(await page.evaluate(() => [document.getElementById("polinomio").getAttribute("aria-invalid"),
                                                        document.getElementById("errore").textContent]), [null, ""]);
    });

    await t.test("printed: the solution, the solutions and the graph on A4 portrait, black on white", async () => {
      await solve("x^3 - 6x^2 + 11x - 6");
      await page.emulateMedia({ media: "print" });
      const looks = await page.evaluate(() => {
        const style = (selector) => getComputedStyle(document.querySelector(selector));
        return {
          hidden: ["#modulo", "#opzioni", "#dettagli", "#esempi"].map((s) => style(s).display),
          shown: ["#spiegazione", "#soluzioni", "#grafico"].map((s) => style(s).display !== "none"),
          text: [...document.querySelectorAll("#risultato *")].filter((e) => e.textContent.trim())
            .map((e) => getComputedStyle(e).color).filter((c) => c !== "rgb(0, 0, 0)"),
          background: style("body").backgroundColor,
          curve: style("#grafico .curva").stroke,
        };
      });
      assert.deepStrictEqual(looks, { hidden: ["none", "none", "none", "none"], shown: [true, true, true], text: [],
                                      background: "rgb(255, 255, 255)", curve: "rgb(0, 0, 0)" });
      const pdf = await page.pdf({ preferCSSPageSize: true });
      const pages = pdf.toString("latin1").match(/\/Type\s*\/Page[^s]/g).length;
      const size = pdf.toString("latin1").match(/\/MediaBox\s*\[\s*0 0 ([\d.]+) ([\d.]+)\s*\]/);
      assert.deepStrictEqual([pages, Math.round(size[1]), Math.round(size[2])], [1, 595, 842]);
      await page.setViewportSize({ width: 794, height: 1123 });
      await shoot(page, "stampa");
      await page.emulateMedia({ media: "screen" });
      await page.setViewportSize({ width: 1100, height: 900 });
    });

    await t.test("a phone: no sideways scroll but the transcript's, no break inside a factor, 44 px targets", async () => {
      await page.setViewportSize({ width: 360, height: 740 });
      const swinnertonDyer = "x^16 - 136x^14 + 6476x^12 - 141912x^10 + 1513334x^8 - 7453176x^6 + 13950764x^4 - " +
                             "5596840x^2 + 46225";
      for (const operand of ["2x^3 - x^2 + 2x - 1", "x^3 - 6x^2 + 11x - 6", "x^4 + 4", "6x^4 - 5x^3 - 13x^2 + 5x + 2",
                             "x^19 - 1", swinnertonDyer, "x^2 + 3y + 1 = 1" + " + 1".repeat(40), "3x^2 + 5x - 9",
                             "1000003x^2 - 4x - 1999999", "2x^3 + 3x^2 - 8x - 12", "2x^4 + x^3 - 8x^2 - x + 6",
                             "x^4 - 4x^2 + 1", "x^6 + x^3 - 1", "(x^2 - 1)^2 - (x + 1)^2", "(x^2 - 4)(x + 1) = 0"]) {
        await runInPage(page, ["--ruffini", "--rational"], operand);
        await page.evaluate(() => (document.getElementById("dettagli").open = true));
        const phone = await page.evaluate(() => ({
          width: document.documentElement.scrollWidth,
          broken: [...document.querySelectorAll("#spiegazione .fattore:not(.lungo), #soluzioni .fattore")]
            .filter((e) => {
              // Fragments on one line overlap vertically; those of two lines do not.
              const rects = [...e.getClientRects()];
              return rects.some((a) => rects.some((b) => b.top >= a.bottom - 1));
            }).map((e) => e.textContent),
          transcript: (() => {
            const pre = document.getElementById("trascrizione");
            return pre.textContent === "" || pre.scrollWidth > pre.clientWidth;
          })(),
        }));
        assert.deepStrictEqual(phone, { width: 360, broken: [], transcript: true }, operand);
      }
      // Typed and run with Enter, a long equation shows from its start.
      const long = "x^10 - 2x^9 + 3x^8 - 4x^7 + 5x^6 - 6x^5 + 7x^4 - 8x^3 + 9x^2 - 10x + 11 = 0";
      await page.fill("#polinomio", long);
      await page.press("#polinomio", "Enter");
      await page.waitForFunction((p) => new URLSearchParams(location.search).get("p") === p, long);
      assert.deepStrictEqual(await page.evaluate(() => {
        const field = document.getElementById("polinomio");
        return { longer: field.scrollWidth > field.clientWidth, scrolled: field.scrollLeft, caret: field.selectionStart,
                 shown: !document.getElementById("risultato").hidden };
      }), { longer: true, scrolled: 0, caret: 0, shown: true });
      await shoot(page, "lunga-360");
      await runInPage(page, [], "x^3 - 6x^2 + 11x - 6");
      const small = await page.evaluate(() => {
        const targets = [...document.querySelectorAll("a, button, input, summary")].map((e) =>
          e.type === "checkbox" ? e.closest("label") : e);
        return targets.filter((e) => e.getClientRects().length).map((e) => {
          const r = e.getBoundingClientRect();
          return { name: e.id || e.textContent.trim(), width: r.width, height: r.height };
        }).filter((r) => r.width < 44 || r.height < 44);
      });
      assert.deepStrictEqual(small, []);
      await page.setViewportSize({ width: 1100, height: 900 });
    });

    await t.test("printed: each exercise of the chapter on one A4 page, starting with the exercise as typed", async () => {
      for (const operand of chapter) {
        await open(page, origin, "?p=" + encodeURIComponent(operand));
        await page.emulateMedia({ media: "print" });
        const first = await page.evaluate(() => {
          const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
          for (let n = walker.nextNode(); n; n = walker.nextNode()) {
            const range = document.createRange();
            range.selectNodeContents(n);
            if (n.textContent.trim() && range.getClientRects().length) {
              return { in: n.parentElement.closest("[id]").id, text: n.parentElement.closest("[id]").textContent };
            }
          }
          return null;
        });
        assert.deepStrictEqual(first, { in: "esercizio", text: "Esercizio: " + operand }, operand);
        const pdf = await page.pdf({ preferCSSPageSize: true });
        const pages = pdf.toString("latin1").match(/\/Type\s*\/Page[^s]/g).length;
        const size = pdf.toString("latin1").match(/\/MediaBox\s*\[\s*0 0 ([\d.]+) ([\d.]+)\s*\]/);
        assert.deepStrictEqual([pages, Math.round(size[1]), Math.round(size[2])], [1, 595, 842], operand);
        await page.emulateMedia({ media: "screen" });
        // On the screen, the solution and its graph as the object gives them.
        checkAgainst(await page.evaluate(pageState), jsonOnLinux(operand), operand);
      }
    });

    await t.test("the candidates of Ruffini's rule listed as the console lists them", async () => {
      for (const operand of ["x^3 - 6x^2 + 11x - 6", "2x^4 + x^3 - 8x^2 - x + 6", "6x^3 - 11x^2 + 6x - 1",
                             "x^4 + 3x^3 + 6x^2 + 5x + 3",
                             "x^5 - x^4 - 5x^3 + 5x^2 + 4x - 4", "12x^3 - 16x^2 - 5x + 3"]) {
        await solve(operand);
        const shown = await page.evaluate(() => [...document.querySelectorAll("#spiegazione .lista-candidati")].map((p) =>
          [...p.querySelectorAll(".candidati")].flatMap((e) => e.textContent.split(", "))
            .flatMap((c) => [c.replace("\u00b1", ""), c.replace("\u00b1", "-")])));
        const expected = candidatesOnLinux(operand);
        assert.ok(expected.length > 0, operand);
        assert.deepStrictEqual(shown.map((list) => [...list].sort()), expected.map((list) => [...list].sort()), operand);
      }
      const { state } = await solve("x^3 - 6x^2 + 11x - 6");
      assert.match(state.explanation, /p divide il termine noto −6, q il coefficiente direttivo 1\): ±1, ±2, ±3, ±6 /);
    });

    await t.test("the solutions in increasing order as x₁, x₂, …; a root's bar closes on its radicand", async () => {
      await solve("x^3 - 6x^2 + 11x - 6");
      const listed = await page.evaluate(() => ({
        final: document.querySelector("#spiegazione .elenco-soluzioni").textContent,
        places: [...document.querySelectorAll("#spiegazione .elenco-soluzioni sub")].map((e) => e.textContent),
        column: [...document.querySelectorAll("#soluzioni li")].map((li) => li.textContent),
      }));
      assert.deepStrictEqual(listed, { final: "Soluzioni reali in ordine crescente: x1 = 1; x2 = 2; x3 = 3",
                                       places: ["1", "2", "3"],
                                       column: ["x1 = 1, soluzione semplice", "x2 = 2, soluzione semplice",
                                                "x3 = 3, soluzione semplice"] });
      await solve("x^3 - 8");
      assert.strictEqual(await page.evaluate(() => document.querySelector("#spiegazione .elenco-soluzioni").textContent),
                         "Soluzione reale: x = 2");
      // "x = −√3, x = √3": the comma right after the root, no gap between them.
      await solve("(x^2 - 3)(x^2 - 2)");
      const gaps = await page.evaluate(() => [...document.querySelectorAll("#spiegazione .per-fattore math")]
        .filter((m) => m.parentElement.nextSibling?.textContent?.startsWith(","))
        .map((m) => {
          const radicand = m.querySelector("msqrt").lastElementChild.getBoundingClientRect();
          const range = document.createRange();
          range.setStart(m.parentElement.nextSibling, 0);
          range.setEnd(m.parentElement.nextSibling, 1);
          return (range.getBoundingClientRect().left - radicand.right) / parseFloat(getComputedStyle(m).fontSize);
        }));
      assert.strictEqual(gaps.length, 2);
      assert.ok(gaps.every((g) => g < 0.1), "a gap before the comma: " + gaps.join(", ") + " em");
    });

    await t.test("the formula risolutiva: Δ (Δ/4 where b is even), the numbers put in, the zeros simplified", async () => {
      // Each of its numeric expressions, read as MathML (± giving both values), is the
      // program's pair of solutions.
      for (const operand of ["x^2 - 2x - 1", "x^2 - 4x - 4", "x^2 + 3x - 9", "2x^2 - 2x - 1", "3x^2 + 5x + 1",
                             "(x^2 - 2x - 4)(x^3 - 6x^2 + 11x - 6)", "x^5 - 8x^4 + 19x^3 - 4x^2 - 32x + 24",
                             "5x^2 - 7x + 1"]) {
        const { json } = await solve(operand);
        const shown = await page.evaluate(() => [...document.querySelectorAll("#spiegazione .formula-risolutiva")].map((p) => {
          const value = (e) => {
            const kids = [...e.children];
            switch (e.localName) {
            case "mn": return [Number(e.textContent)];
            case "msqrt": return value({ localName: "mrow", children: kids }).map(Math.sqrt);
            case "mfrac": {
              const [a, b] = kids.map(value);
              return a.flatMap((x) => b.map((y) => x / y));
            }
            default: { // a sum: terms and the signs before them
              let sums = [0], sign = [1], product = null;
              const close = () => {
                if (product) {
                  sums = sums.flatMap((t) => sign.flatMap((g) => product.map((v) => t + g * v)));
                  product = null;
                }
              };
              for (const k of kids) {
                if (k.localName === "mo") {
                  close();
                  sign = k.textContent === "\u00b1" ? [1, -1] : k.textContent === "\u2212" ? [-1] : [1];
                } else {
                  const v = value(k);
                  product = product ? product.flatMap((x) => v.map((y) => x * y)) : v;
                }
              }
              close();
              return sums;
            }
            }
          };
          return { symbols: p.querySelectorAll("mi").length > 0,
                   values: [...p.querySelectorAll("math")].filter((m) => !m.querySelector("mi")).map((m) => value(m).sort((a, b) => a - b)),
                   text: p.textContent };
        }));
        const quadratic = json.scomposizione.fattori.findIndex((f) => f.polinomio.length === 3);
        const expected = json.soluzioni.filter((z) => z.fattore === quadratic).map((z) => z.valore);
        assert.strictEqual(shown.length, 1, operand);
        assert.ok(shown[0].symbols, operand);
        assert.ok(shown[0].values.length >= 1, operand);
        for (const pair of shown[0].values) {
          assert.strictEqual(pair.length, 2, operand);
          pair.forEach((v, i) => assert.ok(Math.abs(v - expected[i]) < 1e-9 * (1 + Math.abs(v)), operand + ": " + pair + " " + expected));
        }
        const p = json.scomposizione.fattori[quadratic].polinomio.map(Number);
        assert.strictEqual(shown[0].text.startsWith("\u0394/4 = "), p[1] % 2 === 0, operand + ": " + shown[0].text);
      }
    });

    await t.test("close zeros: a closer look tells them apart; none where they stand apart", async () => {
      const { state, json } = await solve("2x^3 + 3x^2 - 8x - 12");
      checkAgainst(state, json, "2x^3 + 3x^2 - 8x - 12");
      const closer = await page.evaluate(() => {
        const figure = document.getElementById("ingrandimento");
        const svg = figure.querySelector("svg");
        const frame = svg.querySelector(".cornice");
        const axis = +svg.querySelector(".asse").getAttribute("y1");
        const pieces = [];
        for (const [, command, x, y] of (svg.querySelector(".curva")?.getAttribute("d") || "")
          .matchAll(/([ML])(-?[\d.]+) (-?[\d.]+)/g)) {
          if (command === "M") {
            pieces.push([]);
          }
          pieces[pieces.length - 1].push([+x, +y]);
        }
        const points = pieces.flat();
        const marks = [...svg.querySelectorAll("[data-zero]")].map((g) => {
          const b = g.querySelector("text").getBBox();
          return { zero: g.dataset.zero, x: +g.querySelector("circle").getAttribute("cx"),
                   label: g.querySelector("text").textContent,
                   box: { left: b.x, right: b.x + b.width, top: b.y, bottom: b.y + b.height } };
        });
        return { shown: !figure.hidden && figure.getClientRects().length > 0, caption: figure.querySelector("figcaption").textContent,
                 height: +frame.getAttribute("height"), marks, pieces,
                 frame: { left: +frame.getAttribute("x"), top: +frame.getAttribute("y"),
                          right: +frame.getAttribute("x") + +frame.getAttribute("width"),
                          bottom: +frame.getAttribute("y") + +frame.getAttribute("height") },
                 away: Math.max(0, ...points.filter(([x]) => marks.length === 2 && x > marks[0].x && x < marks[1].x)
                   .map(([, y]) => Math.abs(y - axis))) };
      });
      assert.strictEqual(closer.shown, true);
      assert.strictEqual(closer.caption, "Ingrandimento vicino a x = \u22122 e x = \u22123/2");
      assert.deepStrictEqual(closer.marks.map((m) => [m.zero, m.label]), [["-2", "\u22122"], ["-3/2", "\u22123/2"]]);
      assert.ok(closer.marks[1].x - closer.marks[0].x > 100, "the zeros still close: " + JSON.stringify(closer.marks));
      assert.ok(closer.away > 0.3 * closer.height, "the curve between them still flat: " + closer.away);
      // Their labels inside its frame, apart, and clear of the curve.
      for (const m of closer.marks) {
        assert.ok(m.box.left >= closer.frame.left && m.box.right <= closer.frame.right && m.box.top >= closer.frame.top &&
                  m.box.bottom <= closer.frame.bottom, "a label outside the closer look: " + JSON.stringify(m));
      }
      assert.ok(closer.marks[0].box.right <= closer.marks[1].box.left, "the labels overlap");
      assert.deepStrictEqual(labelsUnderTheCurve({ marks: closer.marks.map((m) => ({ zero: m.zero, label: m.box })),
                                                   pieces: closer.pieces }), []);
      for (const operand of ["x^3 - 6x^2 + 11x - 6", "x^4 + 4", "x^2 - 8"]) {
        await solve(operand);
        assert.strictEqual(await page.evaluate(() => document.getElementById("ingrandimento").hidden), true, operand);
      }
      await runInPage(page, [], "x^2 +");
      assert.strictEqual(await page.evaluate(() => document.getElementById("ingrandimento").hidden), true);
    });

    await t.test("the options: a link that names one opens the transcript it changes", async () => {
      await open(page, origin, "?p=x%5E3+-+6x%5E2+%2B+11x+-+6&opzioni=ruffini");
      const shown = await page.evaluate(() => ({
        open: document.getElementById("dettagli").open,
        visible: document.getElementById("trascrizione").getClientRects().length > 0,
        legend: document.querySelector("#opzioni legend").textContent,
      }));
      assert.deepStrictEqual(shown, { open: true, visible: true, legend: "Opzioni della trascrizione" });
      const transcript = await page.textContent("#trascrizione");
      assert.strictEqual(transcript, onLinux(["--ruffini"], "x^3 - 6x^2 + 11x - 6").stdout);
      assert.notStrictEqual(transcript, onLinux([], "x^3 - 6x^2 + 11x - 6").stdout);
      await open(page, origin, "?p=x%5E3+-+6x%5E2+%2B+11x+-+6");
      assert.strictEqual(await page.evaluate(() => document.getElementById("dettagli").open), false);
    });

    await t.test("one typeface family for the text and the mathematics", async () => {
      await solve("(4x^2 - 4x - 1)(x^2 - 8)(x^3 - 6x^2 + 11x - 6)");
      const cdp = await page.context().newCDPSession(page);
      await cdp.send("DOM.enable");
      await cdp.send("CSS.enable");
      const { root } = await cdp.send("DOM.getDocument", { depth: -1 });
      const families = async (selector) => {
        const { nodeIds } = await cdp.send("DOM.querySelectorAll", { nodeId: root.nodeId, selector });
        assert.ok(nodeIds.length > 0, selector);
        const used = new Set();
        for (const nodeId of nodeIds) {
          for (const font of (await cdp.send("CSS.getPlatformFontsForNode", { nodeId })).fonts) {
            used.add(font.familyName);
          }
        }
        return [...used];
      };
      // A text face and the math face made with it.
      const companions = { "Latin Modern Roman": "Latin Modern Math", "STIX Two Text": "STIX Two Math",
                           "DejaVu Serif": "DejaVu Math TeX Gyre" };
      const text = new Set();
      for (const selector of ["#esercizio", ".passo h3", ".passo .frase", ".espressione", "#soluzioni li",
                              "table.ruffini td", "#grafico text"]) {
        (await families(selector)).forEach((f) => text.add(f));
      }
      assert.strictEqual(text.size, 1, [...text].join(", "));
      const [family] = text;
      assert.ok(family in companions, family);
      assert.deepStrictEqual(await families("math mn, math mo, math mi"), [companions[family]]);
      await cdp.detach();
    });

    await t.test("the new steps and exact roots, drawn from the program's own data", async () => {
      const radicals = radicalsOnLinux();
      const state = await page.evaluate((object) => {
        document.getElementById("esercizio").replaceChildren(...scomponiSpiegazione.exercise("x^6 = 2"));
        document.getElementById("spiegazione").replaceChildren(...scomponiSpiegazione.steps(object));
        document.getElementById("soluzioni").replaceChildren(...scomponiSpiegazione.solutions(object));
        document.getElementById("risultato").hidden = false;
        scomponiGrafico.draw(document.getElementById("grafico"), object, document.getElementById("ingrandimento"));
        const steps = [...document.querySelectorAll("#spiegazione [data-metodo]")];
        return {
          methods: steps.map((e) => e.dataset.metodo),
          headings: steps.map((e) => e.querySelector("h3").textContent),
          roots: steps.map((e) => [...e.querySelectorAll("mroot, msqrt")].map((r) => r.localName + ":" + r.textContent)),
          labels: [...document.querySelectorAll("#grafico [data-zero] text")].map((t) => t.textContent),
        };
      }, radicals);
      const page1 = await page.evaluate(pageState);
      assert.deepStrictEqual(state.methods, radicals.passi.map((s) => s.metodo));
      assert.deepStrictEqual(state.headings, radicals.passi.map((s) => s.metodo[0].toUpperCase() + s.metodo.slice(1)));
      // The equazione risolvente's solutions t, and x from each, as the program's text writes them.
      const fromT = (operand) => explainedOnLinux(operand).lines.filter((l) => l.startsWith("t = ")).join(" | ");
      assert.deepStrictEqual(page1.steps, [
        "Si isola la potenza di x: x3 = 2, quindi x = \u221b2.",
        "Si isola la potenza di x: x4 = \u22123: nessuna soluzione reale, perché una potenza di esponente pari non è mai negativa.",
        "Si isola la potenza di x: x2 = 3, quindi x = \u00b1\u221a3.",
        "Il binomio x2 + 4 è una somma di quadrati, non scomponibile, e x2 = \u22124 non ha soluzioni reali, perché un " +
        "quadrato non è mai negativo.",
        "Con t = x2 l'equazione diventa l'equazione risolvente di secondo grado t2 \u2212 4t + 1 = 0; da ogni sua " +
        "soluzione t si ricava x con l'equazione pura x2 = t. | \u0394/4 = (b/2)2 \u2212 ac = 3 > 0; " +
        "t1,2 = (\u2212b / 2 \u00b1 \u221a(\u0394 / 4))/a = 2 \u00b1 \u221a3 | " + fromT("x^4 - 4x^2 + 1"),
        "Con t = x3 l'equazione diventa l'equazione risolvente di secondo grado t2 + t \u2212 1 = 0; da ogni sua " +
        "soluzione t si ricava x con l'equazione binomia x3 = t. | \u0394 = b2 \u2212 4ac = 5 > 0; " +
        "t1,2 = (\u2212b \u00b1 \u221a\u0394)/(2a) = (\u22121 \u00b1 \u221a5)/2 | " + fromT("x^6 + x^3 - 1"),
        "Si aggiunge e si toglie 4x2 per completare il quadrato (A + B)2, con A = x2 e B = 2, poi la differenza di " +
        "quadrati: | x4 + 4 = x4 + 4x2 + 4 \u2212 4x2 = (x2 + 2)2 \u2212 (2x)2 | x4 + 4 = (x2 \u2212 2x + 2)(x2 + 2x + 2)",
        "Il polinomio è il quadrato di un trinomio: A2 + B2 + C2 + 2AB + 2AC + 2BC = (A + B + C)2, con A = x2, B = x e " +
        "C = 1. | x4 + 2x3 + 3x2 + 2x + 1 = (x2 + x + 1)2",
        "x2 \u2212 1 = (x \u2212 1)(x + 1)",
      ]);
      assert.ok(fromT("x^4 - 4x^2 + 1").split(" | ").length === 2 && fromT("x^6 + x^3 - 1").split(" | ").length === 2);
      assert.deepStrictEqual(state.roots[0], ["mroot:23"]);
      assert.deepStrictEqual(state.roots[2], ["msqrt:3"]);
      // The solutions: roots of index 3, 4 and 5 as mroot, √(2 + √3) one root under another.
      assert.deepStrictEqual(page1.solutionMath, [
        ["math(mo:\u2212,msqrt(mrow(mn:2,mo:+,msqrt(mn:3))))"], ["math(mo:\u2212,mroot(mn:2,mn:4))"],
        ["math(mroot(mn:3,mn:5))"], ["math(mroot(mn:2,mn:3))"]]);
      assert.deepStrictEqual(state.labels, ["\u2212\u221a(2 + \u221a3)", "\u2212\u221c2", "\u2075\u221a3", "\u221b2"]);
      assert.match(page1.description, /x = −∜2; x = ⁵√3; x = ∛2\./);
      await shoot(page, "radicali");
    });

    await t.test("axe-core finds no violation: the empty page, a solved one, one with a closer look, an error", async () => {
      const context = await browser.newContext({ bypassCSP: true });
      const checked = await context.newPage();
      const axe = fs.readFileSync(require.resolve("axe-core/axe.min.js"), "utf8");
      const violations = async (state) => {
        await checked.addScriptTag({ content: axe });
        const found = await checked.evaluate(() => axe.run(document).then((r) => r.violations));
        return found.map((v) => state + ": " + v.id + " " + v.nodes.map((n) => n.target.join(" ")).join(", "));
      };
      await open(checked, origin);
      const found = await violations("empty");
      await open(checked, origin, "?p=x%5E3+-+6x%5E2+%2B+11x+-+6&opzioni=ruffini");
      await checked.evaluate(() => (document.getElementById("dettagli").open = true));
      found.push(...await violations("solved"));
      // With the closer look at two close zeros.
      await open(checked, origin, "?p=2x%5E3+%2B+3x%5E2+-+8x+-+12");
      assert.strictEqual(await checked.evaluate(() => document.getElementById("ingrandimento").hidden), false);
      found.push(...await violations("closer"));
      await open(checked, origin, "?p=x%5E2+%2B+3y+%3D+1");
      found.push(...await violations("error"));
      await open(checked, origin, "?p=ax+%2B+ay+%2B+bx+%2B+by");
      found.push(...await violations("letters"));
      assert.deepStrictEqual(found, []);
      await context.close();
    });

    await t.test("no script evaluated: a policy that forbids it, no eval nor Function in the page's scripts", async () => {
      const policy = await page.evaluate(() =>
        document.querySelector("meta[http-equiv='Content-Security-Policy']")?.getAttribute("content"));
      assert.match(policy, /script-src 'self' 'wasm-unsafe-eval';/);
      assert.doesNotMatch(policy, /'unsafe-eval'|'unsafe-inline'/);
      for (const file of fs.readdirSync(web).filter((f) => f.endsWith(".js") && f !== "scomponi.js")) {
        assert.doesNotMatch(fs.readFileSync(path.join(web, file), "utf8"), /\beval\s*\(|\bFunction\s*\(/, file);
      }
      assert.deepStrictEqual(problems, []);
    });
  } finally {
    await browser.close();
    server.close();
  }
});
