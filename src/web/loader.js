// The page's first script. The page's styles, its own script, its Worker's script, the markup
// of its main part and the program's module come packed in one gzip stream, written 7 bits a
// character (none of them a quote, a backslash, a line end or "<"): this unpacks them, puts the
// styles and the markup in place, leaves the Worker's script and the module to the page's
// script, and runs it. The page shows once its styles are in place; a browser that cannot
// unpack them gets a message, unstyled.
"use strict";

// The packed stream, and the 7-bit values that it writes as characters from U+0100 on.
const PACKED = "@PACKED@";
const UNSAFE = "@UNSAFE@";

// The bytes that text writes, 7 bits a character (the first bit the most significant): a
// character below U+0080 is its own value; one from U+0100 on is UNSAFE's value at its place
// (bits 7 to 9 of its code less 0x100), then the value of its low 7 bits. The first 4 bytes
// are the number of bytes that follow (big-endian), the bits after them padding.
function bytesOf(text) {
  const bytes = new Uint8Array(2 * text.length + 4);
  let held = 0;
  let bits = 0;
  let out = 0;
  const put = (value) => {
    held = (held << 7) | value;
    bits += 7;
    if (bits >= 8) {
      bits -= 8;
      bytes[out++] = (held >> bits) & 255;
      held &= (1 << bits) - 1;
    }
  };
  for (let i = 0; i < text.length; ++i) {
    const code = text.charCodeAt(i);
    if (code < 128) {
      put(code);
    } else {
      put(UNSAFE[(code - 256) >> 7]);
      put((code - 256) & 127);
    }
  }
  const length = new DataView(bytes.buffer).getUint32(0);
  return bytes.subarray(4, 4 + length);
}

(async () => {
  try {
    const stream = new Blob([bytesOf(PACKED)]).stream().pipeThrough(new DecompressionStream("gzip"));
    const all = new Uint8Array(await new Response(stream).arrayBuffer());
    // The lengths in bytes of the styles, the page's script and the Worker's and the markup of
    // the page's main part, those four, then the module.
    const lengths = new DataView(all.buffer);
    const ends = [16];
    for (let i = 0; i < 4; ++i) ends.push(ends[i] + lengths.getUint32(4 * i, true));
    const decoder = new TextDecoder();
    const text = (i) => decoder.decode(all.subarray(ends[i], ends[i + 1]));
    window.zanbergPacked = { worker: text(2), module: all.subarray(ends[4]) };
    document.querySelector("main").innerHTML = text(3);
    const styles = document.createElement("style");
    styles.textContent = text(0);
    document.head.append(styles);
    document.documentElement.classList.add("styled");
    const script = document.createElement("script");
    script.textContent = text(1);
    document.body.append(script);
  } catch (error) {
    document.documentElement.classList.add("styled");
    document.getElementById("load-why").textContent = error.message;
    document.getElementById("load-error").hidden = false;
  }
})();
