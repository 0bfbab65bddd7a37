// The hand sizes by turn, going first and going second, as the program gives them, and the
// words under the hand field.

import { $ } from "./state.js";
import { firstHand, handValue, mostTurns, secondHand } from "./form.js";

// The cards drawn after the opening hand when each hand of a list draws the same (5+2,6+2: "2"),
// else "".
export function drawsOf(hand) {
  const items = hand.replaceAll(" ", "").split(",");
  const draws = new Set(items.map((item) => item.slice(item.indexOf("+") + 1 || item.length)));
  return draws.size === 1 ? [...draws][0] : "";
}

// The hand list with the cards drawn after each opening hand taken off (5+2 to 5).
const openingHands = (hand) => hand.replaceAll(" ", "").split(",").map((item) => item.split("+")[0]).join(",");

export function turnOfHands(hand) {
  const opening = drawsOf(hand) === "" && hand.includes("+") ? "" : openingHands(hand);
  for (let turn = 1; turn <= mostTurns(); ++turn) {
    if (opening === `${firstHand(turn)},${secondHand(turn)}`) return turn;
  }
  return 0;
}

// The name of a hand size: going first or second on the turn asked, or its cards; a hand dealt
// in stages (5+2) by its opening hand, with the cards of each stage.
export function handName(hand, turn) {
  const stages = String(hand).split("+");
  const cards = Number(stages[0]);
  const dealt = stages.map((n) => `${n}枚`).join("＋");
  const on = turn > 1 ? `${turn}ターン目` : "";
  if (cards === firstHand(Math.max(turn, 1)) && (turn > 0 || cards === firstHand(1))) return `先攻${on}（${dealt}）`;
  if (cards === secondHand(Math.max(turn, 1)) && (turn > 0 || cards === secondHand(1))) return `後攻${on}（${dealt}）`;
  return `手札${dealt}`;
}

export function fillTurns() {
  const turn = $("turn");
  turn.append(new Option("枚数を書く", "0"));
  for (let n = 1; n <= mostTurns(); ++n) {
    turn.append(new Option(`${n}ターン目（先攻${firstHand(n)}枚・後攻${secondHand(n)}枚）`, String(n)));
  }
}

export function showHandWords() {
  const hand = handValue();
  const turn = turnOfHands(hand);
  const draws = drawsOf(hand);
  $("turn").value = String(turn);
  $("draws").value = [...$("draws").options].some((o) => o.value === draws) ? draws : "";
  $("deck").classList.toggle("staged", hand.includes("+"));
  const more = draws === "" ? "" : `+${draws}`;
  $("hand-words").textContent = turn > 0
    ? `${handName(`${firstHand(turn)}${more}`, turn)}と${handName(`${secondHand(turn)}${more}`, turn)}` : "";
}

// The hand list of the form with each hand drawing draws cards after it ("" for none).
export function handsDrawing(hand, draws) {
  return openingHands(hand).split(",").map((item) => `${item}${draws === "" ? "" : `+${draws}`}`).join(",");
}

// The deck's total as the program reads the counts: 計40枚, or its range; nothing while a count
// is no count. The program tells it with the form's check.
export function showDeckTotal(size) {
  $("deck-total").textContent = size === undefined ? "" : size[0] === size[1] ? `計${size[0]}枚` : `計${size[0]}〜${size[1]}枚`;
}
