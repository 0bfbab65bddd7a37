// The page's first script. The page's styles, its own script, its Worker's script and the
// program's module come packed in one gzip stream, written in 85 characters of ASCII (4 bytes
// in 5 characters, none of them a quote, a backslash or "<"): this unpacks them, puts the
// styles in place, leaves the Worker's script and the module to the page's script, and runs
// it. The page shows once its styles are in place; a browser that cannot unpack them gets a
// message, unstyled.
"use strict";

// The packed stream, and its 85 digits in order.
const PACKED = "@PACKED@";
const DIGITS = "@DIGITS@";

// The bytes that text writes, 4 bytes (big-endian) in each 5 digits; the first 4 bytes are
// the number of bytes that follow, the rest of the last 4 being padding.
function bytesOf(text) {
  const value = new Uint8Array(128);
  for (let i = 0; i < DIGITS.length; ++i) value[DIGITS.charCodeAt(i)] = i;
  const bytes = new Uint8Array((text.length / 5) * 4);
  for (let at = 0, out = 0; at < text.length; at += 5, out += 4) {
    let word = 0;
    for (let i = 0; i < 5; ++i) word = word * 85 + value[text.charCodeAt(at + i)];
    bytes[out] = word >>> 24;
    bytes[out + 1] = (word >>> 16) & 255;
    bytes[out + 2] = (word >>> 8) & 255;
    bytes[out + 3] = word & 255;
  }
  const length = new DataView(bytes.buffer).getUint32(0);
  return bytes.subarray(4, 4 + length);
}

(async () => {
  try {
    const stream = new Blob([bytesOf(PACKED)]).stream().pipeThrough(new DecompressionStream("gzip"));
    const all = new Uint8Array(await new Response(stream).arrayBuffer());
    // The lengths in bytes of the styles, the page's script and the Worker's, those three,
    // then the module.
    const lengths = new DataView(all.buffer);
    const ends = [12];
    for (let i = 0; i < 3; ++i) ends.push(ends[i] + lengths.getUint32(4 * i, true));
    const decoder = new TextDecoder();
    const text = (i) => decoder.decode(all.subarray(ends[i], ends[i + 1]));
    window.zanbergPacked = { worker: text(2), module: all.subarray(ends[3]) };
    const styles = document.createElement("style");
    styles.textContent = text(0);
    document.head.append(styles);
    document.documentElement.classList.add("styled");
    const script = document.createElement("script");
    script.textContent = text(1);
    document.body.append(script);
  } catch (error) {
    document.documentElement.classList.add("styled");
    const shown = document.getElementById("load-error");
    shown.textContent = `このブラウザーではプログラムを動かせませんでした（${error.message}）。新しいブラウザーでお試しください。`;
    shown.hidden = false;
    for (const id of ["answer", "send"]) document.getElementById(id).disabled = true;
  }
})();
