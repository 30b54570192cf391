// The graph of the equation's polynomial, drawn from the program's JSON: the factorisation
// (its constant and its factors, from which the curve is computed, exact near every zero as
// the expanded polynomial would not be) and the real solutions (their values, approximate
// ones included). The interval holds every real solution with a margin (with fewer than two,
// also the points where the curve turns); the vertical scale holds the curve between them
// (or over the whole interval where that is flat), so that its shape shows; where the curve
// leaves the scale it is cut, never drawn along the edge. Numbers on both axes
// (`text.tacca`), one mark `[data-zero]` per real solution with its label inside the
// drawing, and the zeros in the drawing's accessible description.
"use strict";

const scomponiGrafico = (function () {
  const svgns = "http://www.w3.org/2000/svg";
  const width = 400, height = 300;
  // The frame of the curve; its left side moves to make room for the widest number of the
  // vertical axis.
  const frame = { left: 52, right: 384, top: 10, bottom: 266 };
  const digitWidth = 6.4; // of the numbers' font, 11 px
  const samples = 800;

  function element(name, attributes, parent, text) {
    const e = document.createElementNS(svgns, name);
    for (const [k, v] of Object.entries(attributes)) {
      e.setAttribute(k, v);
    }
    if (text !== undefined) {
      e.textContent = text;
    }
    parent.appendChild(e);
    return e;
  }

  function horner(p, x) {
    return p.reduce((v, c) => v * x + c, 0);
  }

  // The polynomial as a function, from the factorisation when there is one; for a fraction,
  // N/D from the factorisations of both.
  function curveOf(solution) {
    const below = solution.scomposizione_denominatore;
    if (below && Array.isArray(below.fattori)) {
      const top = curveOf({ scomposizione: solution.scomposizione, polinomio: solution.polinomio });
      const bottom = curveOf({ scomposizione: below, polinomio: solution.denominatore });
      return (x) => top(x) / bottom(x);
    }
    const split = solution.scomposizione;
    if (split && Array.isArray(split.fattori)) {
      const c = Number(split.costante);
      const factors = split.fattori.map((f) => ({ p: f.polinomio.map(Number), k: f.esponente || 1 }));
      return (x) => factors.reduce((v, f) => v * Math.pow(horner(f.p, x), f.k), c);
    }
    const p = solution.polinomio.map(Number);
    return (x) => horner(p, x);
  }

  function derivative(p) {
    const n = p.length - 1;
    return p.slice(0, -1).map((c, i) => c * (n - i));
  }

  // The real zeros of the derivative, roughly (a sign change on a fine grid, then bisection),
  // within Cauchy's bound: the points where the curve turns, to choose an interval where there
  // are fewer than two solutions.
  function turningPoints(coefficients) {
    const d = derivative(coefficients.map(Number));
    if (d.length < 2) {
      return [];
    }
    const bound = 1 + Math.max(...d.slice(1).map((c) => Math.abs(c / d[0])));
    const f = (x) => horner(d, x);
    const found = [];
    const steps = 4000;
    let x0 = -bound, y0 = f(x0);
    for (let i = 1; i <= steps; i++) {
      const x1 = -bound + (2 * bound * i) / steps, y1 = f(x1);
      if (y0 === 0) {
        found.push(x0);
      } else if (Math.sign(y0) !== Math.sign(y1) && y1 !== 0) {
        let a = x0, b = x1;
        for (let k = 0; k < 60; k++) {
          const m = (a + b) / 2;
          if (Math.sign(f(m)) === Math.sign(y0)) {
            a = m;
          } else {
            b = m;
          }
        }
        found.push((a + b) / 2);
      }
      x0 = x1;
      y0 = y1;
    }
    return found.filter(Number.isFinite);
  }

  // Steps of 1, 2 or 5 times a power of ten, at least three ticks inside [low, high].
  function ticks(low, high) {
    let step = Math.pow(10, Math.floor(Math.log10((high - low) / 4)));
    for (const m of [5, 2, 1]) {
      if ((high - low) / (step * m) >= 3) {
        step *= m;
        break;
      }
    }
    while (Math.floor(high / step) - Math.ceil(low / step) + 1 < 3) {
      step /= 2;
    }
    const list = [];
    for (let k = Math.ceil(low / step); k * step <= high; k++) {
      list.push(k * step);
    }
    return { list, step };
  }

  const superscripts = "⁰¹²³⁴⁵⁶⁷⁸⁹";
  // A number as an Italian reader writes it: a decimal comma, the minus sign, and past a
  // hundred thousand a power of ten (3·10⁶).
  function numeral(v, step) {
    const minus = "\u2212";
    if (Math.abs(v) < step / 1e6) {
      return "0";
    }
    if (step >= 1e5 || (step < 1e-4 && Math.abs(v) >= 1e5)) {
      const e = Math.floor(Math.log10(Math.abs(v)));
      const digits = Math.max(0, Math.min(6, e - Math.floor(Math.log10(step))));
      const m = (v / Math.pow(10, e)).toFixed(digits).replace(/\.?0+$/, "");
      const power = String(e).replace(/-/, "⁻").replace(/\d/g, (d) => superscripts[d]);
      return (m === "1" ? "" : m === "-1" ? minus : m.replace("-", minus).replace(".", ",") + "·") + "10" + power;
    }
    const decimals = Math.max(0, -Math.floor(Math.log10(step) + 1e-9));
    return v.toFixed(decimals).replace("-", minus).replace(".", ",");
  }

  // The part of the segment from (x0, y0) to (x1, y1) with bottom <= y <= top, as two
  // parameters 0 <= t0 < t1 <= 1, or null.
  function clip(y0, y1, bottom, top) {
    let t0 = 0, t1 = 1;
    const dy = y1 - y0;
    for (const [limit, below] of [[bottom, true], [top, false]]) {
      if (dy === 0) {
        if (below ? y0 < limit : y0 > limit) {
          return null;
        }
        continue;
      }
      const t = (limit - y0) / dy;
      const entering = below ? dy > 0 : dy < 0;
      if (entering) {
        t0 = Math.max(t0, t);
      } else {
        t1 = Math.min(t1, t);
      }
    }
    return t0 < t1 ? [t0, t1] : null;
  }

  function clear(svg) {
    for (const child of [...svg.childNodes]) {
      if (child.nodeName !== "title" && child.nodeName !== "desc") {
        child.remove();
      }
    }
    const description = svg.querySelector("desc");
    if (description) {
      description.textContent = "";
    }
  }

  // Does the segment from (x0, y0) to (x1, y1) pass through the box { left, right, top,
  // bottom }? (Liang-Barsky.)
  function crosses(x0, y0, x1, y1, b) {
    let t0 = 0, t1 = 1;
    const dx = x1 - x0, dy = y1 - y0;
    for (const [p, q] of [[-dx, x0 - b.left], [dx, b.right - x0], [-dy, y0 - b.top], [dy, b.bottom - y0]]) {
      if (p === 0) {
        if (q < 0) {
          return false;
        }
        continue;
      }
      const t = q / p;
      if (p < 0) {
        t0 = Math.max(t0, t);
      } else {
        t1 = Math.min(t1, t);
      }
      if (t0 > t1) {
        return false;
      }
    }
    return true;
  }

  // One drawing of f over [low, high] in svg, its frame `size.frame` inside a viewBox of
  // size.width by size.height: the grid, the numbers on both axes, the axes, the curve cut
  // where it leaves the vertical scale (the curve between inner[0] and inner[1], or over the
  // whole interval where that is flat), and the zeros, each with its label inside the frame
  // where neither the curve nor another label nor a mark runs over it. Gives the scales and
  // the curve's points, for a closer look where zeros crowd.
  function panel(svg, f, zeros, low, high, inner, size, relation = {}) {
    const { width, frame } = size;
    // A fraction's vertical asymptotes: the curve is cut there, and the scale ignores the
    // curve near them.
    const poles = relation.poles || [];
    const nearPole = (x) => poles.some((p) => Math.abs(x - p) < (high - low) * 0.04);
    const xs = [], ys = [];
    for (let i = 0; i <= samples; i++) {
      const x = low + ((high - low) * i) / samples;
      xs.push(x);
      ys.push(f(x));
    }
    // The vertical scale: 0 and the curve between the outer solutions; with fewer than two
    // solutions, or where that is flat, the whole interval.
    const scaleOf = (keep) => {
      let lo = 0, hi = 0;
      ys.forEach((y, i) => {
        if (Number.isFinite(y) && keep(xs[i]) && !nearPole(xs[i])) {
          lo = Math.min(lo, y);
          hi = Math.max(hi, y);
        }
      });
      return [lo, hi];
    };
    let [bottom, top] = inner && !poles.length ? scaleOf((x) => x >= inner[0] && x <= inner[1]) : [0, 0];
    if (!(top - bottom > 0)) {
      [bottom, top] = scaleOf(() => true);
    }
    if (!(top - bottom > 0)) {
      top = 1;
      bottom = -1;
    }
    const pad = (top - bottom) * 0.12;
    top += pad;
    bottom -= pad;

    const vertical = ticks(bottom, top);
    // (All made before any is measured: the drawing is laid out once.)
    const probes = vertical.list.map((y) => element("text", { class: "tacca" }, svg, numeral(y, vertical.step)));
    const widest = Math.max(...probes.map((probe) => {
      const measured = probe.getComputedTextLength();
      return measured > 0 ? measured : 7 * probe.textContent.length;
    }));
    probes.forEach((probe) => probe.remove());
    const box = { ...frame, left: Math.min(110, Math.max(36, 9 + widest)) };
    const sx = (x) => box.left + ((x - low) / (high - low)) * (box.right - box.left);
    const sy = (y) => box.bottom - ((y - bottom) / (top - bottom)) * (box.bottom - box.top);

    // Grid, numbers and axes.
    const grid = element("g", { class: "griglia" }, svg);
    const numbers = element("g", { class: "tacche" }, svg);
    const horizontal = ticks(low, high);
    for (const x of horizontal.list) {
      element("line", { x1: sx(x), x2: sx(x), y1: box.top, y2: box.bottom }, grid);
      const name = numeral(x, horizontal.step);
      const half = (digitWidth * name.length) / 2;
      const anchor = sx(x) + half > width - 2 ? "end" : sx(x) - half < 2 ? "start" : "middle";
      element("text", { class: "tacca", "data-asse": "x", x: anchor === "end" ? width - 2 : anchor === "start" ? 2 : sx(x),
                        y: box.bottom + 16, "text-anchor": anchor }, numbers, name);
    }
    for (const y of vertical.list) {
      element("line", { x1: box.left, x2: box.right, y1: sy(y), y2: sy(y) }, grid);
      element("text", { class: "tacca", "data-asse": "y", x: box.left - 5, y: sy(y) + 4, "text-anchor": "end" }, numbers,
              numeral(y, vertical.step));
    }
    element("rect", { class: "cornice", x: box.left, y: box.top, width: box.right - box.left,
                      height: box.bottom - box.top }, svg);
    element("line", { class: "asse", x1: box.left, x2: box.right, y1: sy(0), y2: sy(0) }, svg);
    if (low < 0 && high > 0) {
      element("line", { class: "asse", x1: sx(0), x2: sx(0), y1: box.top, y2: box.bottom }, svg);
    }

    // A solution set on the x axis: its intervals shaded, their ends filled where they are
    // included and hollow where not, and the values the C.E. exclude hollow.
    for (const p of poles) {
      element("line", { class: "asintoto", x1: sx(p), x2: sx(p), y1: box.top, y2: box.bottom }, svg);
    }
    if (relation.set) {
      const set = element("g", { class: "insieme-grafico" }, svg);
      const ends = [];
      for (const i of relation.set) {
        const from = i.da ? Number(i.da.valore) : low, to = i.a ? Number(i.a.valore) : high;
        if (to > from) {
          element("line", { class: "insieme-intervallo", x1: sx(Math.max(from, low)), x2: sx(Math.min(to, high)),
                            y1: sy(0), y2: sy(0) }, set);
        }
        if (i.da) {
          ends.push([from, i.da_compreso]);
        }
        if (i.a && !(i.da && to === from)) {
          ends.push([to, i.a_compreso]);
        }
      }
      for (const p of poles) {
        ends.push([p, false]);
      }
      for (const [x, included] of ends) {
        element("circle", { class: "estremo " + (included ? "compreso" : "escluso"), cx: sx(x), cy: sy(0), r: 4.5,
                            "data-compreso": String(included) }, set);
      }
    }

    // The curve, cut where it leaves the scale and at the asymptotes; its pieces kept as
    // points of the drawing.
    const d = [];
    const pieces = [];
    let open = false;
    for (let i = 0; i < samples; i++) {
      const y0 = ys[i], y1 = ys[i + 1];
      const across = poles.some((p) => p >= xs[i] && p <= xs[i + 1]);
      const part = Number.isFinite(y0) && Number.isFinite(y1) && !across ? clip(y0, y1, bottom, top) : null;
      if (!part) {
        open = false;
        continue;
      }
      const at = (t) => [sx(xs[i] + (xs[i + 1] - xs[i]) * t), sy(y0 + (y1 - y0) * t)];
      const text = ([x, y]) => x.toFixed(2) + " " + y.toFixed(2);
      if (!open || part[0] > 0) {
        const start = at(part[0]);
        d.push("M" + text(start));
        pieces.push([start]);
      }
      const end = at(part[1]);
      d.push("L" + text(end));
      pieces[pieces.length - 1].push(end);
      open = part[1] === 1;
    }
    if (d.length) {
      element("path", { class: "curva", d: d.join(" ") }, svg);
    }

    // The zeros, each labelled inside the drawing. A label's places, the nearest first: on
    // the lines above and below the axis, alternately, centred on its mark or beside it on
    // either side; it takes the first where it meets no label already placed, no mark and
    // not the curve (or, where every place meets something, the one that meets the fewest,
    // the labels counting most), its box kept inside the frame; a line from the mark leads
    // to a label set apart from it.
    const axisY = sy(0);
    // The marks and labels first, then their widths (one layout), then their places.
    const marks = zeros.map((z) => {
      const x = sx(z.value);
      const mark = element("g", { class: "zero", "data-zero": z.text, "data-valore": String(z.value) }, svg);
      element("circle", { cx: x, cy: axisY, r: 4 }, mark);
      const label = element("text", { class: "etichetta", x, y: axisY - 9, "text-anchor": "start" }, mark,
                            z.label);
      label.setAttribute("aria-hidden", "true");
      return { x, mark, label };
    });
    const widths = marks.map(({ label }) => label.getComputedTextLength());
    // The labels' height above and below their baseline, as their font draws them.
    const extents = marks.map(({ label }) => label.getBBox());
    const above = Math.max(11, ...extents.map((b) => axisY - 9 - b.y));
    const below = Math.max(2, ...extents.map((b) => b.y + b.height - (axisY - 9)));
    const step = above + below + 1;
    const lines = [];
    for (let k = 0; k < 12; k++) {
      const y = k % 2 === 0 ? axisY - 9 - step * (k / 2) : axisY + 9 + above + step * ((k - 1) / 2);
      if (y - above >= box.top && y + below <= box.bottom) {
        lines.push(y);
      }
    }
    const segments = pieces.flatMap((piece) => piece.slice(1).map((p, i) => [piece[i], p]));
    const taken = marks.map(({ x }) => ({ left: x - 5, right: x + 5, top: axisY - 5, bottom: axisY + 5, mark: true }));
    const meets = (a, b) => a.left < b.right && a.right > b.left && a.top < b.bottom && a.bottom > b.top;
    marks.forEach(({ x, mark, label }, i) => {
      const measured = widths[i];
      const w = measured > 0 ? measured : 7.2 * label.textContent.length;
      let best = null;
      for (const [k, y] of lines.entries()) {
        for (const left0 of [x - w / 2, x - 7 - w, x + 7]) {
          const left = Math.min(Math.max(left0, box.left + 2), box.right - 2 - w);
          const place = { left, right: left + w, top: y - above, bottom: y + below };
          const pad = { left: left - 2, right: left + w + 2, top: y - above - 1, bottom: y + below + 1 };
          const labels = taken.filter((t) => !t.mark && meets(t, { ...place, left: left - 4, right: left + w + 4 })).length;
          const others = taken.filter((t) => t.mark && meets(t, place)).length;
          const curve = segments.filter(([[x0, y0], [x1, y1]]) => Math.max(x0, x1) >= pad.left &&
                                        Math.min(x0, x1) <= pad.right && crosses(x0, y0, x1, y1, pad)).length;
          const cost = labels * 1e6 + others * 1e4 + Math.min(curve, 99) * 100 + k;
          if (!best || cost < best.cost) {
            best = { cost, place, y };
          }
        }
        if (best && best.cost < 100) {
          break;
        }
      }
      if (!best) {
        return;
      }
      const { place, y } = best;
      taken.push(place);
      label.setAttribute("x", place.left.toFixed(2));
      label.setAttribute("y", y.toFixed(2));
      if (Math.abs(y - axisY) > 10 + above) {
        const end = y < axisY ? y + below : y - above;
        mark.insertBefore(element("line", { class: "guida", x1: x, y1: axisY, x2: Math.min(Math.max(x, place.left), place.right),
                                            y2: end }, mark), mark.firstChild);
      }
    });
    return { sx, sy, xs, ys, axisY, box, horizontal };
  }

  const mainSize = { width, height, frame };
  const zoomSize = { width, height: 200, frame: { left: 52, right: 384, top: 10, bottom: 166 } };

  // Neighbouring zeros that the drawing does not tell apart: marks closer than 16 units, or
  // the curve between them within 8 units of the axis, so that they look like one point where
  // the curve touches it. The longest run of them, or null.
  function crowded(zeros, drawn) {
    const runs = [];
    let run = null;
    for (let i = 1; i < zeros.length; i++) {
      const a = zeros[i - 1].value, b = zeros[i].value;
      const gap = drawn.sx(b) - drawn.sx(a);
      let away = 0;
      drawn.xs.forEach((x, k) => {
        if (x > a && x < b && Number.isFinite(drawn.ys[k])) {
          away = Math.max(away, Math.abs(drawn.sy(drawn.ys[k]) - drawn.axisY));
        }
      });
      if (b > a && (gap < 16 || away < 8)) {
        if (run && run.last === i - 1) {
          run.last = i;
        } else {
          run = { first: i - 1, last: i };
          runs.push(run);
        }
      }
    }
    const longest = runs.reduce((m, r) => (!m || r.last - r.first > m.last - m.first ? r : m), null);
    return longest ? zeros.slice(longest.first, longest.last + 1) : null;
  }

  // solution: the program's JSON object (polinomio, scomposizione, soluzioni); figure: the
  // element of a second drawing (an svg inside, with its caption), shown only where some zeros
  // crowd: the same curve closer, on its own scale, so that they stand apart.
  function draw(svg, solution, figure) {
    clear(svg);
    const f = curveOf(solution);
    const zeros = (solution.soluzioni || []).map((s) => ({ text: s.testo, label: scomponiNotazione.solutionText(s),
                                                         value: Number(s.valore), exact: s.esatta !== false }))
      .filter((z) => Number.isFinite(z.value));
    const poles = (solution.esclusi || []).map((v) => Number(v.valore)).filter(Number.isFinite);
    const values = zeros.map((z) => z.value).concat(poles).sort((a, b) => a - b);
    const points = values.length >= 2 ? values : values.concat(turningPoints(solution.polinomio));
    let low = points.length ? Math.min(...points) : -1;
    let high = points.length ? Math.max(...points) : 1;
    const span = high - low;
    const margin = span > 0 ? Math.max(span * 0.2, 1e-9 * Math.abs(high)) : Math.max(1.5, Math.abs(low) * 0.5);
    const inner = values.length >= 2 ? [low, high] : null;
    low -= margin;
    high += margin;
    const relation = { poles, set: solution.relazione && solution.relazione !== "=" && solution.insieme ?
                                   solution.insieme.intervalli : null };
    const drawn = panel(svg, f, zeros, low, high, inner, mainSize, relation);

    const description = svg.querySelector("desc");
    if (description) {
      const names = zeros.map((z) => "x " + (z.exact ? "=" : "≈") + " " + z.label);
      description.textContent = (names.length ? (names.length === 1 ? "Uno zero: " : names.length + " zeri: ") +
                                 names.join("; ") + "." : "Nessuno zero reale: la curva non tocca l'asse x.") +
                                " Ascisse da " + numeral(low, drawn.horizontal.step) + " a " +
                                numeral(high, drawn.horizontal.step) + "." +
                                (poles.length ? " Asintoti verticali: " + (solution.esclusi || []).map(
                                  (v) => "x = " + scomponiNotazione.solutionText(v)).join("; ") + "." : "") +
                                (relation.set ? " Soluzione sull'asse x: " + solution.insieme.intervalli_testo + "." : "");
    }

    const zoom = figure ? figure.querySelector("svg") : null;
    if (!zoom) {
      return;
    }
    clear(zoom);
    figure.hidden = true;
    const close = crowded(zeros, drawn);
    if (!close) {
      return;
    }
    const a = close[0].value, b = close[close.length - 1].value;
    const near = (b - a) * 0.35;
    // A closer look only where it is one: not where the crowd is most of the drawing.
    if (!(near > 0) || (b - a) + 2 * near > 0.6 * (high - low)) {
      return;
    }
    const inside = zeros.filter((z) => z.value >= a - near && z.value <= b + near);
    // Shown before it is drawn: its labels are measured as laid out.
    figure.hidden = false;
    const closer = panel(zoom, f, inside, a - near, b + near, [a, b], zoomSize, relation);
    const names = inside.map((z) => "x " + (z.exact ? "=" : "≈") + " " + z.label);
    const caption = figure.querySelector("figcaption");
    if (caption) {
      caption.textContent = "Ingrandimento vicino a " + names.slice(0, -1).join(", ") + " e " + names[names.length - 1];
    }
    const said = zoom.querySelector("desc");
    if (said) {
      said.textContent = "Le ascisse da " + numeral(a - near, closer.horizontal.step) + " a " +
                         numeral(b + near, closer.horizontal.step) + ", dove gli zeri sono vicini: " + names.join("; ") + ".";
    }
  }

  return { draw, clear };
})();
