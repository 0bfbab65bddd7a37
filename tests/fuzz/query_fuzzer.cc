// Fuzzes the reading and the counting of conditions: any bytes as the text of --when, over a
// deck with four groups and two roles, at a hand size taken from the first byte. The run fails when
// a refusal is not one line (no line end, carriage return or escape of the condition reaching it)
// that quotes the condition and names a column inside it, or when a condition that is taken and its
// negation do not share every hand between them.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "odds/counting.h"
#include "odds/deck.h"
#include "query/query.h"

namespace {

[[noreturn]] void fail(const char* what, const std::string& condition) {
  std::fprintf(stderr, "condition fuzzer: %s: '%s'\n", what, condition.c_str());
  std::abort();
}

// The count of the condition's text, which must be taken.
zanberg::DealCount count(const std::string& text, const std::vector<zanberg::NamedGroup>& groups,
                         const std::vector<zanberg::NamedRole>& roles,
                         const std::vector<int>& parts, const zanberg::Deal& hand) {
  zanberg::NamedCondition condition;
  if (zanberg::parseCondition(text, groups, roles, condition)) fail("a negation refused", text);
  return zanberg::countDeals(parts, condition.condition, hand).hands;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || size > 400) return 0;
  // The hand: its cards from the first byte, dealt in two stages when its high bit is set.
  const int cards = 1 + data[0] % zanberg::kMaxHandCards;
  zanberg::Deal hand(cards);
  if ((data[0] & 0x80) != 0 && cards >= 2) {
    hand = zanberg::Deal((cards + 1) / 2);
    hand.addStage(cards / 2);
  }
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::vector<zanberg::NamedGroup> groups = {
      {"A", {3, zanberg::CardKind::lowLevel}},
      {"B", {2, zanberg::CardKind::spells}},
      {"Trap_2", {4, zanberg::CardKind::traps}},
      {"d", {1, zanberg::CardKind::highLevel}},
  };
  // 初動 = A and d, 妨害 = Trap_2 and the spells: roles of groups, and of a group and a kind.
  const std::vector<zanberg::NamedRole> roles = {
      {"初動", {}, {"A", "d"}, {0, 3}, 0},
      {"妨害", {}, {"Trap_2", "spells"}, {2}, zanberg::kSpells},
  };
  zanberg::NamedCondition condition;
  const std::optional<zanberg::ValueFault> message =
      zanberg::parseCondition(text, groups, roles, condition);
  if (message) {
    const std::string* fault = &message->line.english;
    for (const std::string* line : {&message->line.english, &message->line.japanese}) {
      // What the condition holds is quoted with its control characters escaped.
      if (line->empty() || line->find_first_of("\n\r\x1B") != std::string::npos) {
        fail("a refusal that is not one line in both languages", text);
      }
    }
    if (fault->starts_with("a condition of ")) return 0;  // too long
    const std::size_t at = fault->rfind(" at column ");
    if (!fault->starts_with("in --when '") || at == std::string::npos) {
      fail("a refusal without its column", text);
    }
    const long column = std::strtol(fault->c_str() + at + 11, nullptr, 10);
    if (column < 1 || static_cast<std::size_t>(column) > text.size() + 1) {
      fail("a column outside the condition", text);
    }
    return 0;
  }
  const zanberg::WholeDeck deck{4, 12, 14, 10};
  const std::vector<int> parts = zanberg::deckParts(deck, zanberg::cardGroups(groups));
  const zanberg::DealCount all = zanberg::dealWays(deck.size(), hand);
  const zanberg::DealCount hands = zanberg::countDeals(parts, condition.condition, hand).hands;
  if (hands > all) fail("more hands than there are", text);
  if (condition.text.size() + 3 > zanberg::kMaxConditionLength) return 0;
  const zanberg::DealCount others = count("!(" + condition.text + ")", groups, roles, parts, hand);
  if (hands + others != all) fail("a condition and its negation do not make every hand", text);
  return 0;
}
