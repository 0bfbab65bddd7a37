// Compile-time conversion of UTF-8 literals into the fixed texts of text.h.
//
// The compilers this program supports cannot encode string literals as CP932, so the texts are
// written as UTF-8 literals and encoded here, in constant evaluation: fixedText<u8"..."> is a
// Text whose CP932 and UTF-8 bytes are held in static storage. A literal that holds a
// character missing from kCp932Codes, or malformed UTF-8, does not compile.
#ifndef ZANBERG_TEXT_CP932_H_
#define ZANBERG_TEXT_CP932_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string_view>

#include "text/text.h"
#include "text/utf8.h"

namespace zanberg::text {

// One character of the texts and its two-byte CP932 code.
struct Cp932Code {
  char32_t character;
  std::uint16_t code;
};

// Every character above ASCII that the texts use, sorted by code point. ASCII is encoded as
// itself. Made by tools/cp932_map.py; checked against the system's converter by the tests.
// clang-format off
inline constexpr Cp932Code kCp932Codes[] = {
    {U'”', 0x8168}, {U'→', 0x81A8}, {U'　', 0x8140}, {U'、', 0x8141}, {U'。', 0x8142}, {U'「', 0x8175},
    {U'」', 0x8176}, {U'あ', 0x82A0}, {U'い', 0x82A2}, {U'う', 0x82A4}, {U'え', 0x82A6}, {U'お', 0x82A8},
    {U'か', 0x82A9}, {U'が', 0x82AA}, {U'き', 0x82AB}, {U'ぎ', 0x82AC}, {U'く', 0x82AD}, {U'け', 0x82AF},
    {U'こ', 0x82B1}, {U'ご', 0x82B2}, {U'さ', 0x82B3}, {U'ざ', 0x82B4}, {U'し', 0x82B5}, {U'す', 0x82B7},
    {U'ず', 0x82B8}, {U'せ', 0x82B9}, {U'そ', 0x82BB}, {U'た', 0x82BD}, {U'だ', 0x82BE}, {U'っ', 0x82C1},
    {U'つ', 0x82C2}, {U'て', 0x82C4}, {U'で', 0x82C5}, {U'と', 0x82C6}, {U'ど', 0x82C7}, {U'な', 0x82C8},
    {U'に', 0x82C9}, {U'の', 0x82CC}, {U'は', 0x82CD}, {U'ば', 0x82CE}, {U'び', 0x82D1}, {U'ほ', 0x82D9},
    {U'ま', 0x82DC}, {U'み', 0x82DD}, {U'め', 0x82DF}, {U'も', 0x82E0}, {U'や', 0x82E2}, {U'よ', 0x82E6},
    {U'ら', 0x82E7}, {U'り', 0x82E8}, {U'る', 0x82E9}, {U'れ', 0x82EA}, {U'わ', 0x82ED}, {U'を', 0x82F0},
    {U'ん', 0x82F1}, {U'ア', 0x8341}, {U'ィ', 0x8342}, {U'イ', 0x8343}, {U'ウ', 0x8345}, {U'エ', 0x8347},
    {U'オ', 0x8349}, {U'カ', 0x834A}, {U'キ', 0x834C}, {U'ク', 0x834E}, {U'グ', 0x834F}, {U'サ', 0x8354},
    {U'ザ', 0x8355}, {U'シ', 0x8356}, {U'ジ', 0x8357}, {U'ス', 0x8358}, {U'ズ', 0x8359}, {U'セ', 0x835A},
    {U'ソ', 0x835C}, {U'タ', 0x835E}, {U'ダ', 0x835F}, {U'ッ', 0x8362}, {U'テ', 0x8365}, {U'デ', 0x8366},
    {U'ト', 0x8367}, {U'ド', 0x8368}, {U'バ', 0x836F}, {U'パ', 0x8370}, {U'フ', 0x8374}, {U'プ', 0x8376},
    {U'ヘ', 0x8377}, {U'ベ', 0x8378}, {U'ミ', 0x837E}, {U'ム', 0x8380}, {U'メ', 0x8381}, {U'モ', 0x8382},
    {U'ュ', 0x8385}, {U'ョ', 0x8387}, {U'ラ', 0x8389}, {U'リ', 0x838A}, {U'ル', 0x838B}, {U'レ', 0x838C},
    {U'ロ', 0x838D}, {U'ン', 0x8393}, {U'・', 0x8145}, {U'ー', 0x815B}, {U'一', 0x88EA}, {U'上', 0x8FE3},
    {U'下', 0x89BA}, {U'並', 0x95C0}, {U'了', 0x97B9}, {U'人', 0x906C}, {U'他', 0x91BC}, {U'以', 0x88C8},
    {U'件', 0x8C8F}, {U'任', 0x9443}, {U'体', 0x91CC}, {U'何', 0x89BD}, {U'余', 0x975D}, {U'作', 0x8DEC},
    {U'使', 0x8E67}, {U'信', 0x904D}, {U'個', 0x8CC2}, {U'値', 0x926C}, {U'入', 0x93FC}, {U'全', 0x9153},
    {U'分', 0x95AA}, {U'初', 0x8F89}, {U'利', 0x9798}, {U'前', 0x914F}, {U'力', 0x97CD}, {U'動', 0x93AE},
    {U'勝', 0x8F9F}, {U'半', 0x94BC}, {U'参', 0x8E51}, {U'召', 0x8FA2}, {U'右', 0x8945}, {U'号', 0x8D86},
    {U'各', 0x8A65}, {U'合', 0x8D87}, {U'名', 0x96BC}, {U'和', 0x9861}, {U'問', 0x96E2}, {U'喚', 0x8AAB},
    {U'回', 0x89F1}, {U'囲', 0x88CD}, {U'在', 0x8DDD}, {U'場', 0x8FEA}, {U'境', 0x8BAB}, {U'多', 0x91BD},
    {U'大', 0x91E5}, {U'失', 0x8EB8}, {U'奨', 0x8FA7}, {U'始', 0x8E6E}, {U'字', 0x8E9A}, {U'存', 0x91B6},
    {U'対', 0x91CE}, {U'小', 0x8FAC}, {U'少', 0x8FAD}, {U'幅', 0x959D}, {U'度', 0x9378}, {U'式', 0x8EAE},
    {U'引', 0x88F8}, {U'形', 0x8C60}, {U'後', 0x8CE3}, {U'得', 0x93BE}, {U'思', 0x8E76}, {U'戻', 0x96DF},
    {U'手', 0x8EE8}, {U'択', 0x91F0}, {U'押', 0x899F}, {U'推', 0x9084}, {U'損', 0x91B9}, {U'数', 0x9094},
    {U'整', 0x90AE}, {U'文', 0x95B6}, {U'料', 0x97BF}, {U'方', 0x95FB}, {U'書', 0x8F91}, {U'札', 0x8E44},
    {U'条', 0x8FF0}, {U'来', 0x9788}, {U'枚', 0x9687}, {U'果', 0x89CA}, {U'機', 0x8B40}, {U'次', 0x8E9F},
    {U'比', 0x94E4}, {U'求', 0x8B81}, {U'法', 0x9640}, {U'減', 0x8CB8}, {U'無', 0x96B3}, {U'照', 0x8FC6},
    {U'率', 0x97A6}, {U'環', 0x8AC2}, {U'用', 0x9770}, {U'画', 0x89E6}, {U'番', 0x94D4}, {U'目', 0x96DA},
    {U'知', 0x926D}, {U'確', 0x8A6D}, {U'示', 0x8EA6}, {U'私', 0x8E84}, {U'種', 0x8EED}, {U'算', 0x8E5A},
    {U'範', 0x94CD}, {U'約', 0x96F1}, {U'級', 0x8B89}, {U'素', 0x9166}, {U'細', 0x8DD7}, {U'終', 0x8F49},
    {U'組', 0x9167}, {U'結', 0x8C8B}, {U'続', 0x91B1}, {U'罠', 0xE3A9}, {U'者', 0x8ED2}, {U'能', 0x945C},
    {U'英', 0x8970}, {U'葉', 0x9774}, {U'行', 0x8D73}, {U'表', 0x955C}, {U'製', 0x90BB}, {U'要', 0x9776},
    {U'見', 0x8CA9}, {U'規', 0x8B4B}, {U'角', 0x8A70}, {U'言', 0x8CBE}, {U'計', 0x8C76}, {U'詳', 0x8FDA},
    {U'認', 0x9446}, {U'負', 0x9589}, {U'責', 0x90D3}, {U'起', 0x8B4E}, {U'超', 0x92B4}, {U'較', 0x8A72},
    {U'送', 0x9197}, {U'通', 0x92CA}, {U'選', 0x9149}, {U'部', 0x9594}, {U'限', 0x8CC0}, {U'面', 0x96CA},
    {U'題', 0x91E8}, {U'類', 0x97DE}, {U'高', 0x8D82}, {U'魔', 0x9682}, {U'％', 0x8193}, {U'（', 0x8169},
    {U'）', 0x816A}, {U'１', 0x8250}, {U'２', 0x8251}, {U'３', 0x8252}, {U'４', 0x8253}, {U'５', 0x8254},
    {U'：', 0x8146}, {U'＠', 0x8197}, {U'Ｃ', 0x8262}, {U'Ｌ', 0x826B}, {U'Ｐ', 0x826F}, {U'Ｒ', 0x8271},
    {U'Ｕ', 0x8274}, {U'［', 0x816D}, {U'］', 0x816E},
};

// The encoder's binary search needs the rows in order of code point.
inline constexpr bool kCodesAreSorted = [] {
  for (std::size_t i = 1; i < std::size(kCp932Codes); ++i) {
    if (!(kCp932Codes[i - 1].character < kCp932Codes[i].character)) return false;
  }
  return true;
}();
static_assert(kCodesAreSorted, "kCp932Codes must be sorted by code point");
// clang-format on

// The row of character in kCp932Codes, or its end when the texts have no such character.
constexpr const Cp932Code* findCp932Code(char32_t character) {
  const auto* row = std::lower_bound(
      std::begin(kCp932Codes), std::end(kCp932Codes), character,
      [](const Cp932Code& code, char32_t wanted) { return code.character < wanted; });
  return row != std::end(kCp932Codes) && row->character == character ? row : std::end(kCp932Codes);
}

// A UTF-8 string literal usable as a template argument; bytes holds its terminating NUL.
template <std::size_t N>
struct Utf8Literal {
  char8_t bytes[N];

  constexpr Utf8Literal(const char8_t (&literal)[N]) { std::copy_n(literal, N, bytes); }
};

namespace internal {

// Called where a literal has a character that CP932 cannot write. It is not constexpr, so that
// the literal's conversion, which runs at compile time, fails there; the program never calls
// it when it runs.
[[noreturn]] inline void invalidText() { std::terminate(); }

// Decodes the character that starts at bytes[i] and moves i past it; a literal that is no
// UTF-8 does not compile. Bytes N - 1 is the literal's NUL.
template <std::size_t N>
constexpr char32_t decodeUtf8(const char8_t (&bytes)[N], std::size_t& i) {
  const Utf8Character decoded = text::decodeUtf8(bytes + i, N - 1 - i);
  if (decoded.length == 0) invalidText();
  i += decoded.length;
  return decoded.character;
}

constexpr std::uint16_t cp932Code(char32_t character) {
  const Cp932Code* row = findCp932Code(character);
  if (row == std::end(kCp932Codes)) invalidText();
  return row->code;
}

// Number of CP932 bytes of the literal, its NUL not counted.
template <Utf8Literal text>
constexpr std::size_t cp932Length() {
  std::size_t length = 0;
  for (std::size_t i = 0; i < sizeof text.bytes - 1;) {
    length += decodeUtf8(text.bytes, i) < 0x80 ? 1 : 2;
  }
  return length;
}

template <std::size_t N>
struct Bytes {
  char bytes[N + 1];  // with a NUL, so that no array is empty
};

template <Utf8Literal text>
constexpr Bytes<cp932Length<text>()> encodeCp932() {
  Bytes<cp932Length<text>()> encoded{};
  std::size_t out = 0;
  for (std::size_t i = 0; i < sizeof text.bytes - 1;) {
    const char32_t character = decodeUtf8(text.bytes, i);
    if (character < 0x80) {
      encoded.bytes[out++] = static_cast<char>(character);
      continue;
    }
    const std::uint16_t code = cp932Code(character);
    encoded.bytes[out++] = static_cast<char>(code >> 8);
    encoded.bytes[out++] = static_cast<char>(code & 0xFF);
  }
  return encoded;
}

// The literal's own bytes as char, checked to be UTF-8 of characters that CP932 holds.
template <Utf8Literal text>
constexpr Bytes<sizeof text.bytes - 1> copyUtf8() {
  Bytes<sizeof text.bytes - 1> copy{};
  for (std::size_t i = 0; i < sizeof text.bytes - 1;) {
    const std::size_t start = i;
    const char32_t character = decodeUtf8(text.bytes, i);
    if (character >= 0x80) cp932Code(character);
    for (std::size_t j = start; j < i; ++j) copy.bytes[j] = static_cast<char>(text.bytes[j]);
  }
  return copy;
}

template <Utf8Literal text>
inline constexpr Bytes<cp932Length<text>()> kCp932 = encodeCp932<text>();

template <Utf8Literal text>
inline constexpr Bytes<sizeof text.bytes - 1> kUtf8 = copyUtf8<text>();

// Splits a text at its one conversion "%.0f" or "%.1f". '%' is ASCII and never the second
// byte of a CP932 character, so it can be searched for in the encoded bytes too. Returns the
// conversion's offset. (A plain loop: GCC's UBSan cannot evaluate std::string_view::find in a
// constant expression.)
constexpr std::size_t conversionAt(std::string_view bytes) {
  std::size_t at = std::string_view::npos;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '%') continue;
    if (at != std::string_view::npos) invalidText();  // a second conversion
    at = i;
  }
  if (at == std::string_view::npos || bytes.size() - at < 4 || bytes[at + 1] != '.' ||
      (bytes[at + 2] != '0' && bytes[at + 2] != '1') || bytes[at + 3] != 'f') {
    invalidText();
  }
  return at;
}

constexpr RealText splitAtConversion(Text text) {
  const std::size_t cp932At = conversionAt(text.cp932);
  const std::size_t utf8At = conversionAt(text.utf8);
  return {{text.cp932.substr(0, cp932At), text.utf8.substr(0, utf8At)},
          text.cp932[cp932At + 2] - '0',
          {text.cp932.substr(cp932At + 4), text.utf8.substr(utf8At + 4)}};
}

}  // namespace internal

// The text of a UTF-8 literal, in CP932 and in UTF-8. Named like the conversion it stands for.
template <Utf8Literal text>
// NOLINTNEXTLINE(readability-identifier-naming)
inline constexpr Text fixedText{
    {internal::kCp932<text>.bytes, internal::cp932Length<text>()},
    {internal::kUtf8<text>.bytes, sizeof text.bytes - 1},
};

// The text of a UTF-8 literal that holds one "%.0f" or "%.1f".
template <Utf8Literal text>
// NOLINTNEXTLINE(readability-identifier-naming)
inline constexpr RealText realText = internal::splitAtConversion(fixedText<text>);

}  // namespace zanberg::text

#endif  // ZANBERG_TEXT_CP932_H_
