// The order in which the count takes the pieces of a deck, worked out before any state from a
// bound of the states that each order makes.
#ifndef ZANBERG_ODDS_PART_ORDER_H_
#define ZANBERG_ODDS_PART_ORDER_H_

#include <cstddef>
#include <span>

#include "odds/pieces.h"

namespace zanberg::counting {

// The most pieces whose sets orderPieces goes through; of more it leaves them in their order
// and returns an infinite bound.
constexpr std::size_t kMaxOrderedPieces = 12;

// An order of the pieces that keeps a bound of the states fewest, into order; returns that
// bound, the most states after any number of pieces.
//
// The states after the pieces of a set are at most the ways to take up to a hand of cards out
// of them, told apart by how many of each piece (the coefficients of the product of
// (1 + x + ... + x^size) up to x^handSize), and at most the hand's cards times the values of
// the sums still open times the outcomes of the comparisons of the sums whole. Of all orders,
// the one whose largest bound, after any number of pieces, is smallest: a dynamic program over
// the sets of pieces taken. The bound knows nothing of the comparisons that settle on the way;
// where it is large, count() chooses each next piece by trying them.
double orderPieces(std::span<const Piece> pieces, std::span<const Sum> sums, int handSize,
                   std::span<int> order);

}  // namespace zanberg::counting

#endif  // ZANBERG_ODDS_PART_ORDER_H_
