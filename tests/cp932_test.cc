// The encoded texts against the system's own CP932 converter.
#include "text/cp932.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "program_output.h"
#include "test_support.h"
#include "text/encodings.h"
#include "text/texts.h"
#include "text/utf8.h"

// A static build for another processor has no converter modules of its own; there the
// transcripts, which the build machine's iconv converted, check the bytes of every text.
#if __has_include(<iconv.h>) && !defined(ZANBERG_NO_ICONV_MODULES)
#include <iconv.h>
#define ZANBERG_HAVE_ICONV 1
#endif

namespace zanberg::text {
namespace {

#ifdef ZANBERG_HAVE_ICONV
std::string utf8(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
  return out;
}

// Converts between UTF-8 and CP932 with the C library's iconv. Its "SHIFT_JIS" table would map
// 0x5C to the yen sign and differs in other places too; CP932 is the table of the Windows
// console.
std::string convert(const char* to, const char* from, std::string_view input) {
  iconv_t converter = iconv_open(to, from);
  // NOLINTNEXTLINE(performance-no-int-to-ptr): iconv reports failure as (iconv_t)-1.
  EXPECT_NE(converter, reinterpret_cast<iconv_t>(-1)) << "iconv has no CP932";
  std::string in(input);
  std::string out(input.size() * 4 + 4, '\0');  // UTF-32 takes 4 bytes a character
  char* inPointer = in.data();
  char* outPointer = out.data();
  std::size_t inLeft = in.size();
  std::size_t outLeft = out.size();
  const std::size_t result = iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft);
  iconv_close(converter);
  EXPECT_NE(result, static_cast<std::size_t>(-1)) << "iconv cannot convert " << input;
  out.resize(out.size() - outLeft);
  return out;
}

std::string iconvCp932(std::string_view utf8) { return convert("CP932", "UTF-8", utf8); }

// One conversion by iconv at a time, with one converter for all: nothing when iconv refuses.
class Converter {
 public:
  Converter(const char* to, const char* from) : converter_(iconv_open(to, from)) {
    // NOLINTNEXTLINE(performance-no-int-to-ptr): iconv reports failure as (iconv_t)-1.
    EXPECT_NE(converter_, reinterpret_cast<iconv_t>(-1));
  }
  ~Converter() { iconv_close(converter_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  std::optional<std::string> operator()(std::string input) {
    iconv(converter_, nullptr, nullptr, nullptr, nullptr);
    std::string out(16, '\0');
    char* inPointer = input.data();
    char* outPointer = out.data();
    std::size_t inLeft = input.size();
    std::size_t outLeft = out.size();
    if (iconv(converter_, &inPointer, &inLeft, &outPointer, &outLeft) ==
        static_cast<std::size_t>(-1)) {
      return std::nullopt;
    }
    out.resize(out.size() - outLeft);
    return out;
  }

 private:
  iconv_t converter_;
};

// Every character above ASCII has the code that iconv gives it, or none where iconv has none or
// only one that reads as another character (its fallbacks, such as U+00A2 as U+FFE0).
TEST(Cp932, EveryCharacterHasTheConvertersCode) {
  Converter toCp932("CP932", "UTF-8");
  Converter toUtf8("UTF-8", "CP932");
  int codes = 0;
  for (char32_t c = 0x80; c < 0x10000; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    std::optional<std::string> expected = toCp932(utf8(c));
    if (expected && toUtf8(*expected) != utf8(c)) expected.reset();
    EXPECT_EQ(cp932Of(c), expected) << "U+" << std::hex << static_cast<unsigned>(c);
    EXPECT_EQ(cp932Writes(c), expected.has_value()) << "U+" << std::hex << static_cast<unsigned>(c);
    codes += expected.has_value();
  }
  EXPECT_GT(codes, 9000);
  EXPECT_EQ(cp932Of(U'\U0001F600'), std::nullopt);
}

// Every code of one and two bytes reads as the character that iconv makes of it, or is no
// character where iconv has none.
TEST(Cp932, EveryCodeReadsAsTheConvertersCharacter) {
  Converter toUtf8("UTF-8", "CP932");
  for (int lead = 0x80; lead < 0x100; ++lead) {
    const std::string one(1, static_cast<char>(lead));
    const FromCp932 single = utf8FromCp932(one);
    const std::optional<std::string> expectedSingle = toUtf8(one);
    const bool leadsTwo = (lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC);
    if (!leadsTwo) {
      EXPECT_EQ(single.badByte ? std::nullopt : std::optional(single.utf8), expectedSingle)
          << std::hex << lead;
      continue;
    }
    for (int trail = 0x40; trail < 0x100; ++trail) {
      const std::string two = {static_cast<char>(lead), static_cast<char>(trail)};
      const FromCp932 ours = utf8FromCp932(two);
      const std::optional<std::string> expected = toUtf8(two);
      if (expected && expected->size() == 1) continue;  // a byte that no lead takes: read alone
      EXPECT_EQ(ours.badByte ? std::nullopt : std::optional(ours.utf8), expected)
          << std::hex << lead << " " << trail;
    }
  }
}

TEST(Cp932, AsciiIsItself) {
  for (char32_t c = 0x01; c < 0x80; ++c) {
    EXPECT_EQ(iconvCp932(utf8(c)), std::string(1, static_cast<char>(c)))
        << "code " << static_cast<unsigned>(c);
  }
}

TEST(Cp932, WholeTextsMatchTheConverter) {
  EXPECT_EQ(fixedText<u8"\n［詳細結果］\n">.cp932, iconvCp932("\n［詳細結果］\n"));
  EXPECT_EQ(kMenuPrompt.cp932, iconvCp932("選択する番号："));
  EXPECT_EQ(kDetailPrompt.cp932,
            iconvCp932("さらに詳細な結果を知りたい人は”1”をタイトルに戻るときは”２”を入力してEnter"
                       "を押してください。"));
}

// Both forms of every text say the same: the UTF-8 form is the converter's reading of the
// CP932 bytes.
TEST(Cp932, EveryTextsUtf8FormIsItsCp932FormConverted) {
  const testing::TextCatalogue& texts = testing::catalogue();
  for (const Text& text : texts.all) {
    EXPECT_EQ(convert("UTF-8", "CP932", text.cp932), text.utf8) << text.utf8;
  }
  for (const RealText& text : texts.real) {
    EXPECT_EQ(convert("UTF-8", "CP932", text.before.cp932), text.before.utf8) << text.before.utf8;
    EXPECT_EQ(convert("UTF-8", "CP932", text.after.cp932), text.after.utf8) << text.after.utf8;
  }
}
#endif

#ifdef ZANBERG_HAVE_ICONV
// Every character of every source of the program has its row, decoded by the converter: the
// Japanese of a message, written when the program runs, would go out as UTF-8 in CP932 output
// without one (tools/cp932_map.py makes the rows).
TEST(Cp932, EveryCharacterOfTheSourcesHasACode) {
  int characters = 0;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(std::string(ZANBERG_SOURCE_DIR) + "/src")) {
    const std::string extension = entry.path().extension().string();
    if (extension != ".h" && extension != ".cc") continue;
    const std::string utf32 =
        convert("UTF-32LE", "UTF-8", testing::readFile(entry.path().string()));
    for (std::size_t i = 0; i + 4 <= utf32.size(); i += 4) {
      const auto byte = [&](std::size_t k) {
        return static_cast<char32_t>(static_cast<unsigned char>(utf32[i + k]));
      };
      const char32_t c = byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
      if (c < 0x80) continue;
      ++characters;
      EXPECT_NE(findCp932Code(c), std::end(kCp932SourceCodes))
          << entry.path().filename().string() << ": U+" << std::hex << static_cast<unsigned>(c);
    }
  }
  EXPECT_GT(characters, 1000);
}
#endif

// The one UTF-8 decoder: each form, and each way that bytes can be no UTF-8.
TEST(Utf8, DecodesEachLengthAndRefusesWhatIsNoUtf8) {
  struct Case {
    std::string bytes;
    char32_t character;
    std::size_t length;  // 0: no UTF-8
  };
  const Case cases[] = {
      {"A", U'A', 1},
      {"\xC3\xA9", U'\u00E9', 2},
      {"\xC2\x80", U'\u0080', 2},              // the first of two bytes
      {"\xE0\xA0\x80", U'\u0800', 3},          // the first of three
      {"\xF0\x90\x80\x80", U'\U00010000', 4},  // the first of four
      {"\xE7\xBD\xA0", U'罠', 3},
      {"\xF0\x9F\x98\x80", U'\U0001F600', 4},
      {"\xE7\xBD\xA0x", U'罠', 3},  // what follows stays
      {"\xE7\xBD", 0, 0},           // the end inside a character
      {"\x80", 0, 0},               // a continuation byte first
      {"\xE7"
       "A\xA0",
       0, 0},                      // a missing continuation byte
      {"\xC0\xAF", 0, 0},          // overlong
      {"\xE0\x80\xAF", 0, 0},      // overlong
      {"\xE0\x9F\xBF", 0, 0},      // overlong: U+07FF in three bytes
      {"\xED\xA0\x80", 0, 0},      // a surrogate
      {"\xF4\x90\x80\x80", 0, 0},  // beyond U+10FFFF
      {"\xFF", 0, 0},
  };
  for (const Case& c : cases) {
    const Utf8Character decoded = decodeUtf8(c.bytes.data(), c.bytes.size());
    EXPECT_EQ(decoded.length, c.length) << ::testing::PrintToString(c.bytes);
    if (c.length != 0) {
      EXPECT_EQ(decoded.character, c.character);
    }
  }
}

// 能, 表 and ソ end in 0x5C, the backslash code, which must reach the output unchanged: every
// 0x5C of every text is the second byte of one of them, and each of them has its 0x5C.
TEST(Cp932, SecondBytesOfBackslashCodeSurvive) {
  EXPECT_EQ(fixedText<u8"能">.cp932, "\x94\x5C");
  EXPECT_EQ(fixedText<u8"表">.cp932, "\x95\x5C");
  EXPECT_EQ(fixedText<u8"ソ">.cp932, "\x83\x5C");

  const auto count = [](std::string_view text, std::string_view part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string_view::npos;
         at = text.find(part, at + part.size())) {
      ++n;
    }
    return n;
  };
  std::vector<Text> texts = testing::catalogue().all;
  for (const RealText& text : testing::catalogue().real) {
    texts.push_back(text.before);
    texts.push_back(text.after);
  }
  std::size_t seen[3] = {};
  for (const Text& text : texts) {
    const std::size_t characters[3] = {count(text.utf8, "能"), count(text.utf8, "表"),
                                       count(text.utf8, "ソ")};
    EXPECT_EQ(count(text.cp932, "\x5C"), characters[0] + characters[1] + characters[2])
        << text.utf8;
    EXPECT_EQ(count(text.cp932, "\x94\x5C"), characters[0]) << text.utf8;
    EXPECT_EQ(count(text.cp932, "\x95\x5C"), characters[1]) << text.utf8;
    EXPECT_EQ(count(text.cp932, "\x83\x5C"), characters[2]) << text.utf8;
    for (int i = 0; i < 3; ++i) seen[i] += characters[i];
  }
  EXPECT_EQ(seen[0], 1u) << "能 of 機能 in the title";
  EXPECT_EQ(seen[1], 1u) << "表 of 表示 in the help screen";
  EXPECT_EQ(seen[2], 1u) << "ソ of ソフト in the credits";
}

TEST(Cp932, RealTextsSplitAtTheirConversion) {
  EXPECT_EQ(kDeckSizeLine.decimals, 0);
  EXPECT_EQ(kDeckSizeLine.after.cp932, "\n");
  EXPECT_EQ(kMonstersOnlyLine.oddsText.decimals, 1);
  EXPECT_EQ(kDetailLines[4].oddsText.after.cp932, fixedText<u8"回に一回です。\n">.cp932);
  EXPECT_EQ(kDetailLines[4].oddsText.after.utf8, "回に一回です。\n");
}

}  // namespace
}  // namespace zanberg::text
