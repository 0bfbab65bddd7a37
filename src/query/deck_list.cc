#include "query/deck_list.h"

#include <algorithm>
#include <bit>
#include <string>

#include "query/kinds.h"
#include "query/query.h"
#include "text/encodings.h"
#include "text/utf8.h"

namespace zanberg {

namespace {

using text::decimal;
using text::Message;
using text::quote;
using text::quoteJa;

// The text of a list as UTF-8: without a byte order mark, as it is when it is UTF-8, else read
// as CP932; or the fault at the first byte that is neither.
std::optional<ListFault> listText(std::string_view bytes, std::string& text) {
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  if (!text::firstBadUtf8(bytes)) {
    text = std::string(bytes);
    return std::nullopt;
  }
  text::FromCp932 read = text::utf8FromCp932(bytes);
  if (!read.badByte) {
    text = std::move(read.utf8);
    return std::nullopt;
  }
  // The line of the byte, and its column: the characters of CP932 before it on its line.
  const std::string_view before = bytes.substr(0, *read.badByte);
  const std::size_t lineStart =
      before.rfind('\n') == std::string_view::npos ? 0 : before.rfind('\n') + 1;
  const std::string start = text::utf8FromCp932(before.substr(lineStart)).utf8;
  ListFault fault;
  fault.line = static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n')) + 1;
  fault.column = characterCount(start) + 1;
  const std::string code =
      "0x" + text::hexadecimal(static_cast<unsigned char>(bytes[*read.badByte]), 2);
  fault.problem = {
      "the byte " + std::string(code) + " is neither UTF-8 nor Shift_JIS (CP932)",
      "バイト " + std::string(code) + " は UTF-8 でも Shift_JIS（CP932）でもありません"};
  return fault;
}

// One line of a list, read; its text folded (words.h), and the columns of its bytes.
class LineReader {
 public:
  LineReader(std::string_view line, std::size_t number)
      : given_(line), folded_(foldWidth(line)), number_(number) {}

  std::optional<ListFault> read(DeckList& list, std::array<bool, kCardKinds>& unnamed,
                                std::vector<std::size_t>& cardLines);

 private:
  std::string_view text() const { return folded_.text; }
  std::string_view given(std::size_t from, std::size_t to) const {
    return given_.substr(folded_.origin[from], folded_.origin[to] - folded_.origin[from]);
  }
  ListFault fault(std::size_t at, Message problem) const {
    return {number_, folded_.column[std::min(at, folded_.column.size() - 1)], std::move(problem)};
  }
  void skipBlanks(std::size_t& at) const {
    while (at < text().size() && isBlank(text()[at])) ++at;
  }

  std::string_view given_;
  Folded folded_;
  std::size_t number_;
};

constexpr std::string_view kCountSuffixes[] = {"x", "×", "枚"};

std::optional<ListFault> LineReader::read(DeckList& list, std::array<bool, kCardKinds>& unnamed,
                                          std::vector<std::size_t>& cardLines) {
  const std::string_view line = text();
  std::size_t at = 0;
  skipBlanks(at);
  if (at == line.size() || line[at] == '#') return std::nullopt;
  // The count, and what may follow it.
  const std::size_t countStart = at;
  while (at < line.size() && (isDigit(line[at]) || line[at] == '-')) ++at;
  const std::string_view countWord = line.substr(countStart, at - countStart);
  const std::optional<CountRange> count = parseCount(countWord, kMaxDeckCards);
  if (!count) {
    return fault(countStart, {"a count of copies from 0 to " + decimal(kMaxDeckCards) +
                                  " first, or a range such as 1-3: COUNT NAME @KIND",
                              "最初は0から" + decimal(kMaxDeckCards) +
                                  "までの枚数か、1-3 のような範囲です：枚数 名前 @種類"});
  }
  for (const std::string_view suffix : kCountSuffixes) {
    if (line.substr(at).starts_with(suffix)) {
      at += suffix.size();
      break;
    }
  }
  const std::size_t atSign = line.find('@', at);
  if (atSign == std::string_view::npos) {
    return fault(line.size(), {"no @KIND: COUNT NAME @KIND, such as 3 鋼の斥候 @low_level",
                               "@種類がありません：3 鋼の斥候 @下級モンスター のように書きます"});
  }
  // The name, without the blanks around it.
  std::size_t nameStart = at;
  std::size_t nameEnd = atSign;
  skipBlanks(nameStart);
  while (nameEnd > nameStart && isBlank(line[nameEnd - 1])) --nameEnd;
  const std::string name(given(nameStart, nameEnd));
  const std::string key(line.substr(nameStart, nameEnd - nameStart));
  if (characterCount(name) > kMaxNameLength) {
    return fault(nameStart, {"a name of at most " + decimal(kMaxNameLength) + " characters",
                             "名前は" + decimal(kMaxNameLength) + "文字までです"});
  }
  // A name is written as it prints: no control character (C0, DEL, C1), which would reach a
  // terminal or a file as a command; and no word of the conditions.
  for (std::size_t i = 0; i < key.size();) {
    const text::Utf8Character c = text::decodeUtf8(key.data() + i, key.size() - i);
    const char32_t code = c.character;
    if (code < 0x20 || code == 0x7F || (code >= 0x80 && code <= 0x9F)) {
      const std::string named = "U+" + text::hexadecimal(static_cast<unsigned>(code), 4);
      return fault(nameStart + i, {"a control character (" + named + ") in a card's name",
                                   "カード名に制御文字（" + named + "）は使えません"});
    }
    i += std::max<std::size_t>(c.length, 1);
  }
  if (isReservedWord(key)) {
    return fault(nameStart, {"the card name " + quote(name) + " is a word of the conditions",
                             "カード名" + quoteJa(name) + "は条件の言葉です"});
  }
  // The kind, then the roles.
  std::size_t kindEnd = atSign + 1;
  while (kindEnd < line.size() && !isBlank(line[kindEnd])) ++kindEnd;
  const std::string_view kindWord = line.substr(atSign + 1, kindEnd - atSign - 1);
  const KindName* kind = findKind(kindWord);
  if (kind == nullptr || std::popcount(kind->kinds) != 1) {
    return fault(atSign + 1, {"unknown kind " + quote(given(atSign + 1, kindEnd)) + ": " +
                                  kindIds(", ", " or "),
                              "知らない種類" + quoteJa(given(atSign + 1, kindEnd)) + "：" +
                                  kindJapaneseNames("、", "、") + "のどれかです"});
  }
  const auto kindIndex = static_cast<std::size_t>(std::countr_zero(kind->kinds));
  std::vector<std::pair<std::size_t, std::size_t>> roles;  // each role word's bytes
  for (std::size_t word = kindEnd;;) {
    skipBlanks(word);
    if (word == line.size()) break;
    std::size_t end = word;
    while (end < line.size() && !isBlank(line[end])) ++end;
    roles.emplace_back(word, end);
    word = end;
  }
  if (name.empty()) {
    if (!roles.empty()) {
      return fault(roles[0].first, {"a line without a name counts cards only as their kind: it "
                                    "plays no role",
                                    "名前のない行はその種類として数えるだけで、役割はありません"});
    }
    CountRange& counts = list.counts[kindIndex];
    counts = {counts.low + count->low, counts.high + count->high, counts.range || count->range};
    unnamed[kindIndex] = true;
    return std::nullopt;
  }
  // The card: a new group, or more copies of one named before, of the same kind.
  auto group = std::find_if(list.groups.begin(), list.groups.end(),
                            [&](const NamedGroup& g) { return g.compared() == key; });
  if (group != list.groups.end() && group->group.kind != static_cast<CardKind>(kindIndex)) {
    const std::size_t first = cardLines[static_cast<std::size_t>(group - list.groups.begin())];
    return fault(atSign + 1,
                 {quote(name) + " is of " + std::string(kindName(group->group.kind).id) +
                      " on line " + decimal(first) + ": a card is of one kind",
                  quoteJa(name) + "は" + decimal(first) + "行目で" +
                      std::string(kindName(group->group.kind).japanese.utf8) +
                      "です：カードの種類は1つです"});
  }
  if (group == list.groups.end()) {
    if (static_cast<int>(list.groups.size()) == kMaxListCards) {
      return fault(nameStart,
                   {"more than " + decimal(kMaxListCards) + " named cards",
                    "名前のあるカードが" + decimal(kMaxListCards) + "種類を超えています"});
    }
    NamedGroup card;
    card.name = name;
    if (key != name) card.key = key;
    card.group = {0, static_cast<CardKind>(kindIndex)};
    if (kindWord != kind->id) card.kind = std::string(kindWord);
    list.groups.push_back(card);
    cardLines.push_back(number_);
    group = list.groups.end() - 1;
  }
  const CountRange was = group->countRange();
  const bool range = was.range || count->range;
  group->group.count = was.low + count->low;
  group->counts =
      range ? CountRange{was.low + count->low, was.high + count->high, true} : CountRange{};
  // Its roles: each a member more of a role, the role made where the list first names it.
  const auto index = static_cast<std::size_t>(group - list.groups.begin());
  for (const auto& [from, to] : roles) {
    const std::string roleKey(line.substr(from, to - from));
    const std::string roleName(given(from, to));
    std::optional<std::size_t> bad;
    for (std::size_t i = 0; i < roleKey.size() && !bad;) {
      const text::Utf8Character c = text::decodeUtf8(roleKey.data() + i, roleKey.size() - i);
      if (c.length == 0 || (i == 0 ? !isNameStart(c.character) : !isNameCharacter(c.character))) {
        bad = i;
      }
      i += std::max<std::size_t>(c.length, 1);
    }
    if (bad || characterCount(roleName) > kMaxNameLength) {
      return fault(
          from + bad.value_or(0),
          {"invalid role " + quote(roleName) +
               ": a letter, then letters, digits, '_' or '・', at most " + decimal(kMaxNameLength),
           "役割" + quoteJa(roleName) +
               "は使えません：文字で始め、文字、数字、「_」、「・」を続けて" +
               decimal(kMaxNameLength) + "文字までです"});
    }
    if (isReservedWord(roleKey)) {
      return fault(from, {"the role " + quote(roleName) + " is a word of the conditions",
                          "役割" + quoteJa(roleName) + "は条件の言葉です"});
    }
    auto role = std::find_if(list.roles.begin(), list.roles.end(),
                             [&](const NamedRole& r) { return r.compared() == roleKey; });
    if (role == list.roles.end()) {
      if (static_cast<int>(list.roles.size()) == kMaxRoles) {
        return fault(from, {"more than " + decimal(kMaxRoles) + " roles",
                            "役割が" + decimal(kMaxRoles) + "個を超えています"});
      }
      NamedRole made;
      made.name = roleName;
      if (roleKey != roleName) made.key = roleKey;
      list.roles.push_back(made);
      role = list.roles.end() - 1;
    }
    if (std::find(role->groups.begin(), role->groups.end(), index) == role->groups.end()) {
      role->groups.push_back(index);
      role->members.push_back(group->name);
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<ListFault> parseDeckList(std::string_view bytes, DeckList& list) {
  if (bytes.size() > kMaxListBytes) {
    return ListFault{0,
                     0,
                     {"a list of more than " + decimal(kMaxListBytes) + " bytes",
                      decimal(kMaxListBytes) + "バイトを超えるリストです"}};
  }
  std::string text;
  if (auto fault = listText(bytes, text)) return fault;
  DeckList read;
  std::array<bool, kCardKinds> unnamed{};
  std::vector<std::size_t> cardLines;  // the line that first names each card
  std::size_t number = 0;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string_view line = std::string_view(text).substr(start, end - start);
    if (line.ends_with('\r')) line.remove_suffix(1);
    ++number;
    if (characterCount(line) > kMaxListLineLength) {
      return ListFault{number,
                       kMaxListLineLength + 1,
                       {"a line of more than " + decimal(kMaxListLineLength) + " characters",
                        decimal(kMaxListLineLength) + "文字を超える行です"}};
    }
    if (auto fault = LineReader(line, number).read(read, unnamed, cardLines)) return fault;
    start = end + 1;
  }
  // A role is none of the cards' names.
  for (const NamedRole& role : read.roles) {
    for (const NamedGroup& card : read.groups) {
      if (card.compared() == role.compared()) {
        return ListFault{cardLines[role.groups[0]],
                         0,
                         {"the role " + quote(role.name) + " is named like a card",
                          "役割" + quoteJa(role.name) + "はカードと同じ名前です"}};
      }
    }
  }
  // Each kind holds its cards without a name and the named cards' lowest counts; a named card's
  // range takes its further copies from its kind's cards without a name.
  for (std::size_t i = 0; i < read.groups.size(); ++i) {
    const NamedGroup& card = read.groups[i];
    const auto kind = static_cast<std::size_t>(card.group.kind);
    if (card.counts.range && !unnamed[kind]) read.grows[kind] = true;
    read.counts[kind].low += card.group.count;
    read.counts[kind].high += card.group.count;
  }
  list = std::move(read);
  return std::nullopt;
}

}  // namespace zanberg
