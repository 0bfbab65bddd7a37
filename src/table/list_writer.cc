#include "table/list_writer.h"

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

#include "query/kinds.h"
#include "query/words.h"

namespace zanberg {

std::optional<text::Message> listFault(const TableRequest& request) {
  for (const NamedRole& role : request.roles) {
    if (role.kinds != 0) {
      return text::Message{
          "the role " + text::quote(role.name) +
              " holds a kind, which a list's roles cannot: its members are cards",
          "役割" + text::quoteJa(role.name) +
              "は種類を含むので、リストに書けません：リストの役割はカードにつきます"};
    }
  }
  return std::nullopt;
}

namespace tables {

namespace {

// The kind's word of a heading: as its first card names it (its id when the card does), or
// its Japanese name.
std::string headingWord(const TableRequest& request, std::size_t kind) {
  for (const NamedGroup& card : request.groups) {
    if (static_cast<std::size_t>(card.group.kind) != kind) continue;
    return card.kind.empty() ? std::string(kKindNames[kind].id) : card.kind;
  }
  return std::string(kKindNames[kind].japanese.utf8);
}

}  // namespace

std::string deckListText(const TableRequest& request) {
  const DeckRanges& deck = request.decks.front();
  // Of each kind: its named cards' lowest counts, whether any count of it is a range, and the
  // last of its cards.
  std::array<int, kCardKinds> named{};
  std::array<bool, kCardKinds> ranged{};
  std::array<std::size_t, kCardKinds> last{};
  for (std::size_t kind = 0; kind < kCardKinds; ++kind) ranged[kind] = deck.counts[kind].range;
  for (std::size_t i = 0; i < request.groups.size(); ++i) {
    const auto kind = static_cast<std::size_t>(request.groups[i].group.kind);
    named[kind] += request.groups[i].group.count;
    ranged[kind] = ranged[kind] || request.groups[i].counts.range;
    last[kind] = i;
  }
  std::string out;
  std::array<bool, kCardKinds> headed{};
  std::optional<std::size_t> current;
  // The cards without a name of a kind: its count past its cards' lowest counts; none where the
  // kind grows with its cards' ranges, and a line of 0 where a card's range takes its copies
  // from it.
  const auto unnamed = [&](std::size_t kind, bool underItsHeading) {
    if (deck.grows[kind]) return;
    const CountRange total = deck.counts[kind];
    const CountRange left{total.low - named[kind], total.high - named[kind], total.range};
    if (left.high == 0 && !ranged[kind]) return;
    out += countText(left);
    if (!underItsHeading) out += " @" + std::string(kKindNames[kind].id);
    out += "\n";
  };
  const auto heading = [&](std::size_t kind, bool whole) {
    out.append("【").append(headingWord(request, kind)).append("】");
    if (whole && !ranged[kind])
      out.append("(").append(std::to_string(deck.counts[kind].low)).append(")");
    out += "\n";
    headed[kind] = true;
    current = kind;
  };
  // The cards in the request's order: each kind's heading where its first card comes; a card
  // of a kind headed before and left says its kind.
  bool mixed = false;
  for (std::size_t i = 0; i < request.groups.size() && !mixed; ++i) {
    const auto kind = static_cast<std::size_t>(request.groups[i].group.kind);
    for (std::size_t j = i + 1; j <= last[kind]; ++j) {
      mixed = mixed || static_cast<std::size_t>(request.groups[j].group.kind) != kind;
    }
  }
  for (std::size_t i = 0; i < request.groups.size(); ++i) {
    const NamedGroup& card = request.groups[i];
    const auto kind = static_cast<std::size_t>(card.group.kind);
    if (!headed[kind]) {
      if (current) unnamed(*current, true);
      heading(kind, !mixed);
    }
    const std::string count = countText(card.countRange());
    const bool digitFirst = !card.name.empty() && (isDigit(card.name[0]) || card.name[0] == '-');
    out += digitFirst ? count + " " + card.name : card.name + " ×" + count;
    // Read back under its heading, a card's kind is the heading's word (none for an id); a card
    // of another word, or under another kind's heading, says its own.
    const std::string word = headingWord(request, kind);
    const std::string underHeading = word == kKindNames[kind].id ? std::string() : word;
    if (card.kind != underHeading || kind != *current) {
      out += " @" + (card.kind.empty() ? std::string(kKindNames[kind].id) : card.kind);
    }
    std::string roles;
    for (const NamedRole& role : request.roles) {
      for (const std::size_t member : role.groups) {
        if (member != i) continue;
        if (!roles.empty()) roles += ' ';
        roles += role.name;
      }
    }
    if (!roles.empty()) out += " / " + roles;
    out += "\n";
  }
  if (current) unnamed(*current, true);
  // The kinds without a named card, each under its heading.
  for (std::size_t kind = 0; kind < kCardKinds; ++kind) {
    if (headed[kind]) continue;
    if (deck.counts[kind].high == 0 && !deck.counts[kind].range) continue;
    heading(kind, true);
    unnamed(kind, true);
  }
  return out;
}

}  // namespace tables
}  // namespace zanberg
