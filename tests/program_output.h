// Recognises the program's output in CP932: a sequence of its fixed texts, each real text with
// one number in the place of its "%.0f" or "%.1f". Anything else, "inf" and "nan" among it, is
// not the program's.
#ifndef ZANBERG_TESTS_PROGRAM_OUTPUT_H_
#define ZANBERG_TESTS_PROGRAM_OUTPUT_H_

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "text/texts.h"

namespace zanberg::testing {

// The summary report's lines in the order in which the report shows them.
inline constexpr text::ResultLine kSummaryLines[] = {
    text::kMonstersOnlyLine, text::kNoSummonableMonsterLine, text::kSpellsOnlyLine,
    text::kTrapsOnlyLine,    text::kNoMonsterLine,           text::kOneOfEachLine,
};

struct TextCatalogue {
  std::vector<text::Text> all;          // the texts without a number
  std::vector<std::string_view> plain;  // their CP932 bytes
  std::vector<text::RealText> real;
};

inline const TextCatalogue& catalogue() {
  static const TextCatalogue all = [] {
    using namespace text;
    TextCatalogue c;
    c.all.assign(std::begin(kTitleMenu), std::end(kTitleMenu));
    c.all.insert(c.all.end(), std::begin(kTermsScreen), std::end(kTermsScreen));
    c.all.insert(c.all.end(), std::begin(kHelpScreen), std::end(kHelpScreen));
    c.all.insert(c.all.end(),
                 {kLineBreak, kMenuError, kFarewell, kDeckEntryHeading, kHighLevelPrompt,
                  kLowLevelPrompt, kSpellsPrompt, kTrapsPrompt, kDeckRejected, kDeckSummaryHeading,
                  kDetailPrompt, kDetailError, kDetailHeading});
    c.real = {kDeckSizeLine, kMonstersLine, kSpellsLine, kTrapsLine};
    for (const ResultLine& line : kSummaryLines) {
      c.all.push_back(line.neverText);
      c.real.push_back(line.oddsText);
    }
    for (const ResultLine& line : kDetailLines) {
      c.all.push_back(line.neverText);
      c.real.push_back(line.oddsText);
    }
    for (const Text& text : c.all) c.plain.push_back(text.cp932);
    return c;
  }();
  return all;
}

// The length of a number as "%.<decimals>f" writes it at the start of text, or 0.
inline std::size_t numberLength(std::string_view text, int decimals) {
  std::size_t i = 0;
  if (i < text.size() && text[i] == '-') ++i;
  const auto digits = [&] {
    const std::size_t start = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    return i - start;
  };
  if (digits() == 0) return 0;
  if (decimals == 0) return i;
  if (i >= text.size() || text[i] != '.') return 0;
  ++i;
  return digits() == 1 ? i : 0;
}

// True when output is made of the program's texts only. Otherwise false, with the byte offset
// at which no text fits in where.
inline bool isProgramOutput(std::string_view output, std::size_t* where = nullptr) {
  const TextCatalogue& texts = catalogue();
  for (std::size_t at = 0; at < output.size();) {
    const std::string_view rest = output.substr(at);
    std::size_t longest = 0;
    for (const std::string_view text : texts.plain) {
      if (rest.starts_with(text)) longest = std::max(longest, text.size());
    }
    for (const text::RealText& text : texts.real) {
      const std::string_view before = text.before.cp932;
      const std::string_view after = text.after.cp932;
      if (!rest.starts_with(before)) continue;
      const std::size_t number = numberLength(rest.substr(before.size()), text.decimals);
      if (number == 0) continue;
      if (rest.substr(before.size() + number).starts_with(after)) {
        longest = std::max(longest, before.size() + number + after.size());
      }
    }
    if (longest == 0) {
      if (where != nullptr) *where = at;
      return false;
    }
    at += longest;
  }
  return true;
}

}  // namespace zanberg::testing

#endif  // ZANBERG_TESTS_PROGRAM_OUTPUT_H_
