#!/usr/bin/env node
// Makes the browser page, one file: the page's HTML with its styles, its script, the script
// of its Worker (wasi.js and worker.js) and the program's WebAssembly module (gzip-compressed,
// as base64) put in their places, the scripts and the styles made small by esbuild.
// Usage: node tools/make-page.mjs PAGE_FOLDER MODULE.wasm OUTPUT.html ESBUILD
import { execFileSync } from "node:child_process";
import { readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { gzipSync } from "node:zlib";

const [folder, module, output, esbuild] = process.argv.slice(2);
const read = (name) => readFileSync(join(folder, name), "utf8");
const minify = (source, loader) =>
  execFileSync(esbuild, ["--minify", `--loader=${loader}`, "--charset=utf8", "--log-level=warning"],
    { input: source, maxBuffer: 1 << 26 }).toString();
const worker = minify(`${read("wasi.js")}\n${read("worker.js")}`, "js");
const script = minify(read("page.js"), "js")
  .replace('"@MODULE@"', () =>
    JSON.stringify(gzipSync(readFileSync(module), { level: 9 }).toString("base64")))
  .replace('"@WORKER@"', () => JSON.stringify(worker));
if (script.includes("</script")) throw new Error("the script cannot hold </script");
const page = read("page.html")
  .replace("/* @STYLE@ */", () => minify(read("page.css"), "css").trimEnd())
  .replace("/* @SCRIPT@ */", () => script.trimEnd());
writeFileSync(output, page);
