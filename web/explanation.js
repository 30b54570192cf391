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

  // The positive divisors of |n| (a BigInt), in increasing order, as BigInts; null past 2^40,
  // where trial division would keep the page waiting (the count alone is said then). (Below
  // 2^40 every step is exact in a double.)
  function divisors(n) {
    const m = Number(n < 0n ? -n : n);
    if (m === 0 || m > 2 ** 40) {
      return null;
    }
    const small = [], large = [];
    for (let d = 1; d * d <= m; d++) {
      if (m % d === 0) {
        small.push(d);
        if (d * d !== m) {
          large.push(m / d);
        }
      }
    }
    return small.concat(large.reverse()).map(BigInt);
  }

  function gcd(a, b) {
    while (b) {
      [a, b] = [b, a % b];
    }
    return a;
  }

  // The candidates as the console lists them: the divisors of the known term, each with both
  // signs ("±1, ±2, ±3, ±6"), then the fractions p/q (p a divisor of the known term, q > 1 one
  // of the leading coefficient, in lowest terms) by increasing q, then by increasing p; up to
  // the console's 10,000 fractions. Null when they cannot be listed, or when the list is not
  // the program's (its counts differ).
  const listedFractions = 10000;
  function candidateList(from, counts) {
    if (!Array.isArray(from) || from.length < 2) {
      return null;
    }
    const numerators = divisors(BigInt(from[from.length - 1]));
    if (!numerators || numerators.length * 2 !== Number(counts.interi || 0)) {
      return null;
    }
    const integers = numerators.map((d) => "\u00b1" + d);
    const wanted = Number(counts.frazioni || 0);
    if (!wanted) {
      return { integers, fractions: [] };
    }
    const denominators = divisors(BigInt(from[0]));
    if (!denominators || wanted > listedFractions) {
      return { integers, fractions: null };
    }
    const fractions = [];
    for (const q of denominators.slice(1)) {
      for (const p of numerators) {
        if (gcd(p, q) === 1n) {
          fractions.push("\u00b1" + p + "/" + q);
        }
      }
    }
    return fractions.length * 2 === wanted ? { integers, fractions } : { integers, fractions: null };
  }

  // The candidates of Ruffini's rule (the rule of the rational zeros: p divides the known
  // term, q the leading coefficient) listed, and those tried with their remainders
  // (P(c) = r, the remainder theorem).
  function search(s, from) {
    const parts = [];
    const c = s.candidati || {};
    const fractions = Number(c.frazioni || 0);
    const known = Array.isArray(from) ? N.number(from[from.length - 1]) : null;
    const leading = Array.isArray(from) ? N.number(from[0]) : null;
    const listed = candidateList(from, c);
    const rule = "Candidati (zeri razionali p/q: p divide il termine noto" + (known ? " " + known : "") +
                 ", q il coefficiente direttivo" + (leading ? " " + leading : "") + "): ";
    const numbers = (list) => h("span", { class: "candidati" }, list.join(", ").replace(/-/g, N.minus));
    if (listed) {
      const p = h("p", { class: "lista-candidati" }, rule, numbers(listed.integers));
      if (listed.fractions && listed.fractions.length) {
        p.append(" e ", numbers(listed.fractions));
      } else if (fractions) {
        p.append(" e " + count(fractions, "frazione", "frazioni") + ", non elencate");
      }
      p.append(" (" + count(Number(c.interi || 0) + fractions, "candidato", "candidati") + ").");
      parts.push(p);
    } else {
      parts.push(h("p", { class: "lista-candidati" }, rule + count(c.interi, "intero", "interi") +
                             (fractions ? " e " + count(fractions, "frazione", "frazioni") : "") + ", non elencati."));
    }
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
    "quadrato di trinomio": ["Il polinomio è il quadrato di un trinomio: ",
                             "A^2 + B^2 + C^2 + 2AB + 2AC + 2BC = (A + B + C)^2"],
  };

  // A member A, B or C of a notable product: a monomial { coefficiente, esponente } or a
  // polynomial (the array of its coefficients).
  function member(m) {
    return Array.isArray(m) ? N.polynomial(m) : monomial(m);
  }

  // --- Polynomials as BigInt arrays, highest power first, for what a step shows. ---

  const trimmed = (p) => {
    let i = 0;
    while (i < p.length - 1 && p[i] === 0n) {
      i++;
    }
    return p.slice(i);
  };
  function plus(p, q) {
    const n = Math.max(p.length, q.length);
    const r = new Array(n).fill(0n);
    p.forEach((c, i) => (r[n - p.length + i] += c));
    q.forEach((c, i) => (r[n - q.length + i] += c));
    return trimmed(r);
  }
  function times(p, q) {
    const r = new Array(p.length + q.length - 1).fill(0n);
    p.forEach((a, i) => q.forEach((b, j) => (r[i + j] += a * b)));
    return r;
  }
  const strings = (p) => p.map(String);
  // A monomial { coefficiente, esponente } as a polynomial.
  const monomialPolynomial = (m) => [BigInt(m.coefficiente)].concat(new Array(Number(m.esponente) || 0).fill(0n));

  // xⁿ (or tⁿ).
  function power(n, variable = "x") {
    return N.polynomial(["1"].concat(new Array(Number(n)).fill("0")), variable);
  }

  // A polynomial squared: "(x² + 2)²", "(2x)²", "x²", "3²".
  function squared(p) {
    const all = N.terms(p);
    const bare = all.length === 1 && all[0].sign > 0 &&
                 (all[0].power === 0 || (all[0].coefficient === "1" && all[0].power === 1));
    return h("span", { class: "fattore" }, bare ? "" : "(", N.polynomial(p), bare ? "" : ")", h("sup", {}, "2"));
  }

  // "-3" as "3", "3" as "-3", "0" as "0".
  function opposite(d) {
    const t = String(d);
    return t.startsWith("-") ? t.slice(1) : /^0+$/.test(t) ? t : "-" + t;
  }

  // The solutions of xⁿ = q from the step's "radice" ({ indice, radicando, fuori, denominatore,
  // segno }): ±ⁿ√c for an even n with two of them, segno × ... for one.
  function rootOfStep(r, both) {
    return N.inline(...N.partsMath({ forma: "radice", ...r, segno: both ? "\u00b1" : r.segno }));
  }

  // "xⁿ = q, quindi x = ±ⁿ√q", or that it has none: an even power is never negative. From the
  // step's "potenza", "termine", "soluzioni" and "radice".
  function binomialSentence(s) {
    const left = [h("span", { class: "fattore" }, power(s.potenza)), " = ", rational(s.termine)];
    if (Number(s.soluzioni) === 0 || s.radice === null) {
      return [...left, ": nessuna soluzione reale, perché una potenza di esponente pari non è mai negativa."];
    }
    if (!s.esatta || !s.radice) {
      return [...left, ": la radice non si scrive in forma esatta, le soluzioni sono approssimate."];
    }
    return [...left, ", quindi ", h("var", {}, "x"), " = ", rootOfStep(s.radice, Number(s.soluzioni) === 2), "."];
  }

  // In t = x^k: "con t = x²" (nothing for k = 1).
  function substitution(k) {
    return Number(k) > 1 ? [" (con ", h("var", {}, "t"), " = ", power(k), ")"] : [];
  }

  // "Δ = b² − 4ac = 8", or with the reduced formula (b even: the step's "ridotta") "Δ/4 =
  // (b/2)² − ac = 2", from the step's "discriminante" and "delta_quarti".
  function discriminant(s) {
    return s.ridotta && s.delta_quarti !== undefined ?
      h("span", { class: "fattore" }, "Δ/4 = ", formula("(b/2)^2 - ac"), " = ", N.number(s.delta_quarti)) :
      h("span", { class: "fattore" }, "Δ = ", formula("b^2 - 4ac"), " = ", N.number(s.discriminante));
  }

  // The formula risolutiva of a x² + b x + c (or in t) with Δ > 0 not a square, the reduced
  // one (Δ/4) where the step says "ridotta", the numbers put in, and the zeros simplified as
  // the step's "zeri_radicali" give them: x₁,₂ = (2 ± √8)/2 = 1 ± √2.
  function quadraticFormula(s, variable) {
    if ([s.a, s.b, s.discriminante].some((v) => v === undefined)) {
      return null;
    }
    const a = BigInt(s.a), b = BigInt(s.b);
    const reduced = Boolean(s.ridotta) && s.delta_quarti !== undefined;
    const put = reduced ? { meno_b: String(-b / 2n), radicando: String(s.delta_quarti), denominatore: String(a) } :
      { meno_b: String(-b), radicando: String(s.discriminante), denominatore: String(2n * a) };
    const substituted = { forma: "radicale", segno: "\u00b1", fuori: "1", ...put };
    const name = [h("var", {}, variable), h("sub", {}, "1,2")];
    const line = h("p", { class: "espressione formula-risolutiva" });
    const mn = (t) => N.math("mn", t);
    // Letters in italics but Δ upright, as the text writes them; the bar of a division unspaced.
    const mi = (t) => {
      const e = N.math("mi", t);
      if (t === "Δ") {
        e.setAttribute("mathvariant", "normal");
      }
      return e;
    };
    const mo = (t) => {
      const e = N.math("mo", t);
      if (t === "/") {
        e.setAttribute("lspace", "0");
        e.setAttribute("rspace", "0");
      }
      return e;
    };
    // (" > 0" beside Δ's span, so that a long Δ/4 may break before it on a phone.)
    const said = [discriminant(s), " > 0"];
    if (reduced) {
      line.append(...said, "; ", ...name, " = ",
                  N.inline(N.math("mfrac", N.math("mrow", mo(N.minus), mi("b"), mo("/"), mn("2"), mo("\u00b1"),
                                                  N.math("msqrt", mi("Δ"), mo("/"), mn("4"))), mi("a"))));
    } else {
      line.append(...said, "; ", ...name, " = ",
                  N.inline(N.math("mfrac", N.math("mrow", mo(N.minus), mi("b"), mo("\u00b1"), N.math("msqrt", mi("Δ"))),
                                  N.math("mrow", mn("2"), mi("a")))));
    }
    line.append(" = ", N.inline(...N.partsMath(substituted)));
    // The zeros simplified, as the step gives them.
    if (s.zeri_radicali) {
      const simplified = { forma: "radicale", ...s.zeri_radicali, segno: "\u00b1" };
      if (N.partsText(simplified) !== N.partsText(substituted)) {
        line.append(" = ", N.inline(...N.partsMath(simplified)));
      }
    }
    return line;
  }

  // The equazione risolvente's solutions t and, from each, those of xⁿ = t: "t = 2 − √3 > 0:
  // x = ±√(2 − √3)"; an even n and a negative t give none, an odd n x = −ⁿ√(−t). From the
  // step's "zeri_radicali" and "segni_t".
  function resolvent(s, n) {
    if (N.negative(s.discriminante)) {
      const said = discriminant(s);
      said.append(" < 0");
      return [h("p", { class: "frase" }, "L'equazione risolvente non ha soluzioni reali: ", said, ".")];
    }
    const z = s.zeri_radicali;
    const formulaLine = quadraticFormula(s, "t");
    if (!z) {
      return formulaLine ? [formulaLine] : [];
    }
    const signs = Array.isArray(s.segni_t) ? s.segni_t : [0, 0];
    const list = h("ul", { class: "zeri-t" });
    [-1, 1].forEach((which, k) => {
      const t = { forma: "radicale", ...z, segno: which };
      const sign = Number(signs[k]);
      const li = h("li", {}, h("span", { class: "formula" }, h("var", {}, "t"), " = ", N.inline(...N.partsMath(t)),
                                sign > 0 ? " > 0" : sign < 0 ? " < 0" : ""), ": ");
      if (sign < 0 && n % 2 === 0) {
        li.append("nessuna soluzione reale");
      } else {
        const radicand = sign < 0 ? { ...t, meno_b: opposite(t.meno_b), segno: -which } : t;
        const root = { forma: "radice_annidata", indice: n, radicando: radicand,
                       segno: n % 2 === 0 ? "\u00b1" : sign < 0 ? -1 : 1 };
        li.append(h("span", { class: "formula" }, h("var", {}, "x"), " = ", N.inline(...N.partsMath(root))));
      }
      list.append(li);
    });
    return (formulaLine ? [formulaLine] : []).concat(list);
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
    case "cubo di binomio":
    case "quadrato di trinomio": {
      // A, B (and C) as monomials; a difference of squares as written, A_polinomio and
      // B_polinomio as polynomials.
      const [text, shape] = sentences[s.metodo];
      const of = (k) => (s[k] !== undefined && s[k] !== null ? s[k] : s[k + "_polinomio"]);
      const named = ["A", "B", "C"].filter((k) => of(k) !== undefined && of(k) !== null);
      sentence(s.scritta ? "Il polinomio è scritto come differenza di quadrati: " : text, formula(shape),
               ...(named.length ? [", con "] : []),
               ...named.flatMap((k, i) => (i ? [i === named.length - 1 ? " e " : ", "] : []).concat(equals(k, member(of(k))))),
               ".");
      break;
    }
    case "equazione binomia":
    case "equazione pura":
      if (s.potenza !== undefined && s.termine !== undefined) {
        sentence("Si isola la potenza di x: ", ...binomialSentence(s));
      }
      break;
    case "somma di quadrati":
      sentence("Il binomio ", h("span", { class: "fattore" }, N.polynomial(s.da || [])),
               " è una somma di quadrati, non scomponibile",
               ...(s.termine !== undefined ? [", e ", h("span", { class: "fattore" }, power(s.potenza || 2), " = ",
                                                          rational(s.termine)),
                                              " non ha soluzioni reali, perché un quadrato non è mai negativo."] :
                 [": uguagliato a 0 non ha soluzioni reali."]));
      break;
    case "equazione biquadratica":
    case "equazione trinomia": {
      const n = Number(s.t);
      if (!(n > 1) || [s.a, s.b, s.c, s.discriminante].some((v) => v === undefined)) {
        break;
      }
      sentence("Con ", equals("t", power(n)), " l'equazione diventa l'equazione risolvente di secondo grado ",
               h("span", { class: "fattore" }, N.polynomial([s.a, s.b, s.c].map(String), "t"), " = 0"),
               "; da ogni sua soluzione ", h("var", {}, "t"), " si ricava ", h("var", {}, "x"),
               " con l'equazione " + (n === 2 ? "pura " : "binomia "),
               h("span", { class: "fattore" }, power(n), " = ", h("var", {}, "t")), ".");
      parts.push(...resolvent(s, n));
      break;
    }
    case "completamento del quadrato": {
      // P = (A + B)² − S², the square completed by adding and taking away S².
      if (s.A && s.B && s.sottratto && s.da) {
        const sum = plus(monomialPolynomial(s.A), monomialPolynomial(s.B));
        const taken = monomialPolynomial(s.sottratto);
        const added = strings(times(taken, taken));
        sentence("Si aggiunge e si toglie ", h("span", { class: "fattore" }, N.polynomial(added)),
                 " per completare il quadrato ", formula("(A + B)^2"), ", con ", equals("A", monomial(s.A)), " e ",
                 equals("B", monomial(s.B)), ", poi la differenza di quadrati:");
        parts.push(expression(N.polynomial(s.da), " = ", N.polynomial(strings(times(sum, sum))), " ", N.minus, " ",
                              N.polynomial(added), " = ", squared(strings(sum)), " ", N.minus, " ",
                              squared(strings(taken))));
      } else {
        sentence("Si completa il quadrato, poi si scompone la differenza di quadrati.");
      }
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
      } else if (N.negative(s.discriminante)) {
        const said = discriminant(s);
        said.append(" < 0");
        sentence("Il trinomio di secondo grado non è scomponibile: ", said, ", non ha zeri reali.");
      } else {
        delta[0].append(" > 0");
        sentence("Il trinomio di secondo grado non è scomponibile sugli interi: ", ...delta,
                 " non è un quadrato, i suoi zeri sono irrazionali.");
        const resolved = quadraticFormula(s, variable);
        if (resolved) {
          parts.push(resolved);
        }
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
      parts.push(...search(s, s.da));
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
        parts.push(...search(s.ricerca, s.da));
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

  // A² − B² as written: "(x² − 1)² − (x + 1)²".
  function squaresWritten(A, B) {
    return [squared(A), " ", N.minus, " ", squared(B)];
  }

  // A step: its heading, what it shows, and its equality (a difference of squares as written
  // on its left as written).
  function step(s) {
    const e = h("section", { class: "passo", "data-metodo": s.metodo });
    e.append(h("h3", {}, capitalised(s.metodo)));
    e.append(...details(s));
    const split = (s.fattori || []).length > 1 || (s.fattori || []).some((f) => f.length === 1);
    if (s.da && split) {
      const left = s.scritta && s.A_polinomio && s.B_polinomio ? squaresWritten(s.A_polinomio, s.B_polinomio) :
        [N.polynomial(s.da)];
      e.append(expression(...left, " = ", stepProduct(s.fattori)));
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

  // "x = 1/2", or with its place in the list, "x₂ = 1/2"; "≈" for an approximate one.
  function solutionLine(s, place = 0) {
    return [h("var", {}, "x"), ...(place ? [h("sub", {}, String(place))] : []), s.esatta ? " = " : " ≈ ", value(s)];
  }

  // The exercise as the student typed it, character for character.
  function exercise(typed) {
    return ["Esercizio: ", h("span", { class: "scritto" }, String(typed))];
  }

  // The solution: what was done to the equation as typed (both sides to the first, products
  // expanded, denominators cleared), the equation (a product = 0 as its factors were given,
  // "fattori_dati", solved factor by factor; a difference of two squares as written,
  // "quadrati_dati"), the steps, the factorisation and the solutions, factor by factor and
  // then in increasing order, x₁, x₂, …
  // --- An inequality, an equation with denominators or one that reduces to a constant: the
  // C.E., the forma normale, the factorisation of N and of D, the zeros not acceptable or the
  // tabella dei segni (`table.segni`), and the solution in both forms.

  const relationSigns = { "=": "=", "<": "<", ">": ">", "<=": "≤", ">=": "≥" };

  function isRelation(solution) {
    return solution.passi_denominatore !== undefined || (solution.relazione || "=") !== "=" ||
           (solution.insieme !== undefined && solution.polinomio.length === 1);
  }

  function factored(title, steps, split, listed) {
    const part = h("section", { class: "fattorizzazione" }, h("h3", {}, title));
    const found = { factors: (split && split.fattori) || [], list: listed };
    for (const s of steps || []) {
      part.append(step(s, found));
    }
    if (split) {
      part.append(h("p", {}, "Scomposizione: ", expression(N.product(split.costante, split.fattori))));
    }
    return part;
  }

  function signTable(solution) {
    const segni = solution.segni;
    const points = segni.punti;
    const head = h("tr", {}, h("td", {}));
    for (const p of points) {
      head.append(h("td", { class: "intervallo" }));
      head.append(h("th", { scope: "col", class: "punto" }, value(p)));
    }
    head.append(h("td", { class: "intervallo" }));
    const cells = (signs) => signs.map((c, i) => h("td", { class: i % 2 ? "punto" : "intervallo" }, c === "-" ? "−" : c));
    const rows = segni.righe.map((r) => h("tr", { class: r.denominatore ? "denominatore" : "numeratore" },
                                          h("th", { scope: "row" }, N.factor(r.fattore.polinomio, r.fattore.esponente, true)),
                                          ...cells(r.segni)));
    const whole = solution.denominatore ? "N(x)/D(x)" : "P(x)";
    rows.push(h("tr", { class: "prodotto" }, h("th", { scope: "row" }, whole), ...cells(segni.prodotto)));
    return h("div", { class: "scorre" }, h("table", { class: "segni" }, h("caption", {}, "Tabella dei segni"),
                                             h("thead", {}, head), h("tbody", {}, ...rows)));
  }

  // The solution set in the page's notation, from its intervals: as a set ("S = ]−∞; −1[ ∪
  // [3; +∞["), or as inequalities joined by "∨" (`inequalities`); values in the notation of the
  // solutions, the pieces free to wrap between them.
  function setNodes(insieme, inequalities) {
    const all = insieme.intervalli;
    const v = (e) => h("span", { class: "formula" }, value(e));
    const joined = (pieces, by) => pieces.flatMap((p, i) => (i ? [by] : []).concat(p));
    const point = (i) => i.da && i.a && i.da.valore === i.a.valore && i.da_compreso && i.a_compreso;
    const whole = all.length === 1 && !all[0].da && !all[0].a;
    const holes = all.length > 1 && !all[0].da && !all[all.length - 1].a &&
                  all.every((i, k) => k === 0 || (!i.da_compreso && !all[k - 1].a_compreso &&
                                                  i.da.valore === all[k - 1].a.valore));
    if (inequalities) {
      if (!all.length) {
        return ["impossibile"];
      }
      if (whole) {
        return ["∀", h("var", {}, "x"), " ∈ ℝ"];
      }
      const x = () => h("var", {}, "x");
      if (holes) {
        return joined(all.slice(1).map((i) => [x(), " ≠ ", v(i.da)]), " ∧ ");
      }
      return joined(all.map((i) => {
        if (point(i)) {
          return [x(), " = ", v(i.da)];
        }
        const left = i.da ? [v(i.da), i.da_compreso ? " ≤ " : " < "] : [];
        if (i.da && !i.a) {
          return [x(), i.da_compreso ? " ≥ " : " > ", v(i.da)];
        }
        return left.concat([x(), i.a_compreso ? " ≤ " : " < ", v(i.a)]);
      }), " ∨ ");
    }
    if (!all.length) {
      return ["S = ∅"];
    }
    if (whole) {
      return ["S = ℝ"];
    }
    if (holes) {
      return ["S = ℝ − {"].concat(joined(all.slice(1).map((i) => [v(i.da)]), "; "), ["}"]);
    }
    if (all.every(point)) {
      return ["S = {"].concat(joined(all.map((i) => [v(i.da)]), "; "), ["}"]);
    }
    return ["S = "].concat(joined(all.map((i) => point(i) ? ["{", v(i.da), "}"] :
      [i.da ? (i.da_compreso ? "[" : "]") : "]−∞", ...(i.da ? [v(i.da)] : []), "; ",
       ...(i.a ? [v(i.a), i.a_compreso ? "]" : "["] : ["+∞["])]), " ∪ "));
  }

  function relationSteps(solution) {
    const all = [];
    const sign = relationSigns[solution.relazione || "="];
    const fraction = solution.denominatore !== undefined;
    if (fraction) {
      const excluded = solution.esclusi || [];
      const x = () => h("var", {}, "x");
      all.push(h("p", { class: "condizioni" }, "C.E.: ", ...(excluded.length ?
        excluded.flatMap((v, i) => (i ? [" ∧ "] : []).concat([x(), " ≠ ", h("span", { class: "formula" }, value(v))])) :
        ["∀", x(), " ∈ ℝ"])));
    }
    const normal = fraction ? [ "(", N.polynomial(solution.polinomio), ")/(", N.polynomial(solution.denominatore), ")" ]
                            : [ N.polynomial(solution.polinomio) ];
    all.push(h("p", { class: "equazione" }, "Forma normale: ", h("span", { class: "espressione" }, ...normal,
                                                                 " " + sign + " 0")));
    const listed = Array.isArray(solution.soluzioni) ? solution.soluzioni : [];
    if (solution.polinomio.length > 1) {
      all.push(factored(fraction ? "Numeratore" : "Polinomio", solution.passi, solution.scomposizione, listed));
    }
    if (fraction) {
      all.push(factored("Denominatore", solution.passi_denominatore, solution.scomposizione_denominatore, []));
    }
    if (!solution.insieme) {
      all.push(h("p", {}, "Senza la scomposizione completa le soluzioni non sono date."));
      return all;
    }
    const last = h("section", { class: "soluzioni-passo" }, h("h3", {}, "Soluzione"));
    if (solution.segni) {
      last.append(signTable(solution));
    } else if (solution.polinomio.length > 1) {
      last.append(h("p", {}, "Per la legge di annullamento del prodotto, N(x) = 0:"));
      const refused = solution.non_accettabili || [];
      const lines = byFactor(solution.scomposizione.fattori, listed.concat(refused.map((v) => ({ ...v, escluso: true }))));
      // A zero that the C.E. exclude: said so in its factor's line.
      lines.forEach((line, place) => {
        if (refused.some((v) => v.fattore === place)) {
          line.querySelectorAll(".formula").forEach((e) => {
            if (refused.some((v) => v.fattore === place && String(v.valore) === e.getAttribute("data-valore"))) {
              e.after(" non accettabile");
            }
          });
        }
      });
      last.append(h("ul", { class: "per-fattore" }, ...lines));
    }
    if (solution.segni) {
      last.append(h("p", { class: "insieme-testo" }, "Soluzione: ", ...setNodes(solution.insieme, true)));
    } else if (solution.insieme.intervalli.length && !solution.insieme.intervalli[0].da) {
      last.append(h("p", { class: "insieme-testo" }, "L'equazione è un'identità."));
    } else if (!solution.insieme.intervalli.length) {
      last.append(h("p", { class: "insieme-testo" }, "L'equazione è impossibile."));
    }
    last.append(h("p", { class: "insieme" }, ...setNodes(solution.insieme, false)));
    all.push(last);
    return all;
  }

  function steps(solution) {
    if (isRelation(solution)) {
      return relationSteps(solution);
    }
    const all = [];
    if ((solution.trasformazioni || []).length) {
      all.push(h("ul", { class: "trasformazioni" }, ...solution.trasformazioni.map((t) => h("li", {}, t + "."))));
    }
    const given = solution.fattori_dati;
    const squares = solution.quadrati_dati;
    const written = given && Array.isArray(given.fattori) ? [N.product(given.costante, given.fattori)] :
      squares && squares.A && squares.B ? squaresWritten(squares.A, squares.B) : [N.polynomial(solution.polinomio)];
    all.push(h("p", { class: "equazione" }, "Equazione: ", h("span", { class: "espressione" }, ...written, " = 0")));
    if (given && Array.isArray(given.fattori)) {
      all.push(h("p", { class: "frase prodotto-dato" }, "Il primo membro è un prodotto: si scompone ciascun fattore."));
    }
    const split = solution.scomposizione;
    for (const s of solution.passi || []) {
      all.push(step(s));
    }
    if (split) {
      const e = h("section", { class: "scomposizione" }, h("h3", {}, "Scomposizione"),
                  expression(N.product(split.costante, split.fattori), " = 0"));
      if (split.completa === false) {
        e.append(h("p", {}, "Un fattore è rimasto senza scomposizione: questa versione non ha la fattorizzazione " +
                            "completa."));
      }
      all.push(e);
    }
    const listed = solution.soluzioni;
    const last = h("section", { class: "soluzioni-passo" }, h("h3", {}, "Soluzioni"));
    if (!Array.isArray(listed) || !split) {
      last.append(h("p", {}, "Senza la scomposizione completa le soluzioni non sono date."));
    } else {
      last.append(h("p", {}, "Per la legge di annullamento del prodotto:"));
      last.append(h("ul", { class: "per-fattore" }, ...byFactor(split.fattori, listed)));
      last.append(h("p", { class: "elenco-soluzioni" }, ...(listed.length ? [
        listed.length === 1 ? "Soluzione reale: " : "Soluzioni reali in ordine crescente: ",
        ...listed.flatMap((s, i) => (i ? ["; "] : []).concat(
          h("span", { class: "formula" }, ...solutionLine(s, listed.length > 1 ? i + 1 : 0))))] :
        ["L'equazione non ha soluzioni reali."])));
      if (solution.insieme) {
        last.append(h("p", { class: "insieme" }, ...setNodes(solution.insieme, false)));
      }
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
    if (isRelation(solution) && solution.insieme && solution.segni) {
      return [h("li", { class: "insieme-testo" }, ...setNodes(solution.insieme, true)),
              h("li", { class: "insieme" }, ...setNodes(solution.insieme, false))];
    }
    if (isRelation(solution) && solution.insieme) {
      const found = solution.soluzioni || [];
      return found.map((s, i) => h("li", { "data-valore": String(s.valore) }, ...solutionLine(s, found.length > 1 ? i + 1 : 0)))
        .concat([h("li", { class: "insieme" }, ...setNodes(solution.insieme, false))]);
    }
    const found = solution.soluzioni;
    if (!Array.isArray(found)) {
      return [h("li", { class: "nessuna" }, "non date: la scomposizione non è completa")];
    }
    if (!found.length) {
      return [h("li", { class: "nessuna" }, "nessuna soluzione reale")];
    }
    return found.map((s, i) => h("li", { "data-valore": String(s.valore) }, ...solutionLine(s, found.length > 1 ? i + 1 : 0),
                              ", soluzione " + multiplicity(s.molteplicita || 1)));
  }

  return { exercise, steps, solutions, multiplicity };
})();
