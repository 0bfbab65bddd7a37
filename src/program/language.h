// The language of the command line's messages, chosen by the locale as GNU tools choose it.
#ifndef ZANBERG_PROGRAM_LANGUAGE_H_
#define ZANBERG_PROGRAM_LANGUAGE_H_

#include <functional>

#include "text/message.h"

namespace zanberg {

// Japanese when the first of LC_ALL, LC_MESSAGES and LANG that is set and not empty begins
// with "ja" ("ja_JP.UTF-8", "ja"); English otherwise. variable gives an environment
// variable's value, or null when it is not set.
text::Language languageOfLocale(const std::function<const char*(const char*)>& variable);

}  // namespace zanberg

#endif  // ZANBERG_PROGRAM_LANGUAGE_H_
