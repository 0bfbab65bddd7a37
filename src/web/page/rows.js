// Groups and conditions: rows that the player adds, each field named for what it is for;
// rename, remove and undo.

import { $, state } from "./state.js";
import { formChanged } from "./faults.js";
import { cardKinds, conditionBoxes, conditionsOfForm, element, groupRows, roleRows } from "./form.js";

export function newId(prefix) {
  return `${prefix}${state.nextId++}`;
}

export function addGroup(name = "", count = "", kind = cardKinds()[0].id) {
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
export function noteIn(line, text, buttons = []) {
  line.textContent = text;
  for (const [label, action] of buttons) {
    const button = element("button", "", label);
    button.type = "button";
    button.addEventListener("click", action);
    line.append(" ", button);
  }
}

export const note = (text, buttons) => noteIn($("conditions-note"), text, buttons);

export const savedNote = (text, buttons) => noteIn($("saved-note"), text, buttons);

// A group removed. When conditions count it, the page first asks, naming them, and then
// removes them whole, never narrowing one to a wider question; 元に戻す puts the group and
// its conditions back where they were.
export function removeGroup(row) {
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
export function fillNames(select, groups, first = []) {
  const chosen = select.value;
  select.textContent = "";
  for (const option of first) select.append(option);
  for (const kind of state.described.kinds) select.append(new Option(kind.name, `kind:${kind.id}`));
  groups.forEach((row, g) => {
    select.append(new Option(row.querySelector(".name").value.trim() || `グループ${g + 1}`, `group:${row.id}`));
  });
  for (const role of state.list?.roles ?? []) select.append(new Option(`${role.name}（役割）`, `role:${role.name}`));
  roleRows().forEach((row, r) => {
    select.append(new Option(`${row.querySelector(".name").value.trim() || `役割${r + 1}`}（役割）`, `rolerow:${row.id}`));
  });
  if (chosen !== "") select.value = chosen;
}

// A role's members to choose: each group and each kind, those chosen kept.
function fillMembers(row, groups) {
  const box = row.querySelector(".members");
  const chosen = new Set([...box.querySelectorAll("input:checked")].map((input) => input.value));
  for (const label of box.querySelectorAll("label")) label.remove();
  const choices = [...groups.map((group, g) => [`group:${group.id}`, group.querySelector(".name").value.trim() || `グループ${g + 1}`]),
    ...state.described.kinds.map((kind) => [`kind:${kind.id}`, kind.name])];
  for (const [value, name] of choices) {
    const label = element("label");
    const input = element("input");
    Object.assign(input, { type: "checkbox", value, checked: chosen.has(value) });
    label.append(input, name);
    box.append(label);
  }
}

// A role of the form: a name and the groups and kinds that it counts together.
export function addRole(name = "", members = []) {
  const row = $("role-row").content.firstElementChild.cloneNode(true);
  row.id = newId("role");
  row.querySelector(".fault").id = `${row.id}-fault`;
  row.querySelector(".name").value = name;
  row.querySelector(".name").addEventListener("input", updateNames);
  row.querySelector(".remove").addEventListener("click", () => {
    row.remove();
    updateNames();
    formChanged();
  });
  document.querySelector("#roles .rows").append(row);
  fillMembers(row, groupRows());
  for (const input of row.querySelectorAll(".members input")) input.checked = members.includes(input.value);
  updateNames();
  return row;
}

// The names that a term can count, the kinds, each group and each role, and every field's
// name, as the rows now stand; a term keeps what it counts.
export function updateNames() {
  const groups = groupRows();
  fillNames($("tally"), groups, [new Option("なし", "")]);
  groups.forEach((row, i) => {
    const n = i + 1;
    row.querySelector(".name").setAttribute("aria-label", `グループ${n}の名前`);
    row.querySelector(".count").setAttribute("aria-label", `グループ${n}の枚数`);
    row.querySelector(".kind").setAttribute("aria-label", `グループ${n}の種類`);
    row.querySelector(".remove").setAttribute("aria-label", `グループ${n}を削除`);
  });
  roleRows().forEach((row, i) => {
    fillMembers(row, groups);
    row.querySelector(".name").setAttribute("aria-label", `役割${i + 1}の名前`);
    row.querySelector(".members legend").textContent = `役割${i + 1}にまとめるもの`;
    row.querySelector(".remove").setAttribute("aria-label", `役割${i + 1}を削除`);
  });
  conditionBoxes().forEach((box, i) => {
    const n = i + 1;
    box.querySelector(".number").textContent = `条件${n}`;
    box.querySelector(".join").setAttribute("aria-label", `条件${n}のつなぎ方`);
    box.querySelector(".add-term").setAttribute("aria-label", `条件${n}に項目を足す`);
    box.querySelector(".remove").setAttribute("aria-label", `条件${n}を削除`);
    box.querySelector(".given").setAttribute("aria-label", `条件${n}をほかの条件の前提にする`);
    [...box.querySelectorAll(".term")].forEach((term, k) => {
      const at = `条件${n}・項目${k + 1}`;
      term.querySelector(".name").setAttribute("aria-label", `${at}のカード`);
      term.querySelector(".count").setAttribute("aria-label", `${at}の枚数`);
      term.querySelector(".relation").setAttribute("aria-label", `${at}の比べ方`);
      term.querySelector(".remove").setAttribute("aria-label", `${at}を削除`);
      term.querySelector(".different").setAttribute("aria-label", `${at}の種類を数える`);
      term.querySelector(".stage").setAttribute("aria-label", `${at}を数える段`);
      fillNames(term.querySelector(".name"), groups);
    });
    showWords(box);
  });
}

export function showWords(box) {
  // A kind's cards are all alike to the program: no different cards of it to count.
  for (const term of box.querySelectorAll(".term")) {
    const kind = term.querySelector(".name").value.startsWith("kind:");
    term.querySelector(".distinct").hidden = kind;
    if (kind) term.querySelector(".different").checked = false;
  }
  const condition = conditionsOfForm().find((c) => c.box === box);
  box.querySelector(".words").textContent = condition === undefined ? "" : condition.words;
}

export function addTerm(box, name = `kind:${cardKinds()[0].id}`) {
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

export function addCondition() {
  const box = $("condition").content.firstElementChild.cloneNode(true);
  box.id = newId("condition");
  box.querySelector(".fault").id = `${box.id}-fault`;
  box.querySelector(".add-term").addEventListener("click", () => addTerm(box).querySelector("select").focus());
  box.querySelector(".remove").addEventListener("click", () => {
    box.remove();
    updateNames();
    formChanged();
  });
  // One condition at most is the others' given: checking one unchecks the one before.
  box.querySelector(".given").addEventListener("change", (event) => {
    for (const other of conditionBoxes()) {
      if (other !== box && event.target.checked) other.querySelector(".given").checked = false;
      other.classList.toggle("given-box", other.querySelector(".given").checked);
    }
  });
  document.querySelector("#conditions .rows").append(box);
  addTerm(box, groupRows().length > 0 ? `group:${groupRows()[0].id}` : undefined);
  return box;
}
