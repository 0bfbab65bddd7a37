// The address: the form as it was made, so that a link restores the rows and shows the same
// results, and the history steps through them.

import { $, state } from "./state.js";
import { DESCRIBE, checkDeck, clearFaults, fillFromList, readList } from "./faults.js";
import { cardKinds, countFields, deckForm, deckValue, defaultHands, formRequest, roleRows, valueFromAddress,
  valueInAddress } from "./form.js";
import { clearResults, showResults } from "./results.js";
import { addCondition, addGroup, addRole, addTerm, showWords } from "./rows.js";
import { showDeckTotal, showHandWords } from "./turns.js";

// The form as it was made: the deck, every group, each condition of the form as its row
// (row=JSON) and each typed one as its text (when=), and the hand sizes.
export function addressOf(request) {
  const params = new URLSearchParams();
  params.set("deck", request.deck);
  if (request.list !== null) params.set("list", request.list);
  for (const group of request.allGroups) params.append("group", group.text);
  // Each role of the form as its row: its name and its members by place (valueInAddress).
  for (const { row } of request.allRoles) {
    params.append("role", JSON.stringify([row.querySelector(".name").value.trim(),
      [...row.querySelectorAll(".members input:checked")].map((input) => valueInAddress(input.value))]));
  }
  if (request.tally !== "") params.set("tally", $("tally").value);
  for (const row of request.rows) params.append("row", JSON.stringify(row));
  for (const condition of request.typed) params.append("when", condition);
  params.set("hand", request.hand);
  return `?${params}`;
}

// A new entry of the history, or, as the form is typed, the entry of the moment made to follow
// it (no entry per key).
export function putInAddress(search, replace = false) {
  if (search === location.search) return;  // the same results: no new history entry
  state.shownSearch = search;
  try {
    if (replace) history.replaceState(null, "", search);
    else history.pushState(null, "", search);
  } catch {
    // A page whose address cannot change (some file: pages): the form goes on as it is.
  }
}

// The form's address shared: through the system's share sheet where the browser has one, else
// copied, with a note either way.
export async function shareAddress() {
  putInAddress(addressOf(formRequest()), true);
  const note = $("share-note");
  const url = location.href;
  try {
    if (navigator.share !== undefined) {
      await navigator.share({ title: document.title, url });
      note.textContent = "";
      return;
    }
    await navigator.clipboard.writeText(url);
    note.textContent = "このフォームのアドレスをコピーしました。";
  } catch (error) {
    if (error?.name === "AbortError") return;  // the player closed the share sheet
    note.textContent = "コピーできませんでした。ブラウザーのアドレス欄からコピーしてください。";
  }
}

export function resetForm() {
  deckForm.reset();
  state.list = null;
  state.listRead = null;
  state.listFault = null;
  fillFromList();
  document.querySelector("#groups .rows").textContent = "";
  document.querySelector("#conditions .rows").textContent = "";
  document.querySelector("#roles .rows").textContent = "";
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
export async function showAddress() {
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
  const readGroups = async (some, deck) => {
    try {
      const run = await state.workers.check.values(["--deck", deck,
        ...some.flatMap((g) => ["--group", g]), "--when", always, ...DESCRIBE]);
      return run.status === 0 ? run.values[0].groups : null;
    } catch {
      return null;
    }
  };
  // A group on its own: against the link's deck, or, when that deck is no deck (39 cards) or
  // too small for it, against a deck of the most cards, all of one kind, each kind in turn.
  const readGroup = async (group) => {
    const most = state.described.limits.deck[1];
    const decks = [params.get("deck"), ...cardKinds().map((kind) =>
      cardKinds().map((other) => (other === kind ? most : 0)).join(","))];
    for (const deck of decks) {
      const read = await readGroups([group], deck);
      if (read !== null) return read[0];
    }
    return undefined;
  };
  // All at once, or when one has a fault, each on its own.
  let read = groups.length === 0 ? [] : await readGroups(groups, params.get("deck"));
  if (read === null) read = await Promise.all(groups.map(readGroup));
  groups.forEach((group, i) => {
    const named = read[i];
    if (named !== undefined) {
      addGroup(named.name, named.count[0] === named.count[1] ? `${named.count[0]}` : named.count.join("-"), named.kind);
    } else {
      // As the page wrote it, NAME=COUNT@KIND, its fault under it.
      const at = group.lastIndexOf("=");
      const rest = at < 0 ? "" : group.slice(at + 1);
      const kind = rest.lastIndexOf("@");
      const id = kind < 0 ? undefined : cardKinds().find((k) => k.id === rest.slice(kind + 1))?.id;
      addGroup(at < 0 ? group : group.slice(0, at), id === undefined ? rest : rest.slice(0, kind), id);
    }
  });
  for (const text of params.getAll("role")) {
    try {
      const [name, members] = JSON.parse(text);
      addRole(name);
      const row = roleRows().at(-1);
      const values = members.map(valueFromAddress);
      for (const input of row.querySelectorAll(".members input")) input.checked = values.includes(input.value);
    } catch {
      // A role that the page did not write: left out.
    }
  }
  for (const text of params.getAll("row")) {
    try {
      const [join, terms, given] = JSON.parse(text);
      const box = addCondition();
      box.querySelector(".join").value = join;
      box.querySelector(".given").checked = given === true;
      box.classList.toggle("given-box", given === true);
      box.querySelector(".term").remove();
      for (const [name, relation, count, different, stage] of terms) {
        const term = addTerm(box, valueFromAddress(name));
        term.querySelector(".relation").value = relation;
        term.querySelector(".count").value = count;
        term.querySelector(".different").checked = different === true;
        term.querySelector(".stage").value = typeof stage === "string" ? stage : "";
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
  request.link = true;  // a fault of it is shown, not focused (which would open a phone's keyboard)
  await showResults(request);
}
