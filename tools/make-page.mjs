#!/usr/bin/env node
// Makes the browser page, one file: the page's HTML and its first script (loader.js) holding,
// packed in one gzip stream written 7 bits a character, the page's styles, its script (the
// modules of page/, bundled), the script of its Worker (wasi.js and worker.js), the markup of
// its main part and the program's WebAssembly module; the scripts and the styles made small by
// esbuild.
// Usage: node tools/make-page.mjs PAGE_FOLDER MODULE.wasm OUTPUT.html ESBUILD ZOPFLI
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

const [folder, module, output, esbuild, zopfli] = process.argv.slice(2);
const read = (name) => readFileSync(join(folder, name), "utf8");
const minify = (source, loader) =>
  execFileSync(esbuild, ["--minify", `--loader=${loader}`, "--charset=utf8", "--log-level=warning"],
    { input: source, maxBuffer: 1 << 26 }).toString();

// The 7-bit values that cannot stand as they are in the script's double-quoted string: NUL,
// which HTML reads as U+FFFD; LF and CR, which end the string (CR read as LF); the quote; the
// backslash; "<", which could end the script.
const UNSAFE = [0x00, 0x0a, 0x0d, 0x22, 0x5c, 0x3c];

// bytes after their length (4 bytes, big-endian), 7 bits a character, the first bit the most
// significant: a safe value is its own character, and an unsafe one is, with the 7 bits after
// it, one character from U+0100 on: U+0100 + (its place in UNSAFE << 7 | those 7 bits). 8 bytes
// take 8 characters of one byte each, or fewer of two bytes in UTF-8.
function inCharacters(bytes) {
  const length = Buffer.alloc(4);
  length.writeUInt32BE(bytes.length, 0);
  const values = [];
  let bits = 0;
  let held = 0;
  for (const byte of Buffer.concat([length, bytes])) {
    held = (held << 8) | byte;
    bits += 8;
    while (bits >= 7) {
      bits -= 7;
      values.push((held >> bits) & 127);
    }
    held &= (1 << bits) - 1;
  }
  if (bits > 0) values.push((held << (7 - bits)) & 127);
  const characters = [];
  for (let i = 0; i < values.length; ++i) {
    const unsafe = UNSAFE.indexOf(values[i]);
    if (unsafe < 0) {
      characters.push(values[i]);
    } else {
      const next = i + 1 < values.length ? values[++i] : 0;
      characters.push(0x100 + ((unsafe << 7) | next));
    }
  }
  let text = "";
  for (let at = 0; at < characters.length; at += 8192) {
    text += String.fromCharCode(...characters.slice(at, at + 8192));
  }
  return text;
}

// The gzip stream of bytes, made by zopfli, which packs smaller than zlib does.
function gzip(bytes) {
  const folder = mkdtempSync(join(tmpdir(), "zanberg-page-"));
  try {
    const path = join(folder, "packed");
    writeFileSync(path, bytes);
    return execFileSync(zopfli, ["--i15", "-c", path], { maxBuffer: 1 << 26 });
  } finally {
    rmSync(folder, { recursive: true });
  }
}

const encoder = new TextEncoder();
// The page's script: its modules (page/), from page/main.js, bundled into one.
const bundle = (entry) =>
  execFileSync(esbuild, [join(folder, entry), "--bundle", "--format=iife", "--minify",
    "--charset=utf8", "--log-level=warning"], { maxBuffer: 1 << 26 }).toString();
// The page's markup without the indentation of its lines, which only the source needs; its
// main part goes packed with the rest, and the loader puts it in place before the page's script
// runs (the page shows nothing before then).
const markup = read("page.html").replace(/\n[ ]+/g, "\n");
const [head, rest] = markup.split("<main>");
const [main, tail] = rest.split("</main>");
const texts = [minify(read("page.css"), "css"), bundle("page/main.js"),
  minify(`${read("wasi.js")}\n${read("worker.js")}`, "js"), main].map((text) => encoder.encode(text));
const lengths = Buffer.alloc(4 * texts.length);
texts.forEach((text, i) => lengths.writeUInt32LE(text.length, 4 * i));
const packed = gzip(Buffer.concat([lengths, ...texts, readFileSync(module)]));
const loader = minify(read("loader.js"), "js")
  .replace('"@PACKED@"', () => `"${inCharacters(packed)}"`)
  .replace('"@UNSAFE@"', () => JSON.stringify(UNSAFE));
if (loader.includes("</script")) throw new Error("the script cannot hold </script");
const page = `${head}<main></main>${tail}`.replace("/* @SCRIPT@ */", () => loader.trimEnd());
writeFileSync(output, page);
