// The dialogue: one run of the program for the whole session. It waits at each read for the
// next answer and keeps its state between answers; each answer's screen is what the program
// writes after it.

import { $, state } from "./state.js";
import { start } from "./main.js";
import { ENVIRONMENT, decoder, failureText } from "./program.js";

export const screen = $("screen");

export const answer = $("answer");

export const sendButton = $("send");

export const newSession = $("new-session");

// The screen keeps the last lines, as a terminal's scrollback does: blocks of lines, each line
// a block of its own, so that a new answer's screen costs the same however long the session.
export const LINES_PER_BLOCK = 100;

export const SCROLLBACK_BLOCKS = 10;

export function newLine() {
  let block = screen.lastElementChild;
  if (block === null || block.childElementCount === LINES_PER_BLOCK) {
    block = document.createElement("div");
    screen.append(block);
    if (screen.childElementCount > SCROLLBACK_BLOCKS) screen.firstElementChild.remove();
  }
  state.lastLine = document.createElement("div");
  block.append(state.lastLine);
}

export function show(text) {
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

export function setDialogue(dialogue) {
  state.dialogue = dialogue;
  screen.dataset.state = dialogue;
}

export function setOver(over) {
  answer.disabled = over;
  sendButton.disabled = over;
  newSession.hidden = !over;
  setDialogue(over ? "ended" : "waiting");
  if (over) newSession.focus();
}

export function showStep(step) {
  show(decoder.decode(step.output));
  setOver(step.status !== null);
}

export async function startSession() {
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
export async function answerTypedLines() {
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
