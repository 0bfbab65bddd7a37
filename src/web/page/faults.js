// Faults: the program's, from its JSON, under the field that they name, as the player types.

import { $, state } from "./state.js";
import { addressOf, putInAddress } from "./address.js";
import { argumentsOf, partAt } from "./command_line.js";
import { cardKinds, conditionBoxes, countFields, deckForm, deckValue, formRequest, groupRows, nameInCommand } from "./form.js";
import { FAULT_DELAY_MS, LIVE_DELAY_MS } from "./program.js";
import { markAnswer, showResults } from "./results.js";
import { addGroup, showWords, updateNames } from "./rows.js";
import { showDeckTotal, showHandWords } from "./turns.js";

// Every field with its fault shown, marked invalid and described by it.
export function clearFaults() {
  for (const field of deckForm.querySelectorAll("[aria-invalid]")) {
    field.removeAttribute("aria-invalid");
    field.removeAttribute("aria-describedby");
  }
  deckForm.elements.hand.setAttribute("aria-describedby", "hand-words");
  $("typed-conditions").setAttribute("aria-describedby", "typed-fault");
  for (const line of deckForm.querySelectorAll(".fault")) line.textContent = "";
}

export function mark(fields, faultLine, text) {
  faultLine.textContent = text;
  for (const field of fields) {
    field.setAttribute("aria-invalid", "true");
    field.setAttribute("aria-describedby", faultLine.id);
  }
  return fields[0] ?? null;
}

// Shows a fault ({option, index, column, problem}) under its field, for request's values;
// returns the field, or null when the fault is of no single field, which goes under the form.
export function placeFault(fault, request) {
  const counts = countFields();
  switch (fault.option) {
    case "--deck": {
      const at = fault.column === null ? null : partAt(counts.map((c) => c.value.trim()), fault.column);
      return mark(at === null ? counts : [counts[at]], $("deck-fault"), fault.problem);
    }
    case "--hand":
      return mark([deckForm.elements.hand], $("hand-fault"), fault.problem);
    case "--list": {
      const at = fault.place ? `${fault.place}：` : "";
      return mark([$("deck-list")], $("list-fault"), `${at}${fault.problem}`);
    }
    case "--group": {
      const row = request.sources.groups[fault.index - 1]?.row;
      if (row === undefined) break;
      return placeGroupFault(row, fault.column, fault.problem);
    }
    case "--role": {
      const row = request.sources.roles?.[fault.index - 1]?.row;
      if (row === undefined) break;
      // At the name, or the members after "=".
      const name = row.querySelector(".name");
      const onName = fault.column !== null && fault.column <= [...name.value.trim()].length + 1;
      return mark([onName ? name : row.querySelector(".members input") ?? name], row.querySelector(".fault"), fault.problem);
    }
    case "--when":
    case "--given": {
      const source = fault.option === "--given" ? request.sources.given : request.sources.conditions[fault.index - 1];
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
export function placeGroupFault(row, column, problem) {
  const fields = [".name", ".count", ".kind"].map((c) => row.querySelector(c));
  const name = row.querySelector(".name").value.trim();
  const at = name === "" ? 0 : column === null ? 1
    : partAt([nameInCommand(name), row.querySelector(".count").value.trim()], column) ?? 2;
  return mark([fields[at]], row.querySelector(".fault"), problem);
}

// As the form is typed: the answer redrawn a moment after the last key; the faults checked
// after a pause of the typing (FAULT_DELAY_MS) or when the field is left, so that a value half
// typed (1 on the way to 12) shows none. Each check is the program's own, with --describe in
// place of the tables, which costs nothing.
export function formChanged() {
  showHandWords();
  for (const box of conditionBoxes()) showWords(box);
  ++state.check;  // a check under way is of values since changed
  state.lastKey = performance.now();
  clearTimeout(state.checkTimer);
  clearTimeout(state.faultTimer);
  state.checkTimer = setTimeout(async () => {
    state.checkTimer = null;
    const check = state.check;
    await readList();
    if (check !== state.check) return;
    putInAddress(addressOf(formRequest()), true);
    if (state.listFault) {
      markAnswer(false, "デッキリストに直すところがあるので、前の答えのままです。");
    } else if (state.workers.table !== null && state.described !== null) {
      const request = formRequest();
      request.check = check;  // the values it was made of, for a fault of its run
      showResults(request, true);
    }
  }, LIVE_DELAY_MS);
  state.faultTimer = setTimeout(showFaults, FAULT_DELAY_MS);
}

// The faults of the form as it stands, now: after the pause, or as a field is left.
export function showFaults() {
  clearTimeout(state.faultTimer);
  if (state.faultsShown === state.check) return;
  checkForm();
}

// The deck list as the program reads it (--list - on standard input), when its text has
// changed: its counts, cards and roles fill the form's rows, which then stand for it; a
// fault goes under the list, at its line and column.
export async function readList() {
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
      selectLine($("deck-list"), run.fault.line);
      return;
    }
    state.list = { text, ...run.values[0] };
    fillFromList();
  } catch {
    state.listRead = null;  // read again at the next key
  }
}

// The line of a fault selected in the list, while the player is in it (the focus stays where it
// is otherwise).
function selectLine(box, place) {
  const line = Number(place);  // the program's numbers come as it wrote them, as text
  if (!(line >= 1) || document.activeElement !== box) return;
  const lines = box.value.split("\n");
  const start = lines.slice(0, line - 1).reduce((at, text) => at + text.length + 1, 0);
  box.setSelectionRange(start, start + (lines[line - 1] ?? "").length);
}

// The form's counts and groups as the list has them, its fields closed (the list is what they
// say, and a note says so), each card with its roles; without a list, the fields open again and
// the list's rows go.
export function fillFromList() {
  const list = state.list;
  $("groups-note").textContent = list === null ? ""
    : "枚数とグループはデッキリストのとおりです。変えるときはリストを直すか、リストを空にしてください。";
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

export const DESCRIBE = ["--describe"];

// Every fault of the form, each under its field, from one run of the program, which reports
// them all; a fault of no field goes under the form. Without a fault the run describes the
// form's deck, whose total it shows; with one, the total stays while the counts are those it
// was of. Nothing is shown for values changed meanwhile.
export async function checkForm() {
  const worker = state.workers.check;
  if (worker === null || state.described === null) return;
  ++state.checks;
  const check = state.check;
  worker.cancel();
  const request = formRequest();
  // Every group, with or without a condition to count it in (one that every hand meets).
  if (request.conditions.length === 0 && request.tally === "" && request.given === "") {
    request.conditions = [`${cardKinds()[0].id}${state.described.grammar.relations[0].sign}0`];
  }
  request.groups = request.allGroups.map((g) => g.text);
  request.sources.groups = request.allGroups;
  request.roles = request.allRoles.map((r) => r.text);
  request.sources.roles = request.allRoles;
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
  const faults = [...(state.listFault ? [state.listFault] : []), ...run.faults,
    ...(state.countFault?.check === check ? [state.countFault.fault] : [])];
  for (const fault of faults) placeFault(fault, request);
  state.faultsShown = check;
}

// The deck's size as the program reads the counts, unless the counts have changed meanwhile.
export async function checkDeck(deck) {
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
