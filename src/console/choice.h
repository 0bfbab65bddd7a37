// Asking for a numbered choice until the answer is one that the prompt accepts.
#ifndef ZANBERG_CONSOLE_CHOICE_H_
#define ZANBERG_CONSOLE_CHOICE_H_

#include <cstdint>
#include <optional>

#include "console/console.h"
#include "text/text.h"

namespace zanberg {

// A prompt whose answer is a whole number, already written when the asking starts.
struct ChoicePrompt {
  bool (*accepts)(std::int32_t answer);
  const text::Text* afterFirstAnswer;  // written once, after the first read; may be null
  text::Text error;                    // written after each refused answer, then prompt
  text::Text prompt;
};

// Reads answers until one is a number that prompt accepts and returns it. An answer that is
// no number, or one beyond 32 bits, is refused like one that is not accepted. Returns nothing
// when the dialogue is over first, right after a refused answer included.
std::optional<std::int32_t> askChoice(Console& console, const ChoicePrompt& prompt);

}  // namespace zanberg

#endif  // ZANBERG_CONSOLE_CHOICE_H_
