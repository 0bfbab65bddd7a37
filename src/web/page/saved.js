// Saved decks: a deck with its groups and conditions, under a name, in the browser's storage;
// and the program's description, taken once at the start.

import { putInAddress, showAddress } from "./address.js";
import { $, state } from "./state.js";
import { EXAMPLE_DECK, cardKinds, deckForm, defaultHands, element } from "./form.js";
import { savedNote } from "./rows.js";
import { fillTurns } from "./turns.js";

export const SAVED_KEY = "zanberg.saved";

// The most cards that the form offers to draw after the opening hand (more can be typed).
export const DRAWS = 5;

export function savedDecks() {
  try {
    const saved = JSON.parse(localStorage.getItem(SAVED_KEY) ?? "[]");
    return Array.isArray(saved) ? saved.filter((d) => typeof d?.name === "string" && typeof d?.search === "string") : [];
  } catch {
    return [];
  }
}

export function keepDecks(decks) {
  try {
    localStorage.setItem(SAVED_KEY, JSON.stringify(decks));
  } catch {
    // A browser that keeps nothing: the list stays as it was.
  }
  listSaved();
}

export function listSaved() {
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
    // The focus stays where the player is: on 元に戻す once the deck is deleted, on the deck
    // once it is back.
    remove.addEventListener("click", () => {
      const before = savedDecks();
      keepDecks(before.filter((d) => d.name !== deck.name));
      savedNote(`「${deck.name}」を削除しました。`, [["元に戻す", () => {
        keepDecks(before);
        savedNote(`「${deck.name}」を戻しました。`);
        [...$("saved").querySelectorAll(".open")].find((b) => b.textContent === deck.name)?.focus();
      }]]);
      $("saved-note").querySelector("button").focus();
    });
    item.append(open, remove);
    list.append(item);
  }
}

// What the program says of its tables, and the form made of it: a count for each kind of card,
// the hand sizes going first and second, the turns, a group's kind among those that a group can
// be of, a term's name among all the kinds, the operators and the relations of a condition.
export async function takeDescription() {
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
  // A term counts the whole hand, or of a hand dealt in stages the cards up to one of them.
  const stage = $("term").content.querySelector(".stage");
  stage.append(new Option("全部で", ""), new Option("初手で", "1"));
  for (let n = 2; n < state.described.limits.stages; ++n) stage.append(new Option(`${n}段目までで`, String(n)));
  const draws = $("draws");
  draws.append(new Option("なし", ""));
  for (let n = 1; n <= DRAWS; ++n) draws.append(new Option(`${n}枚`, String(n)));
  const relations = $("term").content.querySelector(".relation");
  for (const relation of grammar.relations) relations.append(new Option(relation.reading, relation.sign));
  // The two ways a list may be written, in the program's kinds: a kind after each card, or a
  // heading of each kind above its cards.
  const named = cardKinds().map((kind) => kind.name);
  $("list-example").querySelector("pre").textContent = [
    "# 種類をカードごとに", `3 鋼の斥候 @${named[1]} 初動`, `2 星の導き @${named[2]} 展開`, `4 @${named[0]}`, "",
    "# 種類の見出しの下に", `【${named[1]}】`, "鋼の斥候 ×3 / 初動", "9", `【${named[2]}】(14)`, "星の導き ×2 / 展開", "12"].join("\n");
  $("typed-conditions").placeholder =
    `例：初動${grammar.relations[0].sign}1 ${grammar.or.words.at(-1)} ${cardKinds().at(-1).name}${grammar.relations[0].sign}1`;
}
