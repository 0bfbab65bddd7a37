// The program's Workers: each runs the unchanged program off the page's thread, a request at a
// time, answered or stopped within its time limit, and the words for a run that failed.

import { answer } from "./dialogue.js";
import { LEFT_OUT_SHOWN } from "./results.js";

// The program's module and the Worker's script (wasi.js, worker.js), as the page's first
// script (loader.js) unpacked them.
export const { module: MODULE_BYTES, worker: WORKER_SOURCE } = window.zanbergPacked;

// A request of the Worker (a run of the program, or tables that it keeps) that takes longer
// than this is stopped: its Worker is ended and started anew.
export const RUN_LIMIT_MS = 2000;


// The pause in the typing after which the answer is redrawn.
export const LIVE_DELAY_MS = 60;

// The pause of the typing after which the form's faults are shown (a field left shows them at
// once): longer than the gap between two keys, so that a value half typed shows none.
export const FAULT_DELAY_MS = 400;

// The program's command-line faults in Japanese, in UTF-8, as the page shows them.
export const ENVIRONMENT = { LANG: "ja_JP.UTF-8" };

export const decoder = new TextDecoder();

export class RunStopped extends Error {}

export class RunCancelled extends Error {}

// One Worker that runs the program, a request at a time, each answered or stopped in time.
export class ProgramWorker {
  constructor(module, url) {
    this.module = module;
    this.url = url;
    this.queue = Promise.resolve();
    this.generation = 0;  // requests of an earlier generation were cancelled
    this.requests = 0;  // the requests made, for the page's tests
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
    this.requests += 1;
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
export function loadModule() {
  return WebAssembly.compile(MODULE_BYTES);
}

export const STOPPED = `計算が${RUN_LIMIT_MS / 1000}秒を超えたので止めました。手札の枚数、条件や範囲を減らしてください。`;

export function failureText(error) {
  return error instanceof RunStopped ? STOPPED : `プログラムが止まりました：${error.message}`;
}
