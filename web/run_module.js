// Runs the web build's module under Node: reads a JSON list of argument lists on standard
// input and writes, for each, what the program wrote and its status, as JSON (the bytes in
// base64). One instance of the module serves every run, as in the page.
"use strict";
const createScomponi = require(process.argv[2]);

let input = "";
process.stdin.on("data", (chunk) => (input += chunk));
process.stdin.on("end", async () => {
  let output = [];
  let errors = [];
  const module = await createScomponi({
    scomponiOutput: (bytes) => output.push(Buffer.from(bytes)),
    scomponiError: (bytes) => errors.push(Buffer.from(bytes)),
    print: () => {},
    printErr: () => {},
  });
  const results = JSON.parse(input).map((args) => {
    output = [];
    errors = [];
    const status = module.callMain(args);
    return {
      status,
      stdout: Buffer.concat(output).toString("base64"),
      stderr: Buffer.concat(errors).toString("base64"),
    };
  });
  process.stdout.write(JSON.stringify(results));
});
