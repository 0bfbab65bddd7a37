#!/usr/bin/env node
// The WebAssembly module run as the program through the page's own WASI (src/web/wasi.js):
// every transcript over a pipe, byte for byte, and again in-process with its input given a
// line at a time, as the page gives it, the program waiting at each read between them; the
// text table in both encodings; the command line's error lines, in English and in Japanese.
// Usage: node --no-warnings wasi_test.mjs MODULE.wasm TRANSCRIPT_INPUTS CP932_OUTPUTS TABLES
import { spawnSync } from "node:child_process";
import { readdirSync, readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const [module, inputs, outputs, tables] = process.argv.slice(2);
const runner = join(dirname(fileURLToPath(import.meta.url)), "../../tools/wasi-run.mjs");
const { ProgramRun } = createRequire(import.meta.url)("../../src/web/wasi.js");
const compiled = await WebAssembly.compile(readFileSync(module));

// Runs the program in-process on input given a line at a time; returns its status, its
// output, and how many times it waited for input.
async function runByLines(input) {
  const output = [];
  const run = await ProgramRun.start(compiled, {
    write: (fd, bytes) => fd !== 1 || output.push(Buffer.from(bytes)) > 0,
  });
  let waits = 0;
  let at = 0;
  while (run.status === null) {
    if (!run.waiting) throw new Error("neither ended nor waiting");
    waits += 1;
    const end = input.indexOf(10, at);
    const line = input.subarray(at, end < 0 ? input.length : end + 1);
    at += line.length;
    run.give(line);
  }
  return { status: run.status, output: Buffer.concat(output), waits };
}

function run(args, input = "") {
  const done = spawnSync(process.execPath, ["--no-warnings", runner, module, ...args], {
    input,
    timeout: 30000,
  });
  return { status: done.status, output: done.stdout, errors: done.stderr.toString() };
}

let failures = 0;
function expect(name, ok, detail = "") {
  console.log(`${ok ? "ok  " : "FAIL"} ${name}${ok ? "" : `: ${detail}`}`);
  if (!ok) failures += 1;
}

for (const name of readdirSync(inputs).filter((f) => f.endsWith(".in")).sort()) {
  const base = name.slice(0, -3);
  const got = run([], readFileSync(join(inputs, name)));
  const want = readFileSync(join(outputs, `${base}.out`));
  expect(`transcript ${base}`, got.status === 0 && got.errors === "" && got.output.equals(want),
    `status ${got.status}, ${got.output.length} bytes against ${want.length}: ${got.errors}`);
  const input = readFileSync(join(inputs, name));
  const byLines = await runByLines(input);
  const lines = input.toString("latin1").split("\n").length;
  expect(`transcript ${base}, a line at a time`,
    byLines.status === 0 && byLines.output.equals(want) && byLines.waits >= 1 && byLines.waits <= lines + 1,
    `status ${byLines.status}, ${byLines.output.length} bytes against ${want.length}, ` +
      `${byLines.waits} waits for ${lines} lines`);
}

const table = ["--deck", "4,12,14,10", "--hand", "6"];
const utf8 = run([...table, "-u"]);
expect("text table in UTF-8", utf8.status === 0 &&
  utf8.output.equals(readFileSync(join(tables, "going_second.out"))));
const cp932 = run(table);
expect("text table in CP932", cp932.status === 0 &&
  cp932.output.equals(readFileSync(join(outputs, "table_going_second.out"))));

const conditions = ["--deck", "4,12,14,10", "--group", "A=3@low_level", "--group",
  "Searcher=2@spells", "--when", "A>=1 | Searcher>=1", "--when",
  "(A>=1 | Searcher>=1) & traps>=1", "--when", "A + Searcher = 0", "--when", "monsters > 5",
  "--when", "traps > 10", "--hand", "6"];
expect("table of conditions in UTF-8", run([...conditions, "-u"]).output.equals(
  readFileSync(join(tables, "conditions_going_second.out"))));
expect("table of conditions in CP932", run(conditions).output.equals(
  readFileSync(join(outputs, "table_conditions_going_second.out"))));

const ranges = ["--deck", "4,12,14,9-10", "--group", "初動=2-3@下級モンスター", "--when",
  "初動>=1", "--when", "罠>=1", "--hand", "5,6", "-u"];
expect("tables of ranges in UTF-8", run(ranges).output.equals(
  readFileSync(join(tables, "ranges.out"))));

// A refusal, as the module writes it (the in-process tests have every fault).
for (const [args, line] of [
  [["--deck", "4,12,14,10", "--group", "A=3@low_level", "--when", "A>=1 |"],
    "zanberg: in --when 'A>=1 |': a comparison expected at column 7\n"],
]) {
  const got = run(args);
  expect(`refused: ${args.join(" ")}`, got.status === 2 && got.output.length === 0 && got.errors === line,
    `status ${got.status}: ${got.errors}`);
}

// In Japanese, as the page runs it.
const japanese = spawnSync(process.execPath, ["--no-warnings", runner, module, "--utf-8", "--deck",
  "4,12,14,9"], { env: { ...process.env, LC_ALL: "", LC_MESSAGES: "", LANG: "ja_JP.UTF-8" }, timeout: 30000 });
expect("refused in Japanese", japanese.status === 2 && japanese.stderr.toString() ===
  "zanberg: 39枚のデッキ：デッキは40枚から60枚です（zanberg --help を参照）\n", japanese.stderr);


process.exitCode = failures === 0 ? 0 : 1;
