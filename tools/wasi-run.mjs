#!/usr/bin/env node
// Runs a WASI module with node's own WASI on this process's standard streams, as a native
// program runs: node tools/wasi-run.mjs MODULE.wasm [ARGUMENT...]. Exits with the module's
// exit status: its proc_exit ends node at once. (With returnOnExit, node 20 unwinds the module
// by a JavaScript exception, and after some long runs V8 crashes in that unwinding.)
import { readFile } from "node:fs/promises";
import { basename } from "node:path";
import { WASI } from "node:wasi";

const [modulePath, ...args] = process.argv.slice(2);
const wasi = new WASI({
  version: "preview1",
  args: [basename(modulePath, ".wasm"), ...args],
  env: process.env,
  returnOnExit: false,
});
const module = await WebAssembly.compile(await readFile(modulePath));
const instance = await WebAssembly.instantiate(module, wasi.getImportObject());
wasi.start(instance);  // a module that returns from main has called proc_exit already
