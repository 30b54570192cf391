// The solution as the exercise book writes it, from the program's JSON object (see the man
// page: "polinomio", "passi", "scomposizione", "soluzioni"): the equation, one element per
// step with `data-metodo` (the method's name as its heading, a sentence on what was done,
// what the step shows: the candidates tried with their remainders and Ruffini's table, the
// groups of the raccoglimento parziale, the discriminant, ...; and the step's equality), the
// factorisation, and the solutions by the legge di annullamento del prodotto; then the list
// of the real solutions, one `li` per solution with `data-valore`.
"use strict";

const scomponiSpiegazione = (function () {
  const N = scomponiNotazione;
  const h = N.html;

  // A formula of the page's own, written here as "A^2 - B^2 = (A - B)(A + B)": letters in
  // italics, powers as superscripts, indices ("t_1") as subscripts, the minus sign.
  function formula(source) {
    const e = h("span", { class: "formula" });
    for (const piece of source.match(/[A-Za-z]|[\^_]\d+|-|[^A-Za-z^_-]+/g)) {
      if (/^[A-Za-z]$/.test(piece)) {
        e.append(h("var", {}, piece));
      } else if (piece.startsWith("^")) {
        e.append(h("sup", {}, piece.slice(1)));
      } else if (piece.startsWith("_")) {
        e.append(h("sub", {}, piece.slice(1)));
      } else {
        e.append(piece === "-" ? N.minus : piece);
      }
    }
    return e;
  }

  // A rational number of the object, "3" or "-1/2": an integer as text, a fraction with its
  // bar (in MathML); one too long for a phone's line as text that breaks anywhere.
  function rational(text) {
    const [n, d] = String(text).split("/");
    if (d === undefined || n.length + d.length > 16) {
      return h("span", { class: d === undefined && n.length <= 16 ? "numero" : "numero lungo" }, N.number(text));
    }
    return N.inline(...N.fraction(n, d));
  }

  // A monomial of the object, { coefficiente, esponente }.
  function monomial(m) {
    const p = [String(m.coefficiente)].concat(new Array(m.esponente).fill("0"));
    return N.polynomial(p);
  }

  // "A = 2x", on one line.
  function equals(name, ...value) {
    return h("span", { class: "formula" }, h("var", {}, name), " = ", ...value);
  }

  function expression(...children) {
    return h("p", { class: "espressione" }, ...children);
  }

  // The factors of a step ("fattori": polynomials, the constant first as one of degree 0 when
  // it is not 1, a factor repeated as often as its exponent) as a product, equal ones as a
  // power.
  function stepProduct(factors) {
    let constant = "1";
    const powers = [];
    for (const f of factors) {
      if (f.length === 1) {
        constant = f[0];
        continue;
      }
      const last = powers[powers.length - 1];
      if (last && JSON.stringify(last.polinomio) === JSON.stringify(f)) {
        last.esponente++;
      } else {
        powers.push({ polinomio: f, esponente: 1 });
      }
    }
    return N.product(constant, powers);
  }

  function count(n, one, many) {
    return n + " " + (Number(n) === 1 ? one : many);
  }

  // The candidates of Ruffini's rule, and those tried with their remainders (P(c) = r).
  function search(s) {
    const parts = [];
    const c = s.candidati || {};
    const fractions = Number(c.frazioni || 0);
    parts.push(h("p", {}, "Candidati: " + count(c.interi, "intero", "interi") + " (i divisori del termine noto, " +
                           "con i due segni)" + (fractions ? " e " + count(fractions, "frazione", "frazioni") +
                           " p/q (p divide il termine noto, q il primo coefficiente)" : "") + "."));
    const tried = s.provati || [];
    if (tried.length) {
      parts.push(h("p", {}, "Teorema del resto: si calcola P(c) per ogni candidato c, fino al primo che dà 0."));
      const list = h("ul", { class: "resti" });
      for (const t of tried) {
        const li = h("li", {}, h("var", {}, "P"), "(", rational(t.candidato), ") = ", rational(t.resto));
        if (/^-?0+$/.test(String(t.resto))) {
          li.classList.add("zero");
        }
        list.append(li);
      }
      parts.push(list);
    }
    const more = Number(s.provati_in_tutto || 0) - tried.length;
    if (more > 0) {
      parts.push(h("p", {}, "… e altri " + count(more, "candidato provato", "candidati provati") +
                             (s.zero === null ? ", nessuno con resto 0." : ".")));
    } else if (s.zero === null) {
      parts.push(h("p", {}, "Nessun candidato ha resto 0: il polinomio non ha zeri razionali."));
    }
    return parts;
  }

  // Ruffini's table as the school draws it: the dividend's coefficients on the first row, the
  // zero at the left of the second with the products, the sums under the line; the known
  // term's column apart.
  function ruffiniTable(table, zero) {
    const e = h("table", { class: "ruffini" });
    const body = h("tbody");
    const n = table.coefficienti.length;
    const row = (klass, first, cells) => {
      const tr = h("tr", { class: klass }, first);
      cells.forEach((c, i) => tr.append(h("td", i === n - 1 ? { class: "noto" } : {}, c === null ? "" : N.number(c))));
      return tr;
    };
    body.append(row("dividendo", h("td"), table.coefficienti));
    body.append(row("prodotti", h("td", { class: "zero" }, rational(zero)), [null].concat(table.prodotti)));
    body.append(row("somme", h("td"), table.somme));
    e.append(body);
    // A table wider than a phone scrolls in its own box, not the page.
    return h("div", { class: "tabella", tabindex: "0", role: "region", "aria-label": "Tabella di Ruffini" }, e);
  }

  const sentences = {
    "differenza di quadrati": ["Il binomio è una differenza di quadrati: ", "A^2 - B^2 = (A - B)(A + B)"],
    "somma di cubi": ["Il binomio è una somma di cubi: ", "A^3 + B^3 = (A + B)(A^2 - AB + B^2)"],
    "differenza di cubi": ["Il binomio è una differenza di cubi: ", "A^3 - B^3 = (A - B)(A^2 + AB + B^2)"],
    "quadrato di binomio": ["Il trinomio è il quadrato di un binomio: ", "A^2 + 2AB + B^2 = (A + B)^2"],
    "cubo di binomio": ["Il polinomio è il cubo di un binomio: ", "A^3 + 3A^2B + 3AB^2 + B^3 = (A + B)^3"],
  };

  // In t = x^k: "con t = x²" (nothing for k = 1).
  function substitution(k) {
    return Number(k) > 1 ? [" (con ", h("var", {}, "t"), " = ", N.polynomial(["1"].concat(new Array(k).fill("0"))),
                            ")"] : [];
  }

  function details(s) {
    const parts = [];
    const sentence = (...children) => parts.push(h("p", { class: "frase" }, ...children));
    switch (s.metodo) {
    case "raccoglimento totale": {
      const gathered = [String(s.costante)].concat(new Array(s.potenza_x || 0).fill("0"));
      sentence("Si raccoglie ", h("span", { class: "fattore" }, N.polynomial(gathered)),
               ": il massimo comune divisore dei coefficienti" + (s.potenza_x ? " e la potenza di x di grado minimo." :
                                                                   "."));
      break;
    }
    case "differenza di quadrati":
    case "somma di cubi":
    case "differenza di cubi":
    case "quadrato di binomio":
    case "cubo di binomio": {
      const [text, shape] = sentences[s.metodo];
      sentence(text, formula(shape), ", con ", equals("A", monomial(s.A)), " e ", equals("B", monomial(s.B)), ".");
      break;
    }
    case "trinomio notevole": {
      const variable = Number(s.t) > 1 ? "t" : "x";
      sentence("Si cercano due numeri ", h("var", {}, "m"), " e ", h("var", {}, "n"), " di somma ", N.number(s.b),
               " e prodotto ", N.number(s.c), ...substitution(s.t), ": ", equals("m", N.number(s.numeri[0])), ", ",
               equals("n", N.number(s.numeri[1])), "; ",
               formula(variable + "^2 + s" + variable + " + p = (" + variable + " + m)(" + variable + " + n)"), ".");
      break;
    }
    case "trinomio di secondo grado": {
      const variable = Number(s.t) > 1 ? "t" : "x";
      const delta = [h("span", { class: "fattore" }, "Δ = ", formula("b^2 - 4ac"), " = ", N.number(s.discriminante))];
      if (!s.irriducibile) {
        sentence("Si calcola il discriminante", ...substitution(s.t), ": ", ...delta, ", un quadrato (",
                 N.number(s.radice), h("sup", {}, "2"), "); gli zeri sono ", h("var", {}, variable), h("sub", {}, "1"),
                 " = ", rational(s.zeri[0]), " e ", h("var", {}, variable), h("sub", {}, "2"), " = ", rational(s.zeri[1]),
                 ", e ", formula("at^2 + bt + c = a(t - t_1)(t - t_2)".replace(/t/g, variable)), ".");
      } else if (String(s.discriminante).startsWith("-")) {
        sentence("Il trinomio di secondo grado non è scomponibile: ", ...delta, " è negativo, non ha zeri reali.");
      } else {
        sentence("Il trinomio di secondo grado non è scomponibile sugli interi: ", ...delta,
                 " non è un quadrato, i suoi zeri sono irrazionali.");
      }
      break;
    }
    case "raccoglimento parziale": {
      sentence("Si raccoglie nei due gruppi di termini, poi il binomio comune:");
      const [g1, g2] = s.gruppi;
      const [m1, m2] = s.raccolti;
      // m common, the m of 1 left out: x²(2x − 1) + (2x − 1).
      const gathered = (m) => {
        const one = N.magnitude(m.coefficiente) === "1" && !m.esponente;
        return h("span", { class: "fattore" }, one ? "" : monomial({ coefficiente: N.magnitude(m.coefficiente),
                                                                    esponente: m.esponente }), N.factor(s.comune));
      };
      parts.push(expression(N.polynomial(s.da), " = ", N.factor(g1), " + ", N.factor(g2), " = ",
                            N.negative(m1.coefficiente) ? N.minus : "", gathered(m1),
                            N.negative(m2.coefficiente) ? " " + N.minus + " " : " + ", gathered(m2)));
      break;
    }
    case "regola di Ruffini":
      sentence("Si cercano gli zeri razionali tra i candidati p/q, poi si divide per il fattore di uno zero.");
      parts.push(...search(s));
      if (s.zero !== null && s.zero !== undefined) {
        const divisor = (s.fattori || []).find((f) => f.length === 2);
        sentence("Lo zero è ", rational(s.zero), ": si divide per ", ...(divisor ? [N.factor(divisor)] : []),
                 " con la regola di Ruffini.");
      }
      if (s.tabella) {
        parts.push(ruffiniTable(s.tabella, s.zero));
      }
      break;
    case "fattorizzazione completa": {
      if (s.ricerca) {
        parts.push(...search(s.ricerca));
      }
      if (s.esito !== "riuscita") {
        sentence("Nessun metodo della scuola scompone questo polinomio, e la fattorizzazione completa non è " +
                 (s.esito === "non disponibile" ? "disponibile in questa versione." : "riuscita (" + s.esito + ")."));
      } else if (s.irriducibile) {
        sentence("Nessun metodo della scuola scompone questo polinomio: la fattorizzazione completa mostra che è " +
                 "irriducibile sugli interi.");
      } else {
        sentence("Nessun metodo della scuola trova questi fattori: vengono dalla fattorizzazione completa, e la " +
                 "divisione li verifica.");
        for (const d of s.verifica || []) {
          parts.push(expression(N.factor(d.dividendo), " : ", N.factor(d.divisore), " = ",
                                d.quoziente ? N.factor(d.quoziente) : "?", ", resto ", d.resto_nullo ? "0" : "diverso da 0"));
        }
      }
      break;
    }
    }
    return parts;
  }

  function capitalised(name) {
    return name.charAt(0).toUpperCase() + name.slice(1);
  }

  function step(s) {
    const e = h("section", { class: "passo", "data-metodo": s.metodo });
    e.append(h("h3", {}, capitalised(s.metodo)));
    e.append(...details(s));
    const split = (s.fattori || []).length > 1 || (s.fattori || []).some((f) => f.length === 1);
    if (s.da && split) {
      e.append(expression(N.polynomial(s.da), " = ", stepProduct(s.fattori)));
    }
    return e;
  }

  function multiplicity(k) {
    const words = ["", "semplice", "doppia", "tripla", "quadrupla", "quintupla", "sestupla", "settupla", "ottupla",
                   "nonupla", "decupla"];
    return k < words.length ? words[k] : "di molteplicità " + k;
  }

  // A solution's value as a reader expects it, from its exact parts: a rational one as a
  // fraction (as text that breaks anywhere when too long for a phone's line), one of an
  // irreducible quadratic with its root, an approximate one with its digits (the minus sign,
  // the decimal comma).
  function value(s) {
    const p = s.parti;
    if (p.forma === "razionale") {
      return rational(String(p.denominatore) === "1" ? p.numeratore : p.numeratore + "/" + p.denominatore);
    }
    return N.solution(s);
  }

  function solutionLine(s) {
    return [h("var", {}, "x"), s.esatta ? " = " : " ≈ ", value(s)];
  }

  function steps(solution) {
    // What was done to the equation as typed (both sides to the first, products expanded,
    // denominators cleared), then the equation.
    const all = [];
    if ((solution.trasformazioni || []).length) {
      all.push(h("ul", { class: "trasformazioni" }, ...solution.trasformazioni.map((t) => h("li", {}, t + "."))));
    }
    all.push(h("p", { class: "equazione" }, "Equazione: ", h("span", { class: "espressione" },
                                                            N.polynomial(solution.polinomio), " = 0")));
    for (const s of solution.passi || []) {
      all.push(step(s));
    }
    const split = solution.scomposizione;
    if (split) {
      const e = h("section", { class: "scomposizione" }, h("h3", {}, "Scomposizione"),
                  expression(N.product(split.costante, split.fattori), " = 0"));
      if (split.completa === false) {
        e.append(h("p", {}, "Un fattore è rimasto senza scomposizione: questa versione non ha la fattorizzazione " +
                            "completa."));
      }
      all.push(e);
    }
    const found = solution.soluzioni;
    const last = h("section", { class: "soluzioni-passo" }, h("h3", {}, "Soluzioni"));
    if (!Array.isArray(found) || !split) {
      last.append(h("p", {}, "Senza la scomposizione completa le soluzioni non sono date."));
    } else {
      last.append(h("p", {}, "Per la legge di annullamento del prodotto:"));
      last.append(h("ul", { class: "per-fattore" }, ...byFactor(split.fattori, found)));
      last.append(h("p", {}, ...(found.length ? ["Soluzioni reali in ordine crescente: ",
                                                 ...found.flatMap((s, i) => (i ? ["; "] : []).concat(
                                                   h("span", { class: "formula" }, ...solutionLine(s))))] :
                                                 ["L'equazione non ha soluzioni reali."])));
    }
    all.push(last);
    return all;
  }

  // The solutions of each factor = 0, as the exercise book lists them: those whose "fattore"
  // is the factor's place in the factorisation, in increasing order; a quadratic without them
  // has a negative discriminant.
  function byFactor(factors, found) {
    const listed = (list, exponent) => list.flatMap((s, i) => (i ? [", "] : []).concat(
      h("span", { class: "formula", "data-valore": String(s.valore) }, ...solutionLine(s))))
      .concat(exponent > 1 ? [" (" + multiplicity(exponent) + ")"] : []);
    return factors.map((f, place) => {
      const p = f.polinomio;
      const k = f.esponente || 1;
      const line = h("li", {}, h("span", { class: "espressione" }, N.factor(p, k, true), " = 0"), ": ");
      const own = found.filter((s) => s.fattore === place);
      if (own.length) {
        line.append(...listed(own, k));
      } else if (p.length === 3) {
        line.append("nessuna soluzione reale (", h("span", { class: "formula" }, "Δ < 0"), ")");
      } else {
        line.append("nessuna soluzione reale");
      }
      return line;
    });
  }

  function solutions(solution) {
    const found = solution.soluzioni;
    if (!Array.isArray(found)) {
      return [h("li", { class: "nessuna" }, "non date: la scomposizione non è completa")];
    }
    if (!found.length) {
      return [h("li", { class: "nessuna" }, "nessuna soluzione reale")];
    }
    return found.map((s) => h("li", { "data-valore": String(s.valore) }, ...solutionLine(s),
                              ", soluzione " + multiplicity(s.molteplicita || 1)));
  }

  return { steps, solutions, multiplicity };
})();
