// The page's Worker: it runs the program (ProgramRun, from wasi.js, which comes before this in
// the Worker's script) off the page's thread, so that no run can freeze the page, which ends
// the Worker when a run takes too long.
//
// Messages in: {type: "module", module} first; {type: "run", args, env}: a command line run
// to its end on no input; {type: "start", args, env}: the dialogue, started; {type: "line",
// bytes}: input for it (empty bytes end the input). Each run and each step of the dialogue
// answers with {status, output, errors}: the exit status (null while the dialogue waits for
// input) and what the program wrote to standard output and error since the last answer.
"use strict";

let programModule = null;
let dialogue = null;
let output = [];
let errors = [];
let queue = Promise.resolve();

function concatenate(pieces) {
  const all = new Uint8Array(pieces.reduce((sum, p) => sum + p.length, 0));
  let at = 0;
  for (const piece of pieces) {
    all.set(piece, at);
    at += piece.length;
  }
  return all;
}

function write(fd, bytes) {
  (fd === 1 ? output : errors).push(bytes);
  return true;
}

function answer(run) {
  const message = { status: run.status, output: concatenate(output), errors: concatenate(errors) };
  output = [];
  errors = [];
  postMessage(message, [message.output.buffer, message.errors.buffer]);
}

async function handle(message) {
  switch (message.type) {
    case "module":
      programModule = message.module;
      return;
    case "run": {
      const run = await ProgramRun.start(programModule, { args: message.args, env: message.env, write });
      run.give(new Uint8Array());
      answer(run);
      return;
    }
    case "start":
      dialogue = await ProgramRun.start(programModule, { args: message.args, env: message.env, write });
      answer(dialogue);
      return;
    case "line":
      dialogue.give(message.bytes);
      answer(dialogue);
      return;
  }
}

self.onmessage = ({ data }) => {
  queue = queue.then(() => handle(data)).catch((error) => {
    postMessage({ failure: String(error) });
  });
};
