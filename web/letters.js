// The scomposizione of a polynomial in several letters, from the program's JSON object (see
// the man page: "variabili", and every polynomial an array of terms { coefficiente, esponenti }
// in the exercise book's order): the polynomial, one element per step with `data-metodo` (its
// heading, what it shows: A and B, the groups, the sum and the product, the zero of Ruffini's
// rule; and the step's equality) and the scomposizione. No solutions and no graph: it is not
// an equation.
"use strict";

const scomponiLettere = (function () {
  const N = scomponiNotazione;
  const h = N.html;
  const minus = "\u2212";

  // One term without its sign: "3a²b", "xy", "7".
  function term(t, letters) {
    const e = h("span", { class: "termine" });
    const c = N.magnitude(t.coefficiente);
    const degree = t.esponenti.reduce((a, b) => a + b, 0);
    if (c !== "1" || degree === 0) {
      e.append(c);
    }
    t.esponenti.forEach((k, i) => {
      if (k > 0) {
        e.append(h("var", {}, letters[i]));
        if (k > 1) {
          e.append(h("sup", {}, String(k)));
        }
      }
    });
    return e;
  }

  function polynomial(terms, letters) {
    const e = h("span", { class: "polinomio" });
    if (!terms.length) {
      e.append("0");
    }
    terms.forEach((t, i) => {
      const negative = N.negative(t.coefficiente);
      if (i === 0) {
        if (negative) {
          e.append(minus);
        }
      } else {
        e.append(negative ? " " + minus + " " : " + ");
      }
      e.append(term(t, letters));
    });
    return e;
  }

  function monomial(t, letters) {
    return polynomial([t], letters);
  }

  // A factor: "(x − 2y)", "(a + b)²", a letter bare; `alone` without parentheses.
  function factor(terms, exponent, letters, alone) {
    const e = h("span", { class: "fattore" });
    const parentheses = terms.length > 1 && (!alone || exponent > 1);
    if (parentheses) {
      e.append("(");
    }
    e.append(polynomial(terms, letters));
    if (parentheses) {
      e.append(")");
    }
    if (exponent > 1) {
      e.append(h("sup", {}, String(exponent)));
    }
    return e;
  }

  // The constant (a decimal string, maybe a fraction "1/6"), then the factors.
  function product(constant, factors, letters) {
    const e = h("span", { class: "prodotto" });
    const c = String(constant);
    if (c === "-1") {
      e.append(minus);
    } else if (c !== "1" || !factors.length) {
      e.append(h("span", { class: "fattore" }, N.number(c)));
    }
    const alone = factors.length === 1 && c === "1";
    for (const f of factors) {
      e.append(factor(f.polinomio, f.esponente, letters, alone));
    }
    return e;
  }

  function expression(...children) {
    return h("p", { class: "espressione" }, ...children);
  }

  function named(name, t, letters) {
    return h("span", { class: "formula" }, h("var", {}, name), " = ", monomial(t, letters));
  }

  function list(...items) {
    return h("p", {}, ...items.flatMap((item, i) => (i ? [", ", item] : [item])));
  }

  function details(s, letters) {
    switch (s.metodo) {
    case "raccoglimento totale":
      return [h("p", {}, "Il MCD dei termini: ", monomial(s.MCD, letters), ".")];
    case "differenza di quadrati":
    case "somma di cubi":
    case "differenza di cubi":
    case "quadrato di binomio":
    case "cubo di binomio":
      return [list(named("A", s.A, letters), named("B", s.B, letters))];
    case "quadrato di trinomio":
      return [list(named("A", s.A, letters), named("B", s.B, letters), named("C", s.C, letters))];
    case "completamento del quadrato":
      return [list(named("A", s.A, letters), named("B", s.B, letters), named("D", s.D, letters))];
    case "trinomio notevole":
      return [h("p", {}, "In ", monomial(s.lettera, letters), ": somma ", monomial(s.somma, letters), ", prodotto ",
                monomial(s.prodotto, letters), ".")];
    case "somma di quadrati":
      return [h("p", {}, "Non scomponibile sugli interi: \u0394 = ",
                monomial({ coefficiente: s.delta, esponenti: s.parametro.esponenti.map((k) => 2 * k) }, letters), " < 0.")];
    case "trinomio di secondo grado":
      return [h("p", {}, "In ", monomial(s.lettera, letters), ": \u0394 = ",
                monomial({ coefficiente: s.delta, esponenti: s.parametro.esponenti.map((k) => 2 * k) }, letters), ".")];
    case "raccoglimento parziale": {
      const groups = h("ul", { class: "gruppi" }, ...s.gruppi.map((g) => h("li", {}, polynomial(g, letters))));
      return [h("p", {}, "I gruppi:"), groups];
    }
    case "regola di Ruffini": {
      // The table in that letter: the coefficients, the products by the zero, the sums.
      const t = s.tabella;
      const cells = (row) => row.map((c, i) => h("td", i === row.length - 1 ? { class: "noto" } : {},
                                                  polynomial(c, letters)));
      const table = h("table", { class: "ruffini" },
                      h("tr", {}, h("td", {}), ...cells(t.coefficienti)),
                      h("tr", { class: "prodotti" }, h("td", {}, monomial(s.zero, letters)), h("td", {}),
                        ...cells(t.prodotti)),
                      h("tr", {}, h("td", {}), ...cells(t.somme)));
      return [h("p", {}, "In ", h("var", {}, s.lettera), ", le altre lettere come parametri: ",
                h("var", {}, s.lettera), " = ", monomial(s.zero, letters), " \u00e8 uno zero."), table];
    }
    case "fattorizzazione completa":
      return [h("p", {}, s.fatta ? "Nessun metodo scolastico la scompone." :
        "Nessun metodo scolastico la scompone, e la fattorizzazione completa non \u00e8 disponibile.")];
    default:
      return [];
    }
  }

  function step(s, letters) {
    const e = h("section", { class: "passo", "data-metodo": s.metodo });
    e.append(h("h3", {}, s.metodo.charAt(0).toUpperCase() + s.metodo.slice(1)));
    e.append(...details(s, letters));
    const factors = s.MCD ? [{ polinomio: [s.MCD], esponente: 1 }].concat(s.fattori) : s.fattori;
    // The raccoglimento parziale's middle member: each group's monomial times what is left.
    const middle = [];
    if (s.raccolti) {
      const gathered = h("span", { class: "polinomio" });
      s.raccolti.forEach((m, i) => {
        const negative = N.negative(m.coefficiente);
        gathered.append(i ? (negative ? " " + minus + " " : " + ") : (negative ? minus : ""));
        const bare = { coefficiente: N.magnitude(m.coefficiente), esponenti: m.esponenti };
        if (bare.coefficiente !== "1" || m.esponenti.some((k) => k > 0)) {
          gathered.append(term(bare, letters));
        }
        gathered.append(factor(s.comune, 1, letters, false));
      });
      middle.push(gathered, " = ");
    }
    const note = s.fattori.length === 1 && s.fattori[0].esponente === 1 && String(s.costante) === "1" && !s.MCD;
    if (note) {
      e.append(h("p", {}, "Non scomponibile sugli interi."));
    } else if (s.metodo !== "fattorizzazione completa" || s.fatta) {
      e.append(expression(polynomial(s.da, letters), " = ", ...middle, product(s.costante, factors, letters)));
    }
    return e;
  }

  function steps(solution) {
    const letters = solution.variabili;
    const all = [h("p", { class: "equazione" }, "Polinomio: ",
                   h("span", { class: "espressione" }, polynomial(solution.polinomio, letters)))];
    for (const s of solution.passi) {
      all.push(step(s, letters));
    }
    const split = solution.scomposizione;
    const e = h("section", { class: "scomposizione" }, h("h3", {}, "Scomposizione"),
                expression(product(split.costante, split.fattori, letters)));
    if (!split.completa) {
      e.append(h("p", {}, "Un fattore \u00e8 rimasto senza scomposizione: questa versione non ha la fattorizzazione " +
                          "completa."));
    }
    all.push(e);
    return all;
  }

  function solutions() {
    return [h("li", { class: "nessuna" }, "nessuna: una scomposizione in pi\u00f9 lettere non \u00e8 un'equazione")];
  }

  return { steps, solutions };
})();
