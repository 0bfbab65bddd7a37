// The page's Worker: it runs the program (ProgramRun, from wasi.js, which comes before this in
// the Worker's script) off the page's thread, so that no run can freeze the page, which ends
// the Worker when a run takes too long.
//
// Messages in: {type: "module", module} first; {type: "run", args, env}: a command line run
// to its end on no input; {type: "start", args, env}: the dialogue, started; {type: "line",
// bytes}: input for it (empty bytes end the input). Each run and each step of the dialogue
// answers with {status, output, errors}: the exit status (null while the dialogue waits for
// input) and what the program wrote to standard output and error since the last answer.
//
// A run with keep: NAME whose output is JSON keeps its tables here under NAME, parsed, and
// answers with {status, errors, count, hands, results} in place of its output: the number of
// tables, the hand size of each and the number of results of the first. {type: "tables", keep:
// NAME, from, to, results: [first, end]} then answers with {tables}: the kept tables from to
// to, each with its results from first to end, so that the page's thread takes a few at a time
// however large the output.
"use strict";

let programModule = null;
let dialogue = null;
let output = [];
let errors = [];
let queue = Promise.resolve();
const kept = {};  // by the name that each run kept its tables under
const decoder = new TextDecoder();

// The numbers of JSON as the program wrote them ("40.0000", not 40), where the browser tells
// them (JSON.parse's source text); as JavaScript writes them elsewhere.
function parseJson(bytes) {
  return JSON.parse(decoder.decode(bytes), (key, value, context) =>
    typeof value === "number" && context?.source !== undefined ? context.source : value);
}

function concatenate(pieces) {
  const all = new Uint8Array(pieces.reduce((sum, p) => sum + p.length, 0));
  let at = 0;
  for (const piece of pieces) {
    all.set(piece, at);
    at += piece.length;
  }
  return all;
}

function write(fd, bytes) {
  (fd === 1 ? output : errors).push(bytes);
  return true;
}

function answer(run) {
  const message = { status: run.status, output: concatenate(output), errors: concatenate(errors) };
  output = [];
  errors = [];
  postMessage(message, [message.output.buffer, message.errors.buffer]);
}

async function handle(message) {
  switch (message.type) {
    case "module":
      programModule = message.module;
      return;
    case "run": {
      const run = await ProgramRun.start(programModule, { args: message.args, env: message.env, write });
      run.give(new Uint8Array());
      if (message.keep !== undefined && run.status === 0) {
        const tables = parseJson(concatenate(output));
        kept[message.keep] = tables;
        output = [];
        const errorBytes = concatenate(errors);
        errors = [];
        postMessage({ status: run.status, errors: errorBytes, count: tables.length,
                      hands: tables.map((table) => table.hand), results: tables[0]?.results.length ?? 0 });
        return;
      }
      answer(run);
      return;
    }
    case "tables": {
      const [first, end] = message.results;
      postMessage({ tables: (kept[message.keep] ?? []).slice(message.from, message.to).map((table) =>
        ({ ...table, results: table.results.slice(first, end) })) });
      return;
    }
    case "start":
      dialogue = await ProgramRun.start(programModule, { args: message.args, env: message.env, write });
      answer(dialogue);
      return;
    case "line":
      dialogue.give(message.bytes);
      answer(dialogue);
      return;
  }
}

self.onmessage = ({ data }) => {
  queue = queue.then(() => handle(data)).catch((error) => {
    postMessage({ failure: String(error) });
  });
};
