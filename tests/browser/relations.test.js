// Inequalities and fractional equations in the page: the C.E., the tabella dei segni as a
// table (`table.segni`) with the program's signs, the solution's two lines, the solution set
// on the x axis of the graph (shaded intervals, filled and hollow ends), the curve cut at the
// vertical asymptotes, their links, a phone's width and axe-core.
"use strict";
const test = require("node:test");
const assert = require("node:assert");
const fs = require("node:fs");
const path = require("node:path");
const { spawnSync } = require("node:child_process");
const { linux, screenshots, serve, launch, open } = require("./support.js");

function jsonOnLinux(operand) {
  const done = spawnSync(linux, ["--json", "--", operand], { env: { ...process.env, LC_ALL: "C.UTF-8" }, input: "" });
  return JSON.parse(done.stdout.toString("utf8"));
}

function shown(page) {
  return page.evaluate(() => {
    const table = document.querySelector("#spiegazione table.segni");
    const rows = table ? [...table.querySelectorAll("tbody tr")].map((r) => [...r.querySelectorAll("td")].map(
      (c) => c.textContent.replace("\u2212", "-"))) : null;
    const graph = document.getElementById("grafico");
    return {
      conditions: document.querySelector("#spiegazione .condizioni")?.textContent ?? null,
      points: table ? [...table.querySelectorAll("thead th")].map((c) => c.textContent) : null,
      rows,
      set: document.querySelector("#spiegazione p.insieme")?.textContent ?? null,
      inequalities: document.querySelector("#spiegazione p.insieme-testo")?.textContent ?? null,
      shaded: [...graph.querySelectorAll(".insieme-intervallo")].length,
      ends: [...graph.querySelectorAll(".estremo")].map((e) => e.getAttribute("data-compreso")),
      asymptotes: [...graph.querySelectorAll(".asintoto")].map((e) => Number(e.getAttribute("x1"))),
      curve: graph.querySelector(".curva")?.getAttribute("d") ?? "",
      width: document.documentElement.scrollWidth,
      search: location.search,
      error: document.querySelector("#errore .messaggio")?.textContent ?? null,
    };
  });
}

test("inequalities and fractions in the page", async (t) => {
  const server = await serve();
  const origin = "http://127.0.0.1:" + server.address().port;
  const browser = await launch();
  fs.mkdirSync(screenshots, { recursive: true });
  try {
    const page = await browser.newPage({ viewport: { width: 1100, height: 900 } });
    const problems = [];
    page.on("pageerror", (error) => problems.push(String(error)));

    await t.test("the tabella dei segni, the solution's two lines and the set on the axis", async () => {
      const operand = "(x - 3)/(x + 1) >= 0";
      await open(page, origin, "?p=" + encodeURIComponent(operand));
      const state = await shown(page);
      const json = jsonOnLinux(operand);
      assert.strictEqual(state.error, null);
      assert.match(state.conditions, /C\.E\.: x ≠ −1/);
      assert.deepStrictEqual(state.points, ["−1", "3"]);
      // The program's rows, the whole fraction's last.
      const rows = json.segni.righe.map((r) => r.segni).concat([json.segni.prodotto]);
      assert.deepStrictEqual(state.rows, rows);
      assert.strictEqual(state.inequalities.replace(/\u2212/g, "-"), "Soluzione: x < -1 ∨ x ≥ 3");
      assert.strictEqual(state.set.replace(/\u2212/g, "-"), "S = ]-∞; -1[ ∪ [3; +∞[");
      // Two shaded intervals; 3 included (filled), -1 excluded twice (the end and the C.E.).
      assert.strictEqual(state.shaded, 2);
      assert.deepStrictEqual([...state.ends].sort(), ["false", "false", "true"]);
      assert.strictEqual(state.asymptotes.length, 1);
      // The curve cut at the asymptote: no segment of the path crosses it.
      const xs = state.curve.split(/[ML]/).filter(Boolean).map((p) => Number(p.trim().split(" ")[0]));
      const a = state.asymptotes[0];
      const pieces = state.curve.split("M").filter(Boolean).map((piece) => piece.split("L").map((p) => Number(p.trim().split(" ")[0])));
      assert.ok(pieces.length >= 2, state.curve.slice(0, 80));
      for (const piece of pieces) {
        assert.ok(piece.every((x) => x < a) || piece.every((x) => x > a), "a piece crosses the asymptote");
      }
      assert.ok(xs.length > 10);
      await page.screenshot({ path: path.join(screenshots, "disequazione-fratta.png"), fullPage: true });
    });

    await t.test("a fractional equation: the zero not acceptable, S", async () => {
      const operand = "x/(x - 2) + 1/(x + 2) = 8/(x^2 - 4)";
      await open(page, origin, "?p=" + encodeURIComponent(operand));
      const state = await shown(page);
      assert.strictEqual(state.error, null);
      assert.match(state.conditions, /x ≠ −2 ∧ x ≠ 2/);
      const text = await page.evaluate(() => document.getElementById("spiegazione").textContent);
      assert.match(text, /x − 2 = 0: x = 2 non accettabile/);
      assert.match(text, /x \+ 5 = 0: x = −5/);
      const listed = await page.evaluate(() => [...document.querySelectorAll("#soluzioni li")].map((e) => e.textContent));
      assert.deepStrictEqual(listed, ["x = −5", "S = {−5}"]);
      assert.strictEqual(state.set.replace(/\u2212/g, "-"), "S = {-5}");
      assert.strictEqual(state.rows, null);
      assert.strictEqual(state.asymptotes.length, 2);
      await page.screenshot({ path: path.join(screenshots, "equazione-fratta.png"), fullPage: true });
    });

    await t.test("typed in the field, its link runs it again", async () => {
      await open(page, origin);
      await page.fill("#polinomio", "x^4 + 5x^2 + 4 <= 0");
      await page.click("#scomponi");
      const typed = await shown(page);
      assert.strictEqual(typed.set, "S = ∅");
      assert.strictEqual(typed.inequalities, "Soluzione: impossibile");
      await open(page, origin, typed.search);
      assert.deepStrictEqual(await shown(page), typed);
    });

    await t.test("a phone: the table scrolls in its own box, the page not sideways", async () => {
      await page.setViewportSize({ width: 360, height: 740 });
      await open(page, origin, "?p=" + encodeURIComponent("(x^2 - 4)(x - 5)(x + 7)/((x^2 - 1)(x - 3)) > 0"));
      const state = await shown(page);
      assert.strictEqual(state.width, 360);
      await page.screenshot({ path: path.join(screenshots, "disequazione-telefono.png"), fullPage: true });
      await page.setViewportSize({ width: 1100, height: 900 });
    });

    await t.test("axe-core finds no violation on an inequality and on a fractional equation", async () => {
      const context = await browser.newContext({ bypassCSP: true });
      const checked = await context.newPage();
      const axe = fs.readFileSync(require.resolve("axe-core/axe.min.js"), "utf8");
      const found = [];
      for (const operand of ["(x - 3)/(x + 1) >= 0", "x/(x - 2) + 1/(x + 2) = 8/(x^2 - 4)"]) {
        await open(checked, origin, "?p=" + encodeURIComponent(operand));
        await checked.addScriptTag({ content: axe });
        const violations = await checked.evaluate(() => axe.run(document).then((r) => r.violations));
        found.push(...violations.map((v) => operand + ": " + v.id + " " + v.nodes.map((n) => n.target.join(" ")).join(", ")));
      }
      assert.deepStrictEqual(found, []);
      await context.close();
    });

    assert.deepStrictEqual(problems, []);
  } finally {
    await browser.close();
    server.close();
  }
});
