/*
 * Loops over console reads, with the error and the question written again between them.
 */
#include "console/choice.h"

namespace zanberg {

std::optional<std::int32_t> askChoice(Console& console, const ChoicePrompt& prompt) {
  for (bool first = true;; first = false) {
    std::int32_t answer = 0;
    const Read read = console.readInt(answer);
    if (read == Read::end) return std::nullopt;
    if (first && prompt.afterFirstAnswer != nullptr) console.write(*prompt.afterFirstAnswer);
    // Read::number is tested first because a refused read leaves answer at 0, which accepts might
    // take.
    if (read == Read::number && prompt.accepts(answer)) return answer;
    console.write(prompt.error);
    console.write(prompt.prompt);
  }
}

}  // namespace zanberg
