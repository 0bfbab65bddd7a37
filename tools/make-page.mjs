#!/usr/bin/env node
// Makes the browser page, one file: the page's HTML and its first script (loader.js) holding,
// packed in one gzip stream written in 85 characters, the page's styles, its script, the
// script of its Worker (wasi.js and worker.js) and the program's WebAssembly module; the
// scripts and the styles made small by esbuild.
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

// The 85 digits: printable ASCII but for what a JavaScript string, an HTML script or a
// template would have to escape or could end on.
const DIGITS = [...Array(94)].map((_, i) => String.fromCharCode(33 + i))
  .filter((c) => !`"\\<\`'$\{}&`.includes(c)).join("");
if (DIGITS.length !== 85) throw new Error(`${DIGITS.length} digits`);

// bytes after their length (4 bytes, big-endian), padded to a multiple of 4, 4 bytes in 5
// digits, the first digit the most significant.
function inDigits(bytes) {
  const padded = Buffer.alloc(4 + Math.ceil(bytes.length / 4) * 4);
  padded.writeUInt32BE(bytes.length, 0);
  bytes.copy(padded, 4);
  let text = "";
  for (let at = 0; at < padded.length; at += 4) {
    let word = padded.readUInt32BE(at);
    const group = [];
    for (let i = 0; i < 5; ++i) {
      group.unshift(DIGITS[word % 85]);
      word = Math.floor(word / 85);
    }
    text += group.join("");
  }
  return text;
}

const encoder = new TextEncoder();
const texts = [minify(read("page.css"), "css"), minify(read("page.js"), "js"),
  minify(`${read("wasi.js")}\n${read("worker.js")}`, "js")].map((text) => encoder.encode(text));
const lengths = Buffer.alloc(4 * texts.length);
texts.forEach((text, i) => lengths.writeUInt32LE(text.length, 4 * i));
const packed = gzipSync(Buffer.concat([lengths, ...texts, readFileSync(module)]), { level: 9 });
const loader = minify(read("loader.js"), "js")
  .replace('"@PACKED@"', () => JSON.stringify(inDigits(packed)))
  .replace('"@DIGITS@"', () => JSON.stringify(DIGITS));
if (loader.includes("</script")) throw new Error("the script cannot hold </script");
const page = read("page.html").replace("/* @SCRIPT@ */", () => loader.trimEnd());
writeFileSync(output, page);
