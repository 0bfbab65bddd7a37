#!/usr/bin/env node
// Makes the browser page, one file: the page's HTML with its styles, its script, the script
// of its Worker (wasi.js and worker.js) and the program's WebAssembly module (gzip-compressed,
// as base64) put in their places.
// Usage: node tools/make-page.mjs PAGE_FOLDER MODULE.wasm OUTPUT.html
import { readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { gzipSync } from "node:zlib";

const [folder, module, output] = process.argv.slice(2);
const read = (name) => readFileSync(join(folder, name), "utf8");
const script = read("page.js")
  .replace('"@MODULE@"', () =>
    JSON.stringify(gzipSync(readFileSync(module), { level: 9 }).toString("base64")))
  .replace('"@WORKER@"', () => JSON.stringify(`${read("wasi.js")}\n${read("worker.js")}`));
if (script.includes("</script")) throw new Error("the script cannot hold </script");
const page = read("page.html")
  .replace("/* @STYLE@ */", () => read("page.css").trimEnd())
  .replace("/* @SCRIPT@ */", () => script.trimEnd());
writeFileSync(output, page);
