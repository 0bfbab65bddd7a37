#!/usr/bin/env node
// Runs the program's WebAssembly module with the page's own WASI (src/web/wasi.js) on this
// process's standard streams, as a native program runs: node tools/wasi-run.mjs MODULE.wasm
// [ARGUMENT...]. Standard input is given to the program piece by piece as it comes, so that
// every read that finds nothing yet suspends the program and resumes it, as the page does.
// Exits with the program's exit status.
import { readFile } from "node:fs/promises";
import { writeSync } from "node:fs";
import { createRequire } from "node:module";

const { ProgramRun } = createRequire(import.meta.url)("../src/web/wasi.js");

const pause = new Int32Array(new SharedArrayBuffer(4));

// Writes all of bytes to fd; false when the reader is gone.
function writeAll(fd, bytes) {
  let done = 0;
  while (done < bytes.length) {
    try {
      done += writeSync(fd, bytes, done, bytes.length - done);
    } catch (error) {
      if (error.code !== "EAGAIN") return false;
      Atomics.wait(pause, 0, 0, 1);  // a full pipe: wait a little for its reader
    }
  }
  return true;
}

const [modulePath, ...args] = process.argv.slice(2);
const module = await WebAssembly.compile(await readFile(modulePath));
const env = Object.fromEntries(Object.entries(process.env));
const run = await ProgramRun.start(module, { args, env, write: writeAll });

function endIfOver() {
  if (run.status === null) return;
  process.exit(run.status);
}

endIfOver();
process.stdin.on("data", (piece) => {
  run.give(new Uint8Array(piece.buffer, piece.byteOffset, piece.length));
  endIfOver();
});
process.stdin.on("end", () => {
  run.give(new Uint8Array());
  endIfOver();
});
process.stdin.on("error", () => {
  run.give(new Uint8Array());
  endIfOver();
});
