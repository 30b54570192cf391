// The web page in Debian's chromium, headless, driven by Playwright: served on 127.0.0.1 and
// opened from file://, each transcript equal to what the Linux program writes for the same
// operand and options (`scomponi --no-wait OPTIONS -- POLINOMIO` in a UTF-8 locale), no
// request beyond the page's own files, none that fails and no console error (the page has an
// icon of its own), a control character in the field refused; the time of the slowest run in
// the page is reported. The solution, the graph, the address and the page's looks are in
// exercise_book.test.js.
//
//     SCOMPONI_WEB=build-web/web SCOMPONI_LINUX=build/scomponi node --test tests/browser
"use strict";
const test = require("node:test");
const assert = require("node:assert");
const fs = require("node:fs");
const path = require("node:path");
const { web, onLinux, serve, launch, open, runInPage } = require("./support.js");

function generated() {
  let seed = 20261223;
  const next = (n) => {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    return seed % n;
  };
  const cases = [];
  for (let k = 0; k < 200; k++) {
    let p = [[-3, -2, -1, 1, 2, 3, 6][next(7)]];
    for (let i = next(3) + 1; i > 0; i--) {
      p.push(next(19) - 9);
    }
    for (let r = next(4); r > 0; r--) {
      const q = [1, 1, 2, 3][next(4)], zero = next(13) - 6;
      const product = new Array(p.length + 1).fill(0);
      p.forEach((a, i) => {
        product[i] += q * a;
        product[i + 1] -= zero * a;
      });
      p = product;
    }
    const degree = p.length - 1;
    const operand = p.map((c, i) => (c === 0 ? "" : (c < 0 ? " - " : " + ") + Math.abs(c) +
                                 (degree - i > 0 ? "x^" + (degree - i) : ""))).join("").trim();
    const options = [[], ["--rational"], ["--rational", "--ruffini"], ["--ruffini"], ["--complete"]][k % 5];
    if (operand !== "") {
      cases.push([options, operand]);
    }
  }
  return cases;
}

test("the page writes what the program writes, and loads only its own files", async (t) => {
  const server = await serve();
  const origin = "http://127.0.0.1:" + server.address().port;
  const browser = await launch();
  try {
    const page = await browser.newPage();
    const requests = [];
    const consoleErrors = [];
    page.on("request", (request) => requests.push(request.url()));
    page.on("requestfailed", (request) => consoleErrors.push("failed: " + request.url()));
    page.on("console", (message) => message.type() === "error" && consoleErrors.push(message.text()));
    page.on("pageerror", (error) => consoleErrors.push(String(error)));
    await open(page, origin);

    await t.test("loaded over HTTP with an icon of its own: no request that fails, no console error", async () => {
      // The browser asks for an icon on its own, after the page (/favicon.ico if the page
      // names none): wait until it has.
      const isIcon = (r) => r.url === "/icon.svg" || r.url === "/favicon.ico";
      for (let waited = 0; !server.served.some(isIcon) && waited < 5000; waited += 50) {
        await page.waitForTimeout(50);
      }
      assert.deepStrictEqual(server.served.filter((r) => r.status !== 200), []);
      assert.deepStrictEqual(consoleErrors, []);
      assert.strictEqual(await page.evaluate(() => document.querySelector("link[rel~=icon]")?.href), origin + "/icon.svg");
      assert.ok(server.served.some((r) => r.url === "/icon.svg"), "the icon was never asked for");
    });

    await t.test("every ending, as the Linux program writes it, and a refused polynomial's message", async () => {
      const table = [
        [[], "x^3 - 6x^2 + 11x - 6"],
        [["--rational", "--ruffini"], "2x^3 - x^2 + 2x - 1"],
        [[], "x^4+4"],
        [[], "x^2 - 2"],
        [[], "2147483647x^2 + x + 2147483647"],
        [[], "0x^3 + x^2 - 3x + 2"],
        [["--rational"], "x^3 - 4x"],
        [["--complete"], "x^4+4"],
        [["--complete", "--rational"], "6x^3 - 11x^2 + 6x - 1"],
      ];
      for (const [options, operand] of table) {
        const got = await runInPage(page, options, operand);
        const expected = onLinux(options, operand);
        assert.strictEqual(got.transcript, expected.stdout, operand);
        assert.strictEqual(got.error, null, operand);
      }
      // An invalid polynomial: the program's own message, without its name and its line on --help.
      const bad = await runInPage(page, [], "x^2 +");
      assert.strictEqual(bad.transcript, "");
      const [message, help, end] = onLinux([], "x^2 +").stderr.split("\n");
      assert.deepStrictEqual([message.startsWith("scomponi: polinomio non valido: "), help, end],
                             [true, "Per maggiori informazioni usare 'scomponi --help'.", ""]);
      assert.strictEqual(bad.error, message.replace("scomponi: ", ""));
    });

    await t.test("generated polynomials, and the worst searches, each as the Linux program writes it", async () => {
      let slowest = 0;
      for (const [options, operand] of generated()) {
        const got = await runInPage(page, options, operand);
        assert.strictEqual(got.transcript, onLinux(options, operand).stdout, operand + " " + options.join(" "));
        slowest = Math.max(slowest, got.ms);
      }
      for (const operand of ["x^19 + x^18 + x^17 + x^16 + x^15 + x^14 + x^13 + x^12 + x^11 + x^10 + x^9 + x^8 + x^7 + " +
                             "x^6 + x^5 + x^4 + x^3 + x^2 + x + 1",
                             // bench/worst_cases.hpp's largest_fraction_search (276,096 fractions) and
                             // slowest_scan_degree_19 (the most numerator-denominator pairs).
                             "2100384000x^3 + x^2 + x + 2136781857", "2095133040x^19 + x + 2113511400"]) {
        const got = await runInPage(page, ["--rational"], operand);
        assert.strictEqual(got.transcript, onLinux(["--rational"], operand).stdout);
        slowest = Math.max(slowest, got.ms);
      }
      // The hardest of --complete: irreducible, though it splits modulo every prime.
      const swinnertonDyer = "x^16 - 136x^14 + 6476x^12 - 141912x^10 + 1513334x^8 - 7453176x^6 + 13950764x^4 - " +
                             "5596840x^2 + 46225";
      const got = await runInPage(page, ["--complete"], swinnertonDyer);
      assert.strictEqual(got.transcript, onLinux(["--complete"], swinnertonDyer).stdout);
      slowest = Math.max(slowest, got.ms);
      // Reported, not asserted: a time depends on the machine's load (the benchmark is for speed).
      console.log("slowest run in the page: " + slowest.toFixed(1) + " ms");
    });

    await t.test("a control character typed or pasted into the field is refused, marked as an error", async () => {
      const context = page.context();
      await context.grantPermissions(["clipboard-read", "clipboard-write"], { origin });
      // NUL, the C0 controls (a tab among them: a polynomial is typed on one line), DEL and
      // a C1 control, each marked in the typed text as its picture.
      for (const [control, picture] of [["\0", "\u2400"], ["\x01", "\u2401"], ["\t", "\u2409"], ["\x1b", "\u241b"],
                                         ["\x7f", "\u2421"], ["\x9b", "\ufffd"]]) {
        const typed = "x^2-1" + control + "+x^5";
        const code = "U+" + control.codePointAt(0).toString(16).toUpperCase().padStart(4, "0");
        for (const how of ["typed", "pasted"]) {
          await page.fill("#polinomio", "");
          if (how === "typed") {
            await page.fill("#polinomio", typed);
          } else {
            await page.evaluate((text) => navigator.clipboard.writeText(text), typed);
            await page.focus("#polinomio");
            await page.keyboard.press("Control+V");
          }
          assert.strictEqual(await page.inputValue("#polinomio"), typed, how);
          await page.click("#scomponi");
          const shown = await page.evaluate(() => ({
            invalid: document.getElementById("polinomio").getAttribute("aria-invalid"),
            error: document.querySelector("#errore .messaggio")?.textContent,
            marked: document.querySelector("#errore mark")?.textContent,
            transcript: document.getElementById("trascrizione").textContent,
            marks: document.querySelectorAll("#grafico [data-zero]").length,
          }));
          assert.deepStrictEqual(shown, { invalid: "true", transcript: "", marks: 0, marked: picture,
                                          error: "polinomio non valido: carattere di controllo " + code +
                                                 " alla posizione 6" }, how + " " + code);
        }
      }
      // The same polynomial without it runs.
      const got = await runInPage(page, [], "x^2-1+x^5");
      assert.strictEqual(got.transcript, onLinux([], "x^2-1+x^5").stdout);
    });

    await t.test("Enter runs it, at a phone's width, and every control has a name", async () => {
      await page.setViewportSize({ width: 360, height: 740 });
      await page.fill("#polinomio", "x^2 - 1");
      await page.press("#polinomio", "Enter");
      await page.waitForFunction(() => new URLSearchParams(location.search).get("p") === "x^2 - 1");
      assert.strictEqual(await page.textContent("#trascrizione"), onLinux([], "x^2 - 1").stdout);
      assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= 360), "wider than the phone");
      const unnamed = await page.evaluate(() => [...document.querySelectorAll("input, button")]
        .filter((e) => !(e.labels && e.labels.length) && !e.textContent.trim() && !e.getAttribute("aria-label"))
        .map((e) => e.id));
      assert.deepStrictEqual(unnamed, []);
    });

    assert.deepStrictEqual(requests.filter((url) => !url.startsWith(origin)), []);

    // FLINT's factorisation in one and in several letters, with GMP and MPFR, is most of it.
    await t.test("the page's files within 6 MB", () => {
      const size = fs.readdirSync(web).reduce((n, f) => n + fs.statSync(path.join(web, f)).size, 0);
      console.log("the page's files: " + (size / 1e6).toFixed(2) + " MB");
      assert.ok(size <= 6e6, size + " bytes");
    });

    await t.test("opened from file://, with no console error", async () => {
      const local = await browser.newPage();
      const errors = [];
      local.on("requestfailed", (request) => errors.push("failed: " + request.url()));
      local.on("console", (message) => message.type() === "error" && errors.push(message.text()));
      local.on("pageerror", (error) => errors.push(String(error)));
      await local.goto("file://" + path.join(web, "index.html"), { waitUntil: "networkidle" });
      await local.waitForSelector("body[data-pronto]", { state: "attached" });
      const got = await runInPage(local, [], "x^4+4");
      assert.strictEqual(got.transcript, onLinux([], "x^4+4").stdout);
      assert.deepStrictEqual(errors, []);
    });
  } finally {
    await browser.close();
    server.close();
  }
});
