/*
 * On WASI builds only, fills the table that exactChoose reads.
 */
#include "odds/choose.h"

namespace zanberg {

#if defined(__wasi__)
ChooseTableMadeAtStart::ChooseTableMadeAtStart() : ways{} {
  for (std::size_t n = 0; n <= kMaxDeckCards; ++n) {
    ways[n][0] = 1;
    for (std::size_t k = 1; k <= kMaxHandCards && n > 0; ++k) {
      ways[n][k] = ways[n - 1][k - 1] + ways[n - 1][k];
    }
  }
}

// Static initializers in other files must not call exactChoose, as this may still be all zeros.
const ChooseTableMadeAtStart kChooseTableAtStart;
#endif

}  // namespace zanberg
