// The few calls of WASI that the program makes, in JavaScript, for the page's Worker and for
// node (tools/wasi-run.mjs): its arguments and environment, standard input given piece by
// piece, standard output and error handed on as they are written, and its exit.
//
// The module is built with binaryen's Asyncify (src/web/CMakeLists.txt). A read of standard
// input that finds nothing to read, before the end of the input, suspends the program: its
// call stack is saved in the module's pause buffer and run() returns. give() adds input and
// resumes the program where it was, so that it keeps its state between pieces of input.
"use strict";

const WASI_SUCCESS = 0;
const WASI_BADF = 8;
const WASI_NOSYS = 52;
const WASI_PIPE = 64;
const WASI_SPIPE = 70;

// What proc_exit throws, through the module, to end its run.
class ProgramExit {
  constructor(status) {
    this.status = status;
  }
}

class ProgramRun {
  // Starts the program from module (a compiled WebAssembly.Module) with args, the arguments
  // after its name, and env, an object of environment variables. write(fd, bytes) takes what
  // it writes to standard output (1) or error (2) and returns false when that output is gone.
  // input, when given, is the whole of standard input (bytes), there from the start, so that
  // no read of it waits. Resolves once the program has ended or waits for input: see waiting
  // and status.
  static async start(module, { args = [], env = {}, write, input }) {
    const run = new ProgramRun(args, env, write);
    if (input !== undefined) {
      if (input.length > 0) run.input.push(input);
      run.inputEnded = true;
    }
    run.instance = await WebAssembly.instantiate(module, { wasi_snapshot_preview1: run.calls() });
    run.exports = run.instance.exports;
    run.resume();
    return run;
  }

  constructor(args, env, write) {
    const encoder = new TextEncoder();
    this.args = ["zanberg", ...args].map((a) => encoder.encode(`${a}\0`));
    this.env = Object.entries(env).map(([name, value]) => encoder.encode(`${name}=${value}\0`));
    this.write = write;
    this.input = [];  // the pieces not yet read, the first one perhaps in part
    this.inputEnded = false;
    this.waiting = false;  // suspended at a read
    this.status = null;  // the exit status, once the program has ended
  }

  // Adds bytes to standard input, or ends it when bytes is empty, and runs the program on
  // until it ends or waits again.
  give(bytes) {
    if (this.status !== null) return;
    if (bytes.length === 0) {
      this.inputEnded = true;
    } else {
      this.input.push(bytes);
    }
    if (this.waiting) this.resume();
  }

  resume() {
    const pauseBuffer = this.waiting ? this.pauseBuffer : null;
    this.waiting = false;
    try {
      if (pauseBuffer !== null) this.exports.asyncify_start_rewind(pauseBuffer);
      this.exports._start();
      if (this.waiting) {
        this.exports.asyncify_stop_unwind();
        return;
      }
      this.status = 0;
    } catch (exit) {
      if (!(exit instanceof ProgramExit)) throw exit;
      this.status = exit.status;
    }
  }

  view() {
    return new DataView(this.exports.memory.buffer);
  }

  bytesAt(pointer, length) {
    return new Uint8Array(this.exports.memory.buffer, pointer, length);
  }

  // Writes a list of strings at pointers and buffer, as args_get and environ_get do.
  putStrings(strings, pointers, buffer) {
    for (const [i, string] of strings.entries()) {
      this.view().setUint32(pointers + 4 * i, buffer, true);
      this.bytesAt(buffer, string.length).set(string);
      buffer += string.length;
    }
    return WASI_SUCCESS;
  }

  putSizes(strings, countPointer, sizePointer) {
    this.view().setUint32(countPointer, strings.length, true);
    this.view().setUint32(sizePointer, strings.reduce((sum, s) => sum + s.length, 0), true);
    return WASI_SUCCESS;
  }

  read(iovs, count, readPointer) {
    if (this.input.length === 0 && !this.inputEnded) {
      // Nothing yet: suspend here; the read is made again when the program resumes.
      this.pauseBuffer = this.exports.zanberg_pause_buffer();
      this.exports.asyncify_start_unwind(this.pauseBuffer);
      this.waiting = true;
      return WASI_SUCCESS;
    }
    let read = 0;
    for (let i = 0; i < count && this.input.length > 0; ++i) {
      const pointer = this.view().getUint32(iovs + 8 * i, true);
      const length = this.view().getUint32(iovs + 8 * i + 4, true);
      let done = 0;
      while (done < length && this.input.length > 0) {
        const piece = this.input[0];
        const part = piece.subarray(0, length - done);
        this.bytesAt(pointer + done, part.length).set(part);
        done += part.length;
        if (part.length === piece.length) {
          this.input.shift();
        } else {
          this.input[0] = piece.subarray(part.length);
        }
      }
      read += done;
    }
    this.view().setUint32(readPointer, read, true);
    return WASI_SUCCESS;
  }

  calls() {
    return {
      args_sizes_get: (count, size) => this.putSizes(this.args, count, size),
      args_get: (pointers, buffer) => this.putStrings(this.args, pointers, buffer),
      environ_sizes_get: (count, size) => this.putSizes(this.env, count, size),
      environ_get: (pointers, buffer) => this.putStrings(this.env, pointers, buffer),
      // The standard streams are neither terminals nor files: pipes, as far as WASI tells.
      fd_fdstat_get: (fd, pointer) => {
        if (fd > 2) return WASI_BADF;
        this.bytesAt(pointer, 24).fill(0);
        this.view().setBigUint64(pointer + 8, 0xffffffffn, true);
        return WASI_SUCCESS;
      },
      fd_read: (fd, iovs, count, readPointer) => {
        if (this.exports.asyncify_get_state() === 2) this.exports.asyncify_stop_rewind();
        if (fd !== 0) return WASI_BADF;
        return this.read(iovs, count, readPointer);
      },
      fd_write: (fd, iovs, count, writtenPointer) => {
        if (fd !== 1 && fd !== 2) return WASI_BADF;
        let written = 0;
        for (let i = 0; i < count; ++i) {
          const pointer = this.view().getUint32(iovs + 8 * i, true);
          const length = this.view().getUint32(iovs + 8 * i + 4, true);
          if (!this.write(fd, this.bytesAt(pointer, length).slice())) return WASI_PIPE;
          written += length;
        }
        this.view().setUint32(writtenPointer, written, true);
        return WASI_SUCCESS;
      },
      fd_seek: () => WASI_SPIPE,
      fd_close: () => WASI_SUCCESS,
      poll_oneoff: () => WASI_NOSYS,  // no read ever blocks: nothing to wait for
      proc_exit: (status) => {
        throw new ProgramExit(status);
      },
    };
  }
}

if (typeof module !== "undefined") module.exports = { ProgramRun };
