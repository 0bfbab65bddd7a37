/*
 * Splits a deck into disjoint part counts and builds the masks that select them; both number the
 * kinds first, then the groups in span order.
 */
#include "odds/deck.h"

#include <cassert>

namespace zanberg {

std::vector<int> deckParts(const WholeDeck& deck, std::span<const CardGroup> groups) {
  assert(static_cast<int>(groups.size()) + kCardKinds <= kMaxParts);
  std::vector<int> parts(deck.counts.begin(), deck.counts.end());
  for (const CardGroup& group : groups) {
    int& kind = parts[static_cast<std::size_t>(group.kind)];
    kind -= group.count;
    assert(kind >= 0);
    // This can reallocate parts, so the reference kind must not be used after it.
    parts.push_back(group.count);
  }
  return parts;
}

PartSet groupParts(std::size_t group) { return PartSet{1} << (kCardKinds + group); }

PartSet kindParts(KindSet kinds, std::span<const CardGroup> groups) {
  PartSet parts = kinds;  // part k is the kind k without its groups
  for (std::size_t i = 0; i < groups.size(); ++i) {
    // For kSpells (bit 2), a spell group at index 1 adds bit 5.
    if ((kinds >> static_cast<int>(groups[i].kind) & 1) != 0) parts |= groupParts(i);
  }
  return parts;
}

}  // namespace zanberg
