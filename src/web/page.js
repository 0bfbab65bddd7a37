// The page around the program: it runs the unchanged program, compiled to WebAssembly, in a
// Worker, on what the visitor typed, and shows what the program wrote. Every check, every
// figure and every message is the program's: the page passes the form to it as a command line
// and reads its JSON by field name.
"use strict";

// The program's module and the Worker's script (wasi.js, worker.js), as the page's first
// script (loader.js) unpacked them.
const { module: MODULE_BYTES, worker: WORKER_SOURCE } = window.zanbergPacked;

// A request of the Worker (a run of the program, or tables that it keeps) that takes longer
// than this is stopped: its Worker is ended and started anew.
const RUN_LIMIT_MS = 2000;
// The most work of one count that the page asks for (--max-work): a count that the program
// weighs at more is refused at once, under its field, rather than holding a Worker past
// RUN_LIMIT_MS at a phone's speed.
const MAX_WORK = 500000000;
// The pause in the typing after which the form is checked and the answer redrawn.
const LIVE_DELAY_MS = 60;
// The program's command-line faults in Japanese, in UTF-8, as the page shows them.
const ENVIRONMENT = { LANG: "ja_JP.UTF-8" };

const $ = (id) => document.getElementById(id);

// The page's state, all of it: the elements only show it.
const state = {
  // The Workers that run the program: the dialogue's, the results', and the form's checks as
  // it is typed, beside the results.
  workers: { dialogue: null, table: null, check: null },
  // What the program says of its tables (zanberg --describe): the kinds, the limits, the
  // opening hands, the hands of each turn, the results' names, the columns, the conditions' words, the formats.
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
  checks: 0,  // the checks of the form made as it is typed, and those ended, for the page's tests
  checksDone: 0,
  totalOf: null,  // the deck whose total is shown
  checkTimer: null,  // the check waiting for the typing to pause
  nextId: 1,  // the rows' own numbers, which a term keeps through a rename
  // The deck list pasted, as the program last read it (its text, decks, groups and roles), or
  // null; the text last read, and its fault when it had one.
  list: null,
  listRead: null,
  listFault: null,
  // The times of the first screen and of each answer's screen, and from the last key to each
  // answer redrawn as the player types, for the page's own timing.
  timings: { firstScreen: null, answers: [], redraws: [] },
  lastKey: 0,
};
window.zanbergTimings = state.timings;
window.zanbergState = state;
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
    this.starts = (this.starts ?? 0) + 1;  // tables kept by an earlier Worker are gone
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

  // Sends message; resolves with the answer, or rejects with RunStopped RUN_LIMIT_MS after the
  // Worker was given it, or with RunCancelled when cancel() comes first. The limit is the
  // Worker's time alone: a timer that fires late, the page's thread having been busy, first
  // lets an answer that came meanwhile through.
  request(message) {
    this.requests = (this.requests ?? 0) + 1;  // for the page's tests
    const generation = this.generation;
    const sent = this.queue.then(() => new Promise((resolve, reject) => {
      if (generation !== this.generation) {
        reject(new RunCancelled());
        return;
      }
      const timer = setTimeout(() => setTimeout(() => {
        if (this.pending?.timer !== timer) return;
        this.pending = undefined;
        this.worker.terminate();
        this.begin();
        reject(new RunStopped());
      }, 0), RUN_LIMIT_MS);
      this.pending = { resolve, reject, timer };
      this.worker.postMessage(message);
    }));
    this.queue = sent.catch(() => {});
    return sent;
  }

  // A run on input (a string, given as UTF-8 on standard input), or on none.
  run(args, keep, input) {
    return this.request({ type: "run", args: ["--utf-8", ...args], env: ENVIRONMENT, keep, input });
  }

  // A run whose output is JSON Lines: its lines parsed, as {status, fault, values}, a
  // description's combinations left out as their number and the texts of the first
  // LEFT_OUT_SHOWN.
  values(args, input) {
    return this.request({ type: "run", args: ["--utf-8", ...args], env: ENVIRONMENT, parse: true, input, leftOut: LEFT_OUT_SHOWN });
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

// Compiles the module, asynchronously: no browser's limit on the size of a module compiled on
// the page's thread applies.
function loadModule() {
  return WebAssembly.compile(MODULE_BYTES);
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
const firstHand = (turn) => Number(state.described.turns.first[turn - 1]);
const secondHand = (turn) => Number(state.described.turns.second[turn - 1]);
// The last turn whose hands the program counts.
const mostTurns = () => Number(state.described.turns.last);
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
  return groupRows().filter((row) => row.dataset.list === undefined).map((row) => ({
    row,
    text: `${row.querySelector(".name").value.trim()}=${row.querySelector(".count").value.trim()}@${row.querySelector(".kind").value}`,
    empty: row.querySelector(".name").value.trim() === "" && row.querySelector(".count").value.trim() === "",
  })).filter((group) => !group.empty);
}

// What a term counts, as the condition names it and as the page says it.
function termName(value) {
  const [open, close] = state.described.grammar.name;
  if (value.startsWith("group:")) {
    const row = document.getElementById(value.slice(6));
    if (row === null) return "";
    const name = row.querySelector(".name").value.trim();
    return row.dataset.list === undefined ? name : `${open}${name}${close}`;
  }
  if (value.startsWith("role:")) return `${open}${value.slice(5)}${close}`;
  return kindName(value.slice(5));
}

// What a term counts as the page says it: a name without brackets.
function termWords(value) {
  const [open, close] = state.described.grammar.name;
  const name = termName(value);
  return name.startsWith(open) && name.endsWith(close) ? name.slice(open.length, name.length - close.length) : name;
}

// The conditions of the form, each its own --when: its terms joined by the program's Japanese
// word for "and" or "or", in the kinds' Japanese names; with the page's words for each, and
// where each one came from (a box of the form, or a line of the typed field).
function conditionsOfForm() {
  const conditions = [];
  const { grammar } = state.described;
  const rowIds = groupRows().map((row) => row.id);
  for (const box of conditionBoxes()) {
    const terms = [...box.querySelectorAll(".term")].map((term) => {
      const value = term.querySelector(".name").value;
      const different = term.querySelector(".different").checked;
      const name = termName(value);
      return {
        term,
        value,
        different,
        // A term counts the cards of its name, or with 種類を数える the different cards of it.
        counted: different ? `${grammar.distinct.words.at(-1)}(${name})` : name,
        spoken: different ? `${termWords(value)}の種類` : termWords(value),
        relation: term.querySelector(".relation"),
        count: term.querySelector(".count").value.trim(),
      };
    });
    if (terms.length === 0) continue;
    const join = box.querySelector(".join");
    const apart = join.value === "apart";
    // The condition as the program reads it, and the control that each of its characters
    // comes from, for a fault's column: its terms joined by and or or, or as the needs of
    // apart(...), met by different cards.
    const pieces = [];
    if (apart) pieces.push([`${grammar.apart.words.at(-1)}(`, join]);
    terms.forEach((t, k) => {
      if (k > 0) pieces.push([apart ? ", " : ` ${join.value} `, join]);
      pieces.push([t.counted, t.term.querySelector(t.different ? ".different" : ".name")],
        [t.relation.value, t.relation], [t.count, t.term.querySelector(".count")]);
    });
    if (apart) pieces.push([")", join]);
    const words = terms.map((t) => `${t.spoken} ${t.count}${t.relation.selectedOptions[0].text}`);
    conditions.push({
      // The box as the address keeps it: its join, and each term's name (a kind, a role, or a
      // group by its place among the rows), relation, count and whether it counts kinds.
      row: [join.value, terms.map((t) => [t.value.startsWith("group:") ? `group:${rowIds.indexOf(t.value.slice(6))}` : t.value,
        t.relation.value, t.count, t.different])],
      text: pieces.map(([text]) => text).join(""),
      words: apart ? `${words.join(" と ")}（別々のカード）` : words.join(` ${join.value} `),
      box,
      controls: pieces.flatMap(([text, control]) => Array([...text].length).fill(control)),
    });
  }
  $("typed-conditions").value.split("\n").forEach((line, i) => {
    if (line.trim() !== "") conditions.push({ text: line.trim(), words: line.trim(), line: i + 1 });
  });
  return conditions;
}

// The command line of the form, and where each of its values came from. An empty hand is the
// opening hands, going first and second, as a link reopens it; groups count only in
// conditions, and go with them.
function formRequest() {
  const conditions = conditionsOfForm();
  const allGroups = groupsOfForm();
  const tally = $("tally").value === "" ? "" : termName($("tally").value);
  const groups = conditions.length === 0 && tally === "" ? [] : allGroups;
  return {
    list: state.list?.text ?? null,
    tally,
    tallyWords: $("tally").value === "" ? "" : termWords($("tally").value),
    deck: deckValue(),
    hand: handValue() || defaultHands(),
    groups: groups.map((g) => g.text),
    allGroups,
    rows: conditions.filter((c) => c.box !== undefined).map((c) => c.row),
    typed: conditions.filter((c) => c.box === undefined).map((c) => c.text),
    conditions: conditions.map((c) => c.text),
    words: Object.fromEntries(conditions.map((c) => [c.text, c.words])),
    sources: { groups, conditions },
    turn: Number($("turn").value),
  };
}

// The command line of a request: the deck list on standard input, or the deck and the groups.
function argumentsOf(request) {
  return [...deckArguments(request), ...(request.list === null ? request.groups.flatMap((g) => ["--group", g]) : []),
    ...(request.tally === "" ? [] : ["--tally", request.tally]),
    ...request.conditions.flatMap((c) => ["--when", c]), "--max-work", String(MAX_WORK)];
}

function deckArguments(request) {
  return [...(request.list === null ? ["--deck", request.deck] : ["--list", "-"]), "--hand", request.hand];
}

// ---- The hand sizes by turn, going first and going second, as the program gives them.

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

// A note in line (under the conditions, by the saved decks), with buttons: each [text, action].
function noteIn(line, text, buttons = []) {
  line.textContent = text;
  for (const [label, action] of buttons) {
    const button = element("button", "", label);
    button.type = "button";
    button.addEventListener("click", action);
    line.append(" ", button);
  }
}

const note = (text, buttons) => noteIn($("conditions-note"), text, buttons);
const savedNote = (text, buttons) => noteIn($("saved-note"), text, buttons);

// A group removed. When conditions count it, the page first asks, naming them, and then
// removes them whole, never narrowing one to a wider question; 元に戻す puts the group and
// its conditions back where they were.
function removeGroup(row) {
  const name = row.querySelector(".name").value.trim() || "名前のないグループ";
  const boxes = conditionBoxes();
  const using = boxes.filter((box) => [...box.querySelectorAll(".term .name")].some((s) => s.value === `group:${row.id}`));
  const numbers = using.map((box) => `条件${boxes.indexOf(box) + 1}`).join("、");
  const remove = () => {
    const removed = [row, ...using].map((node) => ({ node, parent: node.parentNode, next: node.nextSibling }));
    for (const { node } of removed) node.remove();
    note(`グループ「${name}」${using.length > 0 ? `と、それを数える${numbers}` : ""}を削除しました。`, [["元に戻す", () => {
      for (const { node, parent, next } of removed.reverse()) parent.insertBefore(node, next?.parentNode === parent ? next : null);
      note("");
      updateNames();
      formChanged();
    }]]);
    updateNames();
    formChanged();
  };
  if (using.length === 0) {
    remove();
    return;
  }
  note(`グループ「${name}」は${numbers}で数えています。グループと${numbers}をまとめて削除しますか？`,
    [["まとめて削除する", remove], ["やめる", () => note("")]]);
}

// What a term or the distribution can count: the kinds, each group, each role of the list.
function fillNames(select, groups, first = []) {
  const chosen = select.value;
  select.textContent = "";
  for (const option of first) select.append(option);
  for (const kind of state.described.kinds) select.append(new Option(kind.name, `kind:${kind.id}`));
  groups.forEach((row, g) => {
    select.append(new Option(row.querySelector(".name").value.trim() || `グループ${g + 1}`, `group:${row.id}`));
  });
  for (const role of state.list?.roles ?? []) select.append(new Option(`${role.name}（役割）`, `role:${role.name}`));
  if (chosen !== "") select.value = chosen;
}

// The names that a term can count, the kinds, each group and each role, and every field's
// name, as the rows now stand; a term keeps what it counts.
function updateNames() {
  const groups = groupRows();
  fillNames($("tally"), groups, [new Option("なし", "")]);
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
      term.querySelector(".different").setAttribute("aria-label", `${at}の種類を数える`);
      fillNames(term.querySelector(".name"), groups);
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

// Before the program has said what the kinds are, the form has no rows to add.
$("add-group").addEventListener("click", () => {
  if (state.described !== null) addGroup().querySelector(".name").focus();
});
$("add-condition").addEventListener("click", () => {
  if (state.described !== null) addCondition().querySelector("select").focus();
});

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
// returns the field, or null when the fault is of no single field, which goes under the form.
function placeFault(fault, request) {
  const counts = countFields();
  switch (fault.option) {
    case "--deck": {
      const at = fault.column === null ? null : partAt(counts.map((c) => c.value.trim()), fault.column);
      return mark(at === null ? counts : [counts[at]], $("deck-fault"), fault.problem);
    }
    case "--hand":
      return mark([deckForm.elements.hand], $("hand-fault"), fault.problem);
    case "--list": {
      const at = fault.line === null ? "" : `${fault.line}行目${fault.column === null ? "" : `${fault.column}文字目`}：`;
      return mark([$("deck-list")], $("list-fault"), `${at}${fault.problem}`);
    }
    case "--group": {
      const row = request.sources.groups[fault.index - 1]?.row;
      if (row === undefined) break;
      return placeGroupFault(row, fault.column, fault.problem);
    }
    case "--when": {
      const source = request.sources.conditions[fault.index - 1];
      if (source === undefined) break;
      if (source.box !== undefined) {
        const control = fault.column === null ? undefined : source.controls[fault.column - 1];
        const fields = control === undefined ? [...source.box.querySelectorAll("select, input")] : [control];
        return mark(fields, source.box.querySelector(".fault"), fault.problem);
      }
      return mark([$("typed-conditions")], $("typed-fault"), `${source.line}行目：${fault.problem}`);
    }
    default:
      break;
  }
  $("form-fault").textContent = fault.problem;
  return null;
}

// A group's fault under its row: at the name, the count or the kind that the column points
// into (NAME=COUNT@KIND), the name when it is empty; the count when the column is none (the
// group is more cards than its kind).
function placeGroupFault(row, column, problem) {
  const fields = [".name", ".count", ".kind"].map((c) => row.querySelector(c));
  const name = row.querySelector(".name").value.trim();
  const at = name === "" ? 0 : column === null ? 1
    : partAt([name, row.querySelector(".count").value.trim()], column) ?? 2;
  return mark([fields[at]], row.querySelector(".fault"), problem);
}

// Checks the form as it stands, in a Worker of its own, a moment after the last key, and
// redraws the answer meanwhile. Each check is the program's, with --help in place of the
// tables, which costs nothing.
function formChanged() {
  showHandWords();
  for (const box of conditionBoxes()) showWords(box);
  ++state.check;  // a check under way is of values since changed
  state.lastKey = performance.now();
  clearTimeout(state.checkTimer);
  state.checkTimer = setTimeout(async () => {
    state.checkTimer = null;
    const check = state.check;
    await readList();
    if (check !== state.check) return;
    checkForm();
    if (state.listFault) {
      markAnswer(false, "デッキリストに直すところがあるので、前の答えのままです。");
    } else if (state.workers.table !== null && state.described !== null) {
      const request = formRequest();
      request.check = check;  // the values it was made of, for a fault of its run
      showResults(request, true);
    }
  }, LIVE_DELAY_MS);
}

// The deck list as the program reads it (--list - on standard input), when its text has
// changed: its counts, cards and roles fill the form's rows, which then stand for it; a
// fault goes under the list, at its line and column.
async function readList() {
  const text = $("deck-list").value;
  if (text === (state.listRead ?? "")) return;
  state.listRead = text;
  state.listFault = null;
  clearFaults();
  if (text.trim() === "") {
    state.list = null;
    fillFromList();
    return;
  }
  try {
    const run = await state.workers.check.values(["--list", "-", "--describe", "--format", "jsonl"], text);
    if (text !== $("deck-list").value) return;
    if (run.status !== 0) {
      state.listFault = run.fault;  // the rows stay those of the list before, out of date
      placeFault(run.fault, formRequest());
      return;
    }
    state.list = { text, ...run.values[0] };
    fillFromList();
  } catch {
    state.listRead = null;  // read again at the next key
  }
}

// The form's counts and groups as the list has them, its fields closed (the list is what they
// say), each card with its roles; without a list, the fields open again and the list's rows go.
function fillFromList() {
  const list = state.list;
  const range = ([low, high]) => (low === high ? `${low}` : `${low}-${high}`);
  countFields().forEach((field) => {
    field.disabled = list !== null;
    if (list !== null) field.value = range(list.decks[0].counts[field.name]);
  });
  for (const row of groupRows()) {
    if (row.dataset.list !== undefined) row.remove();
  }
  $("add-group").disabled = list !== null;
  for (const row of groupRows()) row.hidden = list !== null;
  for (const card of list?.groups ?? []) {
    const row = addGroup(card.name, range(card.count), card.kind);
    row.dataset.list = "true";
    for (const field of row.querySelectorAll("input, select, button")) field.disabled = true;
    const roles = (list.roles ?? []).filter((role) => role.members.includes(card.name)).map((role) => role.name);
    row.querySelector(".roles").textContent = roles.length === 0 ? "" : `役割：${roles.join("、")}`;
  }
  updateNames();
}

const DESCRIBE = ["--describe"];

// Every fault of the form, each under its field, from one run of the program, which reports
// them all; a fault of no field goes under the form. Without a fault the run describes the
// form's deck, whose total it shows; with one, the total stays while the counts are those it
// was of. Nothing is shown for values changed meanwhile.
async function checkForm() {
  const worker = state.workers.check;
  if (worker === null || state.described === null) return;
  ++state.checks;
  const check = state.check;
  worker.cancel();
  const request = formRequest();
  let run;
  try {
    run = await worker.values([...argumentsOf(request), ...DESCRIBE, "--format", "jsonl"], request.list ?? undefined);
  } catch {
    return;  // a check ended or stopped: the next one, or the results, tell
  } finally {
    ++state.checksDone;
  }
  if (check !== state.check) return;
  clearFaults();
  if (run.status === 0) {
    state.totalOf = request.deck;
    showDeckTotal(run.values[0].decks[0].size);
  } else if (state.totalOf !== request.deck) {
    showDeckTotal();
  }
  const faults = [...(state.listFault ? [state.listFault] : []), ...run.faults];
  for (const fault of faults) placeFault(fault, request);
}

// The deck's size as the program reads the counts, unless the counts have changed meanwhile.
async function checkDeck(deck) {
  if (state.workers.check === null) return;
  try {
    const run = await state.workers.check.values(["--deck", deck, ...DESCRIBE]);
    if (deck !== deckValue()) return;
    state.totalOf = run.status === 0 ? deck : null;
    showDeckTotal(run.status === 0 ? run.values[0].decks[0].size : undefined);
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
const ROWS_AT_ONCE = 500;     // rows of a summary over combinations drawn in one task
const TABLES_AT_ONCE = 1000;  // tables handed over by the Worker at once for such a summary
const STANDARD_TABLES = 4;    // standard tables drawn in one task
const CHART_HANDS = 4;        // hand sizes drawn at once in a chart over combinations
const CHART_LINES = 8;        // the most lines of such a chart
const LEFT_OUT_SHOWN = 50;    // combinations left out named one by one
const TURNS = 10;             // turns of the small chart under each condition
const TURN_CHARTS = 40;       // conditions that have it

function clearResults() {
  $("results").hidden = true;
  $("error").textContent = "";
  $("left-out").hidden = true;
  $("conditions-results").hidden = true;
  $("conditions-table").textContent = "";
  $("tallies").textContent = "";
  $("ranges").textContent = "";
  $("more-conditions").hidden = true;
  $("standard-results").hidden = true;
  $("table").textContent = "";
  $("more-tables").hidden = true;
  $("chart").hidden = true;
  $("answer-bar").hidden = true;
  document.body.classList.remove("with-bar");
  state.results.shown = {};
}

function cell(tag, text, className) {
  const made = element(tag, className, text);
  if (tag === "th") made.scope = "row";
  return made;
}

// A percentage's cell, with a bar behind it as wide as the percentage.
function percentCell(percent) {
  const made = cell("td", figure(percent), "percent");
  made.style.setProperty("--share", `${Number(percent)}%`);
  return made;
}

// The figures of a result as the program gives them: percentage, "once in" (empty when the
// hand cannot occur) and hands of all hands.
function figureCells(row, result, allHands) {
  const onceIn = figure(result.once_in);
  row.append(percentCell(result.percent),
    cell("td", onceIn, onceIn === "" ? "once-in never" : "once-in"),
    cell("td", `${figure(result.hands)} / ${figure(allHands)}`, "hands"));
}

function setResultsStatus(status) {
  document.body.dataset.results = status;
}

// The answer marked as being redrawn, or as out of date (with why), or as it stands.
function markAnswer(busy, why = "") {
  $("results").setAttribute("aria-busy", String(busy || why !== ""));
  $("results-status").textContent = why !== "" ? why : busy ? "計算しています…" : "";
}

// The answer shown; with the results' heading scrolled to the top and given the focus, unless
// it is redrawn as the player types, which moves nothing.
function showAnswer(request) {
  $("results").hidden = false;
  if (request.live) return;
  const heading = $("results-heading");
  heading.focus({ preventScroll: true });
  heading.scrollIntoView({ block: "start" });
}

// Runs the program for request, its tables kept in the Worker under keep, or parsed when parse;
// returns its answer, or shows its fault (under its field; when typing, with the answer marked
// out of date and nothing moved, the fault too while the values are still those of the request,
// as the check cannot see a fault that only the count finds, such as one too costly) and returns
// null; null too when a later request has come meanwhile, which shows nothing.
async function runOrShow(request, args, keep, parse) {
  try {
    const jsonLines = [...args, "--format", "jsonl"];
    const worker = state.workers.table;
    const input = request.list ?? undefined;
    const run = await (parse ? worker.values(jsonLines, input) : worker.run(jsonLines, keep, input));
    if (request.number !== state.results.request) return null;
    if (run.status === 0) return run;
    if (request.live) {
      markAnswer(false, "フォームに直すところがあるので、前の答えのままです。");
      if (request.check === state.check) placeFault(run.fault, request);
      return null;
    }
    clearFaults();
    const field = placeFault(run.fault, request);
    if (field === null) {
      request.clear();
      showAnswer(request);
      $("error").textContent = run.fault.problem;
    } else {
      field.scrollIntoView({ block: "center" });
      field.focus({ preventScroll: true });
    }
  } catch (error) {
    if (request.number === state.results.request && !(error instanceof RunCancelled)) {
      request.clear();
      showAnswer(request);
      $("error").textContent = failureText(error);
    }
  }
  return null;
}

// Kept tables of the Worker, from to to, each with its results first to end; the run that kept
// them is made again when the Worker that kept them was stopped since.
async function keptTables(request, shown, from, to, first, end) {
  try {
    if (shown.starts !== state.workers.table.starts) {
      const run = await runOrShow(request, shown.args, shown.keep);
      if (run === null) return null;
      shown.starts = state.workers.table.starts;
    }
    const answer = await state.workers.table.request({ type: "tables", keep: shown.keep, from, to, results: [first, end] });
    return request.number === state.results.request ? answer.tables : null;
  } catch (error) {
    if (request.number === state.results.request && !(error instanceof RunCancelled)) {
      $("error").textContent = failureText(error);
    }
    return null;
  }
}

// Shows the results of request in place of those of any request before, whose runs are
// ended; the answer before stays, marked, until the new one comes. The status is "busy" until
// they are all shown, then "done", each set by this request only while it is the latest. live:
// redrawn as the player types, which scrolls and focuses nothing and shows no fault.
async function showResults(request, live = false) {
  request.number = ++state.results.request;
  request.live = live;
  let cleared = false;
  request.clear = () => {
    if (cleared) return;
    cleared = true;
    clearResults();
    markAnswer(false);
  };
  state.workers.table.cancel();
  if (!live) clearFaults();
  state.results.current = request;
  state.results.turn = turnOfHands(request.hand);
  state.results.words = request.words;
  setResultsStatus("busy");
  markAnswer(true);
  try {
    const described = await runOrShow(request, [...argumentsOf(request), "--describe"], undefined, true);
    if (described === null) return;
    request.names = combinationNames(described.values[0]);
    if (request.groups.length > 0 || request.conditions.length > 0 || request.tally !== "") {
      if (!await showConditions(request)) return;
    }
    await showStandard(request);
  } finally {
    if (request.number === state.results.request) {
      setResultsStatus("done");
      if (live) state.timings.redraws.push(performance.now() - state.lastKey);
    }
  }
}

// What tells the combinations of a request's ranges apart, from the program's description of
// it: the name of a table's combination (a kind's name, 11枚（計41枚）・初動2枚), empty without
// ranges; and
// the combinations left out, as the text table names them.
function combinationNames(described) {
  const decks = described.decks ?? [];
  const varies = ([low, high]) => low !== high;
  const kinds = cardKinds().map((kind) => kind.id).filter((kind) => decks.some((d) => varies(d.counts[kind])));
  const sizes = decks.some((d) => varies(d.size)) || decks.length > 1;
  const groups = (described.groups ?? []).map((g, i) => (varies(g.count) ? i : -1)).filter((i) => i >= 0);
  return {
    of: (table) => [
      ...kinds.map((kind) => `${kindName(kind)}${figure(table.deck[kind])}枚`),
      ...(sizes && kinds.length === 0 ? [`計${figure(table.deck.size)}枚`] : []),
      ...groups.filter((i) => table.groups?.[i] !== undefined)
        .map((i) => `${table.groups[i].name}${figure(table.groups[i].count)}枚`),
    ].join("・") + (sizes && kinds.length > 0 ? `（計${figure(table.deck.size)}枚）` : ""),
    ranges: kinds.length > 0 || groups.length > 0 || sizes,
    leftOut: decks.flatMap((d) => d.left_out_texts),
    leftOutCount: decks.reduce((sum, d) => sum + d.left_out_count, 0),
  };
}

// The combinations left out, named as the text table names them, folded.
function showLeftOut(request) {
  const { leftOut, leftOutCount } = request.names;
  const box = $("left-out");
  box.hidden = leftOutCount === 0;
  box.querySelector("summary").textContent = `デッキにならないので省いた組み合わせ（${leftOutCount}）`;
  const list = box.querySelector("ul");
  list.textContent = "";
  for (const text of leftOut.slice(0, LEFT_OUT_SHOWN)) list.append(element("li", "", text));
  if (leftOutCount > leftOut.length) list.append(element("li", "", `ほか${leftOutCount - leftOut.length}件`));
}

// The groups' and the deck's counts of a table, which tell its combination of ranges.
const combinationOf = (table) => JSON.stringify([table.deck, table.groups]);

async function showConditions(request) {
  const args = argumentsOf(request);
  const run = await runOrShow(request, args, "conditions");
  if (run === null) return false;
  const shown = { run, args, keep: "conditions", starts: state.workers.table.starts, at: 0, request, total: run.results };
  shown.ranges = request.names.ranges;
  shown.tables = shown.ranges ? run.count : Math.min(run.count, CONDITION_TABLES);
  // The first tables (no result of them): whether they count a distribution, and its figures.
  const first = await keptTables(request, shown, 0, Math.min(shown.tables, CHART_HANDS), 0, 0);
  if (first === null) return false;
  request.clear();
  showLeftOut(request);
  state.results.shown.conditions = shown;
  $("conditions-results").hidden = false;
  if (first[0]?.tallies !== undefined) {
    const ofFirst = first.filter((t) => combinationOf(t) === combinationOf(first[0])).slice(0, CHART_HANDS);
    $("tallies").append(...ofFirst[0].tallies.map((_, i) => tallyChart(request, ofFirst, i)));
  }
  showAnswer(request);
  if (!await moreConditions()) return false;
  if (!shown.ranges) await showTurns(request);
  return true;
}

// The next conditions, as many as FIGURES_AT_ONCE figures allow (a condition over
// combinations at a time).
async function moreConditions() {
  const shown = state.results.shown.conditions;
  const request = shown.request;
  const step = shown.ranges ? 1 : Math.max(1, Math.floor(FIGURES_AT_ONCE / Math.max(1, shown.tables)));
  if (shown.at >= shown.total) return true;
  // Over combinations, every table of the next condition, a thousand at a time.
  const tables = [];
  for (let from = 0; from < shown.tables; from += TABLES_AT_ONCE) {
    const some = await keptTables(request, shown, from, Math.min(shown.tables, from + TABLES_AT_ONCE), shown.at, shown.at + step);
    if (some === null) return false;
    tables.push(...some);
  }
  if (tables.length === 0) return true;
  const count = tables[0].results.length;
  for (let i = 0; i < count; ++i) {
    if (shown.ranges) {
      const box = element("section", "condition-result");
      $("ranges").append(box);
      if (!await rangesChart(request, box, tables, i)) return false;
    } else {
      $("conditions-table").append(conditionFigures(tables, i));
    }
  }
  if (shown.at === 0 && count > 0) showBar(tables, shown.ranges);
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

onMore($("more-conditions"), () => moreConditions());

// The bar at the foot of a phone's screen: the first condition's figures going first and
// second (or the first standard result's), which leads to the answer.
function showBar(tables, ranges) {
  const first = tables.slice(0, ranges ? 1 : 2).map((t) => `${handName(t.hand, state.results.turn)} ${figure(t.results[0].percent)}％`);
  const name = tables[0].results[0].name ?? state.results.words?.[tables[0].results[0].condition] ?? tables[0].results[0].condition;
  const bar = $("answer-bar");
  bar.textContent = `${name}：${first.join("・")}`;
  bar.hidden = false;
  document.body.classList.add("with-bar");
}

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
    percent.style.setProperty("--share", `${Number(result.percent)}%`);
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

// Under each of the first conditions, a small chart of its chance by turn, going first and
// second (the hands of turns 1 to TURNS), all from one run of the program.
async function showTurns(request) {
  const conditions = request.conditions.slice(0, TURN_CHARTS);
  const boxes = [...$("conditions-table").querySelectorAll(".condition-result")];
  if (conditions.length === 0 || boxes.length < conditions.length) return;
  const hands = `${firstHand(1)}-${secondHand(TURNS)}`;
  const run = await runOrShow(request, argumentsOf({ ...request, hand: hands, tally: "", conditions }), undefined, true);
  if (run === null) return;
  const byHand = new Map(run.values.map((table) => [Number(table.hand), table]));
  conditions.forEach((_, i) => boxes[i].append(turnChart(byHand, i, boxes[i].querySelector("h3").textContent)));
}

function turnChart(byHand, i, title) {
  const [width, height, left, right, top, bottom] = [320, 120, 42, 8, 8, 22];
  const sides = [["先攻", firstHand], ["後攻", secondHand]].map(([name, hand]) => ({
    name,
    points: Array.from({ length: TURNS }, (_, t) => [t + 1, byHand.get(hand(t + 1))]),
  }));
  const figureOf = (table) => Number(table.results[i].percent);
  const x = (turn) => left + ((width - left - right) * (turn - 1)) / (TURNS - 1);
  const y = (p) => top + (height - top - bottom) * (1 - p / 100);
  const box = element("figure", "turns");
  const svg = document.createElementNS(svgNs, "svg");
  svg.setAttribute("viewBox", `0 0 ${width} ${height}`);
  svg.setAttribute("role", "img");
  svg.setAttribute("aria-label", `${title}のターンごとの確率（数値は下の表）`);
  for (const p of [0, 50, 100]) {
    svgElement(svg, "line", { class: "grid", x1: left, x2: width - right, y1: y(p), y2: y(p) });
    svgElement(svg, "text", { x: left - 4, y: y(p) + 4, "text-anchor": "end" }, `${p}%`);
  }
  for (const turn of [1, 5, TURNS]) {
    svgElement(svg, "text", { x: x(turn), y: height - 6, "text-anchor": "middle" }, `${turn}`);
  }
  sides.forEach((side, s) => {
    svgElement(svg, "polyline", { class: `line line${s}`, points: side.points.map(([t, table]) => `${x(t)},${y(figureOf(table))}`).join(" ") });
    for (const [t, table] of side.points) {
      const point = svgElement(svg, "circle", { class: `point line${s}`, cx: x(t), cy: y(figureOf(table)), r: 2.5 });
      point.dataset.hand = figure(table.hand);
      point.dataset.percent = figure(table.results[i].percent);
    }
  });
  const legend = element("p", "legend");
  sides.forEach((side, s) => legend.append(element("span", `key line${s}`, side.name)));
  const table = element("table", "turn-figures");
  table.createCaption().textContent = `${title}：ターンごとの確率％`;
  const head = table.createTHead().insertRow();
  for (const column of ["ターン", ...sides.map((side) => side.name)]) {
    const th = element("th", "", column);
    th.scope = "col";
    head.append(th);
  }
  const body = table.createTBody();
  for (let t = 0; t < TURNS; ++t) {
    const row = body.insertRow();
    row.append(cell("th", `${t + 1}ターン目`), ...sides.map((side) => percentCell(side.points[t][1].results[i].percent)));
  }
  const folded = element("details");
  folded.append(element("summary", "", "ターンごとの数値"), table);
  box.append(element("figcaption", "hint", "ターンごとの確率（1〜10ターン目）"), svg, legend, folded);
  return box;
}

// A distribution (--tally) for each hand size of one combination, side by side: the hands of
// each value as bars, the mean, and the figures in a captioned table.
function tallyChart(request, tables, i) {
  const box = element("section", "tally");
  const title = `${request.tallyWords || tables[0].tallies[i].sum}の枚数の分布`;
  box.append(element("h3", "", title));
  const figures = element("div", "tally-figures");
  for (const table of tables) {
    const tally = table.tallies[i];
    const hand = handName(table.hand, state.results.turn);
    const item = element("figure");
    item.dataset.hand = figure(table.hand);
    const chances = tally.values.map((v) => Number(v.percent));
    const [width, height, bottom, top] = [320, 160, 22, 18];
    const slot = width / Math.max(1, chances.length);
    const highest = Math.max(...chances, 1e-9);
    const svg = document.createElementNS(svgNs, "svg");
    svg.setAttribute("viewBox", `0 0 ${width} ${height}`);
    svg.setAttribute("role", "img");
    svg.setAttribute("aria-label", `${hand}の${title}（数値は下の表）`);
    chances.forEach((chance, k) => {
      const barHeight = ((height - top - bottom) * chance) / highest;
      svgElement(svg, "rect", { class: "bar", x: slot * k + slot * 0.15, y: height - bottom - barHeight, width: slot * 0.7, height: barHeight });
      if (chances.length <= 8) svgElement(svg, "text", { x: slot * k + slot / 2, y: height - bottom - barHeight - 4, "text-anchor": "middle" }, `${chance.toFixed(1)}%`);
      svgElement(svg, "text", { x: slot * k + slot / 2, y: height - 6, "text-anchor": "middle" }, figure(tally.values[k].value));
    });
    const mean = element("p", "mean", `${hand}　平均 ${Number(tally.mean_decimal)}枚`);
    mean.dataset.mean = figure(tally.mean);
    const list = element("table", "tally-values");
    list.createCaption().textContent = `${hand}の${title}`;
    const head = list.createTHead().insertRow();
    for (const column of ["枚数", "確率％", "その枚数以上％"]) {
      const th = element("th", "", column);
      th.scope = "col";
      head.append(th);
    }
    const body = list.createTBody();
    for (const value of tally.values) {
      const row = body.insertRow();
      row.dataset.value = figure(value.value);
      row.append(cell("th", `${figure(value.value)}枚`), percentCell(value.percent), percentCell(value.percent_at_least));
    }
    item.append(mean, svg, list);
    figures.append(item);
  }
  box.append(figures);
  return box;
}

const svgNs = "http://www.w3.org/2000/svg";

function svgElement(parent, name, attributes, text) {
  const made = document.createElementNS(svgNs, name);
  for (const [key, value] of Object.entries(attributes)) made.setAttribute(key, value);
  if (text !== undefined) made.textContent = text;
  parent.append(made);
  return made;
}

const nextTask = () => new Promise((resolve) => setTimeout(resolve, 0));

// A condition over the combinations of ranges, into box: a chart of its percentage against
// the counts of one range, a line for each hand size (at most CHART_HANDS at once, chosen)
// and each value of the other ranges, never joining two decks; and the figures in one table,
// a row for each combination and a column for each hand size, which is the chart's text.
// The tables are grouped once; the rows come ROWS_AT_ONCE a task. Returns whether it was
// drawn to its end (not left for a later request).
async function rangesChart(request, box, tables, i) {
  const condition = tables[0].results[i].condition;
  const title = state.results.words?.[condition] ?? condition;
  box.append(element("h3", "", title));
  // The tables by combination, and the hand sizes, in their order.
  const byCombination = new Map();
  const hands = [];
  for (const table of tables) {
    const key = combinationOf(table);
    if (!byCombination.has(key)) byCombination.set(key, []);
    byCombination.get(key).push(table);
    if (!hands.includes(figure(table.hand))) hands.push(figure(table.hand));
  }
  const combinations = [...byCombination.values()];
  const id = newId("ranges-figures");
  const chart = element("div", "ranges-chart");
  box.append(chart);
  // The counts that differ among the combinations: the one with the most values across, the
  // others told apart by their lines.
  const counts = (table) => [...cardKinds().map((k) => figure(table.deck[k.id])),
    ...(table.groups ?? []).map((g) => figure(g.count))];
  const columns = counts(tables[0]).map((_, c) => new Set(combinations.map((ts) => counts(ts[0])[c])));
  const across = columns.reduce((best, values, c) => (values.size > columns[best].size ? c : best), 0);
  const lineOf = (table) => JSON.stringify(counts(table).filter((_, c) => c !== across));
  const draw = (chosen) => {
    chart.textContent = "";
    const series = new Map();
    for (const ts of combinations) {
      for (const t of ts) {
        if (!chosen.includes(figure(t.hand))) continue;
        const key = `${figure(t.hand)} ${lineOf(t)}`;
        if (!series.has(key)) series.set(key, { hand: figure(t.hand), table: t, points: [] });
        series.get(key).points.push([Number(counts(t)[across]), Number(t.results[i].percent)]);
      }
    }
    if (series.size > CHART_LINES) {
      chart.append(element("p", "hint", `線が${CHART_LINES}本を超えるので、グラフは描きません。下の表をご覧ください。`));
      return;
    }
    const [width, height, left, right, top, bottom] = [480, 220, 44, 16, 12, 40];
    const xs = [...columns[across]].map(Number).sort((a, b) => a - b);
    const highest = Math.max(...[...series.values()].flatMap((l) => l.points.map((p) => p[1])));
    const scale = Math.min(100, Math.max(10, Math.ceil(highest / 10) * 10));
    const svg = document.createElementNS(svgNs, "svg");
    svg.setAttribute("viewBox", `0 0 ${width} ${height}`);
    svg.setAttribute("role", "img");
    svg.setAttribute("aria-label", `${title}の確率のグラフ（数値は下の表）`);
    svg.setAttribute("aria-describedby", id);
    const span = Math.max(1, xs.at(-1) - xs[0]);
    const x = (value) => left + (xs.length === 1 ? 0 : ((width - left - right) * (value - xs[0])) / span);
    const y = (p) => top + (height - top - bottom) * (1 - p / scale);
    for (const p of [0, scale / 2, scale]) {
      svgElement(svg, "line", { class: "grid", x1: left, x2: width - right, y1: y(p), y2: y(p) });
      svgElement(svg, "text", { x: left - 4, y: y(p) + 4, "text-anchor": "end" }, `${p}%`);
    }
    const legend = element("p", "legend");
    [...series.values()].forEach((line, h) => {
      const points = line.points.map(([a, b]) => [x(a), y(b)]);
      svgElement(svg, "polyline", { class: `line line${h % 4}`, points: points.map((p) => p.join(",")).join(" ") });
      for (const [px, py] of points) svgElement(svg, "circle", { class: `point line${h % 4}`, cx: px, cy: py, r: 3 });
      const others = request.names.of(line.table).split("・").filter((part) => !part.startsWith(acrossName(line.table)));
      legend.append(element("span", `key line${h % 4}`, [handName(line.hand, state.results.turn), ...others].join("・")));
    });
    // A label for at most 6 values of the count across, none overlapping.
    const step = Math.ceil(xs.length / 6);
    xs.forEach((value, k) => {
      if (k % step !== 0 && k !== xs.length - 1) return;
      if (k !== xs.length - 1 && xs.length - 1 - k < step) return;
      const anchor = xs.length === 1 || k === 0 ? "start" : k === xs.length - 1 ? "end" : "middle";
      svgElement(svg, "text", { x: x(value), y: height - bottom + 18, "text-anchor": anchor }, String(value));
    });
    svgElement(svg, "text", { x: width - right, y: height - 4, "text-anchor": "end" }, `${acrossName(tables[0])}の枚数`);
    chart.append(svg, legend);
  };
  const acrossName = (table) => across < cardKinds().length ? kindName(cardKinds()[across].id) : table.groups[across - cardKinds().length].name;
  if (hands.length > CHART_HANDS) {
    const label = element("label", "", "グラフの手札");
    const select = element("select");
    for (let h = 0; h < hands.length; h += CHART_HANDS) {
      const chosen = hands.slice(h, h + CHART_HANDS);
      select.append(new Option(chosen.map((hand) => handName(hand, state.results.turn)).join("・"), String(h)));
    }
    select.addEventListener("change", () => draw(hands.slice(Number(select.value), Number(select.value) + CHART_HANDS)));
    label.append(select);
    box.insertBefore(label, chart);
  }
  draw(hands.slice(0, CHART_HANDS));

  const scroll = element("div", "scroll-box");
  const table = element("table", "ranges-figures");
  table.id = id;
  table.createCaption().textContent = `${title}：組み合わせごとの確率％`;
  const head = table.createTHead().insertRow();
  head.append(cell("th", "組み合わせ"));
  for (const hand of hands) head.append(element("th", "", handName(hand, state.results.turn)));
  head.firstElementChild.scope = "col";
  const body = table.createTBody();
  scroll.append(table);
  box.append(scroll);
  for (let from = 0; from < combinations.length; from += ROWS_AT_ONCE) {
    if (from > 0) {
      await nextTask();
      if (request.number !== state.results.request) return false;
    }
    for (const ofCombination of combinations.slice(from, from + ROWS_AT_ONCE)) {
      const row = body.insertRow();
      row.append(cell("th", request.names.of(ofCombination[0])));
      for (const t of ofCombination) {
        const td = percentCell(t.results[i].percent);
        td.dataset.hand = figure(t.hand);
        td.dataset.condition = t.results[i].condition;
        row.append(td);
      }
    }
  }
  return true;
}

// The standard results, a few tables at a time, and the chart.
async function showStandard(request) {
  const args = deckArguments(request);
  const run = await runOrShow(request, args, "standard");
  if (run === null) return;
  const shown = { run, args, keep: "standard", starts: state.workers.table.starts, at: 0, request };
  if (state.results.shown.conditions === undefined) {
    request.clear();
    showLeftOut(request);
  }
  state.results.shown.standard = shown;
  $("standard-results").hidden = false;
  markAnswer(false);
  if (state.results.shown.conditions === undefined) showAnswer(request);
  if (!await moreTables()) return;
  const hands = [...new Set(run.hands.map(figure))];
  await showChart(request, hands.includes("5") ? "5" : hands[0], hands);
}

async function moreTables() {
  const shown = state.results.shown.standard;
  const tables = await keptTables(shown.request, shown, shown.at, shown.at + STANDARD_TABLES, 0, 1 << 30);
  if (tables === null) return false;
  for (const table of tables) $("table").append(standardTable(table));
  if (shown.at === 0 && tables.length > 0) {
    shown.firstDeck = tables[0].deck;
    if (state.results.shown.conditions === undefined) showBar(tables.slice(0, 2), false);
  }
  shown.at += tables.length;
  $("more-tables").hidden = shown.at >= shown.run.count;
  $("more-tables").textContent = `さらに表示（残り${shown.run.count - shown.at}表）`;
  return true;
}

onMore($("more-tables"), () => moreTables());

// One hand size's standard results, headed by its combination: the six summary results, then
// the splits, folded.
function standardTable(each) {
  const hand = figure(each.hand);
  const part = element("section", "hand");
  part.dataset.hand = hand;
  const combination = state.results.current.names.of(each);
  const name = [combination, handName(hand, state.results.turn)].filter((n) => n !== "").join("・");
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
  if (shown !== undefined) drawChart(shown.request, chartHand.value);
});

async function drawChart(request, hand) {
  const size = Number(hand);
  const many = state.described.kinds.find((kind) => kind.counts.length > 1);
  const equal = state.described.grammar.relations.find((relation) => relation.id === "equal").sign;
  const conditions = Array.from({ length: size + 1 }, (_, cards) => ["--when", `${many.id} ${equal} ${cards}`]);
  // Of the first combination's deck, which the chart shows.
  const first = state.results.shown.standard?.firstDeck;
  const deck = request.list === null && first !== undefined ? cardKinds().map((kind) => figure(first[kind.id])).join(",") : request.deck;
  const run = await runOrShow(request, [...deckArguments({ ...request, deck, hand }), ...conditions.flat()], undefined, true);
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

// The form as it was made: the deck, every group, each condition of the form as its row
// (row=JSON) and each typed one as its text (when=), and the hand sizes.
function addressOf(request) {
  const params = new URLSearchParams();
  params.set("deck", request.deck);
  if (request.list !== null) params.set("list", request.list);
  for (const group of request.allGroups) params.append("group", group.text);
  if (request.tally !== "") params.set("tally", $("tally").value);
  for (const row of request.rows) params.append("row", JSON.stringify(row));
  for (const condition of request.typed) params.append("when", condition);
  params.set("hand", request.hand);
  return `?${params}`;
}

function putInAddress(search) {
  if (search === location.search) return;  // the same results: no new history entry
  state.shownSearch = search;
  try {
    history.pushState(null, "", search);
  } catch {
    location.search = search;  // a page whose address cannot change without loading anew
  }
}

function resetForm() {
  deckForm.reset();
  state.list = null;
  state.listRead = null;
  state.listFault = null;
  fillFromList();
  document.querySelector("#groups .rows").textContent = "";
  document.querySelector("#conditions .rows").textContent = "";
  $("conditions-note").textContent = "";
  clearFaults();
  showDeckTotal();
  checkDeck(deckValue());
  showHandWords();
}

// Fills the form from the address and shows its results; the plain address resets the form
// and shows the example deck's answer, where nothing scrolls. The groups come as the program
// reads them (a kind by its Japanese name or a full-width at sign too); a group that it cannot
// read stays as the link has it, its fault under it.
async function showAddress() {
  state.shownSearch = location.search;
  const params = new URLSearchParams(location.search);
  resetForm();
  if (!params.has("deck")) {
    clearResults();
    await showResults(formRequest(), true);
    return;
  }
  params.get("deck").split(",").forEach((count, i) => {
    if (i < countFields().length) countFields()[i].value = count;
  });
  deckForm.elements.hand.value = params.get("hand") ?? defaultHands();
  if (params.has("list")) {
    $("deck-list").value = params.get("list");
    await readList();
  }
  const groups = params.getAll("group");
  const always = `${cardKinds()[0].id}${state.described.grammar.relations[0].sign}0`;
  // All at once, or when one has a fault, each on its own.
  const readGroups = async (some) => {
    try {
      const run = await state.workers.check.values(["--deck", params.get("deck"),
        ...some.flatMap((g) => ["--group", g]), "--when", always, ...DESCRIBE]);
      return run.status === 0 ? run.values[0].groups : null;
    } catch {
      return null;  // read as the link has them
    }
  };
  let read = groups.length === 0 ? [] : await readGroups(groups);
  if (read === null) read = await Promise.all(groups.map(async (g) => (await readGroups([g]))?.[0]));
  groups.forEach((group, i) => {
    const named = read[i];
    if (named !== undefined) {
      addGroup(named.name, named.count[0] === named.count[1] ? `${named.count[0]}` : named.count.join("-"), named.kind);
    } else {
      const at = group.lastIndexOf("=");
      addGroup(at < 0 ? group : group.slice(0, at), at < 0 ? "" : group.slice(at + 1));
    }
  });
  const rows = groupRows();
  for (const text of params.getAll("row")) {
    try {
      const [join, terms] = JSON.parse(text);
      const box = addCondition();
      box.querySelector(".join").value = join;
      box.querySelector(".term").remove();
      for (const [name, relation, count, different] of terms) {
        const group = name.startsWith("group:") ? rows[Number(name.slice(6))] : undefined;
        const term = addTerm(box, group !== undefined ? `group:${group.id}` : name);
        term.querySelector(".relation").value = relation;
        term.querySelector(".count").value = count;
        term.querySelector(".different").checked = different === true;
      }
      showWords(box);
    } catch {
      // A row that the page did not write: left out.
    }
  }
  $("typed-conditions").value = params.getAll("when").join("\n");
  if (params.has("tally")) $("tally").value = params.get("tally");
  checkDeck(deckValue());
  showHandWords();
  const request = formRequest();
  request.deck = params.get("deck");  // as the link has it, a count too many included
  await showResults(request);
}

deckForm.addEventListener("submit", (event) => {
  event.preventDefault();
  if (state.workers.table === null || state.described === null) return;
  clearTimeout(state.checkTimer);
  ++state.check;  // the results tell the faults now
  const request = formRequest();
  putInAddress(addressOf(request));
  showResults(request);
});

// A step in the history to another address shows it; a link within the page (#...) does not
// touch the form.
window.addEventListener("popstate", () => {
  if (state.workers.table !== null && location.search !== state.shownSearch) showAddress();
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
    remove.addEventListener("click", () => {
      const before = savedDecks();
      keepDecks(before.filter((d) => d.name !== deck.name));
      savedNote(`「${deck.name}」を削除しました。`, [["元に戻す", () => {
        keepDecks(before);
        savedNote(`「${deck.name}」を戻しました。`);
      }]]);
    });
    item.append(open, remove);
    list.append(item);
  }
}

// Saves the form under its name; a name already saved is overwritten only when asked.
$("save").addEventListener("submit", (event) => {
  event.preventDefault();
  const name = $("save-name").value.trim() || `デッキ ${deckValue()}`;
  const deck = { name, search: addressOf(formRequest()) };
  const save = () => {
    keepDecks([...savedDecks().filter((d) => d.name !== name), deck]);
    $("save-name").value = "";
    savedNote(`「${name}」を保存しました。`);
  };
  if (savedDecks().some((d) => d.name === name)) {
    savedNote(`「${name}」はもう保存してあります。上書きしますか？`, [["上書きする", save], ["やめる", () => savedNote("")]]);
  } else {
    save();
  }
});

// What the program says of its tables, and the form made of it: a count for each kind of card,
// the hand sizes going first and second, the turns, a group's kind among those that a group can
// be of, a term's name among all the kinds, the operators and the relations of a condition.
async function takeDescription() {
  const described = await state.workers.table.values(["--describe"]);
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
  join.append(new Option("すべて満たす", grammar.and.words.at(-1)), new Option("どれかを満たす", grammar.or.words.at(-1)),
    new Option("別々のカードで満たす", "apart"));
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
  await described;
  await showAddress();
  document.body.dataset.ready = "true";
}

start();
