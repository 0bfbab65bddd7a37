// The page's Worker: it runs the program (ProgramRun, from wasi.js, which comes before this in
// the Worker's script) off the page's thread, so that no run can freeze the page, which ends
// the Worker when a run takes too long.
//
// Messages in: {type: "module", module} first; {type: "run", args, env, input}: a command line
// run to its end on input (a string, as UTF-8), or on none; {type: "start", args, env}: the
// dialogue, started; {type: "line", bytes}: input for it (empty bytes end the input). Each run and each step of the dialogue
// answers with {status, output, errors}: the exit status (null while the dialogue waits for
// input) and what the program wrote to standard output and error since the last answer.
//
// Every run's answer carries its faults, parsed from the program's JSON faults, and the first as
// its fault (null when it wrote none). A run with parse: true whose output is JSON Lines
// answers with {status, fault, faults, values}:
// each line parsed, a description's combinations left out as their number and the texts of
// the first leftOut (left_out_count, left_out_texts). A run with keep: NAME whose output is
// JSON Lines keeps its tables here under NAME and answers with {status, fault, faults, count,
// hands, results} in place of its output: the
// number of tables, the hand size of each and the number of results of the first. {type:
// "tables", keep: NAME, from, to, results: [first, end]} then answers with {tables}: the kept
// tables from to to, each with its results from first to end, so that the page's thread takes
// a few at a time however large the output.
"use strict";

let programModule = null;
let dialogue = null;
let output = [];
let errors = [];
let queue = Promise.resolve();
const kept = {};  // by the name that each run kept its tables under
const decoder = new TextDecoder();

// The numbers of JSON as the program wrote them ("40.0000", not 40), where the browser tells
// them (JSON.parse's source text); as JavaScript writes them elsewhere. The page's one reader of
// the program's JSON: the page itself reads none.
function parseJson(text) {
  return JSON.parse(text, (key, value, context) =>
    typeof value === "number" && context?.source !== undefined ? context.source : value);
}

// The program's faults, from its lines of JSON on standard error ({option, index, value,
// column, message, problem} each), or its text as one fault's message and problem; none when
// it wrote nothing.
function faultsOf(bytes) {
  const text = decoder.decode(bytes).trim();
  if (text === "") return [];
  try {
    return text.split("\n").map((line) => parseJson(line).error);
  } catch {
    return [{ option: null, index: 0, value: null, column: null, problem: text, message: text }];
  }
}

// The tables of a JSON Lines answer, a table a line, each parsed when it is first asked for: a
// long answer's first tables come without parsing the rest.
class Tables {
  constructor(text) {
    this.lines = text.split("\n").filter((line) => line !== "");
    this.parsed = new Map();
    // A run with ranges ends with the line of its best combinations, which is no table.
    if (this.lines.at(-1)?.startsWith('{"best": ')) this.lines.pop();
  }

  get length() {
    return this.lines.length;
  }

  at(i) {
    if (!this.parsed.has(i)) this.parsed.set(i, parseJson(this.lines[i]));
    return this.parsed.get(i);
  }

  // Each table's hand size, read by its key: no string of the program's JSON holds a quote.
  hands() {
    return this.lines.map((line) => {
      const at = line.indexOf('"hand": ') + 8;
      return line.slice(at, line.indexOf(",", at)).replaceAll('"', "");  // 5, or "5+2" as 5+2
    });
  }
}

// A description whose decks name the combinations left out (left_out) keeps, for each deck,
// their number and the texts of the first few (left_out_texts), which is all that the page
// shows, so that a run of thousands of them hands the page's thread a small answer.
function shortened(value, shown = Infinity) {
  for (const deck of value?.decks ?? []) {
    if (!Array.isArray(deck.left_out)) continue;
    deck.left_out_count = deck.left_out.length;
    deck.left_out_texts = deck.left_out.slice(0, shown).map((combination) => combination.text);
    delete deck.left_out;
  }
  return value;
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

function answer(run, fault, faults) {
  const message = { status: run.status, output: concatenate(output), errors: concatenate(errors), fault, faults };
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
      const run = await ProgramRun.start(programModule, { args: message.args, env: message.env, write,
                                                         input: new TextEncoder().encode(message.input ?? "") });
      const faults = faultsOf(concatenate(errors));
      const fault = faults[0] ?? null;
      if (message.keep !== undefined && run.status === 0) {
        const tables = new Tables(decoder.decode(concatenate(output)));
        kept[message.keep] = tables;
        output = [];
        errors = [];
        postMessage({ status: run.status, fault, faults, count: tables.length, hands: tables.hands(),
                      results: tables.length === 0 ? 0 : tables.at(0).results.length });
        return;
      }
      if (message.parse && run.status === 0) {
        const lines = decoder.decode(concatenate(output)).split("\n").filter((line) => line !== "");
        output = [];
        errors = [];
        postMessage({ status: run.status, fault, faults, values: lines.map(parseJson).map((value) => shortened(value, message.leftOut)) });
        return;
      }
      answer(run, fault, faults);
      return;
    }
    case "tables": {
      const [first, end] = message.results;
      const tables = kept[message.keep];
      const chosen = [];
      for (let i = message.from; i < Math.min(message.to, tables?.length ?? 0); ++i) {
        const table = tables.at(i);
        chosen.push({ ...table, results: table.results.slice(first, end) });
      }
      postMessage({ tables: chosen });
      return;
    }
    case "start":
      dialogue = await ProgramRun.start(programModule, { args: message.args, env: message.env, write });
      answer(dialogue, null, []);
      return;
    case "line":
      dialogue.give(message.bytes);
      answer(dialogue, null, []);
      return;
  }
}

self.onmessage = ({ data }) => {
  queue = queue.then(() => handle(data)).catch((error) => {
    postMessage({ failure: String(error) });
  });
};
