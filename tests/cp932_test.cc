// The encoded texts against the system's own CP932 converter.
#include "text/cp932.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "text/texts.h"

#if __has_include(<iconv.h>)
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

// Converts UTF-8 to CP932 with the C library's iconv. Its "SHIFT_JIS" table would map 0x5C
// to the yen sign and differs in other places too; CP932 is the table of the Windows console.
std::string iconvCp932(const std::string& input) {
  iconv_t converter = iconv_open("CP932", "UTF-8");
  // NOLINTNEXTLINE(performance-no-int-to-ptr): iconv reports failure as (iconv_t)-1.
  EXPECT_NE(converter, reinterpret_cast<iconv_t>(-1)) << "iconv has no CP932";
  std::string in = input;
  std::string out(input.size() * 2 + 4, '\0');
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

TEST(Cp932, EveryCodeOfTheTableIsTheConvertersCode) {
  for (const Cp932Code& row : kCp932Codes) {
    const std::string expected = iconvCp932(utf8(row.character));
    const std::string ours = {static_cast<char>(row.code >> 8), static_cast<char>(row.code & 0xFF)};
    EXPECT_EQ(ours, expected) << "character " << utf8(row.character);
  }
}

TEST(Cp932, AsciiIsItself) {
  for (char32_t c = 0x01; c < 0x80; ++c) {
    EXPECT_EQ(iconvCp932(utf8(c)), std::string(1, static_cast<char>(c)))
        << "code " << static_cast<unsigned>(c);
  }
}

TEST(Cp932, WholeTextsMatchTheConverter) {
  EXPECT_EQ(sjis<u8"\n［詳細結果］\n">, iconvCp932("\n［詳細結果］\n"));
  EXPECT_EQ(kMenuPrompt, iconvCp932("選択する番号："));
  EXPECT_EQ(kDetailPrompt,
            iconvCp932("さらに詳細な結果を知りたい人は”1”をタイトルに戻るときは”２”を入力してEnter"
                       "を押してください。"));
}
#endif

TEST(Cp932, TheTableIsSortedForItsSearch) {
  for (std::size_t i = 1; i < std::size(kCp932Codes); ++i) {
    EXPECT_LT(kCp932Codes[i - 1].character, kCp932Codes[i].character) << "row " << i;
  }
}

// 能, 表 and ソ end in 0x5C, the backslash code, which must reach the output unchanged.
TEST(Cp932, SecondBytesOfBackslashCodeSurvive) {
  EXPECT_EQ(sjis<u8"能">, "\x94\x5C");
  EXPECT_EQ(sjis<u8"表">, "\x95\x5C");
  EXPECT_EQ(sjis<u8"ソ">, "\x83\x5C");
  EXPECT_NE(kTitleMenu[0].find("\x8b\x40\x94\x5C"), std::string_view::npos);             // 機能
  EXPECT_NE(kHelpScreen[11].find("\x95\x5C\x8e\xa6"), std::string_view::npos);           // 表示
  EXPECT_NE(kTermsScreen[10].find("\x83\x5C\x83\x74\x83\x67"), std::string_view::npos);  // ソフト
}

TEST(Cp932, RealTextsSplitAtTheirConversion) {
  EXPECT_EQ(kDeckSizeLine.decimals, 0);
  EXPECT_EQ(kDeckSizeLine.after, "\n");
  EXPECT_EQ(kMonstersOnlyLine.oddsText.decimals, 1);
  EXPECT_EQ(std::string(kForm311Line.oddsText.after), sjis<u8"回に一回です。\n">);
}

}  // namespace
}  // namespace zanberg::text
