// The page around the program: it runs the unchanged program, compiled to WebAssembly, in a
// Worker, on what the visitor typed, and shows what the program wrote. Every check, every
// figure and every message is the program's: the page passes the form to it as a command line
// and reads its JSON by field name.
"use strict";

// The program's module, gzip-compressed, as base64; the Worker's script (wasi.js, worker.js).
const MODULE_BASE64 = "@MODULE@";
const WORKER_SOURCE = "@WORKER@";

// A run that takes longer than this is stopped: its Worker is ended and started anew.
const RUN_LIMIT_MS = 2000;
// The program's command-line faults in Japanese, in UTF-8, as the page shows them.
const ENVIRONMENT = { LANG: "ja_JP.UTF-8" };

const timings = { firstScreen: null, answers: [] };
window.zanbergTimings = timings;

const $ = (id) => document.getElementById(id);

// The page's state, all of it: the elements only show it.
const state = {
  // The dialogue: "busy" while the program runs, "waiting" for an answer, "ended".
  dialogue: "busy",
  typedLines: [],
  answering: false,
  // The results: each request (a submit, an address, a step in the history) has a number, and
  // only the latest one's answers are shown; its status is "busy", then "done".
  results: { request: 0, status: "idle" },
  files: { standard: null, conditions: null },  // the CSV files to save
  chartDeck: null,
  kinds: [],  // the kinds as the program names them: { id, name, group }
};
const decoder = new TextDecoder();

class RunStopped extends Error {}
class RunCancelled extends Error {}

// One Worker that runs the program, a request at a time, each answered or stopped in time.
class ProgramWorker {
  constructor(module, url) {
    this.module = module;
    this.url = url;
    this.queue = Promise.resolve();
    this.generation = 0;  // requests of an earlier generation were cancelled
    this.begin();
  }

  begin() {
    this.worker = new Worker(this.url);
    this.worker.postMessage({ type: "module", module: this.module });
    this.worker.onmessage = ({ data }) => this.settle(data.failure === undefined ? data : null, data.failure);
    this.worker.onerror = (event) => {
      event.preventDefault();
      this.settle(null, event.message);
    };
  }

  settle(answer, failure) {
    const pending = this.pending;
    if (pending === undefined) return;
    this.pending = undefined;
    clearTimeout(pending.timer);
    if (answer !== null) {
      pending.resolve(answer);
    } else {
      pending.reject(new Error(failure));
    }
  }

  // Sends message; resolves with the answer, or rejects with RunStopped after RUN_LIMIT_MS, or
  // with RunCancelled when cancel() comes first.
  request(message) {
    const generation = this.generation;
    const sent = this.queue.then(() => new Promise((resolve, reject) => {
      if (generation !== this.generation) {
        reject(new RunCancelled());
        return;
      }
      const timer = setTimeout(() => {
        this.pending = undefined;
        this.worker.terminate();
        this.begin();
        reject(new RunStopped());
      }, RUN_LIMIT_MS);
      this.pending = { resolve, reject, timer };
      this.worker.postMessage(message);
    }));
    this.queue = sent.catch(() => {});
    return sent;
  }

  run(args) {
    return this.request({ type: "run", args: ["--utf-8", ...args], env: ENVIRONMENT });
  }

  // Ends every request sent so far: the one running, whose Worker is ended and started anew, and
  // those waiting for it. Their answers never come.
  cancel() {
    this.generation += 1;
    const pending = this.pending;
    if (pending === undefined) return;
    this.pending = undefined;
    clearTimeout(pending.timer);
    this.worker.terminate();
    this.begin();
    pending.reject(new RunCancelled());
  }
}

// Unpacks and compiles the module, asynchronously: no browser's limit on the size of a module
// compiled on the page's thread applies.
async function loadModule() {
  const packed = Uint8Array.from(atob(MODULE_BASE64), (c) => c.charCodeAt(0));
  const stream = new Blob([packed]).stream().pipeThrough(new DecompressionStream("gzip"));
  return WebAssembly.compile(await new Response(stream).arrayBuffer());
}

const STOPPED = `計算が${RUN_LIMIT_MS / 1000}秒を超えたので止めました。デッキ、手札の枚数や条件を減らしてください。`;

function failureText(error) {
  return error instanceof RunStopped ? STOPPED : `プログラムが止まりました：${error.message}`;
}

// ---- The dialogue: one run of the program for the whole session. It waits at each read for
// the next answer and keeps its state between answers; each answer's screen is what the
// program writes after it.

const screen = $("screen");
const answer = $("answer");
const sendButton = $("send");
const newSession = $("new-session");
let dialogueWorker = null;

// The screen keeps the last lines, as a terminal's scrollback does: blocks of lines, each line
// a block of its own, so that a new answer's screen costs the same however long the session.
const LINES_PER_BLOCK = 100;
const SCROLLBACK_BLOCKS = 10;
let lastLine = null;  // the line that has no line end yet, or null

function newLine() {
  let block = screen.lastElementChild;
  if (block === null || block.childElementCount === LINES_PER_BLOCK) {
    block = document.createElement("div");
    screen.append(block);
    if (screen.childElementCount > SCROLLBACK_BLOCKS) screen.firstElementChild.remove();
  }
  lastLine = document.createElement("div");
  block.append(lastLine);
}

function show(text) {
  const pieces = text.split("\n");
  pieces.forEach((piece, i) => {
    if (lastLine === null) newLine();
    if (piece !== "") lastLine.append(piece);
    if (i < pieces.length - 1) {
      lastLine.append("\n");
      lastLine = null;
    }
  });
  screen.scrollTop = screen.scrollHeight;
}

function setDialogue(dialogue) {
  state.dialogue = dialogue;
  screen.dataset.state = dialogue;
}

function setOver(over) {
  answer.disabled = over;
  sendButton.disabled = over;
  newSession.hidden = !over;
  setDialogue(over ? "ended" : "waiting");
  if (over) newSession.focus();
}

function showStep(step) {
  show(decoder.decode(step.output));
  setOver(step.status !== null);
}

async function startSession() {
  screen.textContent = "";
  lastLine = null;
  state.typedLines.length = 0;
  setDialogue("busy");
  try {
    showStep(await dialogueWorker.request({ type: "start", args: ["--utf-8"], env: ENVIRONMENT }));
  } catch (error) {
    show(`\n${failureText(error)}\n`);
    setOver(true);
  }
}

// Gives the typed lines to the program one at a time, each once it waits for input, as a
// terminal shows them when each is typed at its prompt.
async function answerTypedLines() {
  if (state.answering) return;
  state.answering = true;
  while (state.typedLines.length > 0 && state.dialogue === "waiting") {
    const start = performance.now();
    const line = state.typedLines.shift();
    setDialogue("busy");
    show(`${line}\n`);
    try {
      showStep(await dialogueWorker.request({ type: "line", bytes: new TextEncoder().encode(`${line}\n`) }));
    } catch (error) {
      show(`\n${failureText(error)}\n`);
      setOver(true);
    }
    timings.answers.push(performance.now() - start);
  }
  state.answering = false;
}

$("dialogue").addEventListener("submit", (event) => {
  event.preventDefault();
  answer.focus();  // a tap on 送信 leaves the keyboard open
  if (answer.disabled || dialogueWorker === null) return;
  state.typedLines.push(answer.value);
  answer.value = "";
  answerTypedLines();
});

newSession.addEventListener("click", async () => {
  if (dialogueWorker === null) return;
  await startSession();
  answer.focus();
});

// ---- The deck form: the standard tables, their chart, and the player's own conditions.

const deckForm = $("deck");
const COUNTS = ["high_level", "low_level", "spells", "traps"];
let tableWorker = null;

// The numbers of JSON as the program wrote them ("40.0000", not 40), where the browser tells
// them (JSON.parse's source text); as JavaScript writes them elsewhere.
function parseJson(bytes) {
  return JSON.parse(decoder.decode(bytes), (key, value, context) =>
    typeof value === "number" && context?.source !== undefined ? context.source : value);
}

function figure(value) {
  return value === null ? "" : String(value);
}

function deckValue() {
  return COUNTS.map((name) => deckForm.elements[name].value.trim()).join(",");
}

function handValue() {
  return deckForm.elements.hand.value.trim();
}

function handArguments(hand) {
  return hand === "" ? [] : ["--hand", hand];
}

// The groups as the command line writes them: NAME=COUNT@KIND.
function groupValues() {
  return [...document.querySelectorAll("#groups .group")].map((row) =>
    `${row.querySelector(".name").value.trim()}=${row.querySelector(".count").value.trim()}@${row.querySelector(".kind").value}`);
}

// The conditions: the rows of terms as one condition (the terms of a row joined by "&", the
// rows by "|"), then each typed line.
function conditionValues() {
  const alternatives = [...document.querySelectorAll("#conditions .alternative")]
    .map((row) => [...row.querySelectorAll(".term")].map((term) =>
      `${term.querySelector(".name").value} ${term.querySelector(".relation").value} ${term.querySelector(".count").value.trim()}`))
    .filter((terms) => terms.length > 0)
    .map((terms) => terms.join(" & "));
  const typed = $("typed-conditions").value.split("\n").map((line) => line.trim()).filter((line) => line !== "");
  return [...(alternatives.length > 0 ? [alternatives.join(" | ")] : []), ...typed];
}

function addGroup(name = "", count = "", kind = "low_level") {
  const row = $("group-row").content.firstElementChild.cloneNode(true);
  row.querySelector(".name").value = name;
  row.querySelector(".count").value = count;
  row.querySelector(".kind").value = kind;
  row.querySelector(".name").addEventListener("input", updateNames);
  row.querySelector(".remove").addEventListener("click", () => {
    row.remove();
    updateNames();
  });
  document.querySelector("#groups .rows").append(row);
  updateNames();
  return row;
}

// The names that a term can count: the kinds and each group.
function updateNames() {
  const groups = [...document.querySelectorAll("#groups .group .name")].map((input) => input.value.trim())
    .filter((name) => name !== "");
  for (const select of document.querySelectorAll("#conditions .term .name")) {
    const chosen = select.value;
    select.textContent = "";
    select.append($("kinds").content.cloneNode(true));
    for (const name of groups) select.append(new Option(name, name));
    if ([...select.options].some((option) => option.value === chosen)) select.value = chosen;
  }
}

function addTerm(alternative) {
  const term = $("term").content.firstElementChild.cloneNode(true);
  term.querySelector(".remove").addEventListener("click", () => {
    const terms = term.parentElement;
    term.remove();
    if (terms.children.length === 0) alternative.remove();
  });
  alternative.querySelector(".terms").append(term);
  updateNames();
  term.querySelector(".count").value = "1";
  return term;
}

function addAlternative() {
  const alternative = $("alternative").content.firstElementChild.cloneNode(true);
  alternative.querySelector(".add-term").addEventListener("click", () => addTerm(alternative));
  document.querySelector("#conditions .rows").append(alternative);
  addTerm(alternative);
  return alternative;
}

$("add-group").addEventListener("click", () => addGroup().querySelector(".name").focus());
$("add-alternative").addEventListener("click", () => addAlternative().querySelector("select").focus());

function clearResults() {
  $("error").textContent = "";
  $("table").hidden = true;
  for (const body of [...$("table").tBodies]) body.remove();
  $("chart").hidden = true;
  $("save-csv").hidden = true;
  $("conditions-results").hidden = true;
  $("conditions-error").textContent = "";
  $("conditions-table").hidden = true;
  $("conditions-table").tBodies[0].textContent = "";
  $("save-conditions-csv").hidden = true;
  state.files.standard = null;
  state.files.conditions = null;
}

function cell(tag, text, className) {
  const element = document.createElement(tag);
  element.textContent = text;
  if (tag === "th") element.scope = "row";
  if (className) element.className = className;
  return element;
}

// The figures of a result as the program gives them: percentage, "once in" (empty when the
// hand cannot occur) and hands of all hands.
function figureCells(row, result, allHands) {
  const onceIn = figure(result.once_in);
  row.append(cell("td", figure(result.percent), "percent"),
    cell("td", onceIn, onceIn === "" ? "once-in never" : "once-in"),
    cell("td", `${figure(result.hands)} / ${figure(allHands)}`, "hands"));
}

function showStandardTables(tables) {
  const table = $("table");
  for (const each of tables) {
    const body = table.createTBody();
    body.dataset.hand = figure(each.hand);
    const heading = body.insertRow();
    heading.className = "hand-heading";
    const th = cell("th", `手札${figure(each.hand)}枚`);
    th.colSpan = 4;
    th.scope = "rowgroup";
    heading.append(th);
    for (const result of each.results) {
      const row = body.insertRow();
      row.dataset.result = result.result;
      row.dataset.hand = figure(each.hand);
      row.append(cell("th", result.name, "name"));
      figureCells(row, result, each.all_hands);
    }
  }
  table.hidden = false;
}

function showConditionTables(tables) {
  const body = $("conditions-table").tBodies[0];
  for (const each of tables) {
    for (const result of each.results) {
      const row = body.insertRow();
      row.dataset.hand = figure(each.hand);
      row.dataset.condition = result.condition;
      row.append(cell("th", result.condition, "condition"), cell("td", `${figure(each.hand)}枚`, "hand"));
      figureCells(row, result, each.all_hands);
    }
  }
  $("conditions-table").hidden = false;
}

// The line of a fault as the program wrote it: with --format json, one line of JSON whose
// message is the plain line.
function faultLine(errors) {
  const text = decoder.decode(errors).trim();
  try {
    return JSON.parse(text).error.message;
  } catch {
    return text;
  }
}

// Runs the program for a request of results; returns its answer, or shows its fault (or the
// stop) in errorLine; returns null too when a later request has come meanwhile, which shows
// nothing.
async function runOrShow(request, args, errorLine) {
  try {
    const run = await tableWorker.run(args);
    if (request !== state.results.request) return null;
    if (run.status === 0) return run;
    errorLine.textContent = faultLine(run.errors);
  } catch (error) {
    if (request === state.results.request && !(error instanceof RunCancelled)) {
      errorLine.textContent = failureText(error);
    }
  }
  return null;
}

function setResultsStatus(status) {
  state.results.status = status;
  document.body.dataset.results = status;
}

// Shows the results of the deck, the hand list, the groups and the conditions, in place of
// those of any request before, whose runs are ended; the status is "busy" until they are all
// shown, then "done", each set by this request only while it is the latest.
async function showResults(deck, hand, groups, conditions) {
  const request = ++state.results.request;
  tableWorker.cancel();
  setResultsStatus("busy");
  try {
    await showEveryResult(request, deck, hand, groups, conditions);
  } finally {
    if (request === state.results.request) setResultsStatus("done");
  }
}

async function showEveryResult(request, deck, hand, groups, conditions) {
  clearResults();
  const deckArguments = ["--deck", deck, ...handArguments(hand)];
  const standard = await runOrShow(request, [...deckArguments, "--format", "json"], $("error"));
  if (standard === null) return;
  const tables = parseJson(standard.output);
  showStandardTables(tables);
  const csv = await runOrShow(request, [...deckArguments, "--format", "csv"], $("error"));
  if (csv !== null) {
    state.files.standard = { bytes: csv.output, name: `zanberg-${deck.replaceAll(",", "-")}.csv` };
    $("save-csv").hidden = false;
  }
  await showChart(request, deck, tables.map((each) => figure(each.hand)));
  if (request !== state.results.request) return;
  if (conditions.length === 0 && groups.length === 0) return;
  $("conditions-results").hidden = false;
  const conditionArguments = [...deckArguments, ...groups.flatMap((g) => ["--group", g]),
    ...conditions.flatMap((c) => ["--when", c])];
  const byConditions = await runOrShow(request, [...conditionArguments, "--format", "json"], $("conditions-error"));
  if (byConditions === null) return;
  showConditionTables(parseJson(byConditions.output));
  const conditionsCsv = await runOrShow(request, [...conditionArguments, "--format", "csv"], $("conditions-error"));
  if (conditionsCsv !== null) {
    state.files.conditions = { bytes: conditionsCsv.output, name: `zanberg-${deck.replaceAll(",", "-")}-conditions.csv` };
    $("save-conditions-csv").hidden = false;
  }
}

// ---- The chart: the chance of each number of monsters in a hand, which the program counts
// as the conditions "monsters = 0" to "monsters = N".

const chartHand = $("chart-hand");

async function showChart(request, deck, hands) {
  state.chartDeck = deck;
  chartHand.textContent = "";
  for (const hand of hands) chartHand.append(new Option(`${hand}枚`, hand));
  $("chart-hand-label").hidden = hands.length < 2;
  await drawChart(request, hands[0]);
}

chartHand.addEventListener("change", () => drawChart(state.results.request, chartHand.value));

async function drawChart(request, hand) {
  const size = Number(hand);
  const conditions = Array.from({ length: size + 1 }, (_, monsters) => ["--when", `monsters = ${monsters}`]);
  const run = await runOrShow(request, ["--deck", state.chartDeck, "--hand", hand, ...conditions.flat(), "--format", "json"], $("error"));
  if (run === null) return;
  const results = parseJson(run.output)[0].results;
  const chances = results.map((result) => Number(result.percent));
  const title = `手札${size}枚のモンスターの枚数ごとの確率`;
  const svgNs = "http://www.w3.org/2000/svg";
  const width = 480;
  const height = 200;
  const left = 10;
  const bottom = 26;
  const top = 20;
  const slot = (width - 2 * left) / chances.length;
  const highest = Math.max(...chances, 1e-9);
  const svg = document.createElementNS(svgNs, "svg");
  svg.setAttribute("viewBox", `0 0 ${width} ${height}`);
  svg.setAttribute("role", "img");
  svg.setAttribute("aria-labelledby", "chart-title");
  const add = (name, attributes, text) => {
    const element = document.createElementNS(svgNs, name);
    for (const [key, value] of Object.entries(attributes)) element.setAttribute(key, value);
    if (text !== undefined) element.textContent = text;
    svg.append(element);
    return element;
  };
  add("title", { id: "chart-title" }, `${title}（数値は下の表）`);
  chances.forEach((chance, monsters) => {
    const barHeight = ((height - top - bottom) * chance) / highest;
    const x = left + slot * monsters;
    add("rect", { class: "bar", x: x + slot * 0.15, y: height - bottom - barHeight, width: slot * 0.7, height: barHeight });
    if (chances.length <= 11) {
      add("text", { x: x + slot / 2, y: height - bottom - barHeight - 4, "text-anchor": "middle" }, `${chance.toFixed(1)}%`);
    }
    add("text", { x: x + slot / 2, y: height - bottom + 16, "text-anchor": "middle" }, `${monsters}`);
  });
  const drawing = $("chart-drawing");
  drawing.textContent = "";
  drawing.append(svg);
  const figures = $("chart-figures");
  figures.caption.textContent = title;
  const body = figures.tBodies[0];
  body.textContent = "";
  results.forEach((result, monsters) => {
    const row = body.insertRow();
    row.append(cell("th", `モンスター${monsters}枚`), cell("td", `${figure(result.percent)}％`));
  });
  $("chart").hidden = false;
}

// ---- The address: the deck, the groups, the conditions and the hand sizes, so that a link
// shows the same results.

function addressOf(deck, hand, groups, conditions) {
  const params = new URLSearchParams();
  params.set("deck", deck);
  for (const group of groups) params.append("group", group);
  for (const condition of conditions) params.append("when", condition);
  if (hand !== "") params.set("hand", hand);
  return `?${params}`;
}

function putInAddress(search) {
  if (search === location.search) return;  // the same results: no new history entry
  try {
    history.pushState(null, "", search);
  } catch {
    location.search = search;  // a page whose address cannot change without loading anew
  }
}

function resetForm() {
  deckForm.reset();
  document.querySelector("#groups .rows").textContent = "";
  document.querySelector("#conditions .rows").textContent = "";
}

// Fills the form from the address and shows its results; the plain address resets the form.
async function showAddress() {
  const params = new URLSearchParams(location.search);
  resetForm();
  clearResults();
  if (!params.has("deck")) return;
  params.get("deck").split(",").forEach((count, i) => {
    if (i < COUNTS.length) deckForm.elements[COUNTS[i]].value = count;
  });
  deckForm.elements.hand.value = params.get("hand") ?? "";
  for (const group of params.getAll("group")) {
    const parts = /^(.*?)=(.*)@(.*)$/s.exec(group);
    if (parts === null) {
      addGroup(group);
    } else {
      addGroup(parts[1], parts[2], parts[3]);
    }
  }
  $("typed-conditions").value = params.getAll("when").join("\n");
  await showResults(params.get("deck"), params.get("hand") ?? "", params.getAll("group"), params.getAll("when"));
}

deckForm.addEventListener("submit", (event) => {
  event.preventDefault();
  if (tableWorker === null) return;
  const [deck, hand, groups, conditions] = [deckValue(), handValue(), groupValues(), conditionValues()];
  putInAddress(addressOf(deck, hand, groups, conditions));
  showResults(deck, hand, groups, conditions);
});

function save(file) {
  if (file === null) return;
  const link = document.createElement("a");
  link.href = URL.createObjectURL(new Blob([file.bytes], { type: "text/csv" }));
  link.download = file.name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 0);
}

$("save-csv").addEventListener("click", () => save(state.files.standard));
$("save-conditions-csv").addEventListener("click", () => save(state.files.conditions));

window.addEventListener("popstate", () => {
  if (tableWorker !== null) showAddress();
});

// The kinds as the program names them, offered wherever a kind is chosen: a group's kind among
// those that a group can be of, a term's name among all of them.
async function takeKinds() {
  const described = await tableWorker.run(["--help", "--format", "json"]);
  state.kinds = parseJson(described.output).kinds;
  const groupKinds = $("group-row").content.querySelector(".kind");
  const termNames = $("kinds").content;
  groupKinds.textContent = "";
  termNames.textContent = "";
  for (const kind of state.kinds) {
    if (kind.group) groupKinds.append(new Option(kind.name, kind.id));
    termNames.append(new Option(kind.name, kind.id));
  }
}

// ---- The start: the module compiled, the Workers started, the first screen shown.

async function start() {
  try {
    const module = await loadModule();
    const url = URL.createObjectURL(new Blob([WORKER_SOURCE], { type: "text/javascript" }));
    dialogueWorker = new ProgramWorker(module, url);
    tableWorker = new ProgramWorker(module, url);
  } catch (error) {
    const loadError = $("load-error");
    loadError.textContent = `このブラウザーではプログラムを動かせませんでした（${error.message}）。新しいブラウザーでお試しください。`;
    loadError.hidden = false;
    answer.disabled = true;
    sendButton.disabled = true;
    return;
  }
  const kindsTaken = takeKinds();
  await startSession();
  timings.firstScreen = performance.now();
  answer.focus();
  await kindsTaken;
  await showAddress();
  document.body.dataset.ready = "true";
}

start();
