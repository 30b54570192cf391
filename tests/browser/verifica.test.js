// The page's "Verifica" view in Debian's chromium driven by Playwright: its link makes the
// sheet that the Linux program makes with the same options (each exercise's element carrying
// its "testo"), the form makes one and gives it its link, printed it takes a page for each
// version and the correttore after them, it fits a phone's width, and axe-core finds no
// violation.
//
//     SCOMPONI_WEB=build-web/web SCOMPONI_LINUX=build/scomponi node --test tests/browser
"use strict";
const test = require("node:test");
const assert = require("node:assert");
const fs = require("node:fs");
const { spawnSync } = require("node:child_process");
const { linux, serve, launch } = require("./support.js");

function sheetOnLinux(args) {
  const done = spawnSync(linux, ["--verifica", "--json", ...args], { env: { ...process.env, LC_ALL: "C.UTF-8" } });
  assert.strictEqual(done.status, 0, done.stderr.toString());
  return JSON.parse(done.stdout.toString("utf8"));
}

async function openSheet(page, origin, query) {
  await page.goto(origin + "/index.html" + query, { waitUntil: "networkidle" });
  await page.waitForSelector("body[data-verifica-pronta]", { state: "attached" });
}

function shown() {
  const texts = (selector) => [...document.querySelectorAll(selector)].map((e) => e.getAttribute("data-testo"));
  return {
    versions: [...document.querySelectorAll("#foglio article.fila")].map((a) =>
      [...a.querySelectorAll("[data-testo]")].map((e) => e.getAttribute("data-testo"))),
    headings: [...document.querySelectorAll("#foglio h3")].map((h) => h.textContent),
    corrected: texts("#foglio article.correttore [data-testo]"),
    header: document.querySelector("#foglio .fila .intestazione")?.textContent ?? null,
    search: location.search,
  };
}

test("the Verifica view", async (t) => {
  const server = await serve();
  const origin = "http://127.0.0.1:" + server.address().port;
  const browser = await launch();
  try {
    const page = await browser.newPage();
    const consoleErrors = [];
    page.on("console", (message) => message.type() === "error" && consoleErrors.push(message.text()));
    page.on("pageerror", (error) => consoleErrors.push(String(error)));

    await t.test("its link makes the Linux program's sheet", async () => {
      for (const [query, args] of [["?verifica=8&seme=3", ["--esercizi", "8", "--seme", "3"]],
                                   ["?verifica=5&seme=77&metodi=regola+di+Ruffini,cubo+di+binomio&versioni=3",
                                    ["--esercizi", "5", "--seme", "77", "--metodi", "regola di Ruffini,cubo di binomio",
                                     "--versioni", "3"]],
                                   ["?verifica=7&seme=12&metodi=equazione+binomia,equazione+trinomia,quadrato+di+trinomio",
                                    ["--esercizi", "7", "--seme", "12", "--metodi",
                                     "equazione binomia,equazione trinomia,quadrato di trinomio"]]]) {
        await openSheet(page, origin, query);
        const state = await page.evaluate(shown);
        const expected = sheetOnLinux(args);
        assert.deepStrictEqual(state.versions, expected.versioni.map((v) => v.esercizi.map((e) => e.testo)), query);
        assert.deepStrictEqual(state.corrected, expected.versioni.flatMap((v) => v.esercizi.map((e) => e.testo)));
        assert.deepStrictEqual(state.headings, [...expected.versioni.map((v) => "Fila " + v.nome),
                                                ...expected.versioni.map((v) => "Soluzioni \u2014 Fila " + v.nome)]);
        assert.match(state.header, /Nome.*Classe.*Data/);
      }
    });

    await t.test("the form offers every method the program takes, in its order", async () => {
      const refused = spawnSync(linux, ["--verifica", "--metodi", "?"], { env: { ...process.env, LC_ALL: "C.UTF-8" } });
      const line = refused.stderr.toString("latin1").split("\n")[0];
      const names = [...line.split("i metodi sono:")[1].matchAll(/'([^']*)'/g)].map((m) => m[1]);
      assert.ok(names.includes("equazione biquadratica"), line);
      await page.goto(origin + "/index.html", { waitUntil: "networkidle" });
      const offered = await page.evaluate(() =>
        [...document.querySelectorAll("#verifica-metodi input[type=checkbox]")].map((b) => b.value));
      assert.deepStrictEqual(offered, names);
    });

    await t.test("the form makes a sheet and gives it its link", async () => {
      await page.goto(origin + "/index.html", { waitUntil: "networkidle" });
      await page.click("#verifica > summary");
      await page.fill("#verifica-esercizi", "6");
      await page.selectOption("#verifica-versioni", "3");
      await page.check("#verifica-metodi input[value='trinomio notevole']");
      await page.click("#crea-verifica");
      await page.waitForSelector("body[data-verifica-pronta]", { state: "attached" });
      const state = await page.evaluate(shown);
      const query = new URLSearchParams(state.search);
      assert.strictEqual(query.get("verifica"), "6");
      assert.strictEqual(query.get("versioni"), "3");
      assert.strictEqual(query.get("metodi"), "trinomio notevole");
      assert.match(query.get("seme"), /^[0-9]+$/);
      const expected = sheetOnLinux(["--esercizi", "6", "--versioni", "3", "--metodi", "trinomio notevole", "--seme",
                                     query.get("seme")]);
      assert.deepStrictEqual(state.versions, expected.versioni.map((v) => v.esercizi.map((e) => e.testo)));
      // A wrong value: the program's message, and no sheet.
      await page.fill("#verifica-seme", "tre");
      await page.click("#crea-verifica");
      await page.waitForFunction(() => document.getElementById("errore-verifica").textContent !== "");
      assert.match(await page.textContent("#errore-verifica"), /seme non valido: 'tre'/);
      assert.strictEqual(await page.isHidden("#foglio"), true);
    });

    await t.test("printed, each version on its own pages and the correttore after them", async () => {
      await openSheet(page, origin, "?verifica=4&seme=9&versioni=2");
      await page.evaluate(() => document.body.classList.add("stampa-verifica"));
      await page.emulateMedia({ media: "print" });
      const printed = await page.evaluate(() => ({
        shown: [...document.querySelectorAll("main > *")].filter((e) => getComputedStyle(e).display !== "none")
          .map((e) => e.id),
        breaks: [...document.querySelectorAll("#foglio article")].map((a) => getComputedStyle(a).breakBefore),
      }));
      assert.deepStrictEqual(printed.shown, ["verifica"]);
      assert.deepStrictEqual(printed.breaks, ["auto", "page", "page", "page"]);
      const pdf = await page.pdf({ format: "A4", printBackground: false });
      const pages = (pdf.toString("latin1").match(/\/Type\s*\/Page[^s]/g) || []).length;
      assert.ok(pages >= 4, pages + " pages");
      await page.evaluate(() => document.body.classList.remove("stampa-verifica"));
      await page.emulateMedia({ media: "screen" });
    });

    await t.test("a phone's width, and axe-core", async () => {
      await page.setViewportSize({ width: 360, height: 740 });
      await openSheet(page, origin, "?verifica=10&seme=5&versioni=2");
      assert.strictEqual(await page.evaluate(() => document.documentElement.scrollWidth), 360);
      // axe-core is an inline script, which the page's policy forbids: a context without it.
      const context = await browser.newContext({ bypassCSP: true, viewport: { width: 360, height: 740 } });
      const checked = await context.newPage();
      const axe = fs.readFileSync(require.resolve("axe-core/axe.min.js"), "utf8");
      const found = [];
      for (const query of ["", "?verifica=10&seme=5&versioni=2", "?verifica=3&seme=x"]) {
        await checked.goto(origin + "/index.html" + query, { waitUntil: "networkidle" });
        if (query === "") {
          await checked.click("#verifica > summary");
        } else if (query.includes("seme=x")) {
          await checked.waitForFunction(() => document.getElementById("errore-verifica").textContent !== "");
        } else {
          await checked.waitForSelector("body[data-verifica-pronta]", { state: "attached" });
        }
        await checked.addScriptTag({ content: axe });
        const violations = await checked.evaluate(() => axe.run(document).then((r) => r.violations));
        found.push(...violations.map((v) => query + ": " + v.id + " " + v.nodes.map((n) => n.target).join(" ")));
      }
      assert.deepStrictEqual(found, []);
      await context.close();
    });
    assert.deepStrictEqual(consoleErrors, []);
  } finally {
    await browser.close();
    server.close();
  }
});
