// The deck form: the deck, the hand sizes, the player's groups and conditions, read as the
// request that the program is run on.

import { $, state } from "./state.js";

export const deckForm = $("deck");

// The deck the form shows first, a count for each kind of card in the program's order.
export const EXAMPLE_DECK = [4, 12, 14, 10];

// The kinds of cards, whose counts make a deck, in the program's order.
export const cardKinds = () => state.described.kinds.filter((kind) => kind.group);

export const countFields = () => cardKinds().map((kind) => deckForm.elements[kind.id]);

// The hand sizes of turn n (from 1), going first and second: each turn draws one card more. (The
// program's numbers come as it wrote them, as text.)
export const firstHand = (turn) => Number(state.described.turns.first[turn - 1]);

export const secondHand = (turn) => Number(state.described.turns.second[turn - 1]);

// The last turn whose hands the program counts.
export const mostTurns = () => Number(state.described.turns.last);

export const defaultHands = () => `${firstHand(1)},${secondHand(1)}`;

export function figure(value) {
  return value === null || value === undefined ? "" : String(value);
}

export function element(tag, className, text) {
  const made = document.createElement(tag);
  if (className) made.className = className;
  if (text !== undefined) made.textContent = text;
  return made;
}

export function deckValue() {
  return countFields().map((field) => field.value.trim()).join(",");
}

export function handValue() {
  return deckForm.elements.hand.value.trim();
}

export const groupRows = () => [...document.querySelectorAll("#groups .group")];

export const conditionBoxes = () => [...document.querySelectorAll("#conditions .condition")];

export const roleRows = () => [...document.querySelectorAll("#roles .role")];

// What a term or a role's member counts as the address keeps it: a kind or a list's role as it
// is, a group or a role of the form by its place among the rows (their ids are the page's own).
export function valueInAddress(value) {
  if (value.startsWith("group:")) return `group:${groupRows().findIndex((row) => row.id === value.slice(6))}`;
  if (value.startsWith("rolerow:")) return `rolerow:${roleRows().findIndex((row) => row.id === value.slice(8))}`;
  return value;
}

// The value of a term or a member from the address: valueInAddress undone.
export function valueFromAddress(value) {
  const [kind, place] = [value.slice(0, value.indexOf(":")), Number(value.slice(value.indexOf(":") + 1))];
  if (kind === "group") return groupRows()[place] === undefined ? "" : `group:${groupRows()[place].id}`;
  if (kind === "rolerow") return roleRows()[place] === undefined ? "" : `rolerow:${roleRows()[place].id}`;
  return value;
}

// The roles of the form as --role takes them (NAME=MEMBER,...), each with its row: its members
// the groups (by name) and kinds checked; a row with no name and no member is no role.
export function rolesOfForm() {
  return roleRows().map((row) => {
    const members = [...row.querySelectorAll(".members input:checked")].map((box) => termName(box.value));
    const name = row.querySelector(".name").value.trim();
    return { row, text: `${name}=${members.join(",")}`, empty: name === "" && members.length === 0 };
  }).filter((role) => !role.empty);
}

export const kindName = (id) => state.described.kinds.find((kind) => kind.id === id)?.name ?? id;

// A name as the command line takes it: in the program's brackets (「」) when it holds a blank or
// a sign of a group's or a condition's own, as a deck list's card name may.
export function nameInCommand(name) {
  const [open, close] = state.described.grammar.name;
  return /[\s=@,]/.test(name) ? `${open}${name}${close}` : name;
}

// The groups as the command line writes them (NAME=COUNT@KIND, the kind by its id or, with
// kindWord, by another of its words), each with its row; a row left empty is no group.
export function groupsOfForm(kindWord = (id) => id) {
  return groupRows().filter((row) => row.dataset.list === undefined).map((row) => ({
    row,
    text: `${nameInCommand(row.querySelector(".name").value.trim())}=${row.querySelector(".count").value.trim()}@${kindWord(row.querySelector(".kind").value)}`,
    empty: row.querySelector(".name").value.trim() === "" && row.querySelector(".count").value.trim() === "",
  })).filter((group) => !group.empty);
}

// What a term counts, as the condition names it and as the page says it.
export function termName(value) {
  const [open, close] = state.described.grammar.name;
  if (value.startsWith("group:")) {
    const row = document.getElementById(value.slice(6));
    if (row === null) return "";
    const name = row.querySelector(".name").value.trim();
    return row.dataset.list === undefined ? nameInCommand(name) : `${open}${name}${close}`;
  }
  if (value.startsWith("role:")) return `${open}${value.slice(5)}${close}`;
  if (value.startsWith("rolerow:")) {
    const row = document.getElementById(value.slice(8));
    return row === null ? "" : nameInCommand(row.querySelector(".name").value.trim());
  }
  return kindName(value.slice(5));
}

// What a term counts as the page says it: a name without brackets.
export function termWords(value) {
  const [open, close] = state.described.grammar.name;
  const name = termName(value);
  return name.startsWith(open) && name.endsWith(close) ? name.slice(open.length, name.length - close.length) : name;
}

// The conditions of the form, each its own --when: its terms joined by the program's Japanese
// word for "and" or "or", in the kinds' Japanese names; with the page's words for each, and
// where each one came from (a box of the form, or a line of the typed field).
export function conditionsOfForm() {
  const conditions = [];
  const { grammar } = state.described;
  const staged = handValue().includes("+");
  for (const box of conditionBoxes()) {
    const terms = [...box.querySelectorAll(".term")].map((term) => {
      const value = term.querySelector(".name").value;
      const different = term.querySelector(".different").checked;
      const name = termName(value);
      const stage = staged ? term.querySelector(".stage").value : "";
      // A term counts the cards of its name, or with 種類を数える the different cards of it; in
      // a hand dealt in stages, of the opening hand or up to a stage when asked.
      const counted = different ? `${grammar.distinct.words.at(-1)}(${name})` : name;
      const spoken = termWords(value);
      return {
        term,
        value,
        different,
        stage,
        counted: stage === "" ? counted
          : stage === "1" ? `${grammar.opening.words.at(-1)}(${counted})` : `${grammar.by.words.at(-1)}(${stage}, ${counted})`,
        spoken: stage === "" ? spoken : `${term.querySelector(".stage").selectedOptions[0].text}${spoken}`,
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
      pieces.push([t.counted, t.term.querySelector(t.stage !== "" ? ".stage" : t.different ? ".different" : ".name")],
        [t.relation.value, t.relation], [t.count, t.term.querySelector(".count")]);
    });
    if (apart) pieces.push([")", join]);
    // Of different cards, a count of kinds (種類) in place of cards (枚).
    const reading = (t) => t.relation.selectedOptions[0].text.replace(/^枚/, t.different ? "種類" : "枚");
    const words = terms.map((t) => `${t.spoken} ${t.count}${reading(t)}`);
    const given = box.querySelector(".given").checked;
    const spoken = apart ? `${words.join(" と ")}（別々のカード）` : words.join(` ${join.value} `);
    conditions.push({
      // The box as the address keeps it: its join, and each term's name (a kind, a role, or a
      // group by its place among the rows), relation, count, whether it counts kinds and up to
      // which stage; and whether the others are counted under it.
      row: [join.value, terms.map((t) => [valueInAddress(t.value),
        t.relation.value, t.count, t.different, t.term.querySelector(".stage").value]), given],
      text: pieces.map(([text]) => text).join(""),
      words: given ? `${spoken} のとき` : spoken,
      given,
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
export function formRequest() {
  const conditions = conditionsOfForm();
  const allGroups = groupsOfForm();
  const tally = $("tally").value === "" ? "" : termName($("tally").value);
  const given = conditions.find((c) => c.given);
  const asked = conditions.filter((c) => !c.given);
  const groups = conditions.length === 0 && tally === "" ? [] : allGroups;
  const allRoles = rolesOfForm();
  const roles = conditions.length === 0 && tally === "" ? [] : allRoles;
  return {
    roles: roles.map((r) => r.text),
    allRoles,
    list: state.list?.text ?? null,
    tally,
    tallyWords: $("tally").value === "" ? "" : termWords($("tally").value),
    deck: deckValue(),
    hand: handValue() || defaultHands(),
    groups: groups.map((g) => g.text),
    allGroups,
    rows: conditions.filter((c) => c.box !== undefined).map((c) => c.row),
    typed: conditions.filter((c) => c.box === undefined).map((c) => c.text),
    conditions: asked.map((c) => c.text),
    given: given?.text ?? "",
    givenWords: given?.words ?? "",
    words: Object.fromEntries(conditions.map((c) => [c.text, c.words])),
    sources: { groups, roles, conditions: asked, given },
    turn: Number($("turn").value),
  };
}
