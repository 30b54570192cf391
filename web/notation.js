// The textbook's notation as elements of the page, from the numbers of the program's JSON
// (every coefficient a decimal string, a polynomial the array of its coefficients from the
// highest power down): terms joined by " + " and " − " (the minus sign, U+2212), a
// coefficient 1 and a term 0 left out, "x" for x^1 and no x^0, powers as superscripts,
// fractions and roots in MathML. Each factor of a product is one `span.fattore`, which a line
// never breaks (but for a factor too long for any line, `span.fattore.lungo`, which breaks
// between its terms). Nothing here reads the program's text.
"use strict";

const scomponiNotazione = (function () {
  const mathml = "http://www.w3.org/1998/Math/MathML";
  const minus = "\u2212";

  function html(name, attributes, ...children) {
    const e = document.createElement(name);
    for (const [k, v] of Object.entries(attributes || {})) {
      e.setAttribute(k, v);
    }
    e.append(...children);
    return e;
  }

  function math(name, ...children) {
    const e = document.createElementNS(mathml, name);
    e.append(...children);
    return e;
  }

  // "-12" as "−12".
  function number(decimal) {
    return String(decimal).replace(/^-/, minus);
  }

  function negative(decimal) {
    return String(decimal).startsWith("-");
  }

  function magnitude(decimal) {
    return String(decimal).replace(/^-/, "");
  }

  // The terms of a polynomial, highest power first, each { sign: -1 or 1, coefficient (its
  // magnitude, a decimal string), power }, the zero ones left out.
  function terms(coefficients) {
    const degree = coefficients.length - 1;
    const result = [];
    coefficients.forEach((c, i) => {
      if (!/^-?0+$/.test(String(c))) {
        result.push({ sign: negative(c) ? -1 : 1, coefficient: magnitude(c), power: degree - i });
      }
    });
    return result;
  }

  // One term without its sign: 3x², x, 7.
  function term(t, variable) {
    const e = html("span", { class: "termine" });
    if (t.coefficient !== "1" || t.power === 0) {
      e.append(t.coefficient);
    }
    if (t.power > 0) {
      e.append(html("var", {}, variable));
      if (t.power > 1) {
        e.append(html("sup", {}, String(t.power)));
      }
    }
    return e;
  }

  // A polynomial as a sum of terms, in a span: "2x³ − x² + 2x − 1"; "0" for the polynomial 0.
  function polynomial(coefficients, variable = "x") {
    const e = html("span", { class: "polinomio" });
    const all = terms(coefficients);
    if (!all.length) {
      e.append("0");
    }
    all.forEach((t, i) => {
      if (i === 0) {
        if (t.sign < 0) {
          e.append(minus);
        }
      } else {
        e.append(t.sign < 0 ? " " + minus + " " : " + ");
      }
      e.append(term(t, variable));
    });
    return e;
  }

  // More terms than a phone's line holds: such a factor breaks between its terms.
  const longFactor = 6;

  // A factor of a product: parenthesised when it has two terms or more and stands beside
  // something or under a power, "(x − 1)²"; a monomial bare, "x²".
  function factor(coefficients, exponent = 1, alone = false) {
    const e = html("span", { class: "fattore" });
    const count = terms(coefficients).length;
    if (count > longFactor) {
      e.classList.add("lungo");
    }
    const parentheses = count > 1 && (!alone || exponent > 1);
    if (parentheses) {
      e.append("(");
    }
    e.append(polynomial(coefficients));
    if (parentheses) {
      e.append(")");
    }
    if (exponent > 1) {
      e.append(html("sup", {}, String(exponent)));
    }
    return e;
  }

  // constant times the factors ({ polinomio, esponente } or bare polynomials), the constant
  // first ("−" alone for −1, nothing for 1): "2x²(3x − 1)", "(2x − 1)(x² + 1)".
  function product(constant, factors) {
    const list = factors.map((f) => (Array.isArray(f) ? { polinomio: f, esponente: 1 } : f));
    const e = html("span", { class: "prodotto" });
    const c = constant === undefined ? "1" : String(constant);
    if (!list.length) {
      e.append(html("span", { class: "fattore" }, number(c)));
      return e;
    }
    if (c === "-1") {
      e.append(minus);
    } else if (c !== "1") {
      e.append(html("span", { class: "fattore" }, number(c)));
    }
    const alone = list.length === 1 && c === "1";
    for (const f of list) {
      e.append(factor(f.polinomio, f.esponente || 1, alone));
    }
    return e;
  }

  // A rational number n/d as MathML: an integer, or a fraction with its bar; the minus sign
  // before it.
  function fraction(numerator, denominator = "1") {
    const parts = [];
    if (negative(numerator)) {
      parts.push(math("mo", minus));
    }
    const n = math("mn", magnitude(numerator));
    parts.push(String(denominator) === "1" ? n : math("mfrac", n, math("mn", String(denominator))));
    return parts;
  }

  function inline(...children) {
    return math("math", ...children);
  }

  // Digits times 10^exponent as the program writes them, every digit, with the decimal comma:
  // ("125992", -5) as "1,25992", ("-123457", -7) as "−0,0123457".
  // Past the units with a power of 10, so that no 0 stands for a digit that is not known:
  // "2,14748·10⁹".
  function decimal(digits, exponent) {
    const all = magnitude(digits);
    const sign = negative(digits) ? minus : "";
    if (exponent > 0) {
      const power = String(exponent + all.length - 1).replace(/[0-9]/g, (d) => "\u2070\u00b9\u00b2\u00b3\u2074\u2075\u2076\u2077\u2078\u2079"[d]);
      return sign + all.slice(0, 1) + (all.length > 1 ? "," + all.slice(1) : "") + "\u00b710" + power;
    }
    if (exponent === 0) {
      return sign + all;
    }
    const whole = all.length + exponent;
    return sign + (whole > 0 ? all.slice(0, whole) + "," + all.slice(whole) : "0," + "0".repeat(-whole) + all);
  }

  const superscriptDigits = "\u2070\u00b9\u00b2\u00b3\u2074\u2075\u2076\u2077\u2078\u2079";

  function zero(decimal) {
    return /^-?0+$/.test(String(decimal));
  }

  // The radicand of a root: a number ("2", "3/4"), or the parts of another solution (a root
  // under a root, √(2 − √3)).
  function radicandMath(r) {
    if (r !== null && typeof r === "object") {
      return math("mrow", ...partsMath(r));
    }
    const [n, d] = String(r).split("/");
    return d === undefined ? math("mn", number(n)) : math("mfrac", math("mn", number(n)), math("mn", d));
  }

  function radicandText(r) {
    if (r !== null && typeof r === "object") {
      return "(" + partsText(r) + ")";
    }
    return /^[0-9]+$/.test(String(r)) ? String(r) : "(" + number(r) + ")";
  }

  // The root of index n over its radicand: √ as msqrt, from ∛ on as mroot.
  function rootMath(index, radicand) {
    const n = Number(index || 2);
    return n === 2 ? math("msqrt", radicandMath(radicand)) : math("mroot", radicandMath(radicand), math("mn", String(n)));
  }

  // "√2", "∛2", "∜2", "⁵√3".
  function rootText(index, radicand) {
    const n = Number(index || 2);
    const sign = n === 2 ? "\u221a" : n === 3 ? "\u221b" : n === 4 ? "\u221c" :
      String(n).replace(/[0-9]/g, (d) => superscriptDigits[d]) + "\u221a";
    return sign + radicandText(radicand);
  }

  // The parts of a root as the exercise book writes them: (meno_b ± fuori ⁿ√radicando) /
  // denominatore, for a root of a quadratic ("radicale", index 2), for a root of any index
  // ("radice", segno × fuori × ⁿ√radicando / denominatore) and for a root of a root
  // ("radice_annidata", segno × ⁿ√t, its radicand t the parts of a "radicale": √(2 − √3)); a
  // member missing is its neutral value.
  function rootParts(p) {
    return { index: p.forma === "radicale" ? 2 : p.indice, radicand: p.radicando,
             sign: p.segno === "\u00b1" ? 0 : Number(p.segno) < 0 ? -1 : 1,
             outside: p.fuori === undefined ? "1" : String(p.fuori), plus: p.meno_b === undefined ? "0" : String(p.meno_b),
             over: p.denominatore === undefined ? "1" : String(p.denominatore) };
  }

  function partsMath(p) {
    if (p.forma === "razionale") {
      return fraction(p.numeratore, p.denominatore);
    }
    if (p.forma === "approssimata") {
      return (negative(p.cifre) ? [math("mo", minus)] : []).concat(math("mn", decimal(magnitude(p.cifre), p.esponente)));
    }
    const r = rootParts(p);
    const root = [];
    if (r.outside !== "1") {
      root.push(math("mn", r.outside));
    }
    root.push(rootMath(r.index, r.radicand));
    let top;
    const operator = r.sign < 0 ? minus : r.sign === 0 ? "\u00b1" : "+";
    if (zero(r.plus)) {
      top = r.sign <= 0 ? [math("mo", operator)].concat(root) : root;
    } else {
      top = fraction(r.plus).concat([math("mo", operator)], root);
    }
    return r.over === "1" ? top : [math("mfrac", math("mrow", ...top), math("mn", r.over))];
  }

  function partsText(p) {
    if (p.forma === "razionale") {
      return number(p.numeratore) + (String(p.denominatore) === "1" ? "" : "/" + p.denominatore);
    }
    if (p.forma === "approssimata") {
      return decimal(p.cifre, p.esponente);
    }
    const r = rootParts(p);
    const root = (r.outside === "1" ? "" : r.outside) + rootText(r.index, r.radicand);
    const over = r.over === "1" ? "" : "/" + r.over;
    const operator = r.sign < 0 ? minus : r.sign === 0 ? "\u00b1" : "+";
    if (zero(r.plus)) {
      return (r.sign <= 0 ? operator : "") + root + over;
    }
    const sum = number(r.plus) + " " + operator + " " + root;
    return over ? "(" + sum + ")" + over : sum;
  }

  // A solution of the JSON object from its exact parts ("parti": a fraction, a root
  // (meno_b ± fuori √radicando) / denominatore, a root of any index ±ⁿ√radicando, a root of
  // such a root where the exercise book nests them, or 6 digits), never from its "testo":
  // as MathML (`solution`), or as plain text for the graph's labels and the screen reader
  // (`solutionText`: "−1/2", "(1 − √5)/2", "−2√2", "∛2", "−√(2 + √3)", "1,25992").
  function solution(s) {
    return inline(...partsMath(s.parti));
  }

  function solutionText(s) {
    return partsText(s.parti);
  }

  return { html, math, inline, number, negative, magnitude, terms, polynomial, factor, product, fraction, decimal,
           solution, solutionText, partsMath, partsText, rootMath, rootText, minus };
})();
