#!/usr/bin/env python3
"""Writes code page 932 both ways, from Python's own cp932 codec, into three headers of
src/text/: cp932_table.h, every code, for the conversions of the running program
(encodings.cc); cp932_writable.h, which characters CP932 writes, as bits; and
cp932_source_codes.h, the codes of the sources' own characters, for the texts' conversion at
compile time.

- kCp932Decode: the character of every two-byte code, 0 where the code has none, indexed by
  lead byte (0x81-0x9F, 0xE0-0xFC) and trail byte (0x40-0x7E, 0x80-0xFC); one-byte codes are
  ASCII and the half-width katakana 0xA1-0xDF (U+FF61-U+FF9F).
- kCp932Encode: the two-byte code of every character that has one, sorted by character; of a
  character with several codes, the one that Windows writes: one of JIS X 0208, then of the
  NEC row 13 (lead 0x87), then of the IBM extensions (0xFA-0xFC), before one of the NEC-selected
  IBM extensions (0xED, 0xEE).
- kCp932SourceCodes: the rows of kCp932Encode of the characters above ASCII that the sources of
  src/ hold, for a build that carries no more (the WebAssembly module).

Run it again after a source gains a character: python3 tools/cp932_table.py
"""
import pathlib

root = pathlib.Path(__file__).resolve().parent.parent
target = root / "src" / "text" / "cp932_table.h"
small = root / "src" / "text" / "cp932_source_codes.h"
writable = root / "src" / "text" / "cp932_writable.h"

LEADS = list(range(0x81, 0xA0)) + list(range(0xE0, 0xFD))
TRAILS = list(range(0x40, 0x7F)) + list(range(0x80, 0xFD))

def rank(code):
    """The order in which Windows prefers the codes of one character."""
    lead = code >> 8
    return 3 if lead in (0xED, 0xEE) else 2 if lead >= 0xFA else 1 if lead == 0x87 else 0


decode = []
encode = {}
for lead in LEADS:
    for trail in TRAILS:
        try:
            character = bytes([lead, trail]).decode("cp932")
        except UnicodeDecodeError:
            decode.append(0)
            continue
        assert len(character) == 1 and ord(character) < 0x10000
        decode.append(ord(character))
        code = lead << 8 | trail
        if ord(character) not in encode or rank(code) < rank(encode[ord(character)]):
            encode[ord(character)] = code

sources = [
    path.read_text(encoding="utf-8")
    for path in sorted((root / "src").rglob("*"))
    if path.suffix in (".h", ".cc") and path not in (target, small, writable)
]
used = sorted({ord(c) for source in sources for c in source if ord(c) > 0x7F})
missing = [chr(c) for c in used if c not in encode]
assert not missing, f"characters of the sources without a CP932 code: {missing}"


def rows(items, per_line):
    lines = []
    for start in range(0, len(items), per_line):
        lines.append("    " + " ".join(items[start:start + per_line]))
    return "\n".join(lines)


HEADER = """// {what}, made by tools/cp932_table.py from Python's
// cp932 codec: do not edit; run the tool again.
#ifndef {guard}
#define {guard}

{includes}

namespace zanberg::text {{
{preamble}
// clang-format off
{body}
// clang-format on

}}  // namespace zanberg::text

#endif  // {guard}
"""

full = f"""// The lead bytes and trail bytes of the two-byte codes, in the order of kCp932Decode.
inline constexpr int kCp932Leads = {len(LEADS)};
inline constexpr int kCp932Trails = {len(TRAILS)};

// The character of each two-byte code, 0 where it has none.
inline constexpr char16_t kCp932Decode[kCp932Leads * kCp932Trails] = {{
{rows([f"0x{c:04X}," for c in decode], 12)}
}};

// The code of each character, sorted by character.
inline constexpr Cp932Code kCp932Encode[] = {{
{rows([f"{{0x{c:04X}, 0x{encode[c]:04X}}}," for c in sorted(encode)], 6)}
}};"""

sources_body = f"""// The code of each character above ASCII that the sources hold, sorted by character.
inline constexpr Cp932Code kCp932SourceCodes[] = {{
{rows([f"{{U'{chr(c)}', 0x{encode[c]:04X}}}," for c in used], 6)}
}};"""

target.write_text(HEADER.format(what="Code page 932 both ways", guard="ZANBERG_TEXT_CP932_TABLE_H_",
                                includes='#include "text/cp932_source_codes.h"', preamble="",
                                body=full), encoding="utf-8")
small.write_text(HEADER.format(what="The CP932 codes of the sources' characters",
                               guard="ZANBERG_TEXT_CP932_SOURCE_CODES_H_", includes="#include <cstdint>",
                               preamble="""
// One character and its two-byte code.
struct Cp932Code {
  char32_t character;
  std::uint16_t code;
};
""", body=sources_body), encoding="utf-8")
words = [0] * 1024
for c in list(encode) + list(range(0x80)) + list(range(0xFF61, 0xFFA0)):
    words[c >> 6] |= 1 << (c & 63)
writable.write_text(HEADER.format(
    what="The characters that CP932 writes", guard="ZANBERG_TEXT_CP932_WRITABLE_H_",
    includes="#include <cstdint>", preamble="",
    body="// Bit c % 64 of word c / 64: whether CP932 has a code for the character c of the BMP.\n"
         "inline constexpr std::uint64_t kCp932Writable[1024] = {\n"
         + rows([f"0x{w:016X}," for w in words], 4) + "\n};"), encoding="utf-8")
print(f"{sum(1 for c in decode if c)} codes, {len(encode)} characters, {len(used)} of the sources")
