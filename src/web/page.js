// The page around the program: it runs the unchanged program, compiled to WebAssembly, on what
// the visitor typed and shows what the program wrote. It keeps no rule and no text of the
// program's own.
"use strict";

// The program's module, gzip-compressed, as base64.
const MODULE_BASE64 = "@MODULE@";

// The few system calls of WASI that the program makes, over bytes in memory: its arguments,
// standard input from bytes, standard output and error collected, and its exit.
const WASI_SUCCESS = 0;
const WASI_BADF = 8;
const WASI_NOSYS = 52;
const WASI_SPIPE = 70;

class ProgramExit {
  constructor(status) {
    this.status = status;
  }
}

let compiledModule = null;

// Unpacks and compiles the module once, asynchronously, before the program first runs.
async function loadModule() {
  const packed = Uint8Array.from(atob(MODULE_BASE64), (c) => c.charCodeAt(0));
  const stream = new Blob([packed]).stream().pipeThrough(new DecompressionStream("gzip"));
  compiledModule = await WebAssembly.compile(await new Response(stream).arrayBuffer());
}

function programModule() {
  return compiledModule;
}

// Runs the program with args on input (bytes) to its end. Returns its exit status, what it
// wrote to standard output (bytes) and to standard error (text), and whether it read to the
// end of the input (false when it ended by itself first).
function runProgram(args, input) {
  const encoder = new TextEncoder();
  const argBytes = ["zanberg", ...args].map((a) => encoder.encode(a + "\0"));
  const output = [];
  const errors = [];
  let offset = 0;
  let readToEnd = false;
  let memory = null;
  const view = () => new DataView(memory.buffer);
  const bytesAt = (pointer, length) => new Uint8Array(memory.buffer, pointer, length);

  const wasi = {
    args_sizes_get(countPointer, sizePointer) {
      view().setUint32(countPointer, argBytes.length, true);
      view().setUint32(sizePointer, argBytes.reduce((sum, a) => sum + a.length, 0), true);
      return WASI_SUCCESS;
    },
    args_get(pointers, buffer) {
      for (const [i, arg] of argBytes.entries()) {
        view().setUint32(pointers + 4 * i, buffer, true);
        bytesAt(buffer, arg.length).set(arg);
        buffer += arg.length;
      }
      return WASI_SUCCESS;
    },
    environ_sizes_get(countPointer, sizePointer) {
      view().setUint32(countPointer, 0, true);
      view().setUint32(sizePointer, 0, true);
      return WASI_SUCCESS;
    },
    environ_get() {
      return WASI_SUCCESS;
    },
    // The standard streams are neither terminals nor files: a pipe, as far as WASI tells.
    fd_fdstat_get(fd, pointer) {
      if (fd > 2) return WASI_BADF;
      bytesAt(pointer, 24).fill(0);
      view().setBigUint64(pointer + 8, 0xffffffffn, true);
      return WASI_SUCCESS;
    },
    fd_read(fd, iovs, count, readPointer) {
      if (fd !== 0) return WASI_BADF;
      let read = 0;
      for (let i = 0; i < count; ++i) {
        const pointer = view().getUint32(iovs + 8 * i, true);
        const length = view().getUint32(iovs + 8 * i + 4, true);
        const chunk = input.subarray(offset, offset + length);
        bytesAt(pointer, chunk.length).set(chunk);
        offset += chunk.length;
        read += chunk.length;
        if (chunk.length < length) break;
      }
      if (read === 0) readToEnd = true;
      view().setUint32(readPointer, read, true);
      return WASI_SUCCESS;
    },
    fd_write(fd, iovs, count, writtenPointer) {
      if (fd !== 1 && fd !== 2) return WASI_BADF;
      let written = 0;
      for (let i = 0; i < count; ++i) {
        const pointer = view().getUint32(iovs + 8 * i, true);
        const length = view().getUint32(iovs + 8 * i + 4, true);
        (fd === 1 ? output : errors).push(bytesAt(pointer, length).slice());
        written += length;
      }
      view().setUint32(writtenPointer, written, true);
      return WASI_SUCCESS;
    },
    fd_seek() {
      return WASI_SPIPE;
    },
    fd_close() {
      return WASI_SUCCESS;
    },
    poll_oneoff() {
      return WASI_NOSYS;  // every read returns at once: nothing to wait for
    },
    proc_exit(status) {
      throw new ProgramExit(status);
    },
  };

  const instance = new WebAssembly.Instance(programModule(), { wasi_snapshot_preview1: wasi });
  memory = instance.exports.memory;
  let status = 0;
  try {
    instance.exports._start();
  } catch (exit) {
    if (!(exit instanceof ProgramExit)) throw exit;
    status = exit.status;
  }
  return {
    status,
    output: concatenate(output),
    errors: new TextDecoder().decode(concatenate(errors)),
    readToEnd,
  };
}

function concatenate(chunks) {
  const all = new Uint8Array(chunks.reduce((sum, c) => sum + c.length, 0));
  let at = 0;
  for (const chunk of chunks) {
    all.set(chunk, at);
    at += chunk.length;
  }
  return all;
}

// The command line's error line without the program's name and the pointer to --help.
function faultOf(errors) {
  return errors.trim().replace(/^zanberg: /, "").replace(/ \(see 'zanberg --help'\)$/, "");
}

// ---- The dialogue: the program runs afresh on all lines typed so far at every Enter. Its
// output for fewer lines is the start of its output for more, so the screen shows each new
// part after the line typed, as a terminal does.

const screen = document.getElementById("screen");
const answer = document.getElementById("answer");
const sendButton = document.getElementById("send");
const newSession = document.getElementById("new-session");
const timings = { firstScreen: null, answers: [] };
window.zanbergTimings = timings;

let typed = "";
let shown = "";

function runDialogue() {
  const run = runProgram(["--utf-8"], new TextEncoder().encode(typed));
  return { text: new TextDecoder().decode(run.output), over: !run.readToEnd };
}

function show(text) {
  screen.append(text);
  screen.scrollTop = screen.scrollHeight;
}

function endSession(over) {
  answer.disabled = over;
  sendButton.disabled = over;
  newSession.hidden = !over;
  if (over) newSession.focus();
}

function startSession() {
  typed = "";
  shown = "";
  screen.textContent = "";
  const { text, over } = runDialogue();
  show(text);
  shown = text;
  endSession(over);
}

function sendAnswer(line) {
  const start = performance.now();
  typed += line + "\n";
  const { text, over } = runDialogue();
  show(line + "\n" + (text.startsWith(shown) ? text.slice(shown.length) : text));
  shown = text;
  endSession(over);
  timings.answers.push(performance.now() - start);
}

document.getElementById("dialogue").addEventListener("submit", (event) => {
  event.preventDefault();
  if (answer.disabled || compiledModule === null) return;
  const line = answer.value;
  answer.value = "";
  sendAnswer(line);
});

newSession.addEventListener("click", () => {
  if (compiledModule === null) return;
  startSession();
  answer.focus();
});

// ---- The table: the command line's CSV for the figures, its text table for the names.

const deckForm = document.getElementById("deck");
const errorLine = document.getElementById("error");
const table = document.getElementById("table");
const chart = document.getElementById("chart");
const saveButton = document.getElementById("save-csv");
const COUNTS = ["high_level", "low_level", "spells", "traps"];
let savedCsv = null;

function clearTable() {
  table.hidden = true;
  table.tBodies[0].textContent = "";
  chart.textContent = "";
  saveButton.hidden = true;
  savedCsv = null;
}

// The names of the results in the Japanese text table, in its order.
function resultNames(text) {
  const names = [];
  let inRows = false;
  for (const line of text.split("\n")) {
    if (line.startsWith("結果 ")) {
      inRows = true;
    } else if (line === "") {
      inRows = false;
    } else if (inRows) {
      names.push(line.split(/ {2,}/)[0]);
    }
  }
  return names;
}

function showTable(deck, hand) {
  clearTable();
  errorLine.textContent = "";
  const args = ["--deck", deck, "--hand", hand];
  const csvRun = runProgram([...args, "--format", "csv"], new Uint8Array());
  if (csvRun.status !== 0) {
    errorLine.textContent = faultOf(csvRun.errors);
    return;
  }
  const names = resultNames(new TextDecoder().decode(runProgram([...args, "--utf-8"], new Uint8Array()).output));
  const csv = new TextDecoder().decode(csvRun.output);
  const rows = csv.trim().split("\n").slice(1).map((line) => line.split(","));
  const body = table.tBodies[0];
  rows.forEach((fields, i) => {
    const [, , , , handSize, result, hands, , percent, onceIn] = fields;
    const tr = document.createElement("tr");
    tr.dataset.result = result;
    tr.dataset.hand = handSize;
    for (const [j, value] of [names[i] ?? result, hands, percent, onceIn].entries()) {
      const cell = document.createElement(j === 0 ? "th" : "td");
      if (j === 0) cell.scope = "row";
      cell.textContent = value;
      if (j === 3 && value === "") cell.className = "never";
      tr.append(cell);
    }
    body.append(tr);
  });
  table.hidden = false;
  drawChart(rows);
  savedCsv = { bytes: csvRun.output, name: `zanberg-${deck.replaceAll(",", "-")}-${hand}.csv` };
  saveButton.hidden = false;
}

// A bar chart of the chance of each number of monsters in the hand, summed from the splits
// m-s-t of the first table.
function drawChart(rows) {
  const hand = rows[0][4];
  const splits = rows.filter((f) => f[4] === hand && /^\d+-\d+-\d+$/.test(f[5]));
  const all = Number(rows[0][7]);
  const size = Number(hand);
  const chances = Array.from({ length: size + 1 }, () => 0);
  for (const f of splits) chances[Number(f[5].split("-")[0])] += Number(f[6]) / all;
  const svgNs = "http://www.w3.org/2000/svg";
  const width = 480;
  const height = 220;
  const left = 10;
  const bottom = 40;
  const top = 36;
  const slot = (width - 2 * left) / chances.length;
  const highest = Math.max(...chances, 1e-9);
  const svg = document.createElementNS(svgNs, "svg");
  svg.setAttribute("viewBox", `0 0 ${width} ${height}`);
  svg.setAttribute("role", "img");
  const title = `手札${size}枚のモンスターの枚数ごとの確率`;
  svg.setAttribute("aria-label", title);
  const add = (name, attributes, text) => {
    const element = document.createElementNS(svgNs, name);
    for (const [key, value] of Object.entries(attributes)) element.setAttribute(key, value);
    if (text !== undefined) element.textContent = text;
    svg.append(element);
    return element;
  };
  add("title", {}, title);
  add("text", { x: width / 2, y: 16, "text-anchor": "middle", "font-weight": "bold" }, title);
  chances.forEach((chance, monsters) => {
    const barHeight = ((height - top - bottom) * chance) / highest;
    const x = left + slot * monsters;
    add("rect", { class: "bar", x: x + slot * 0.15, y: height - bottom - barHeight,
                  width: slot * 0.7, height: barHeight });
    add("text", { x: x + slot / 2, y: height - bottom - barHeight - 4, "text-anchor": "middle" },
        `${(chance * 100).toFixed(1)}%`);
    add("text", { x: x + slot / 2, y: height - bottom + 14, "text-anchor": "middle" }, `${monsters}枚`);
  });
  add("text", { x: width / 2, y: height - 8, "text-anchor": "middle" }, "手札のモンスターの枚数");
  chart.append(svg);
}

function deckOfForm() {
  return COUNTS.map((name) => deckForm.elements[name].value.trim()).join(",");
}

// The deck and hand size in the address, so that a link shows the same table.
function putInAddress(deck, hand) {
  const search = `?deck=${deck}&hand=${hand}`;
  try {
    history.pushState(null, "", search);
  } catch {
    location.search = search;  // a page whose address cannot change without loading anew
  }
}

deckForm.addEventListener("submit", (event) => {
  event.preventDefault();
  if (compiledModule === null) return;
  const deck = deckOfForm();
  const hand = deckForm.elements.hand.value.trim();
  putInAddress(deck, hand);
  showTable(deck, hand);
});

saveButton.addEventListener("click", () => {
  if (savedCsv === null) return;
  const link = document.createElement("a");
  link.href = URL.createObjectURL(new Blob([savedCsv.bytes], { type: "text/csv" }));
  link.download = savedCsv.name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 0);
});

function showTableOfAddress() {
  const params = new URLSearchParams(location.search);
  if (!params.has("deck")) {
    clearTable();
    return;
  }
  const deck = params.get("deck");
  const hand = params.get("hand") ?? "5";
  deck.split(",").forEach((count, i) => {
    if (i < COUNTS.length) deckForm.elements[COUNTS[i]].value = count;
  });
  deckForm.elements.hand.value = hand;
  showTable(deck, hand);
}

window.addEventListener("popstate", () => {
  if (compiledModule !== null) showTableOfAddress();
});

loadModule().then(() => {
  startSession();
  timings.firstScreen = performance.now();
  showTableOfAddress();
});
