// The page: the exercise book. For the polynomial typed (or given in the page's address,
// index.html?p=x%5E4%2B4&opzioni=complete) it runs the program (scomponi.js, the same C++
// compiled to WebAssembly) twice: `scomponi --json -- POLINOMIO`, whose object is the
// solution that the page renders (the steps, the solutions and the graph: see notation.js,
// explanation.js and graph.js), and `scomponi --no-wait OPTIONS -- POLINOMIO`, whose bytes are the
// transcript, shown as they are. Each run is an entry of the browser's history, so that a
// link gives an exercise and Back the previous one. A refused polynomial is said with the
// program's message and the typed text, its wrong character marked.
"use strict";

(function () {
  const N = scomponiNotazione;
  const field = document.getElementById("polinomio");
  const form = document.getElementById("modulo");
  const error = document.getElementById("errore");
  const result = document.getElementById("risultato");
  const exerciseShown = document.getElementById("esercizio");
  const explanation = document.getElementById("spiegazione");
  const solutions = document.getElementById("soluzioni");
  const graph = document.getElementById("grafico");
  const zoom = document.getElementById("ingrandimento");
  const details = document.getElementById("dettagli");
  const transcript = document.getElementById("trascrizione");
  const optionNames = ["rational", "ruffini", "complete"];
  const options = Object.fromEntries(optionNames.map((n) => [n, document.getElementById("opzione-" + n)]));
  const decoder = new TextDecoder("utf-8");
  let output = [];
  let errors = [];
  let program = null;
  let shown = null; // the exercise on the page: { p, opzioni }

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

  // The program's object, or null when its output is not one.
  function objectOf(stdout) {
    try {
      const value = JSON.parse(stdout);
      return value && typeof value === "object" && !Array.isArray(value) ? value : null;
    } catch (e) {
      return null;
    }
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
    return { errore: "polinomio non valido: carattere di controllo U+" + code + " alla posizione " + (at + 1),
             posizione: at + 1 };
  }

  // --- The address: the polynomial and the options of an exercise. ---

  function exerciseOfPage() {
    return { p: field.value, opzioni: optionNames.filter((n) => options[n].checked && !options[n].disabled) };
  }

  function exerciseOfAddress(search) {
    const query = new URLSearchParams(search);
    if (!query.has("p")) {
      return null;
    }
    const wanted = (query.get("opzioni") || "").split(/[\s,]+/);
    return { p: query.get("p"), opzioni: optionNames.filter((n) => wanted.includes(n) && !options[n].disabled) };
  }

  function addressOf(exercise) {
    const query = new URLSearchParams({ p: exercise.p });
    if (exercise.opzioni.length) {
      query.set("opzioni", exercise.opzioni.join(" "));
    }
    return "?" + query.toString();
  }

  function remember(exercise, how) {
    const address = addressOf(exercise);
    const state = { p: exercise.p, opzioni: exercise.opzioni };
    try {
      if (how === "push" && address !== location.search) {
        history.pushState(state, "", address);
      } else if (how !== "none") {
        history.replaceState(state, "", address);
      }
    } catch (e) {
      // A page opened where its address cannot change keeps working without it.
    }
  }

  // --- What the page shows. ---

  function clearResult() {
    result.hidden = true;
    exerciseShown.replaceChildren();
    explanation.replaceChildren();
    solutions.replaceChildren();
    scomponiGrafico.clear(graph);
    scomponiGrafico.clear(zoom.querySelector("svg"));
    zoom.hidden = true;
  }

  function clearError() {
    error.replaceChildren();
    field.removeAttribute("aria-invalid");
  }

  // The message (its first line, without "scomponi: ": the program's name and the line on
  // --help are for the console) and the typed
  // text, the character at `position` (from 1, in characters; past the end: what is missing)
  // marked.
  function showError(typed, message, position) {
    clearResult();
    const line = message.split("\n")[0].replace(/^scomponi: /, "");
    const said = N.html("p", { class: "messaggio" }, line);
    error.replaceChildren(said);
    if (Number.isInteger(position) && position >= 1) {
      const characters = [...typed];
      // A control character as its picture (␀, ␉, ␡; a C1 control as �), a space missing as ␣.
      const shownText = (s) => s.replace(/\p{Cc}/gu, (c) => {
        const code = c.codePointAt(0);
        return code < 0x20 ? String.fromCodePoint(0x2400 + code) : code === 0x7f ? "\u2421" : "\ufffd";
      });
      const before = shownText(characters.slice(0, position - 1).join(""));
      const at = characters[position - 1];
      const mark = N.html("mark", {}, at === undefined || at === " " ? "\u2423" : shownText(at));
      if (at === undefined) {
        mark.classList.add("manca");
      }
      const after = shownText(characters.slice(position).join(""));
      error.append(N.html("p", { class: "scritto" }, "Scritto: ", N.html("code", {}, before, mark, after)));
    }
    field.setAttribute("aria-invalid", "true");
  }

  // The solution, the solutions and the graph, or none of them: an object that cannot be
  // drawn leaves nothing of it, nor of the one before.
  function showSolution(typed, solution) {
    clearResult();
    try {
      exerciseShown.replaceChildren(...scomponiSpiegazione.exercise(typed));
      const letters = solution.variabili || ["x"];
      if (letters.length > 1) {
        // A scomposizione in several letters: no solutions and no graph.
        explanation.replaceChildren(...scomponiLettere.steps(solution));
        solutions.replaceChildren(...scomponiLettere.solutions());
        graph.setAttribute("hidden", ""); // an SVG element has no `hidden` property
        result.hidden = false;
        return;
      }
      explanation.replaceChildren(...scomponiSpiegazione.steps(solution));
      solutions.replaceChildren(...scomponiSpiegazione.solutions(solution));
      if (letters[0] !== "x") {
        // The equation in another letter: its unknown so named.
        for (const v of [...explanation.querySelectorAll("var"), ...solutions.querySelectorAll("var")]) {
          if (v.textContent === "x") {
            v.textContent = letters[0];
          }
        }
      }
      graph.removeAttribute("hidden");
      result.hidden = false;
      scomponiGrafico.draw(graph, solution, zoom);
    } catch (e) {
      showError(typed, "la soluzione non si può mostrare: " + e.message, null);
    }
  }

  // Runs the exercise and shows it; `how` says what becomes of the address: "push" (a new
  // entry of the history), "replace" or "none" (Back and Forward).
  function solve(exercise, how) {
    field.value = exercise.p;
    for (const n of optionNames) {
      options[n].checked = exercise.opzioni.includes(n);
    }
    clearError();
    shown = exercise;
    remember(exercise, how);
    const refused = controlCharacter(exercise.p);
    if (refused) {
      transcript.textContent = "";
      showError(exercise.p, refused.errore, refused.posizione);
      return;
    }
    const json = run(["--json", "--", exercise.p]);
    const solution = objectOf(json.stdout);
    const args = ["--no-wait"].concat(exercise.opzioni.map((n) => "--" + n), ["--", exercise.p]);
    transcript.textContent = run(args).stdout;
    // The options shape the transcript only (the solution already has what they add: the
    // fractions, Ruffini's tables, the complete factorisation): an exercise given with some
    // opens it, so that they show.
    if (exercise.opzioni.length) {
      details.open = true;
    }

    if (!solution) {
      showError(exercise.p, json.stderr || "il programma non ha scritto la soluzione", null);
    } else if (solution.errore !== undefined) {
      showError(exercise.p, solution.errore, solution.posizione);
    } else {
      showSolution(exercise.p, solution);
      // The field shows the equation solved from its start, also where it is longer than the
      // field (on a phone): the caret to the start, as when the page is opened with it. (A
      // refused one keeps the caret where it was, for the correction.)
      field.setSelectionRange(0, 0);
      field.scrollLeft = 0;
    }
  }

  form.addEventListener("submit", (event) => {
    event.preventDefault();
    if (program) {
      solve(exerciseOfPage(), "push");
    }
  });
  field.addEventListener("input", clearError);
  for (const n of optionNames) {
    options[n].addEventListener("change", () => {
      if (program && shown) {
        solve({ p: shown.p, opzioni: exerciseOfPage().opzioni }, "push");
      }
    });
  }
  window.addEventListener("popstate", () => {
    const exercise = exerciseOfAddress(location.search);
    if (!program) {
      return;
    }
    if (exercise) {
      solve(exercise, "none");
    } else {
      field.value = "";
      shown = null;
      clearError();
      clearResult();
      transcript.textContent = "";
    }
  });
  // The examples open in the page itself, as a new exercise of its history.
  document.getElementById("esempi").addEventListener("click", (event) => {
    const link = event.target.closest("a[href^='?']");
    if (link && program && !event.ctrlKey && !event.metaKey && !event.shiftKey) {
      event.preventDefault();
      solve(exerciseOfAddress(link.getAttribute("href")), "push");
    }
  });

  createScomponi({
    scomponiOutput: (bytes) => output.push(bytes),
    scomponiError: (bytes) => errors.push(bytes),
    print: () => {},
    printErr: () => {},
  }).then((instance) => {
    program = instance;
    if (!run(["--version"]).stdout.includes("FLINT")) {
      options.complete.disabled = true;
      document.getElementById("nota-complete").hidden = false;
    }
    const exercise = exerciseOfAddress(location.search);
    if (exercise) {
      solve(exercise, "replace");
    }
    document.body.dataset.pronto = "";
  });
})();
