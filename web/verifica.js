// The page's "Verifica" view: a teacher's test sheet beside the solver. The methods, the number
// of exercises and of versions (and a seed, or none to draw one) go to the program as
// `scomponi --verifica --json --esercizi N --seme S [--metodi LISTA] [--versioni V]`, whose
// object the view shows: each version with its header (Nome, Classe, Data) and its exercises,
// each an element with its "testo" in `data-testo`, then the correttore (the methods, the
// factorisation and S of every exercise). Printed, each version takes pages of its own and the
// correttore follows them (verifica.css). Its address, ?verifica=8&seme=3 (with &metodi=... and
// &versioni=... when chosen), makes the same sheet again, as the program does with the same
// options. The view runs its own instance of the module (scomponi.js), made when it is first
// needed.
"use strict";

(function () {
  const N = scomponiNotazione;
  const form = document.getElementById("modulo-verifica");
  const sheet = document.getElementById("foglio");
  const message = document.getElementById("errore-verifica");
  const count = document.getElementById("verifica-esercizi");
  const versions = document.getElementById("verifica-versioni");
  const seed = document.getElementById("verifica-seme");
  const methodBoxes = [...document.querySelectorAll("#verifica-metodi input[type=checkbox]")];
  const printButton = document.getElementById("stampa-verifica");
  const decoder = new TextDecoder("utf-8");
  let output = [];
  let errors = [];
  let program = null;

  function text(chunks) {
    const all = new Uint8Array(chunks.reduce((n, c) => n + c.length, 0));
    let at = 0;
    for (const c of chunks) {
      all.set(c, at);
      at += c.length;
    }
    return decoder.decode(all);
  }

  function instance() {
    if (!program) {
      program = createScomponi({
        scomponiOutput: (bytes) => output.push(bytes.slice()),
        scomponiError: (bytes) => errors.push(bytes.slice()),
        print: () => {},
        printErr: () => {},
      });
    }
    return program;
  }

  // --- The address: ?verifica=N&seme=S[&metodi=a,b][&versioni=V]. ---

  function settingsOfAddress(search) {
    const query = new URLSearchParams(search);
    if (!query.has("verifica")) {
      return null;
    }
    return {
      esercizi: query.get("verifica") || "8",
      seme: query.get("seme") || "",
      metodi: query.has("metodi") ? query.get("metodi").split(",").filter((m) => m !== "") : [],
      versioni: query.get("versioni") || "",
    };
  }

  function addressOf(settings) {
    const query = new URLSearchParams({ verifica: settings.esercizi, seme: settings.seme });
    if (settings.metodi.length) {
      query.set("metodi", settings.metodi.join(","));
    }
    if (settings.versioni !== "") {
      query.set("versioni", settings.versioni);
    }
    return "?" + query.toString();
  }

  function settingsOfForm() {
    return {
      esercizi: count.value.trim(),
      seme: seed.value.trim(),
      metodi: methodBoxes.filter((b) => b.checked).map((b) => b.value),
      versioni: versions.value === "2" ? "" : versions.value,
    };
  }

  function showSettings(settings) {
    count.value = settings.esercizi;
    seed.value = settings.seme;
    versions.value = settings.versioni || "2";
    for (const b of methodBoxes) {
      b.checked = settings.metodi.includes(b.value);
    }
  }

  // The program's arguments for the sheet.
  function argumentsOf(settings) {
    const args = ["--verifica", "--json", "--esercizi", settings.esercizi];
    if (settings.seme !== "") {
      args.push("--seme", settings.seme);
    }
    if (settings.metodi.length) {
      args.push("--metodi", settings.metodi.join(","));
    }
    if (settings.versioni !== "") {
      args.push("--versioni", settings.versioni);
    }
    return args;
  }

  // --- What the view shows. ---

  function equation(exercise) {
    return N.html("span", { class: "equazione" }, N.polynomial(exercise.soluzione.polinomio), " = 0");
  }

  function header() {
    return N.html("p", { class: "intestazione" },
                  N.html("span", {}, "Nome ", N.html("span", { class: "spazio lungo" })),
                  N.html("span", {}, "Classe ", N.html("span", { class: "spazio" })),
                  N.html("span", {}, "Data ", N.html("span", { class: "spazio" })));
  }

  function version(v) {
    const id = "fila-" + v.nome;
    const list = N.html("ol", { class: "esercizi" },
                        ...v.esercizi.map((e) => N.html("li", { "data-testo": e.testo }, equation(e))));
    return N.html("article", { class: "fila", "aria-labelledby": id },
                  N.html("h3", { id }, "Fila " + v.nome), header(),
                  N.html("p", {}, "Risolvi le equazioni scomponendo in fattori il primo membro."), list);
  }

  // S = {…} from the exact parts of the solutions, or ∅.
  function solutionSet(solution) {
    const found = solution.soluzioni || [];
    const e = N.html("span", { class: "insieme" }, "S = ");
    if (!found.length) {
      e.append("\u2205");
      return e;
    }
    e.append("{");
    found.forEach((s, i) => {
      if (i > 0) {
        e.append("; ");
      }
      e.append(N.solution(s));
    });
    e.append("}");
    return e;
  }

  function corrections(v) {
    const id = "soluzioni-" + v.nome;
    const list = N.html("ol", { class: "esercizi" }, ...v.esercizi.map((e) => {
      const s = e.soluzione;
      return N.html("li", { "data-testo": e.testo }, equation(e),
                    N.html("p", { class: "metodi" }, e.metodi.join(", ")),
                    N.html("p", {}, N.product(s.scomposizione.costante, s.scomposizione.fattori), " = 0"),
                    N.html("p", {}, solutionSet(s)));
    }));
    return N.html("article", { class: "correttore", "aria-labelledby": id },
                  N.html("h3", { id }, "Soluzioni \u2014 Fila " + v.nome), list);
  }

  function showSheet(data) {
    sheet.replaceChildren(N.html("p", { class: "seme" }, "Seme: " + data.seme),
                          ...data.versioni.map(version), ...data.versioni.map(corrections));
    sheet.hidden = false;
    printButton.hidden = false;
  }

  function showMessage(line) {
    sheet.replaceChildren();
    sheet.hidden = true;
    printButton.hidden = true;
    message.replaceChildren(N.html("p", { class: "messaggio" }, line));
    document.getElementById("verifica").open = true;
  }

  async function make(settings, how) {
    const module = await instance();
    output = [];
    errors = [];
    module.callMain(argumentsOf(settings));
    message.replaceChildren();
    let data = null;
    try {
      data = JSON.parse(text(output));
    } catch (e) {
      data = null;
    }
    if (!data || !Array.isArray(data.versioni)) {
      const said = text(errors).split("\n")[0].replace(/^scomponi: /, "");
      showMessage(said || "il programma non ha scritto la verifica");
      return;
    }
    // The seed drawn is the sheet's: the address and the field keep it, to make it again.
    const made = { ...settings, seme: data.seme };
    showSettings(made);
    const address = addressOf(made);
    try {
      if (how === "push" && address !== location.search) {
        history.pushState({ verifica: true }, "", address);
      } else if (how !== "none") {
        history.replaceState({ verifica: true }, "", address);
      }
    } catch (e) {
      // A page opened where its address cannot change keeps working without it.
    }
    showSheet(data);
    document.getElementById("verifica").open = true;
    document.body.dataset.verificaPronta = "";
  }

  form.addEventListener("submit", (event) => {
    event.preventDefault();
    delete document.body.dataset.verificaPronta;
    make(settingsOfForm(), "push");
  });
  printButton.addEventListener("click", () => {
    document.body.classList.add("stampa-verifica");
    window.print();
  });
  window.addEventListener("afterprint", () => document.body.classList.remove("stampa-verifica"));
  window.addEventListener("popstate", () => {
    const settings = settingsOfAddress(location.search);
    if (settings) {
      showSettings(settings);
      make(settings, "none");
    }
  });
  const asked = settingsOfAddress(location.search);
  if (asked) {
    showSettings(asked);
    make(asked, "replace");
  }
})();
