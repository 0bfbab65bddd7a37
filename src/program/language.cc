/*
 * Picks the message language from the first locale variable that has a value.
 */
#include "program/language.h"

#include <string_view>

namespace zanberg {

text::Language languageOfLocale(const std::function<const char*(const char*)>& variable) {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = variable(name);
    // An empty LC_ALL with LANG=ja goes on to Japanese; LC_ALL=C stops at English.
    if (value == nullptr || *value == '\0') continue;
    return std::string_view(value).starts_with("ja") ? text::Language::japanese
                                                     : text::Language::english;
  }
  return text::Language::english;
}

}  // namespace zanberg
