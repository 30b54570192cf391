// Runs the web build's module under Node: reads a JSON list of argument lists on standard
// input and writes, for each, what the program wrote and its status, as JSON (the bytes in
// base64). One instance of the module serves every run, as in the page. Its own status is 0
// when every run was made and its results written, whatever their statuses; otherwise 1,
// with what went wrong on standard error (a run that fails in the module itself, such as a
// trap of WebAssembly, included).
//
//     echo '[["--no-wait", "x^4+4"]]' | node web/run_module.js build-web/scomponi.js
"use strict";
const path = require("node:path");

function fail(message) {
  process.stderr.write("run_module.js: " + message + "\n");
  process.exit(1);
}

if (process.argv.length !== 3) {
  fail("usage: node run_module.js MODULE.js < ARGUMENT_LISTS.json");
}

let input = "";
process.stdin.on("data", (chunk) => (input += chunk));
process.stdin.on("end", async () => {
  let cases;
  try {
    cases = JSON.parse(input);
  } catch (error) {
    fail("the input is not JSON: " + error.message);
  }
  if (!Array.isArray(cases) || !cases.every((args) => Array.isArray(args) && args.every((a) => typeof a === "string"))) {
    fail("the input is not a list of argument lists (lists of strings)");
  }
  let output = [];
  let errors = [];
  let module;
  try {
    module = await require(path.resolve(process.argv[2]))({
      scomponiOutput: (bytes) => output.push(Buffer.from(bytes)),
      scomponiError: (bytes) => errors.push(Buffer.from(bytes)),
      print: () => {},
      printErr: () => {},
    });
  } catch (error) {
    fail("the module " + process.argv[2] + " does not load: " + error);
  }
  const results = [];
  for (const [index, args] of cases.entries()) {
    output = [];
    errors = [];
    let status;
    try {
      status = module.callMain(args);
    } catch (error) {
      fail("run " + (index + 1) + " of " + cases.length + " (" + JSON.stringify(args).slice(0, 200) + ") failed in " +
           "the module: " + error);
    }
    results.push({
      status,
      stdout: Buffer.concat(output).toString("base64"),
      stderr: Buffer.concat(errors).toString("base64"),
    });
  }
  // Each run sets Node's exit code to its own status (emscripten's exit does): this is the
  // helper's, the runs' statuses are in the results.
  process.exitCode = 0;
  process.stdout.write(JSON.stringify(results));
});
