#include "query/query.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>

#include "query/kinds.h"
#include "query/words.h"

namespace zanberg {

using text::Message;
using text::quote;

namespace {

constexpr int kMaxCount = kMaxDeckCards;  // a count is at most the largest deck

std::string n(std::size_t value) { return std::to_string(value); }
std::string n(int value) { return std::to_string(value); }

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isWordCharacter(char c) { return isLetter(c) || isDigit(c) || c == '_'; }

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return lower(x) == lower(y); });
}

// The words of a condition besides the kinds' ids.
constexpr std::string_view kOperatorWords[] = {"and", "or", "not"};

// One token of a condition: a word (a name, "and", "or", "not"), a run of digits and letters
// that begins with a digit (a count, when it is digits only), or one of the signs; the end has
// an empty text.
struct Token {
  enum class Type { word, number, sign, end };
  Type type = Type::end;
  std::string_view text;
  std::size_t column = 0;  // from 1
};

// Reads a condition by recursive descent, one function per rule; the condition's length
// bounds the depth.
class Parser {
 public:
  Parser(std::string_view text, std::span<const NamedGroup> groups)
      : text_(text), groups_(groups), cardGroups_(cardGroups(groups)) {
    advance();
  }

  // The whole condition, or the first fault.
  std::optional<Condition> parse() {
    std::optional<Condition> condition = parseCondition();
    if (!condition) return std::nullopt;
    if (token_.type != Token::Type::end) {
      return fail(strayCharacter().value_or(Message{"unexpected " + quote(token_.text),
                                                    quote(token_.text) + " は書けません"}),
                  token_.column);
    }
    return condition;
  }

  const Message& fault() const { return fault_; }

 private:
  std::nullopt_t fail(const Message& what, std::size_t column) {
    if (fault_.english.empty()) {
      fault_ = {what.english + " at column " + n(column), n(column) + "文字目：" + what.japanese};
    }
    return std::nullopt;
  }

  void advance() {
    while (at_ < text_.size() && isBlank(text_[at_])) ++at_;
    const std::size_t start = at_;
    token_.column = start + 1;
    if (at_ == text_.size()) {
      token_ = {Token::Type::end, {}, start + 1};
      return;
    }
    const char c = text_[at_];
    if (isWordCharacter(c)) {
      while (at_ < text_.size() && isWordCharacter(text_[at_])) ++at_;
      token_.type = isDigit(c) ? Token::Type::number : Token::Type::word;
    } else {
      const std::string_view rest = text_.substr(at_);
      at_ += rest.starts_with(">=") || rest.starts_with("<=") || rest.starts_with("!=") ? 2 : 1;
      token_.type = Token::Type::sign;
    }
    token_.text = text_.substr(start, at_ - start);
  }

  bool isSign(std::string_view sign) const {
    return token_.type == Token::Type::sign && token_.text == sign;
  }
  bool isWord(std::string_view word) const {
    return token_.type == Token::Type::word && token_.text == word;
  }

  // A character outside the grammar, named as such; nothing for any other token.
  std::optional<Message> strayCharacter() const {
    if (token_.type != Token::Type::sign ||
        std::string_view("><=!+()&|").find(token_.text[0]) != std::string_view::npos) {
      return std::nullopt;
    }
    const auto c = static_cast<unsigned char>(token_.text[0]);
    if (c > 0x20 && c < 0x7F) {
      return Message{"unexpected character " + quote(token_.text),
                     "使えない文字 " + quote(token_.text)};
    }
    char code[8];
    std::snprintf(code, sizeof code, "0x%02X", c);
    return Message{"unexpected byte " + std::string(code), "使えないバイト " + std::string(code)};
  }

  // The fault at a token that no rule takes: what was expected there.
  std::nullopt_t failAtToken(const Message& expected) {
    return fail(strayCharacter().value_or(
                    Message{expected.english + " expected", expected.japanese + "が来るはずです"}),
                token_.column);
  }

  // Operands joined by one operator, written as its sign or its word, left to right.
  std::optional<Condition> parseJoined(std::string_view sign, std::string_view word,
                                       std::optional<Condition> (Parser::*operand)(),
                                       Condition (*join)(const Condition&, const Condition&)) {
    std::optional<Condition> condition = (this->*operand)();
    while (condition && (isSign(sign) || isWord(word))) {
      advance();
      const std::optional<Condition> next = (this->*operand)();
      if (!next) return std::nullopt;
      condition = join(*condition, *next);
    }
    return condition;
  }

  std::optional<Condition> parseCondition() {
    return parseJoined("|", "or", &Parser::parseAlternative, Condition::disjunction);
  }

  std::optional<Condition> parseAlternative() {
    return parseJoined("&", "and", &Parser::parseTerm, Condition::conjunction);
  }

  std::optional<Condition> parseTerm() {
    if (isSign("!") || isWord("not")) {
      advance();
      const std::optional<Condition> operand = parseTerm();
      if (!operand) return std::nullopt;
      return Condition::negation(*operand);
    }
    if (isSign("(")) {
      advance();
      std::optional<Condition> condition = parseCondition();
      if (!condition) return std::nullopt;
      if (!isSign(")")) return failAtToken({"')'", "')'"});
      advance();
      return condition;
    }
    if (token_.type != Token::Type::word || isWord("and") || isWord("or")) {
      return failAtToken({"a comparison", "比較"});
    }
    return parseComparison();
  }

  // The parts that a name counts, or nothing for a name that is none of the condition's.
  std::optional<PartSet> partsOf(std::string_view name) const {
    if (const KindName* kind = findKind(name)) return kindParts(kind->kinds, cardGroups_);
    for (std::size_t i = 0; i < groups_.size(); ++i) {
      if (groups_[i].name == name) return groupParts(i);
    }
    return std::nullopt;
  }

  std::optional<Condition> parseComparison() {
    if (++comparisons_ > kMaxComparisons) {
      return fail({"more than " + n(kMaxComparisons) + " comparisons",
                   "比較が" + n(kMaxComparisons) + "個を超えています"},
                  token_.column);
    }
    // The sum, each name's cards apart from those of the names before it.
    PartSet sum = 0;
    std::vector<std::pair<std::string_view, PartSet>> names;
    while (true) {
      if (token_.type != Token::Type::word) return failAtToken({"a name", "名前"});
      const std::optional<PartSet> parts = partsOf(token_.text);
      if (!parts) {
        return fail({"unknown name " + quote(token_.text), "知らない名前 " + quote(token_.text)},
                    token_.column);
      }
      for (const auto& [earlier, earlierParts] : names) {
        if ((earlierParts & *parts) == 0) continue;
        return fail(
            {quote(token_.text) + " counts cards that " + quote(earlier) + " counts already",
             quote(token_.text) + " は " + quote(earlier) + " が数えるカードをまた数えます"},
            token_.column);
      }
      names.emplace_back(token_.text, *parts);
      sum |= *parts;
      advance();
      if (!isSign("+")) break;
      advance();
    }
    static constexpr std::pair<std::string_view, Relation> kRelations[] = {
        {">=", Relation::atLeast},  {"<=", Relation::atMost}, {"=", Relation::equal},
        {"!=", Relation::notEqual}, {">", Relation::greater}, {"<", Relation::less},
    };
    const auto relation = std::find_if(std::begin(kRelations), std::end(kRelations),
                                       [&](const auto& row) { return isSign(row.first); });
    if (relation == std::end(kRelations)) {
      return failAtToken(
          {"'>=', '<=', '=', '!=', '>' or '<'", "'>='、'<='、'='、'!='、'>'、'<' のどれか"});
    }
    advance();
    const std::optional<int> count =
        token_.type == Token::Type::number ? parseWhole(token_.text, 0, kMaxCount) : std::nullopt;
    if (!count) {
      return failAtToken(
          {"a count from 0 to " + n(kMaxCount), "0から" + n(kMaxCount) + "までの枚数"});
    }
    advance();
    return Condition::compare(sum, relation->second, *count);
  }

  std::string_view text_;
  std::span<const NamedGroup> groups_;
  std::vector<CardGroup> cardGroups_;
  std::size_t at_ = 0;
  Token token_;
  int comparisons_ = 0;
  Message fault_;
};

std::string_view trimmed(std::string_view value) {
  while (!value.empty() && isBlank(value.front())) value.remove_prefix(1);
  while (!value.empty() && isBlank(value.back())) value.remove_suffix(1);
  return value;
}

}  // namespace

std::string countsText(const WholeDeck& deck) {
  std::string text;
  for (std::size_t kind = 0; kind < kCardKinds; ++kind) {
    if (kind > 0) text += ",";
    text += std::to_string(deck.count(kind));
  }
  return text;
}

std::vector<CardGroup> cardGroups(std::span<const NamedGroup> groups) {
  std::vector<CardGroup> cards;
  for (const NamedGroup& group : groups) cards.push_back(group.group);
  return cards;
}

std::optional<Message> parseGroup(std::string_view value, std::span<const NamedGroup> earlier,
                                  NamedGroup& group) {
  const std::string quoted = quote(value);
  const std::size_t equals = value.find('=');
  const std::size_t at = value.find('@', equals == std::string_view::npos ? 0 : equals);
  if (equals == std::string_view::npos || at == std::string_view::npos) {
    return Message{
        "invalid group " + quoted + " in --group: NAME=COUNT@KIND, such as A=3@low_level",
        "--group のグループ " + quoted +
            " は使えません：A=3@low_level のように NAME=COUNT@KIND "
            "（名前=枚数@種類）と書きます"};
  }
  const std::string_view name = value.substr(0, equals);
  const std::string_view countWord = value.substr(equals + 1, at - equals - 1);
  const std::string_view kindWord = value.substr(at + 1);
  if (name.empty() || !isLetter(name[0]) || name.size() > kMaxNameLength ||
      !std::all_of(name.begin(), name.end(), isWordCharacter)) {
    return Message{"invalid group name " + quote(name) +
                       " in --group: a letter, then letters, digits or '_', at most " +
                       n(kMaxNameLength) + " in all",
                   "--group のグループ名 " + quote(name) +
                       " は使えません：英字で始め、英字、数字、'_' を続けて" + n(kMaxNameLength) +
                       "文字までです"};
  }
  const auto reserved = [&] {
    for (const KindName& kind : kKindNames) {
      if (equalsIgnoringCase(name, kind.id)) return true;
    }
    for (const std::string_view word : kOperatorWords) {
      if (equalsIgnoringCase(name, word)) return true;
    }
    return false;
  };
  if (reserved()) {
    return Message{"the group name " + quote(name) + " is a word of the conditions",
                   "グループ名 " + quote(name) + " は条件の言葉です"};
  }
  for (const NamedGroup& other : earlier) {
    if (other.name == name) {
      return Message{"the group name " + quote(name) + " given twice",
                     "グループ名 " + quote(name) + " が2回あります"};
    }
  }
  const std::optional<int> count = parseWhole(countWord, 0, kMaxCount);
  if (!count) {
    return Message{"invalid card count " + quote(countWord) +
                       " in --group: a whole number from 0 to " + std::to_string(kMaxCount),
                   "--group の枚数 " + quote(countWord) + " は使えません：0から" +
                       std::to_string(kMaxCount) + "までの整数です"};
  }
  const KindName* kind = findKind(kindWord);
  if (kind == nullptr || std::popcount(kind->kinds) != 1) {
    return Message{
        "unknown kind " + quote(kindWord) + " in --group: " + kindIds(", ", " or "),
        "--group の知らない種類 " + quote(kindWord) + "：" + kindIds("、", "、") + " のどれかです"};
  }
  group = {std::string(name), {*count, static_cast<CardKind>(std::countr_zero(kind->kinds))}};
  return std::nullopt;
}

std::optional<Message> parseCondition(std::string_view value, std::span<const NamedGroup> groups,
                                      NamedCondition& condition) {
  const std::string_view text = trimmed(value);
  if (text.size() > kMaxConditionLength) {
    return Message{"a condition of " + n(text.size()) + " characters in --when: at most " +
                       n(kMaxConditionLength),
                   "--when の条件が" + n(text.size()) + "文字あります：" + n(kMaxConditionLength) +
                       "文字までです"};
  }
  Parser parser(text, groups);
  std::optional<Condition> parsed = parser.parse();
  if (!parsed) {
    return Message{"in --when " + quote(text) + ": " + parser.fault().english,
                   "--when " + quote(text) + "：" + parser.fault().japanese};
  }
  condition = {std::string(text), std::move(*parsed)};
  return std::nullopt;
}

std::optional<Message> checkGroupsFit(const WholeDeck& deck, std::span<const NamedGroup> groups) {
  for (std::size_t kind = 0; kind < kCardKinds; ++kind) {
    int cards = 0;
    for (const NamedGroup& group : groups) {
      if (static_cast<std::size_t>(group.group.kind) == kind) cards += group.group.count;
    }
    if (cards <= deck.count(kind)) continue;
    const std::string id(kKindNames[kind].id);
    const std::string counts = countsText(deck);
    return Message{"the groups of " + id + " hold " + n(cards) + " cards, more than the " +
                       n(deck.count(kind)) + " of the deck " + counts,
                   id + " のグループは" + n(cards) + "枚で、デッキ " + counts + " の" +
                       n(deck.count(kind)) + "枚を超えています"};
  }
  return std::nullopt;
}

}  // namespace zanberg
