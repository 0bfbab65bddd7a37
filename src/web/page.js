// The page around the program: it runs the unchanged program, compiled to WebAssembly, in a
// Worker, on what the visitor typed, and shows what the program wrote. Every check, every
// figure and every message is the program's: the page passes the form to it as a command line
// and reads its JSON by field name.
"use strict";

// The program's module, gzip-compressed, as base64; the Worker's script (wasi.js, worker.js).
const MODULE_BASE64 = "@MODULE@";
const WORKER_SOURCE = "@WORKER@";

// A request that takes longer than this, all of its runs together, is stopped: its Worker is
// ended and started anew.
const RUN_LIMIT_MS = 2000;
// The program's command-line faults in Japanese, in UTF-8, as the page shows them.
const ENVIRONMENT = { LANG: "ja_JP.UTF-8" };

const $ = (id) => document.getElementById(id);

// The page's state, all of it: the elements only show it.
const state = {
  // The Workers that run the program: the dialogue's, the results', and the form's checks as
  // it is typed, beside the results.
  workers: { dialogue: null, table: null, check: null },
  // What the program says of its tables (zanberg --help --format json): the kinds, the limits,
  // the opening hands, the results' names, the columns, the conditions' words, the formats.
  described: null,
  // The dialogue: "busy" while the program runs, "waiting" for an answer, "ended"; the lines
  // typed and not yet given; the screen's line that has no line end yet, or null.
  dialogue: "busy",
  typedLines: [],
  answering: false,
  lastLine: null,
  // The results: each request (a submit, an address, a step in the history, a saved deck) has a
  // number, and only the latest one's answers are shown. Its turn (for the names of the hand
  // sizes), the request shown, its conditions in the page's words, and what is shown of it.
  results: { request: 0, turn: 0, current: undefined, words: {}, shown: {} },
  check: 0,  // the latest check of the form as it is typed
  checkTimer: null,  // the check waiting for the typing to pause
  nextId: 1,  // the rows' own numbers, which a term keeps through a rename
  // The times of the first screen and of each answer's screen, for the page's own timing.
  timings: { firstScreen: null, answers: [] },
};
window.zanbergTimings = state.timings;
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

  // Sends message; resolves with the answer, or rejects with RunStopped at the deadline (a
  // performance.now() time; RUN_LIMIT_MS from the start when none), or with RunCancelled when
  // cancel() comes first.
  request(message, deadline) {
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
      }, deadline === undefined ? RUN_LIMIT_MS : Math.max(0, deadline - performance.now()));
      this.pending = { resolve, reject, timer };
      this.worker.postMessage(message);
    }));
    this.queue = sent.catch(() => {});
    return sent;
  }

  run(args, deadline, keep) {
    return this.request({ type: "run", args: ["--utf-8", ...args], env: ENVIRONMENT, keep }, deadline);
  }

  // A run whose output is JSON Lines: its lines parsed, as {status, fault, values}.
  values(args, deadline) {
    return this.request({ type: "run", args: ["--utf-8", ...args], env: ENVIRONMENT, parse: true }, deadline);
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

const STOPPED = `計算が${RUN_LIMIT_MS / 1000}秒を超えたので止めました。手札の枚数、条件や範囲を減らしてください。`;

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

// The screen keeps the last lines, as a terminal's scrollback does: blocks of lines, each line
// a block of its own, so that a new answer's screen costs the same however long the session.
const LINES_PER_BLOCK = 100;
const SCROLLBACK_BLOCKS = 10;

function newLine() {
  let block = screen.lastElementChild;
  if (block === null || block.childElementCount === LINES_PER_BLOCK) {
    block = document.createElement("div");
    screen.append(block);
    if (screen.childElementCount > SCROLLBACK_BLOCKS) screen.firstElementChild.remove();
  }
  state.lastLine = document.createElement("div");
  block.append(state.lastLine);
}

function show(text) {
  const pieces = text.split("\n");
  pieces.forEach((piece, i) => {
    if (state.lastLine === null) newLine();
    if (piece !== "") state.lastLine.append(piece);
    if (i < pieces.length - 1) {
      state.lastLine.append("\n");
      state.lastLine = null;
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
  state.lastLine = null;
  state.typedLines.length = 0;
  setDialogue("busy");
  try {
    showStep(await state.workers.dialogue.request({ type: "start", args: ["--utf-8"], env: ENVIRONMENT }));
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
      showStep(await state.workers.dialogue.request({ type: "line", bytes: new TextEncoder().encode(`${line}\n`) }));
    } catch (error) {
      show(`\n${failureText(error)}\n`);
      setOver(true);
    }
    state.timings.answers.push(performance.now() - start);
  }
  state.answering = false;
}

$("dialogue").addEventListener("submit", (event) => {
  event.preventDefault();
  answer.focus();  // a tap on 送信 leaves the keyboard open
  if (answer.disabled || state.workers.dialogue === null) return;
  state.typedLines.push(answer.value);
  answer.value = "";
  answerTypedLines();
});

newSession.addEventListener("click", async () => {
  if (state.workers.dialogue === null) return;
  await startSession();
  answer.focus();
});

// ---- The deck form: the deck, the hand sizes, the player's groups and conditions, each fault
// of the program placed under the field it names as the player types.

const deckForm = $("deck");
// The deck the form shows first, a count for each kind of card in the program's order.
const EXAMPLE_DECK = [4, 12, 14, 10];

// The kinds of cards, whose counts make a deck, in the program's order.
const cardKinds = () => state.described.kinds.filter((kind) => kind.group);
const countFields = () => cardKinds().map((kind) => deckForm.elements[kind.id]);

// The hand sizes of turn n (from 1), going first and second: each turn draws one card more. (The
// program's numbers come as it wrote them, as text.)
const firstHand = (turn) => Number(state.described.hands.first) + turn - 1;
const secondHand = (turn) => Number(state.described.hands.second) + turn - 1;
// The last turn whose hands the program counts.
const mostTurns = () => Number(state.described.limits.hand[1]) - secondHand(1) + 1;
const defaultHands = () => `${firstHand(1)},${secondHand(1)}`;

function figure(value) {
  return value === null || value === undefined ? "" : String(value);
}

function element(tag, className, text) {
  const made = document.createElement(tag);
  if (className) made.className = className;
  if (text !== undefined) made.textContent = text;
  return made;
}

function deckValue() {
  return countFields().map((field) => field.value.trim()).join(",");
}

function handValue() {
  return deckForm.elements.hand.value.trim();
}

const groupRows = () => [...document.querySelectorAll("#groups .group")];
const conditionBoxes = () => [...document.querySelectorAll("#conditions .condition")];
const kindName = (id) => state.described.kinds.find((kind) => kind.id === id)?.name ?? id;

// The groups as the command line writes them (NAME=COUNT@KIND), each with its row; a row left
// empty is no group.
function groupsOfForm() {
  return groupRows().map((row) => ({
    row,
    text: `${row.querySelector(".name").value.trim()}=${row.querySelector(".count").value.trim()}@${row.querySelector(".kind").value}`,
    empty: row.querySelector(".name").value.trim() === "" && row.querySelector(".count").value.trim() === "",
  })).filter((group) => !group.empty);
}

// What a term counts, as the condition names it and as the page says it.
function termName(value) {
  if (value.startsWith("group:")) {
    const row = document.getElementById(value.slice(6));
    return row === null ? "" : row.querySelector(".name").value.trim();
  }
  return kindName(value.slice(5));
}

// The conditions of the form, each its own --when: its terms joined by the program's Japanese
// word for "and" or "or", in the kinds' Japanese names; with the page's words for each, and
// where each one came from (a box of the form, or a line of the typed field).
function conditionsOfForm() {
  const conditions = [];
  for (const box of conditionBoxes()) {
    const terms = [...box.querySelectorAll(".term")].map((term) => ({
      name: termName(term.querySelector(".name").value),
      relation: term.querySelector(".relation"),
      count: term.querySelector(".count").value.trim(),
    }));
    if (terms.length === 0) continue;
    const join = box.querySelector(".join").value;
    conditions.push({
      text: terms.map((t) => `${t.name}${t.relation.value}${t.count}`).join(` ${join} `),
      words: terms.map((t) => `${t.name} ${t.count}${t.relation.selectedOptions[0].text}`).join(` ${join} `),
      box,
    });
  }
  $("typed-conditions").value.split("\n").forEach((line, i) => {
    if (line.trim() !== "") conditions.push({ text: line.trim(), words: line.trim(), line: i + 1 });
  });
  return conditions;
}

// The command line of the form, and where each of its values came from.
function formRequest() {
  const groups = groupsOfForm();
  const conditions = conditionsOfForm();
  return {
    deck: deckValue(),
    hand: handValue(),
    groups: groups.map((g) => g.text),
    conditions: conditions.map((c) => c.text),
    words: Object.fromEntries(conditions.map((c) => [c.text, c.words])),
    sources: { groups, conditions },
    turn: Number($("turn").value),
  };
}

function argumentsOf(request) {
  return ["--deck", request.deck, ...(request.hand === "" ? [] : ["--hand", request.hand]),
    ...request.groups.flatMap((g) => ["--group", g]),
    ...request.conditions.flatMap((c) => ["--when", c])];
}

// ---- The hand sizes by turn: each turn draws a card more, going first and going second.

function turnOfHands(hand) {
  for (let turn = 1; turn <= mostTurns(); ++turn) {
    if (hand.replaceAll(" ", "") === `${firstHand(turn)},${secondHand(turn)}`) return turn;
  }
  return 0;
}

// The name of a hand size: going first or second on the turn asked, or its cards.
function handName(hand, turn) {
  const cards = Number(hand);
  const on = turn > 1 ? `${turn}ターン目` : "";
  if (cards === firstHand(Math.max(turn, 1)) && (turn > 0 || cards === firstHand(1))) return `先攻${on}（${cards}枚）`;
  if (cards === secondHand(Math.max(turn, 1)) && (turn > 0 || cards === secondHand(1))) return `後攻${on}（${cards}枚）`;
  return `手札${cards}枚`;
}

function fillTurns() {
  const turn = $("turn");
  turn.append(new Option("枚数を書く", "0"));
  for (let n = 1; n <= mostTurns(); ++n) {
    turn.append(new Option(`${n}ターン目（先攻${firstHand(n)}枚・後攻${secondHand(n)}枚）`, String(n)));
  }
}

$("turn").addEventListener("change", () => {
  const turn = Number($("turn").value);
  if (turn > 0) deckForm.elements.hand.value = `${firstHand(turn)},${secondHand(turn)}`;
  showHandWords();
});

function showHandWords() {
  const turn = turnOfHands(handValue());
  $("turn").value = String(turn);
  $("hand-words").textContent = turn > 0 ? `${handName(firstHand(turn), turn)}と${handName(secondHand(turn), turn)}` : "";
}

// The deck's total as the program reads the counts: 計40枚, or its range; nothing while a count
// is no count. The program tells it with the form's check.
function showDeckTotal(size) {
  $("deck-total").textContent = size === undefined ? "" : size[0] === size[1] ? `計${size[0]}枚` : `計${size[0]}〜${size[1]}枚`;
}

// ---- Groups and conditions: rows that the player adds, each field named for what it is for.

function newId(prefix) {
  return `${prefix}${state.nextId++}`;
}

function addGroup(name = "", count = "", kind = cardKinds()[0].id) {
  const row = $("group-row").content.firstElementChild.cloneNode(true);
  row.id = newId("group");
  row.querySelector(".fault").id = `${row.id}-fault`;
  row.querySelector(".name").value = name;
  row.querySelector(".count").value = count;
  row.querySelector(".kind").value = kind;
  row.querySelector(".name").addEventListener("input", updateNames);
  row.querySelector(".remove").addEventListener("click", () => removeGroup(row));
  document.querySelector("#groups .rows").append(row);
  updateNames();
  return row;
}

// A group removed, and with it the terms that count it, which the note names: a term never
// comes to count something else.
function removeGroup(row) {
  const name = row.querySelector(".name").value.trim() || "名前のないグループ";
  const removed = [];
  conditionBoxes().forEach((box, i) => {
    [...box.querySelectorAll(".term")].forEach((term, k) => {
      if (term.querySelector(".name").value === `group:${row.id}`) removed.push({ box, term, at: `条件${i + 1}の項目${k + 1}` });
    });
  });
  for (const { box, term } of removed) {
    term.remove();
    if (box.querySelector(".term") === null) box.remove();
  }
  row.remove();
  $("conditions-note").textContent = removed.length === 0 ? ""
    : `グループ「${name}」を削除したので、それを数える${removed.map((r) => r.at).join("、")}も削除しました。`;
  updateNames();
  formChanged();
}

// The names that a term can count, the kinds and each group, and every field's name, as the
// rows now stand; a term keeps what it counts.
function updateNames() {
  const groups = groupRows();
  groups.forEach((row, i) => {
    const n = i + 1;
    row.querySelector(".name").setAttribute("aria-label", `グループ${n}の名前`);
    row.querySelector(".count").setAttribute("aria-label", `グループ${n}の枚数`);
    row.querySelector(".kind").setAttribute("aria-label", `グループ${n}の種類`);
    row.querySelector(".remove").setAttribute("aria-label", `グループ${n}を削除`);
  });
  conditionBoxes().forEach((box, i) => {
    const n = i + 1;
    box.querySelector(".number").textContent = `条件${n}`;
    box.querySelector(".join").setAttribute("aria-label", `条件${n}のつなぎ方`);
    box.querySelector(".add-term").setAttribute("aria-label", `条件${n}に項目を足す`);
    box.querySelector(".remove").setAttribute("aria-label", `条件${n}を削除`);
    [...box.querySelectorAll(".term")].forEach((term, k) => {
      const at = `条件${n}・項目${k + 1}`;
      term.querySelector(".name").setAttribute("aria-label", `${at}のカード`);
      term.querySelector(".count").setAttribute("aria-label", `${at}の枚数`);
      term.querySelector(".relation").setAttribute("aria-label", `${at}の比べ方`);
      term.querySelector(".remove").setAttribute("aria-label", `${at}を削除`);
      const select = term.querySelector(".name");
      const chosen = select.value;
      select.textContent = "";
      for (const kind of state.described.kinds) select.append(new Option(kind.name, `kind:${kind.id}`));
      groups.forEach((row, g) => {
        select.append(new Option(row.querySelector(".name").value.trim() || `グループ${g + 1}`, `group:${row.id}`));
      });
      if (chosen !== "") select.value = chosen;
    });
    showWords(box);
  });
}

function showWords(box) {
  const condition = conditionsOfForm().find((c) => c.box === box);
  box.querySelector(".words").textContent = condition === undefined ? "" : condition.words;
}

function addTerm(box, name = `kind:${cardKinds()[0].id}`) {
  const term = $("term").content.firstElementChild.cloneNode(true);
  term.querySelector(".remove").addEventListener("click", () => {
    term.remove();
    if (box.querySelector(".term") === null) box.remove();
    updateNames();
    formChanged();
  });
  box.querySelector(".terms").append(term);
  term.querySelector(".count").value = "1";
  updateNames();
  term.querySelector(".name").value = name;
  showWords(box);
  return term;
}

function addCondition() {
  const box = $("condition").content.firstElementChild.cloneNode(true);
  box.id = newId("condition");
  box.querySelector(".fault").id = `${box.id}-fault`;
  box.querySelector(".add-term").addEventListener("click", () => addTerm(box).querySelector("select").focus());
  box.querySelector(".remove").addEventListener("click", () => {
    box.remove();
    updateNames();
    formChanged();
  });
  document.querySelector("#conditions .rows").append(box);
  addTerm(box, groupRows().length > 0 ? `group:${groupRows()[0].id}` : undefined);
  return box;
}

$("add-group").addEventListener("click", () => addGroup().querySelector(".name").focus());
$("add-condition").addEventListener("click", () => addCondition().querySelector("select").focus());

// ---- Faults: the program's, from its JSON, under the field that they name.

// Every field with its fault shown, marked invalid and described by it.
function clearFaults() {
  for (const field of deckForm.querySelectorAll("[aria-invalid]")) {
    field.removeAttribute("aria-invalid");
    field.removeAttribute("aria-describedby");
  }
  deckForm.elements.hand.setAttribute("aria-describedby", "hand-words");
  $("typed-conditions").setAttribute("aria-describedby", "typed-fault");
  for (const line of deckForm.querySelectorAll(".fault")) line.textContent = "";
}

function mark(fields, faultLine, text) {
  faultLine.textContent = text;
  for (const field of fields) {
    field.setAttribute("aria-invalid", "true");
    field.setAttribute("aria-describedby", faultLine.id);
  }
  return fields[0] ?? null;
}

// The field of a value that a fault's column points into: value is parts joined by one
// character each, as the command line writes them; the part at column (from 1), or null.
function partAt(parts, column) {
  let end = 0;
  for (let i = 0; i < parts.length; ++i) {
    end += [...parts[i]].length + 1;
    if (column < end) return i;
  }
  return null;
}

// Shows a fault ({option, index, column, problem}) under its field, for request's values;
// returns the field, or null when the fault is of no single field.
function placeFault(fault, request) {
  clearFaults();
  if (fault === null) return null;
  const counts = countFields();
  switch (fault.option) {
    case "--deck": {
      const at = fault.column === null ? null : partAt(counts.map((c) => c.value.trim()), fault.column);
      return mark(at === null ? counts : [counts[at]], $("deck-fault"), fault.problem);
    }
    case "--hand":
      return mark([deckForm.elements.hand], $("hand-fault"), fault.problem);
    case "--group": {
      const row = request.sources.groups[fault.index - 1]?.row;
      if (row === undefined) break;
      const fields = [".name", ".count", ".kind"].map((c) => row.querySelector(c));
      const name = row.querySelector(".name").value.trim();
      const at = fault.column === null ? null
        : partAt([name, row.querySelector(".count").value.trim()], fault.column) ?? 2;
      return mark(at === null ? fields : [fields[at]], row.querySelector(".fault"), fault.problem);
    }
    case "--when": {
      const source = request.sources.conditions[fault.index - 1];
      if (source === undefined) break;
      if (source.box !== undefined) {
        return mark([...source.box.querySelectorAll("select, input")], source.box.querySelector(".fault"), fault.problem);
      }
      return mark([$("typed-conditions")], $("typed-fault"), `${source.line}行目：${fault.problem}`);
    }
    default:
      break;
  }
  $("form-fault").textContent = fault.problem;
  return null;
}

// Checks the form as it stands, in a Worker of its own, a moment after the last key: the
// program's first fault, with --help in place of the tables, which costs nothing; and the deck's
// size as the program reads it, from the deck alone.
function formChanged() {
  showHandWords();
  for (const box of conditionBoxes()) showWords(box);
  clearTimeout(state.checkTimer);
  state.checkTimer = setTimeout(checkForm, 250);
}

const DESCRIBE = ["--help", "--format", "json"];

async function checkForm() {
  if (state.workers.check === null) return;
  const check = ++state.check;
  state.workers.check.cancel();
  const request = formRequest();
  try {
    await checkDeck(request.deck);
    const run = await state.workers.check.run([...argumentsOf(request), ...DESCRIBE]);
    if (check === state.check) placeFault(run.status === 0 ? null : run.fault, request);
  } catch {
    // A check ended or stopped: the next one, or the results, tell.
  }
}

// The deck's size as the program reads the counts, unless the counts have changed meanwhile.
async function checkDeck(deck) {
  if (state.workers.check === null) return;
  try {
    const run = await state.workers.check.values(["--deck", deck, ...DESCRIBE]);
    if (deck === deckValue()) showDeckTotal(run.status === 0 ? run.values[0].decks[0].size : undefined);
  } catch {
    // A check ended or stopped: the next one tells.
  }
}

deckForm.addEventListener("input", formChanged);
deckForm.addEventListener("change", formChanged);

// ---- The results: the player's conditions first, each as a large figure for each hand size,
// then the standard results, the splits folded; a long answer comes a few tables at a time.

const CONDITION_TABLES = 40;  // hand sizes shown of each condition
const FIGURES_AT_ONCE = 400;  // figures drawn in one task
const STANDARD_TABLES = 4;    // standard tables drawn in one task
const MOST_COMBINATIONS = 200;  // combinations of ranges drawn as a chart

function clearResults() {
  $("results").hidden = true;
  $("error").textContent = "";
  $("conditions-results").hidden = true;
  $("conditions-table").textContent = "";
  $("ranges").textContent = "";
  $("more-conditions").hidden = true;
  $("standard-results").hidden = true;
  $("table").textContent = "";
  $("more-tables").hidden = true;
  $("chart").hidden = true;
  state.results.shown = {};
}

function cell(tag, text, className) {
  const made = element(tag, className, text);
  if (tag === "th") made.scope = "row";
  return made;
}

// The figures of a result as the program gives them: percentage, "once in" (empty when the
// hand cannot occur) and hands of all hands.
function figureCells(row, result, allHands) {
  const onceIn = figure(result.once_in);
  row.append(cell("td", figure(result.percent), "percent"),
    cell("td", onceIn, onceIn === "" ? "once-in never" : "once-in"),
    cell("td", `${figure(result.hands)} / ${figure(allHands)}`, "hands"));
}

function setResultsStatus(status) {
  document.body.dataset.results = status;
}

// The answer in view: the results' heading scrolled to the top and given the focus.
function showAnswer() {
  $("results").hidden = false;
  const heading = $("results-heading");
  heading.focus({ preventScroll: true });
  heading.scrollIntoView({ block: "start" });
}

// Runs the program for request, its tables kept in the Worker under keep, or parsed when parse;
// returns its answer, or shows its fault under its field (the stop and other failures in #error)
// and returns null; null too when a later request has come meanwhile, which shows nothing.
async function runOrShow(request, args, keep, parse) {
  try {
    const jsonLines = [...args, "--format", "jsonl"];
    const worker = state.workers.table;
    const run = await (parse ? worker.values(jsonLines, request.deadline) : worker.run(jsonLines, request.deadline, keep));
    if (request.number !== state.results.request) return null;
    if (run.status === 0) return run;
    const field = placeFault(run.fault, request);
    if (field === null) {
      showAnswer();
      $("error").textContent = run.fault.problem;
    } else {
      field.scrollIntoView({ block: "center" });
      field.focus({ preventScroll: true });
    }
  } catch (error) {
    if (request.number === state.results.request && !(error instanceof RunCancelled)) {
      showAnswer();
      $("error").textContent = failureText(error);
    }
  }
  return null;
}

// Kept tables of the Worker, from to to, each with its results first to end.
async function keptTables(request, keep, from, to, first, end) {
  try {
    const answer = await state.workers.table.request({ type: "tables", keep, from, to, results: [first, end] }, request.deadline);
    return request.number === state.results.request ? answer.tables : null;
  } catch (error) {
    if (request.number === state.results.request && !(error instanceof RunCancelled)) {
      $("error").textContent = failureText(error);
    }
    return null;
  }
}

// Shows the results of request, in place of those of any request before, whose runs are
// ended; the status is "busy" until they are all shown, then "done", each set by this request
// only while it is the latest.
async function showResults(request) {
  request.number = ++state.results.request;
  request.deadline = performance.now() + RUN_LIMIT_MS;
  state.workers.table.cancel();
  clearResults();
  clearFaults();
  state.results.current = request;
  state.results.turn = turnOfHands(request.hand);
  setResultsStatus("busy");
  try {
    if (request.groups.length > 0 || request.conditions.length > 0) {
      if (!await showConditions(request)) return;
    }
    await showStandard(request);
  } finally {
    if (request.number === state.results.request) setResultsStatus("done");
  }
}

// The groups' and the deck's counts of a table, which tell its combination of ranges.
const combinationOf = (table) => JSON.stringify([table.deck, table.groups]);

async function showConditions(request) {
  const run = await runOrShow(request, argumentsOf(request), "conditions");
  if (run === null) return false;
  const combinations = new Set();
  const tables = Math.min(run.count, CONDITION_TABLES * (1 + MOST_COMBINATIONS));
  const first = await keptTables(request, "conditions", 0, tables, 0, 0);
  if (first === null) return false;
  for (const table of first) combinations.add(combinationOf(table));
  state.results.shown.conditions = { run, ranges: combinations.size > 1, tables, at: 0, request, total: run.results };
  $("conditions-results").hidden = false;
  showAnswer();
  return moreConditions();
}

// The next conditions, as many as FIGURES_AT_ONCE figures allow, within the request's stop or,
// when the player asks for more, deadline.
async function moreConditions(deadline) {
  const shown = state.results.shown.conditions;
  const request = deadline === undefined ? shown.request : { ...shown.request, deadline };
  const perTable = shown.ranges ? shown.tables : Math.min(shown.tables, CONDITION_TABLES);
  const step = Math.max(1, Math.floor(FIGURES_AT_ONCE / Math.max(1, perTable)));
  const tables = await keptTables(request, "conditions", 0, perTable, shown.at, shown.at + step);
  if (tables === null || tables.length === 0) return tables !== null;
  const count = tables[0].results.length;
  for (let i = 0; i < count; ++i) {
    if (shown.ranges) {
      $("ranges").append(rangesChart(tables, i));
    } else {
      $("conditions-table").append(conditionFigures(tables, i));
    }
  }
  shown.at += count;
  $("more-conditions").hidden = shown.at >= shown.total;
  $("more-conditions").textContent = `さらに表示（残り${shown.total - shown.at}の条件）`;
  return true;
}

// A button that shows more, which waits while it shows them: a second press asks for no
// tables twice.
function onMore(button, more) {
  button.addEventListener("click", async () => {
    button.disabled = true;
    try {
      await more();
    } finally {
      button.disabled = false;
    }
  });
}

onMore($("more-conditions"), () => moreConditions(performance.now() + RUN_LIMIT_MS));

// A condition as its figure for each hand size, going first and second side by side.
function conditionFigures(tables, i) {
  const condition = tables[0].results[i].condition;
  const box = element("section", "condition-result");
  box.append(element("h3", "", state.results.words?.[condition] ?? condition));
  const figures = element("div", "figures");
  for (const table of tables) {
    const result = table.results[i];
    const item = element("div", "figure");
    item.dataset.hand = figure(table.hand);
    item.dataset.condition = result.condition;
    const onceIn = figure(result.once_in);
    const percent = element("p", "big");
    percent.append(element("span", "percent", figure(result.percent)), "％");
    const times = element("p", "times");
    times.append(onceIn === "" ? element("span", "once-in never", "") : element("span", "once-in", onceIn),
      onceIn === "" ? "起こりません" : "回に一回");
    item.append(element("p", "turn", handName(table.hand, state.results.turn)), percent, times,
      element("p", "hands", `${figure(result.hands)} / ${figure(table.all_hands)}`));
    figures.append(item);
  }
  box.append(figures);
  return box;
}

// What tells the combinations of ranges apart: the counts that differ among tables, named.
function combinationNames(tables) {
  const differ = (values) => new Set(values).size > 1;
  const kinds = cardKinds().map((kind) => kind.id).filter((kind) => differ(tables.map((t) => figure(t.deck[kind]))));
  const groups = (tables[0].groups ?? []).map((g, i) => i)
    .filter((i) => differ(tables.map((t) => figure(t.groups[i].count))));
  return (table) => [
    ...kinds.map((kind) => `${kindName(kind)}${figure(table.deck[kind])}枚`),
    ...groups.map((i) => `${table.groups[i].name}${figure(table.groups[i].count)}枚`),
  ].join("・");
}

const svgNs = "http://www.w3.org/2000/svg";

function svgElement(parent, name, attributes, text) {
  const made = document.createElementNS(svgNs, name);
  for (const [key, value] of Object.entries(attributes)) made.setAttribute(key, value);
  if (text !== undefined) made.textContent = text;
  parent.append(made);
  return made;
}

// A condition over the combinations of ranges: its percentage against the counts, a line for
// each hand size, and the figures in a table beneath, which is the chart's text.
function rangesChart(tables, i) {
  const condition = tables[0].results[i].condition;
  const title = state.results.words?.[condition] ?? condition;
  const name = combinationNames(tables);
  const combinations = [...new Set(tables.map(combinationOf))];
  const hands = [...new Set(tables.map((t) => figure(t.hand)))];
  const box = element("section", "condition-result");
  box.append(element("h3", "", title));
  const id = newId("ranges-figures");
  if (combinations.length <= MOST_COMBINATIONS) {
    const [width, height, left, right, top, bottom] = [480, 220, 44, 16, 12, 40];
    // The scale from 0 to the next ten above the highest figure.
    const highest = Math.max(...tables.map((t) => Number(t.results[i].percent)));
    const scale = Math.min(100, Math.max(10, Math.ceil(highest / 10) * 10));
    const svg = document.createElementNS(svgNs, "svg");
    svg.setAttribute("viewBox", `0 0 ${width} ${height}`);
    svg.setAttribute("role", "img");
    svg.setAttribute("aria-label", `${title}の確率のグラフ（数値は下の表）`);
    svg.setAttribute("aria-describedby", id);
    const x = (c) => left + (combinations.length === 1 ? 0 : ((width - left - right) * c) / (combinations.length - 1));
    const y = (p) => top + (height - top - bottom) * (1 - p / scale);
    for (const p of [0, scale / 2, scale]) {
      svgElement(svg, "line", { class: "grid", x1: left, x2: width - right, y1: y(p), y2: y(p) });
      svgElement(svg, "text", { x: left - 4, y: y(p) + 4, "text-anchor": "end" }, `${p}%`);
    }
    hands.forEach((hand, h) => {
      const points = tables.filter((t) => figure(t.hand) === hand).map((t) =>
        [x(combinations.indexOf(combinationOf(t))), y(Number(t.results[i].percent))]);
      svgElement(svg, "polyline", { class: `line line${h % 4}`, points: points.map((p) => p.join(",")).join(" ") });
      for (const [px, py] of points) svgElement(svg, "circle", { class: `point line${h % 4}`, cx: px, cy: py, r: 3 });
    });
    const step = Math.ceil(combinations.length / 8);
    combinations.forEach((c, k) => {
      if (k % step !== 0) return;
      const table = tables.find((t) => combinationOf(t) === c);
      const anchor = combinations.length === 1 ? "start" : k === 0 ? "start" : k === combinations.length - 1 ? "end" : "middle";
      svgElement(svg, "text", { x: x(k), y: height - bottom + 18, "text-anchor": anchor }, name(table));
    });
    const legend = element("p", "legend");
    hands.forEach((hand, h) => legend.append(element("span", `key line${h % 4}`, handName(hand, state.results.turn))));
    box.append(svg, legend);
  }
  const table = element("table", "ranges-figures");
  table.id = id;
  table.createCaption().textContent = `${title}：枚数ごとの確率％`;
  const head = table.createTHead().insertRow();
  head.append(cell("th", "枚数"));
  for (const hand of hands) head.append(element("th", "", handName(hand, state.results.turn)));
  head.firstElementChild.scope = "col";
  const body = table.createTBody();
  for (const c of combinations) {
    const row = body.insertRow();
    const ofCombination = tables.filter((t) => combinationOf(t) === c);
    row.append(cell("th", name(ofCombination[0])));
    for (const t of ofCombination) {
      const td = cell("td", figure(t.results[i].percent), "percent");
      td.dataset.hand = figure(t.hand);
      td.dataset.condition = t.results[i].condition;
      row.append(td);
    }
  }
  box.append(table);
  return box;
}

// The standard results, a few tables at a time, and the chart.
async function showStandard(request) {
  const deckArguments = ["--deck", request.deck, ...(request.hand === "" ? [] : ["--hand", request.hand])];
  const run = await runOrShow(request, deckArguments, "standard");
  if (run === null) return;
  state.results.shown.standard = { run, at: 0, request };
  $("standard-results").hidden = false;
  if (state.results.shown.conditions === undefined) showAnswer();
  if (!await moreTables()) return;
  const hands = [...new Set(run.hands.map(figure))];
  await showChart(request, hands.includes("5") ? "5" : hands[0], hands);
}

async function moreTables(deadline) {
  const shown = state.results.shown.standard;
  const request = deadline === undefined ? shown.request : { ...shown.request, deadline };
  const tables = await keptTables(request, "standard", shown.at, shown.at + STANDARD_TABLES, 0, 1 << 30);
  if (tables === null) return false;
  for (const table of tables) $("table").append(standardTable(table));
  shown.at += tables.length;
  $("more-tables").hidden = shown.at >= shown.run.count;
  $("more-tables").textContent = `さらに表示（残り${shown.run.count - shown.at}表）`;
  return true;
}

onMore($("more-tables"), () => moreTables(performance.now() + RUN_LIMIT_MS));

// One hand size's standard results: the six summary results, then the splits, folded.
function standardTable(each) {
  const hand = figure(each.hand);
  const part = element("section", "hand");
  part.dataset.hand = hand;
  const name = handName(hand, state.results.turn);
  part.append(element("h4", "hand-heading", name));
  const summary = element("table", "results");
  const described = state.described;
  summary.createCaption().textContent = `${name}の${described.results.length}つの結果`;
  const splits = element("table", "results");
  splits.createCaption().textContent = `${name}の${described.splits}の枚数ごとの結果`;
  const columns = described.columns;
  for (const table of [summary, splits]) {
    const head = table.createTHead().insertRow();
    for (const title of [columns.result, columns.percent, columns.once_in, columns.hands]) {
      const th = element("th", "", title);
      th.scope = "col";
      head.append(th);
    }
    table.createTBody();
  }
  for (const result of each.results) {
    const isSummary = described.results.some((named) => named.id === result.result);
    const row = (isSummary ? summary : splits).tBodies[0].insertRow();
    row.dataset.result = result.result;
    row.dataset.hand = hand;
    row.append(cell("th", result.name, "name"));
    figureCells(row, result, each.all_hands);
  }
  const folded = element("details");
  folded.append(element("summary", "", `${described.splits}の枚数ごと`), splits);
  part.append(summary, folded);
  return part;
}

// ---- The chart: the chance of each number of cards of the kind that counts several kinds of
// cards, one condition of equality for each number from 0 to the hand's size (the kind and the
// relation as the program names them).

const chartHand = $("chart-hand");

async function showChart(request, hand, hands) {
  chartHand.textContent = "";
  for (const each of hands) chartHand.append(new Option(handName(each, state.results.turn), each));
  chartHand.value = hand;
  $("chart-hand-label").hidden = hands.length < 2;
  await drawChart(request, hand);
}

chartHand.addEventListener("change", () => {
  const shown = state.results.shown.standard;
  if (shown !== undefined) drawChart({ ...shown.request, deadline: performance.now() + RUN_LIMIT_MS }, chartHand.value);
});

async function drawChart(request, hand) {
  const size = Number(hand);
  const many = state.described.kinds.find((kind) => kind.counts.length > 1);
  const equal = state.described.grammar.relations.find((relation) => relation.id === "equal").sign;
  const conditions = Array.from({ length: size + 1 }, (_, cards) => ["--when", `${many.id} ${equal} ${cards}`]);
  const run = await runOrShow(request, ["--deck", request.deck, "--hand", hand, ...conditions.flat()], undefined, true);
  if (run === null) return;
  const results = run.values[0].results;
  const chances = results.map((result) => Number(result.percent));
  const title = `${handName(hand, state.results.turn)}の${many.name}の枚数ごとの確率`;
  const [width, height, left, bottom, top] = [480, 200, 10, 26, 20];
  const slot = (width - 2 * left) / chances.length;
  const highest = Math.max(...chances, 1e-9);
  const svg = document.createElementNS(svgNs, "svg");
  svg.setAttribute("viewBox", `0 0 ${width} ${height}`);
  svg.setAttribute("role", "img");
  svg.setAttribute("aria-label", `${title}（数値は下の表）`);
  svg.setAttribute("aria-describedby", "chart-figures");
  chances.forEach((chance, cards) => {
    const barHeight = ((height - top - bottom) * chance) / highest;
    const x = left + slot * cards;
    svgElement(svg, "rect", { class: "bar", x: x + slot * 0.15, y: height - bottom - barHeight, width: slot * 0.7, height: barHeight });
    if (chances.length <= 11) {
      svgElement(svg, "text", { x: x + slot / 2, y: height - bottom - barHeight - 4, "text-anchor": "middle" }, `${chance.toFixed(1)}%`);
    }
    svgElement(svg, "text", { x: x + slot / 2, y: height - bottom + 16, "text-anchor": "middle" }, `${cards}`);
  });
  const drawing = $("chart-drawing");
  drawing.textContent = "";
  drawing.append(svg);
  const figures = $("chart-figures");
  figures.caption.textContent = title;
  const body = figures.tBodies[0];
  body.textContent = "";
  results.forEach((result, cards) => {
    const row = body.insertRow();
    row.append(cell("th", `${many.name}${cards}枚`), cell("td", `${figure(result.percent)}％`));
  });
  $("chart").hidden = false;
}

// ---- CSV files: made when asked, as UTF-8 with a byte order mark, so that spreadsheets read
// the Japanese names; named by the deck and the hand sizes.

async function saveCsv(withConditions) {
  const request = state.results.current;
  if (request === undefined) return;
  const args = withConditions ? argumentsOf(request) : argumentsOf({ ...request, groups: [], conditions: [] });
  try {
    const run = await state.workers.table.run([...args, "--format", "csv"]);
    if (run.status !== 0) {
      $("error").textContent = run.fault.problem;
      return;
    }
    const name = `zanberg-${request.deck}-${request.hand}`.replace(/[^0-9A-Za-z]+/g, "-").replace(/-$/, "");
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([new Uint8Array([0xef, 0xbb, 0xbf]), run.output], { type: "text/csv" }));
    link.download = `${name}${withConditions ? "-conditions" : ""}.csv`;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 0);
  } catch (error) {
    if (!(error instanceof RunCancelled)) $("error").textContent = failureText(error);
  }
}

$("save-csv").addEventListener("click", () => saveCsv(false));
$("save-conditions-csv").addEventListener("click", () => saveCsv(true));

// ---- The address: the deck, the groups, the conditions and the hand sizes, so that a link
// shows the same results.

function addressOf(request) {
  const params = new URLSearchParams();
  params.set("deck", request.deck);
  for (const group of request.groups) params.append("group", group);
  for (const condition of request.conditions) params.append("when", condition);
  if (request.hand !== "") params.set("hand", request.hand);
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
  $("conditions-note").textContent = "";
  clearFaults();
  showDeckTotal();
  checkDeck(deckValue());
  showHandWords();
}

// Fills the form from the address and shows its results; the plain address resets the form.
async function showAddress() {
  const params = new URLSearchParams(location.search);
  resetForm();
  clearResults();
  if (!params.has("deck")) return;
  params.get("deck").split(",").forEach((count, i) => {
    if (i < countFields().length) countFields()[i].value = count;
  });
  deckForm.elements.hand.value = params.get("hand") ?? defaultHands();
  for (const group of params.getAll("group")) {
    const parts = /^(.*?)=(.*)@(.*)$/s.exec(group);
    if (parts === null) {
      addGroup(group);
    } else {
      addGroup(parts[1], parts[2], parts[3]);
    }
  }
  $("typed-conditions").value = params.getAll("when").join("\n");
  checkDeck(deckValue());
  showHandWords();
  const request = formRequest();
  request.deck = params.get("deck");  // as the link has it, a count too many included
  state.results.words = request.words;
  await showResults(request);
}

deckForm.addEventListener("submit", (event) => {
  event.preventDefault();
  if (state.workers.table === null) return;
  clearTimeout(state.checkTimer);
  ++state.check;  // the results tell the faults now
  const request = formRequest();
  state.results.words = request.words;
  putInAddress(addressOf(request));
  showResults(request);
});

window.addEventListener("popstate", () => {
  if (state.workers.table !== null) showAddress();
});

// ---- Saved decks: a deck with its groups and conditions, under a name, in the browser's
// storage; a saved deck opens as its address does.

const SAVED_KEY = "zanberg.saved";

function savedDecks() {
  try {
    const saved = JSON.parse(localStorage.getItem(SAVED_KEY) ?? "[]");
    return Array.isArray(saved) ? saved.filter((d) => typeof d?.name === "string" && typeof d?.search === "string") : [];
  } catch {
    return [];
  }
}

function keepDecks(decks) {
  try {
    localStorage.setItem(SAVED_KEY, JSON.stringify(decks));
  } catch {
    // A browser that keeps nothing: the list stays as it was.
  }
  listSaved();
}

function listSaved() {
  const list = $("saved");
  list.textContent = "";
  for (const deck of savedDecks()) {
    const item = element("li");
    const open = element("button", "open", deck.name);
    open.type = "button";
    open.setAttribute("aria-label", `「${deck.name}」を開く`);
    open.addEventListener("click", () => {
      putInAddress(deck.search);
      showAddress();
    });
    const remove = element("button", "remove", "削除");
    remove.type = "button";
    remove.setAttribute("aria-label", `「${deck.name}」を削除`);
    remove.addEventListener("click", () => keepDecks(savedDecks().filter((d) => d.name !== deck.name)));
    item.append(open, remove);
    list.append(item);
  }
}

$("save").addEventListener("submit", (event) => {
  event.preventDefault();
  const name = $("save-name").value.trim() || `デッキ ${deckValue()}`;
  const deck = { name, search: addressOf(formRequest()) };
  keepDecks([...savedDecks().filter((d) => d.name !== name), deck]);
  $("save-name").value = "";
});

// What the program says of its tables, and the form made of it: a count for each kind of card,
// the hand sizes going first and second, the turns, a group's kind among those that a group can
// be of, a term's name among all the kinds, the operators and the relations of a condition.
async function takeDescription() {
  const described = await state.workers.table.values(["--help", "--format", "json"]);
  state.described = described.values[0];
  const { kinds, hands, grammar } = state.described;
  const counts = $("deck-counts");
  cardKinds().forEach((kind, i) => {
    const label = element("label", "", kind.name);
    const input = element("input");
    Object.assign(input, { name: kind.id, inputMode: "numeric", spellcheck: false });
    input.defaultValue = String(EXAMPLE_DECK[i] ?? "");
    label.append(input);
    counts.insertBefore(label, $("deck-total"));
  });
  const hand = deckForm.elements.hand;
  hand.defaultValue = defaultHands();
  hand.placeholder = `例：${defaultHands()} や ${state.described.limits.hand.join("-")}`;
  fillTurns();
  const groupKinds = $("group-row").content.querySelector(".kind");
  for (const kind of kinds) {
    if (kind.group) groupKinds.append(new Option(kind.name, kind.id));
  }
  const join = $("condition").content.querySelector(".join");
  join.append(new Option("すべて満たす", grammar.and.words.at(-1)), new Option("どれかを満たす", grammar.or.words.at(-1)));
  const relations = $("term").content.querySelector(".relation");
  for (const relation of grammar.relations) relations.append(new Option(relation.reading, relation.sign));
  $("typed-conditions").placeholder =
    `例：初動${grammar.relations[0].sign}1 ${grammar.or.words.at(-1)} ${cardKinds().at(-1).name}${grammar.relations[0].sign}1`;
}

listSaved();

// ---- The start: the module compiled, the Workers started, the first screen shown.

async function start() {
  try {
    const module = await loadModule();
    const url = URL.createObjectURL(new Blob([WORKER_SOURCE], { type: "text/javascript" }));
    state.workers.dialogue = new ProgramWorker(module, url);
    state.workers.table = new ProgramWorker(module, url);
    state.workers.check = new ProgramWorker(module, url);
  } catch (error) {
    const loadError = $("load-error");
    loadError.textContent = `このブラウザーではプログラムを動かせませんでした（${error.message}）。新しいブラウザーでお試しください。`;
    loadError.hidden = false;
    answer.disabled = true;
    sendButton.disabled = true;
    return;
  }
  const described = takeDescription();
  await startSession();
  state.timings.firstScreen = performance.now();
  answer.focus();
  await described;
  await showAddress();
  document.body.dataset.ready = "true";
}

start();
