// The page's start: what happens when the player acts, each event wired to its module, then
// the module compiled, the Workers started and the first screen shown.

import { addressOf, putInAddress, shareAddress, showAddress } from "./address.js";
import { $, state } from "./state.js";
import { chartHand, drawChart } from "./charts.js";
import { answer, answerTypedLines, newSession, sendButton, startSession } from "./dialogue.js";
import { formChanged, showFaults } from "./faults.js";
import { copyList, saveCsv, saveList } from "./files.js";
import { deckForm, deckValue, defaultHands, firstHand, formRequest, secondHand } from "./form.js";
import { ProgramWorker, WORKER_SOURCE, loadModule } from "./program.js";
import { moreConditions, moreTables, onMore, showResults, showSamples } from "./results.js";
import { addCondition, addGroup, addRole, savedNote } from "./rows.js";
import { keepDecks, listSaved, savedDecks, takeDescription } from "./saved.js";
import { handsDrawing, showHandWords } from "./turns.js";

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

$("turn").addEventListener("change", () => {
  const turn = Number($("turn").value);
  const hand = deckForm.elements.hand;
  if (turn > 0) hand.value = handsDrawing(`${firstHand(turn)},${secondHand(turn)}`, $("draws").value);
  showHandWords();
});

$("draws").addEventListener("change", () => {
  const hand = deckForm.elements.hand;
  hand.value = handsDrawing(hand.value.trim() || defaultHands(), $("draws").value);
  showHandWords();
});

// Before the program has said what the kinds are, the form has no rows to add.
$("add-group").addEventListener("click", () => {
  if (state.described !== null) addGroup().querySelector(".name").focus();
});

$("add-role").addEventListener("click", () => {
  if (state.described !== null) addRole().querySelector(".name").focus();
});

$("add-condition").addEventListener("click", () => {
  if (state.described !== null) addCondition().querySelector("select").focus();
});

deckForm.addEventListener("input", formChanged);

deckForm.addEventListener("change", formChanged);

// A field left shows the form's faults at once.
deckForm.addEventListener("focusout", showFaults);

onMore($("more-conditions"), () => moreConditions());

onMore($("more-tables"), () => moreTables());

onMore($("show-samples"), () => showSamples());

chartHand.addEventListener("change", () => {
  const shown = state.results.shown.standard;
  if (shown !== undefined) drawChart(shown.request, chartHand.value);
});

$("share").addEventListener("click", shareAddress);

$("save-list").addEventListener("click", saveList);

$("copy-list").addEventListener("click", copyList);

$("save-csv").addEventListener("click", () => saveCsv(false));

$("save-conditions-csv").addEventListener("click", () => saveCsv(true));

deckForm.addEventListener("submit", (event) => {
  event.preventDefault();
  if (state.workers.table === null || state.described === null) return;
  clearTimeout(state.checkTimer);
  clearTimeout(state.faultTimer);
  ++state.check;  // the results tell the faults now
  state.faultsShown = state.check;
  const request = formRequest();
  putInAddress(addressOf(request));
  showResults(request);
});

// A step in the history to another address shows it; a link within the page (#...) does not
// touch the form.
window.addEventListener("popstate", () => {
  if (state.workers.table !== null && location.search !== state.shownSearch) showAddress();
});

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

listSaved();

// On a phone, the bar goes while the answer fills the upper half of the screen.
new IntersectionObserver(([entry]) => document.body.classList.toggle("in-view", entry.isIntersecting),
  { rootMargin: "0px 0px -50% 0px" }).observe($("results"));

async function start() {
  try {
    const module = await loadModule();
    const url = URL.createObjectURL(new Blob([WORKER_SOURCE], { type: "text/javascript" }));
    state.workers.dialogue = new ProgramWorker(module, url);
    state.workers.table = new ProgramWorker(module, url);
    state.workers.check = new ProgramWorker(module, url);
  } catch (error) {
    $("load-why").textContent = error.message;
    $("load-error").hidden = false;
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
