// Compiled, never run, by the tests Cp932.ALiteralItWritesCompiles and
// Cp932.ALiteralItCannotWriteStopsTheBuild: the text that
// ZANBERG_LITERAL picks must compile for 0 and must not for the others.
#include "text/cp932.h"

#if ZANBERG_LITERAL == 0
// Characters whose second byte is 0x5C, a full-width form and ASCII.
constexpr auto kText = zanberg::text::fixedText<u8"能力の表示、ソース：Ａ1">;
#elif ZANBERG_LITERAL == 1
// CP932 writes 鰻, but no text of the program holds it, so its code is not in the sources.
constexpr auto kText = zanberg::text::fixedText<u8"鰻">;
#elif ZANBERG_LITERAL == 2
// The euro sign, which CP932 cannot write at all.
constexpr auto kText = zanberg::text::fixedText<u8"€">;
#elif ZANBERG_LITERAL == 3
// A lead byte of a three-byte character with nothing after it: no UTF-8.
constexpr auto kText = zanberg::text::fixedText<u8"能\xE8">;
#elif ZANBERG_LITERAL == 4
// A continuation byte on its own.
constexpr auto kText = zanberg::text::fixedText<u8"\x80">;
#endif

static_assert(!kText.cp932.empty());
