// What the browser tests share: the Linux program to compare with, a static server of the
// page's folder, Debian's chromium, and the page driven as a person drives it.
"use strict";
const http = require("node:http");
const fs = require("node:fs");
const path = require("node:path");
const { spawnSync } = require("node:child_process");
const { chromium } = require("playwright-core");

const web = path.resolve(process.env.SCOMPONI_WEB || "build-web/web");
const linux = path.resolve(process.env.SCOMPONI_LINUX || "build/scomponi");
// Where the screenshots of the page's states go, for a person to look at.
const screenshots = path.resolve(process.env.SCOMPONI_SCREENSHOTS || path.join(web, "..", "screenshots"));

function onLinux(options, operand) {
  const done = spawnSync(linux, ["--no-wait", ...options, "--", operand],
                         { env: { ...process.env, LC_ALL: "C.UTF-8" }, input: "" });
  return { status: done.status, stdout: done.stdout.toString("utf8"), stderr: done.stderr.toString("utf8") };
}

// A static server of the page's folder; server.served lists every request it answered, with
// its status (also those the browser makes on its own, as for an icon, which the page's
// request events do not show).
function serve() {
  const types = { ".html": "text/html", ".css": "text/css", ".js": "text/javascript", ".svg": "image/svg+xml" };
  const served = [];
  const server = http.createServer((request, response) => {
    const file = path.join(web, path.normalize(decodeURIComponent(request.url.split("?")[0])).replace(/^\/+/, "") ||
                                "index.html");
    if (!file.startsWith(web) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      served.push({ url: request.url, status: 404 });
      response.writeHead(404).end();
      return;
    }
    served.push({ url: request.url, status: 200 });
    response.writeHead(200, { "content-type": types[path.extname(file)] || "application/octet-stream" });
    fs.createReadStream(file).pipe(response);
  });
  server.served = served;
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

function launch() {
  return chromium.launch({
    executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
    args: ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
           "--disable-component-update", "--disable-sync"],
  });
}

// Opens the page (with `query`, the exercise's part of the address) and waits for the module.
async function open(page, origin, query = "") {
  await page.goto(origin + "/index.html" + query, { waitUntil: "networkidle" });
  await page.waitForSelector("body[data-pronto]", { state: "attached" });
}

// Types the polynomial, ticks the options and presses the button in the page; the
// transcript, the error said, the marks of the graph, the address and the time the run took.
async function runInPage(page, options, operand) {
  return page.evaluate(([options, operand]) => {
    document.getElementById("polinomio").value = operand;
    for (const name of ["rational", "ruffini", "complete"]) {
      document.getElementById("opzione-" + name).checked = options.includes("--" + name);
    }
    const start = performance.now();
    document.getElementById("scomponi").click();
    const ms = performance.now() - start;
    return {
      transcript: document.getElementById("trascrizione").textContent,
      error: document.querySelector("#errore .messaggio")?.textContent ?? null,
      zeros: [...document.querySelectorAll("#grafico [data-zero]")].map((e) => e.getAttribute("data-zero")),
      search: location.search,
      ms,
    };
  }, [options, operand]);
}

module.exports = { web, linux, screenshots, onLinux, serve, launch, open, runInPage };
