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

// The heading over the lines below it: its kind, the cards it says it holds, if it says, and
// the cards of its lines so far.
struct Heading {
  std::optional<std::size_t> kind;
  std::optional<int> cards;
  std::size_t line = 0;
  std::string text;      // as the list writes it
  std::string kindWord;  // the kind as its cards' groups name it: the heading's word, or the
                         // kind's Japanese name
  int held = 0;
  bool ranged = false;  // a line of a range: its cards are no one number
};

// A heading's count, said and held, checked once its lines are over: a fault when they differ.
std::optional<ListFault> headingFault(const Heading& heading) {
  if (!heading.cards || heading.ranged || *heading.cards == heading.held) return std::nullopt;
  return ListFault{heading.line,
                   1,
                   {quote(heading.text) + " says " + decimal(*heading.cards) +
                        " cards, and its lines hold " + decimal(heading.held),
                    quoteJa(heading.text) + "は" + decimal(*heading.cards) + "枚ですが、その行は" +
                        decimal(heading.held) + "枚です"}};
}

// One line of a list, read; its text folded (words.h), and the columns of its bytes.
class LineReader {
 public:
  LineReader(std::string_view line, std::size_t number)
      : given_(line), folded_(foldWidth(line)), number_(number) {}

  std::optional<ListFault> read(DeckList& list, std::array<bool, kCardKinds>& unnamed,
                                std::vector<std::size_t>& cardLines, Heading& heading);

 private:
  // A heading line ("【魔法】(14)", "■罠"): true when the line is one, heading then its own, or
  // the fault of one that names no kind.
  std::optional<ListFault> readHeading(std::size_t at, Heading& heading, bool& isHeading) const;
  // The count at the start of the name part, from at (its end, after a suffix, returned), or
  // at its end, before end (end moved before it); nothing when there is none.
  std::optional<CountRange> leadingCount(std::size_t& at, std::size_t end) const;
  std::optional<CountRange> trailingCount(std::size_t start, std::size_t& end) const;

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
// A count's signs before it at a line's end ("×3"), and its unit after it ("3枚").
constexpr std::string_view kCountSigns[] = {"×", "x", "X"};
constexpr std::string_view kCountUnit = "枚";

// The brackets of a heading (full-width forms folded), and its marks before a kind.
struct Brackets {
  std::string_view open;
  std::string_view close;
};
constexpr Brackets kHeadingBrackets[] = {
    {"【", "】"}, {"[", "]"}, {"<", ">"}, {"＜", "＞"}, {"《", "》"}, {"［", "］"},
};
constexpr std::string_view kHeadingMarks[] = {"■", "◆"};
// A level word after モンスター that names one kind: 上級 or 下級.
constexpr std::string_view kMonsterWord = "モンスター";
struct LevelWord {
  std::string_view word;
  CardKind kind;
};
constexpr LevelWord kLevelWords[] = {{"上級", CardKind::highLevel}, {"下級", CardKind::lowLevel}};

bool isCountCharacter(char c) { return isDigit(c) || c == '-'; }

std::optional<CountRange> LineReader::leadingCount(std::size_t& at, std::size_t end) const {
  const std::string_view line = text();
  std::size_t to = at;
  while (to < end && isCountCharacter(line[to])) ++to;
  if (to == at) return std::nullopt;
  const std::optional<CountRange> count = parseCount(line.substr(at, to - at), kMaxDeckCards);
  if (!count) return std::nullopt;
  for (const std::string_view suffix : kCountSuffixes) {
    if (line.substr(to, end - to).starts_with(suffix)) {
      to += suffix.size();
      break;
    }
  }
  at = to;
  return count;
}

std::optional<CountRange> LineReader::trailingCount(std::size_t start, std::size_t& end) const {
  const std::string_view body = text().substr(start, end - start);
  std::size_t to = body.size();
  const bool unit = body.ends_with(kCountUnit);
  if (unit) to -= kCountUnit.size();
  std::size_t from = to;
  while (from > 0 && isCountCharacter(body[from - 1])) --from;
  if (from == to) return std::nullopt;
  const std::optional<CountRange> count = parseCount(body.substr(from, to - from), kMaxDeckCards);
  if (!count) return std::nullopt;
  // Before it: a sign ("×3", "x3"), or a blank, or with its unit anything ("鋼の斥候3枚"); a
  // name's own digits ("ドラゴン2") are no count.
  std::size_t before = from;
  bool hasSign = false;
  for (const std::string_view sign : kCountSigns) {
    if (body.substr(0, before).ends_with(sign)) {
      // "x" and "X" only apart from the name: "Box3" is a name.
      if (sign != "×" && before > sign.size() && !isBlank(body[before - sign.size() - 1])) {
        continue;
      }
      before -= sign.size();
      hasSign = true;
      break;
    }
  }
  if (!hasSign && !unit && before > 0 && !isBlank(body[before - 1])) return std::nullopt;
  end = start + before;
  return count;
}

std::optional<ListFault> LineReader::readHeading(std::size_t at, Heading& heading,
                                                 bool& isHeading) const {
  const std::string_view line = text();
  std::string_view rest = line.substr(at);
  while (!rest.empty() && isBlank(rest.back())) rest.remove_suffix(1);
  std::size_t inside = 0;
  std::size_t insideEnd = 0;
  std::size_t after = 0;
  isHeading = false;
  for (const Brackets& brackets : kHeadingBrackets) {
    const std::size_t close = rest.find(brackets.close);
    if (rest.starts_with(brackets.open) && close != std::string_view::npos) {
      inside = brackets.open.size();
      insideEnd = close;
      after = close + brackets.close.size();
      isHeading = true;
      break;
    }
  }
  for (const std::string_view mark : kHeadingMarks) {
    if (!isHeading && rest.starts_with(mark)) {
      inside = mark.size();
      insideEnd = rest.size();
      // Its count, if any, after a blank.
      const std::size_t blank = rest.find_last_of(" \t");
      if (blank != std::string_view::npos && blank > inside) insideEnd = blank;
      after = insideEnd;
      isHeading = true;
    }
  }
  if (!isHeading) return std::nullopt;
  std::string_view word = rest.substr(inside, insideEnd - inside);
  while (!word.empty() && isBlank(word.front())) word.remove_prefix(1);
  while (!word.empty() && isBlank(word.back())) word.remove_suffix(1);
  // Its count: (14), 14枚 or 14 after it.
  std::string_view said = rest.substr(after);
  while (!said.empty() && isBlank(said.front())) said.remove_prefix(1);
  if (said.starts_with("(") && said.ends_with(")")) said = said.substr(1, said.size() - 2);
  if (said.ends_with(kCountUnit)) said.remove_suffix(kCountUnit.size());
  std::optional<int> cards;
  if (!said.empty()) {
    cards = parseWhole(said, 0, kMaxDeckCards);
    if (!cards) {
      return fault(at + after,
                   {"a heading's count is a number of cards in brackets, such as 【魔法】(14)",
                    "見出しの枚数は【魔法】(14) のように括弧の中に書きます"});
    }
  }
  // Its kind: an id or a Japanese name of one kind, or モンスター with a level word.
  std::optional<std::size_t> kind;
  const KindName* named = findKind(word);
  if (named != nullptr && std::popcount(named->kinds) == 1) {
    kind = static_cast<std::size_t>(std::countr_zero(named->kinds));
  }
  std::string_view level = word;
  if (level.starts_with(kMonsterWord)) level.remove_prefix(kMonsterWord.size());
  if (level.ends_with(kMonsterWord)) level.remove_suffix(kMonsterWord.size());
  while (!level.empty() && (isBlank(level.front()) || level.front() == '(')) level.remove_prefix(1);
  if (level.starts_with("・")) level.remove_prefix(std::string_view("・").size());
  while (!level.empty() && (isBlank(level.back()) || level.back() == ')')) level.remove_suffix(1);
  for (const LevelWord& each : kLevelWords) {
    if (!kind && level == each.word) kind = static_cast<std::size_t>(each.kind);
  }
  const std::string quoted = quote(given(at + inside, at + insideEnd));
  const std::string quotedJa = quoteJa(given(at + inside, at + insideEnd));
  if (!kind && named != nullptr) {
    // Both kinds of monster: which one.
    return fault(at + inside,
                 {"the heading " + quoted + " is both kinds of monster: write " +
                      std::string(kKindNames[0].japanese.utf8) + " or " +
                      std::string(kKindNames[1].japanese.utf8) + " (" +
                      std::string(kKindNames[0].id) + " or " + std::string(kKindNames[1].id) + ")",
                  "見出し" + quotedJa + "は上級と下級の両方です：" +
                      std::string(kKindNames[0].japanese.utf8) + "か" +
                      std::string(kKindNames[1].japanese.utf8) + "と書きます"});
  }
  if (!kind) {
    return fault(at + inside, {"unknown heading " + quoted + ": " + kindIds(", ", " or "),
                               "知らない見出し" + quotedJa + "：" + kindJapaneseNames("、", "、") +
                                   "のどれかです"});
  }
  const bool oneKind = named != nullptr && std::popcount(named->kinds) == 1;
  heading = {kind,
             cards,
             number_,
             std::string(given(at, at + rest.size())),
             oneKind ? std::string(word) : std::string(kKindNames[*kind].japanese.utf8),
             0,
             false};
  return std::nullopt;
}

std::optional<ListFault> LineReader::read(DeckList& list, std::array<bool, kCardKinds>& unnamed,
                                          std::vector<std::size_t>& cardLines, Heading& heading) {
  const std::string_view line = text();
  std::size_t at = 0;
  skipBlanks(at);
  if (at == line.size() || line[at] == '#') return std::nullopt;
  // A heading sets the kind of the lines below it; the one before is over.
  Heading next;
  bool isHeading = false;
  if (auto fault = readHeading(at, next, isHeading)) return fault;
  if (isHeading) {
    if (auto fault = headingFault(heading)) return fault;
    heading = next;
    return std::nullopt;
  }
  // The roles follow the kind (@KIND), or without one a "/".
  const std::size_t atSign = line.find('@', at);
  const std::size_t slash = line.find('/', at);
  const bool noKind = atSign == std::string_view::npos;
  std::size_t bodyEnd = !noKind ? atSign : slash != std::string_view::npos ? slash : line.size();
  if (noKind && !heading.kind) {
    return fault(line.size(),
                 {"no @KIND and no heading above: COUNT NAME @KIND, such as 3 鋼の斥候 @low_level, "
                  "or a heading of the kind, such as 【下級モンスター】, above the line",
                  "@種類も上の見出しもありません：3 鋼の斥候 @下級モンスター のように書くか、"
                  "【下級モンスター】のような見出しを上に置きます"});
  }
  while (bodyEnd > at && isBlank(line[bodyEnd - 1])) --bodyEnd;
  // The count: at the start of the line, or else at its end; at both, or at neither, a fault.
  const std::size_t countStart = at;
  std::optional<CountRange> count = leadingCount(at, bodyEnd);
  std::size_t nameEndAt = bodyEnd;
  std::size_t trailingEnd = bodyEnd;
  const std::optional<CountRange> trailing =
      at < bodyEnd ? trailingCount(at, trailingEnd) : std::nullopt;
  if (count && trailing) {
    std::size_t name = at;
    skipBlanks(name);
    if (name < trailingEnd) {
      return fault(countStart,
                   {"a count at both ends of the line (" + countText(*count) + " and " +
                        countText(*trailing) + "): write one, before the name or after it",
                    "行の両端に枚数があります（" + countText(*count) + "と" + countText(*trailing) +
                        "）：名前の前か後のどちらかに書きます"});
    }
  }
  if (!count && trailing) {
    count = trailing;
    nameEndAt = trailingEnd;
  }
  if (!count) {
    return fault(
        countStart,
        {"a count of copies from 0 to " + decimal(kMaxDeckCards) +
             ", or a range such as 1-3, before the name or after it: 3 鋼の斥候, "
             "鋼の斥候 ×3",
         "0から" + decimal(kMaxDeckCards) +
             "までの枚数か、1-3 のような範囲を名前の前か後に書きます：3 鋼の斥候、鋼の斥候 ×3"});
  }
  // The name, without the blanks around it.
  std::size_t nameStart = at;
  std::size_t nameEnd = nameEndAt;
  skipBlanks(nameStart);
  nameStart = std::min(nameStart, nameEnd);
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
    return fault(nameStart,
                 {"the card name " + quote(name) + " is a word of the conditions",
                  "カード名" + quoteJa(name) + "は条件に使う言葉なので、名前にできません"});
  }
  // The kind (after "@", or the heading's), then the roles.
  std::size_t kindEnd =
      noKind ? (slash != std::string_view::npos ? slash + 1 : line.size()) : atSign + 1;
  while (!noKind && kindEnd < line.size() && !isBlank(line[kindEnd])) ++kindEnd;
  const std::string_view kindWord =
      noKind ? std::string_view() : line.substr(atSign + 1, kindEnd - atSign - 1);
  const KindName* kind = noKind ? nullptr : findKind(kindWord);
  if (!noKind && (kind == nullptr || std::popcount(kind->kinds) != 1)) {
    return fault(atSign + 1, {"unknown kind " + quote(given(atSign + 1, kindEnd)) + ": " +
                                  kindIds(", ", " or "),
                              "知らない種類" + quoteJa(given(atSign + 1, kindEnd)) + "：" +
                                  kindJapaneseNames("、", "、") + "のどれかです"});
  }
  const std::size_t kindIndex =
      noKind ? *heading.kind : static_cast<std::size_t>(std::countr_zero(kind->kinds));
  std::vector<std::pair<std::size_t, std::size_t>> roles;  // each role word's bytes
  for (std::size_t word = kindEnd; noKind ? slash != std::string_view::npos : true;) {
    skipBlanks(word);
    if (word == line.size()) break;
    std::size_t end = word;
    while (end < line.size() && !isBlank(line[end])) ++end;
    // A "/" alone before the roles, after a kind too.
    if (line.substr(word, end - word) != "/") roles.emplace_back(word, end);
    word = end;
  }
  heading.held += count->low;
  heading.ranged = heading.ranged || count->range;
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
    if (!noKind && kindWord != kind->id) card.kind = std::string(kindWord);
    if (noKind && heading.kindWord != kKindNames[kindIndex].id) card.kind = heading.kindWord;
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
                          "役割" + quoteJa(roleName) + "は条件に使う言葉なので、名前にできません"});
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
  Heading heading;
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
    if (auto fault = LineReader(line, number).read(read, unnamed, cardLines, heading)) {
      return fault;
    }
    start = end + 1;
  }
  if (auto fault = headingFault(heading)) return fault;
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
