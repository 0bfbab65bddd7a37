/*
 * Reads the players' text for groups, roles, conditions and tallies into values the odds code can
 * use, or yields one fault worded in English and Japanese. Each reader works on a width-folded
 * copy of its text and maps places in it back to the text as given, so that faults quote and count
 * what the player typed. Groups are read first, then roles, which refer to groups by index, then
 * conditions and tallies, whose Parser looks names up in both. The Parser keeps one token of
 * lookahead and the first fault, and its rules pass an empty optional up once that fault is set.
 */
#include "query/query.h"

#include <algorithm>
#include <array>
#include <bit>

#include "query/grammar.h"
#include "query/kinds.h"
#include "query/words.h"
#include "text/utf8.h"

namespace zanberg {

using text::decimal;
using text::Message;
using text::quote;
using text::quoteJa;

namespace {

// The cards of the kind k (in the order of CardKind) that the groups hold together.
int groupCards(std::span<const NamedGroup> groups, std::size_t kind) {
  // A group read from a range holds the range's low end in group.count, so a group of 1-3 adds 1
  // here, not 3.
  int cards = 0;
  for (const NamedGroup& group : groups) {
    if (static_cast<std::size_t>(group.group.kind) == kind) cards += group.group.count;
  }
  return cards;
}

// Changes ASCII capitals alone; the bytes of a character outside ASCII pass through as they are,
// so UTF-8 text stays whole.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The sizes are compared first because std::equal here takes b's length on trust and would read
// past its end if a were longer.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return lower(x) == lower(y); });
}

// The character that starts text, or 0 for a byte that is no UTF-8 (length 1).
text::Utf8Character characterAt(std::string_view text) {
  // A byte that does not decode counts as one byte long, so that the loops that step by the length
  // move on and end.
  const text::Utf8Character decoded = text::decodeUtf8(text.data(), text.size());
  return decoded.length == 0 ? text::Utf8Character{0, 1} : decoded;
}

// line is the whole message, naming the option and quoting its value; problem is the fault alone,
// for a place where both are in view. Without a column the fault belongs to the value as a whole.
ValueFault faultOf(Message line, Message problem, std::optional<std::size_t> column = {}) {
  return {std::move(line), std::move(problem), column};
}

}  // namespace

// group.kind is empty when the kind was read by its id, so the id is written from the table;
// otherwise it holds the Japanese name that was read. The result has the form that parseGroup
// reads: A=3@low_level.
std::string groupText(const NamedGroup& group) {
  return group.name + "=" + countText(group.countRange()) + "@" +
         (group.kind.empty() ? std::string(kindName(group.group.kind).id) : group.kind);
}

// The rule is built once and serves both as the end of the long line and as the short problem, so
// the two cannot drift apart.
ValueFault countFault(std::string_view option, std::string_view given, std::size_t column) {
  const std::string name(option);
  const std::string quoted = quote(given);
  const std::string quotedJa = quoteJa(given);
  const Message rule{"a count is a whole number from 0 to " + decimal(kMaxDeckCards),
                     "枚数は0から" + decimal(kMaxDeckCards) + "までの整数です"};
  return faultOf({"invalid card count " + quoted + " in " + name + ": " + rule.english,
                  name + " の枚数" + quotedJa + "は使えません：" + rule.japanese},
                 rule, column);
}

// For a count that meantAsRange takes for a range but that parseCount refuses; the player then
// reads about the form of a range rather than of a single count.
ValueFault rangeFault(std::string_view option, std::string_view given, std::size_t column) {
  const std::string quoted = quote(given);
  const std::string quotedJa = quoteJa(given);
  const std::string rule = "two counts from 0 to " + decimal(kMaxDeckCards) +
                           " joined by '-', the first at most the second, such as 1-3";
  const std::string japaneseRule =
      "1-3 のように0から" + decimal(kMaxDeckCards) + "までの2つの枚数を小さい順に '-' でつなぎます";
  const std::string name(option);
  return faultOf({"invalid range " + quoted + " in " + name + ": a range is " + rule,
                  name + " の範囲" + quotedJa + "は使えません：範囲は" + japaneseRule},
                 {"a range is " + rule, "範囲は" + japaneseRule}, column);
}

namespace {

// One token of a condition: a word (a name, an operator's word), a run of name characters that
// begins with a digit (a count, when it is digits only), or one of the signs; the end has an
// empty text. Its bytes run from start to end of the folded condition.
struct Token {
  // A number is told by its first digit alone, so "3A" is a number too; the rule that wants a
  // count refuses it when parseWhole does.
  enum class Type { word, number, sign, end };
  Type type = Type::end;
  // A view into the Parser's folded text, so a token must not outlive its Parser. For a name in
  // brackets it leaves the brackets out, while start and end take them in.
  std::string_view text;
  std::size_t start = 0;
  std::size_t end = 0;
  bool bracketed = false;  // a name written in 「」
};

// Reads a condition by recursive descent, one function per rule; the condition's length
// bounds the depth.
class Parser {
 public:
  // given, groups and roles are kept as views, so the caller's text and vectors must outlive the
  // parser.
  Parser(std::string_view given, std::span<const NamedGroup> groups,
         std::span<const NamedRole> roles)
      : given_(given),
        folded_(foldWidth(given)),
        groups_(groups),
        roles_(roles),
        cardGroups_(cardGroups(groups)) {
    // Each rule expects the current token to be loaded already, so the first one is read here,
    // after folded_ is filled.
    advance();
  }

  // The whole condition, or the first fault.
  std::optional<Condition> parse() {
    std::optional<Condition> condition = parseCondition();
    if (!condition) return std::nullopt;
    // parseCondition stops without a fault at the first token that it cannot use. In "A>=1 B>=1"
    // it stops at B, and without this test the rest of the text would be dropped unnoticed.
    if (token_.type != Token::Type::end) {
      const std::string quoted = quote(asGiven(token_));
      const std::string quotedJa = quoteJa(asGiven(token_));
      return fail(
          strayCharacter().value_or(Message{"unexpected " + quoted, quotedJa + "は書けません"}));
    }
    return condition;
  }

  // A sum alone, to tally, or the first fault.
  std::optional<StagedSum> parseTally() {
    // Kept because the check on counts comes after the whole sum is read, when the current token
    // is already past it.
    const std::size_t start = token_.start;
    const std::optional<Side> side = parseSum();
    if (!side) return std::nullopt;
    // Tested before the general "unexpected" fault, so that "A+B>=2" is told that a tally takes no
    // comparison rather than that ">=" is out of place.
    if (std::any_of(std::begin(kRelations), std::end(kRelations),
                    [&](const RelationWords& row) { return isSign(row.sign); })) {
      return fail(
          {"a tally counts a sum, not a comparison", "集計するのは和で、比較ではありません"});
    }
    if (token_.type != Token::Type::end) {
      const std::string quoted = quote(asGiven(token_));
      const std::string quotedJa = quoteJa(asGiven(token_));
      return fail(
          strayCharacter().value_or(Message{"unexpected " + quoted, quotedJa + "は書けません"}));
    }
    // "A+1" has a count of 1 and "3" weighs no card, so both are refused; "A+0" passes, as its
    // count adds nothing.
    if (side->count != 0 || !side->weighs) {
      // fail takes its column from the current token, so the token's start is moved back to where
      // the sum begins.
      token_.start = start;
      return fail(
          {"a tally counts cards: names, without counts", "集計は名前の和で、枚数は書けません"});
    }
    return side->sum;
  }

  // Filled only once parse or parseTally has returned nothing; until then the message is empty and
  // the column 0.
  const Message& fault() const { return fault_; }
  std::size_t faultColumn() const { return faultColumn_; }

 private:
  // The token as the player wrote it.
  std::string_view asGiven(const Token& token) const {
    // origin gives, for a byte of the folded text, its byte in the given text. token.end may be
    // the end of the text, so origin needs an entry for that place as well.
    const std::size_t from = folded_.origin[token.start];
    return given_.substr(from, folded_.origin[token.end] - from);
  }

  // Keeps the first fault and ignores later ones, with an empty English text as the mark of "none
  // yet". The column is that of the current token, so a caller that has read past the faulty place
  // must put the token back before it calls this. It returns nullopt so that a rule can fail in
  // one statement.
  std::nullopt_t fail(const Message& what) {
    if (fault_.english.empty()) {
      faultColumn_ = folded_.column[token_.start];
      fault_ = {what.english + " at column " + decimal(faultColumn_),
                decimal(faultColumn_) + "文字目：" + what.japanese};
    }
    return std::nullopt;
  }

  // The Japanese word of and or or at the start of text, as a Japanese keyboard types it right
  // after a count or a bracket ("A>=1かつB>=1"); its length, or 0.
  static std::size_t joinWordAt(std::string_view text) {
    for (const OperatorWords* words : {&kAnd, &kOr}) {
      if (text.starts_with(words->japanese)) return words->japanese.size();
    }
    return 0;
  }

  // Loads the next token into token_. The cases are tried in order: a bracketed name, a join word,
  // a name or number, then a sign. Whether a join word may follow depends on the token being
  // replaced, so that is worked out before token_ is overwritten.
  void advance() {
    const std::string_view text = folded_.text;
    // Where a count or a closing bracket ends, a join word may follow with no blank.
    const bool joinMayFollow = token_.type == Token::Type::number ||
                               (token_.type == Token::Type::sign && token_.text == ")");
    while (at_ < text.size() && isBlank(text[at_])) ++at_;
    const std::size_t start = at_;
    // Starts as the end token, placed after the blanks. At the end of the text it stays so, and
    // further calls give the same end token again.
    token_ = {Token::Type::end, {}, start, start};
    if (at_ == text.size()) return;
    const text::Utf8Character first = characterAt(text.substr(at_));
    // An opening bracket with no closing one after it is not taken as a name; it goes on to the
    // cases below. For 「A」 at byte 0, close is 3 + 1 = 4, the text is the 1 byte from 3, and the
    // token ends at 4 + 3 = 7.
    const std::size_t close = text.find(kNameClose, at_);
    if (text.substr(at_).starts_with(kNameOpen) && close != std::string_view::npos) {
      // A name of any characters but 」, as a deck list writes names: 「古き 竜」.
      token_ = {Token::Type::word,
                text.substr(at_ + kNameOpen.size(), close - at_ - kNameOpen.size()), start,
                close + kNameClose.size(), true};
      at_ = token_.end;
      return;
    }
    // Without this case "かつB" in "A>=1かつB>=1" would be read as one name. After a name the word is
    // not split off, since a name may hold it: "AかつB" stays one token.
    if (const std::size_t join = joinWordAt(text.substr(at_)); joinMayFollow && join > 0) {
      at_ += join;
      token_.type = Token::Type::word;
    } else if (isNameCharacter(first.character)) {
      // Only an ASCII digit makes a number; the test against 0x80 comes first so that the cast to
      // char loses nothing.
      const bool number = first.character < 0x80 && isDigit(static_cast<char>(first.character));
      while (at_ < text.size()) {
        const text::Utf8Character next = characterAt(text.substr(at_));
        if (!isNameCharacter(next.character)) break;
        // A count's digits end where a join word begins.
        if (number && at_ > start && isDigit(text[at_ - 1]) && joinWordAt(text.substr(at_)) > 0) {
          // The character just before must be a digit: "3かつB" ends here after the 3, while "3Aかつ"
          // runs on as one token.
          break;
        }
        at_ += next.length;
      }
      token_.type = number ? Token::Type::number : Token::Type::word;
    } else {
      const std::string_view rest = text.substr(at_);
      // The signs of two characters are tried first, or ">=" would become ">" and "=". Any other
      // sign is one whole character, of several bytes for "×", or one byte where the text is no
      // UTF-8.
      at_ += rest.starts_with(">=") || rest.starts_with("<=") || rest.starts_with("!=")
                 ? 2
                 : first.length;
      token_.type = Token::Type::sign;
    }
    token_.text = text.substr(start, at_ - start);
    token_.end = at_;
  }

  bool isSign(std::string_view sign) const {
    return token_.type == Token::Type::sign && token_.text == sign;
  }
  // A name in brackets is never an operator's word, whatever it spells.
  bool isWord(const OperatorWords& words) const {
    return token_.type == Token::Type::word && !token_.bracketed &&
           (token_.text == words.english ||
            (!words.japanese.empty() && token_.text == words.japanese));
  }

  // A character outside the grammar, named as such; nothing for any other token.
  std::optional<Message> strayCharacter() const {
    // Gives nothing for the signs listed here, so that the caller's own message, which says what
    // it expected, is used for them.
    if (token_.type != Token::Type::sign ||
        std::string_view("><=!+()&|").find(token_.text[0]) != std::string_view::npos) {
      return std::nullopt;
    }
    const auto c = static_cast<unsigned char>(token_.text[0]);
    // Only what can be shown is quoted. A control byte such as 0x07, or a byte that does not
    // decode, is named by its code in hexadecimal instead.
    const bool character =
        (c > 0x20 && c < 0x7F) || (c >= 0x80 && characterAt(token_.text).character != 0);
    if (character) {
      const std::string quoted = quote(asGiven(token_));
      const std::string quotedJa = quoteJa(asGiven(token_));
      return Message{"unexpected character " + quoted, "使えない文字" + quotedJa};
    }
    const std::string code = "0x" + text::hexadecimal(static_cast<unsigned char>(c), 2);
    return Message{"unexpected byte " + code, "使えないバイト " + code};
  }

  // The fault of a name that is none of the condition's; one that holds a join word is told to
  // set the word apart, as a name may hold it.
  std::nullopt_t failUnknownName() {
    const std::string quoted = quote(asGiven(token_));
    const std::string quotedJa = quoteJa(asGiven(token_));
    // A bracketed name is left out, because the player marked where it starts and ends, so a
    // missing blank cannot be the cause.
    const auto holds = [this](const OperatorWords* words) {
      return !token_.bracketed && token_.text.find(words->japanese) != std::string_view::npos;
    };
    // Reached for text such as "AかつB>=1" where no name AかつB exists: the tokenizer made one name of
    // it, and the message tells the player to write "A かつ B". When both words occur, only かつ is
    // named.
    const OperatorWords* join = holds(&kAnd) ? &kAnd : holds(&kOr) ? &kOr : nullptr;
    if (join == nullptr) return fail({"unknown name " + quoted, "知らない名前" + quotedJa});
    const std::string word(join->japanese);
    return fail(
        {"unknown name " + quoted + " (to join with '" + word +
             "', put a blank on each side of it)",
         "知らない名前" + quotedJa + "（「" + word + "」でつなぐなら前後に空白を入れます）"});
  }

  // The fault at a token that no rule takes: what was expected there.
  std::nullopt_t failAtToken(const Message& expected) {
    // A character outside the grammar takes precedence over what was expected, as it is the nearer
    // cause.
    return fail(strayCharacter().value_or(
        Message{expected.english + " expected", "ここには" + expected.japanese + "を書きます"}));
  }

  // Operands joined by one operator, written as its sign or its words, left to right.
  std::optional<Condition> parseJoined(std::string_view sign, const OperatorWords& words,
                                       std::optional<Condition> (Parser::*operand)(),
                                       Condition (*join)(const Condition&, const Condition&)) {
    std::optional<Condition> condition = (this->*operand)();
    // The caller's two levels differ only in operand and join, passed as pointers. An empty
    // condition ends the loop with the fault already set, and the token left after the loop is for
    // the caller to judge.
    while (condition && (isSign(sign) || isWord(words))) {
      advance();
      const std::optional<Condition> next = (this->*operand)();
      if (!next) return std::nullopt;
      condition = join(*condition, *next);
    }
    return condition;
  }

  // Or binds loosest, as its operands are whole chains of and: "A>=1 | B>=1 & C>=1" is A>=1 or
  // both of the others.
  std::optional<Condition> parseCondition() {
    return parseJoined(kOr.sign, kOr, &Parser::parseAlternative, Condition::disjunction);
  }

  // And binds tighter than or because its operands are single terms, in which an or can stand only
  // inside brackets.
  std::optional<Condition> parseAlternative() {
    return parseJoined(kAnd.sign, kAnd, &Parser::parseTerm, Condition::conjunction);
  }

  // Not takes just the term right after it, so "!A>=1 & B>=1" negates A>=1 alone; it calls itself,
  // so nots can follow one another.
  std::optional<Condition> parseTerm() {
    if (isSign(kNot.sign) || isWord(kNot)) {
      advance();
      const std::optional<Condition> operand = parseTerm();
      if (!operand) return std::nullopt;
      return Condition::negation(*operand);
    }
    // Brackets hold conditions, not sums. "(A+B)>=1" therefore fails at the ")", where the
    // comparison inside still needs its relation.
    if (isSign("(")) {
      advance();
      std::optional<Condition> condition = parseCondition();
      if (!condition) return std::nullopt;
      if (!isSign(")")) return failAtToken({"')'", "閉じかっこ ')'"});
      advance();
      return condition;
    }
    if (isWord(kApart)) return parseApart();
    // The words of and and or are word tokens as well. They are stopped here, or parseSum would
    // report them as unknown names.
    if ((token_.type != Token::Type::word && token_.type != Token::Type::number) || isWord(kAnd) ||
        isWord(kOr)) {
      return failAtToken({"a comparison", "「罠>=1」のような条件"});
    }
    return parseComparison();
  }

  // The parts that a name counts, or nothing for a name that is none of the condition's.
  std::optional<PartSet> partsOf(std::string_view name) const {
    // A plain word is tried as a kind before the groups and roles; a bracketed one is tried as a
    // kind only after them, at the end.
    const KindName* kind = token_.bracketed ? nullptr : findKind(name);
    if (kind != nullptr) return kindParts(kind->kinds, cardGroups_);
    // compared() is the name in the form in which the conditions are read, so a name typed in
    // full-width letters is found under its folded form. The index i in groups_ is also the number
    // by which groupParts knows the group.
    for (std::size_t i = 0; i < groups_.size(); ++i) {
      if (groups_[i].compared() == name) return groupParts(i);
    }
    for (const NamedRole& role : roles_) {
      if (role.compared() != name) continue;
      // Parts are bits of a set, so a group listed beside its own kind, or listed twice, is joined
      // in and counts once.
      PartSet parts = kindParts(role.kinds, cardGroups_);
      for (const std::size_t group : role.groups) parts |= groupParts(group);
      return parts;
    }
    if (const KindName* named = findKind(name)) return kindParts(named->kinds, cardGroups_);
    return std::nullopt;
  }

  // The groups that a name of a distinct stands for: a group, or a role of groups alone.
  std::optional<PartSet> groupsOf(std::string_view name) {
    // Quotes the current token in its faults, so it must be called before the parser moves past
    // the name.
    const std::string quoted = quote(asGiven(token_));
    const std::string quotedJa = quoteJa(asGiven(token_));
    for (std::size_t i = 0; i < groups_.size(); ++i) {
      if (groups_[i].compared() == name) return groupParts(i);
    }
    for (const NamedRole& role : roles_) {
      if (role.compared() != name) continue;
      // A role with a kind among its members leaves the loop for the check below, where partsOf
      // finds the role and the fault explains that distinct takes groups.
      if (role.kinds != 0) break;
      PartSet parts = 0;
      for (const std::size_t group : role.groups) parts |= groupParts(group);
      return parts;
    }
    if (findKind(name) != nullptr || partsOf(name)) {
      return fail(
          {quoted + " in distinct: distinct counts groups, and a kind is none",
           quotedJa +
               "は種類に書けません：種類が数えるのはグループで、カードの種類ではありません"});
    }
    return failUnknownName();
  }

  // A count, or nothing with the fault.
  std::optional<int> parseCount() {
    // On success the token is moved past the count; on a fault it stays there, so that the column
    // points at it.
    const std::optional<int> count = token_.type == Token::Type::number
                                         ? parseWhole(token_.text, 0, kMaxDeckCards)
                                         : std::nullopt;
    if (!count) {
      return failAtToken({"a count from 0 to " + decimal(kMaxDeckCards),
                          "0から" + decimal(kMaxDeckCards) + "までの枚数"});
    }
    advance();
    return count;
  }

  bool isWeightSign() const {
    return std::any_of(std::begin(kWeightSigns), std::end(kWeightSigns),
                       [&](std::string_view sign) { return isSign(sign); });
  }

  // One side of a comparison: what it weighs, its counts added up, and whether it weighs any
  // card.
  struct Side {
    // Both tables are indexed by stage, then part: perCard for names and whenHeld for the groups
    // of a distinct.
    StagedSum sum;
    int count = 0;
    // Set once a name, a distinct or a staged sum is read. A sum of counts alone leaves it false,
    // by which the callers refuse "3>=2" or a tally of "3".
    bool weighs = false;
  };

  // A sum: each card at the highest weight of the names that hold it, each group of a
  // distinct at the highest weight of the distincts that name it.
  std::optional<Side> parseSum() {
    // Reads terms joined by "+" and leaves the token after the last one. For "3+2*A+1" it gives A
    // the weight 2 and a count of 3 + 1 = 4.
    Side side;
    while (true) {
      int weight = 1;
      if (token_.type == Token::Type::number) {
        // A number may be a count or a weight, and only the next token tells which. It is kept
        // aside so that its text can be read afterwards under the right limits, and put back for a
        // fault.
        const Token number = token_;
        advance();
        if (!isWeightSign()) {
          const std::optional<int> count = parseWhole(number.text, 0, kMaxDeckCards);
          if (!count) {
            token_ = number;
            return failAtToken({"a count from 0 to " + decimal(kMaxDeckCards),
                                "0から" + decimal(kMaxDeckCards) + "までの枚数"});
          }
          side.count += *count;
          if (!isSign("+")) return side;
          advance();
          // The "+" has been passed, so the loop runs again and demands another term; a sum cannot
          // end in "+".
          continue;
        }
        const std::optional<int> given = parseWhole(number.text, 1, kMaxWeight);
        if (!given) {
          token_ = number;
          return fail(
              {"a weight from 1 to " + decimal(kMaxWeight) + ", not " + quote(asGiven(number)),
               "重みは1から" + decimal(kMaxWeight) + "までです（" + quoteJa(asGiven(number)) +
                   "）"});
        }
        weight = *given;
        advance();
      }
      if (token_.type != Token::Type::word) {
        return failAtToken(weight == 1 && !isSign("*")
                               ? Message{"a name or a count", "カードの名前か枚数"}
                               : Message{"a name", "カードの名前"});
      }
      // Takes the larger weight instead of adding, so a card that two names share is not counted
      // twice: "A+2*A" weighs A as 2, not 3, in either order.
      const auto weigh = [&](StagedSum::Weights& weights, PartSet parts) {
        for (std::size_t part = 0; part < weights.size(); ++part) {
          if (parts >> part & 1) {
            weights[part] = static_cast<std::int8_t>(std::max<int>(weights[part], weight));
          }
        }
      };
      const auto last = static_cast<std::size_t>(lastStage_);
      if (isWord(kOpening) || isWord(kBy)) {
        if (!parseStages(side, weight)) return std::nullopt;
      } else if (isWord(kDistinct)) {
        advance();
        if (!isSign("(")) return failAtToken({"'('", "かっこ '('"});
        advance();
        while (true) {
          if (token_.type != Token::Type::word) return failAtToken({"a name", "カードの名前"});
          const std::optional<PartSet> groups = groupsOf(token_.text);
          if (!groups) return std::nullopt;
          // Set at the last stage alone, where a plain name is set at each stage up to it. In
          // by(2, distinct(A)) last is 1, and only whenHeld[1] changes.
          weigh(side.sum.whenHeld[last], *groups);
          advance();
          if (!isSign(",")) break;
          advance();
        }
        if (!isSign(")")) return failAtToken({"')'", "閉じかっこ ')'"});
      } else {
        const std::optional<PartSet> parts = partsOf(token_.text);
        if (!parts) return failUnknownName();
        // Outside opening and by, last is the final stage, so a name weighs in all of them; inside
        // opening it is 0, so the name weighs in the first stage only.
        for (std::size_t stage = 0; stage <= last; ++stage) weigh(side.sum.perCard[stage], *parts);
      }
      side.weighs = true;
      // Each branch above leaves the token on the last one of its term, a name or a ")", so one
      // step here suits them all.
      advance();
      if (!isSign("+")) return side;
      advance();
    }
  }

  // opening(SUM) or by(N, SUM) at a weight, its sum added to side's, each card of both at the
  // highest of its weights in each stage; the token left at the closing bracket.
  bool parseStages(Side& side, int weight = 1) {
    const std::optional<Side> inner = parseStagedSum();
    if (!inner) return false;
    for (std::size_t stage = 0; stage < kMaxStages; ++stage) {
      for (std::size_t part = 0; part < kMaxParts; ++part) {
        using Weighed = std::array<StagedSum::Weights, kMaxStages> StagedSum::*;
        // The same merge is needed for cards and for distinct groups, so the loop goes over both
        // tables through a pointer to member.
        for (const Weighed weights : {&StagedSum::perCard, &StagedSum::whenHeld}) {
          const int weighed = weight * ((inner->sum).*weights)[stage][part];
          // Two weights in range can multiply beyond it. The product is checked as an int, before
          // it is narrowed to the std::int8_t of the table.
          if (weighed > kMaxWeight) {
            fail({"a weight of at most " + decimal(kMaxWeight) + " for each card",
                  "1枚の重みは" + decimal(kMaxWeight) + "までです"});
            return false;
          }
          auto& into = (side.sum.*weights)[stage][part];
          // Merged by the larger weight, stage by stage: "A+opening(2*A)" ends with 2 for A in the
          // first stage and 1 in the later ones.
          into = static_cast<std::int8_t>(std::max<int>(into, weighed));
        }
      }
    }
    side.count += inner->count;
    return true;
  }

  // The sum of opening(SUM) or by(N, SUM), or nothing with the fault.
  std::optional<Side> parseStagedSum() {
    // lastStage_ rests at the final stage; another value here means that the sum of an opening or
    // a by is still being read.
    if (lastStage_ != kMaxStages - 1) {
      return fail({"opening(...) and by(...) do not go inside each other",
                   "初手(...)とまで(...)は重ねて書けません"});
    }
    const bool opening = isWord(kOpening);
    advance();
    if (!isSign("(")) return failAtToken({"'('", "かっこ '('"});
    advance();
    // opening is read as by with one stage, so the two share the rest.
    int stages = 1;
    if (!opening) {
      const std::optional<int> given = token_.type == Token::Type::number
                                           ? parseWhole(token_.text, 1, kMaxStages)
                                           : std::nullopt;
      if (!given) {
        return failAtToken({"a number of stages from 1 to " + decimal(kMaxStages),
                            "1から" + decimal(kMaxStages) + "までの段の数"});
      }
      stages = *given;
      advance();
      if (!isSign(",")) return failAtToken({"','", "区切りの ','"});
      advance();
    }
    // Stages are counted from 1 by the player and from 0 in the tables: by(2, A) sets 1, and
    // parseSum then fills stages 0 and 1.
    lastStage_ = stages - 1;
    std::optional<Side> inner = parseSum();
    // Put back before inner is looked at, so that it is at rest again on success and on a fault
    // alike. The token stays on the ")", which parseSum passes.
    lastStage_ = kMaxStages - 1;
    if (inner && !isSign(")")) return failAtToken({"')'", "閉じかっこ ')'"});
    return inner;
  }

  // Counts a comparison against the limit; the fault when it is one too many.
  bool countComparison() {
    // One total for the whole condition. A written comparison adds 1, and an apart adds 1 for each
    // set of its needs, so an apart of 3 needs adds 7.
    if (++comparisons_ <= kMaxComparisons) return true;
    fail({"more than " + decimal(kMaxComparisons) + " comparisons",
          "比較が" + decimal(kMaxComparisons) + "個を超えています"});
    return false;
  }

  const RelationWords* parseRelation() {
    const auto relation = std::find_if(std::begin(kRelations), std::end(kRelations),
                                       [&](const RelationWords& row) { return isSign(row.sign); });
    // The fault is set by failAtToken; nullptr only tells the caller to stop. Otherwise the result
    // points into kRelations, which lives as long as the program.
    if (relation == std::end(kRelations)) {
      failAtToken(
          {"'>=', '<=', '=', '!=', '>' or '<'", "'>='、'<='、'='、'!='、'>'、'<' のどれか"});
      return nullptr;
    }
    advance();
    return relation;
  }

  std::optional<Condition> parseComparison() {
    // Counted before the sum is read, so that the fault for one too many points at the start of
    // that comparison.
    if (!countComparison()) return std::nullopt;
    const std::size_t start = token_.start;
    const std::optional<Side> left = parseSum();
    if (!left) return std::nullopt;
    const RelationWords* relation = parseRelation();
    if (relation == nullptr) return std::nullopt;
    const std::optional<Side> right = parseSum();
    if (!right) return std::nullopt;
    // Without a name on either side there is nothing to draw, as in "3>=2"; the token's start goes
    // back so that the fault marks the comparison's beginning.
    if (!left->weighs && !right->weighs) {
      token_.start = start;
      return fail({"a comparison weighs cards: a name on one side at least",
                   "比較には少なくとも片側に名前が要ります"});
    }
    // The left side less the right, compared with the right's counts less the left's.
    StagedSum sum;
    for (std::size_t stage = 0; stage < kMaxStages; ++stage) {
      for (std::size_t part = 0; part < kMaxParts; ++part) {
        // Each weight lies from 0 to kMaxWeight, so the difference lies from -kMaxWeight to
        // kMaxWeight, which has to fit a std::int8_t. A change to kMaxWeight must respect that.
        sum.perCard[stage][part] = static_cast<std::int8_t>(left->sum.perCard[stage][part] -
                                                            right->sum.perCard[stage][part]);
        sum.whenHeld[stage][part] = static_cast<std::int8_t>(left->sum.whenHeld[stage][part] -
                                                             right->sum.whenHeld[stage][part]);
      }
    }
    // Counts move the other way from cards: "A+1 >= B+3" becomes A weighing 1, B weighing -1, and
    // a count of 3 - 1 = 2, that is A - B >= 2.
    const int count = right->count - left->count;
    if (sum.parts() == 0) {
      // Both sides weigh the same cards alike: 0 against the count, the same for every hand,
      // written as a comparison of the high-level monsters that always or never holds.
      const bool holds = holdsForZero(relation->relation, count);
      // "A>=A" has count 0, and 0 >= 0 holds, so it becomes "at least 0". "A>=A+1" has count 1,
      // and 0 >= 1 fails, so it becomes "less than 0", which no hand meets.
      return Condition::compare(PartSet{1}, holds ? Relation::atLeast : Relation::less, 0);
    }
    return Condition::compare(sum, relation->relation, count);
  }

  // Zero stands on the left and count on the right, the order that parseComparison uses; for
  // atLeast a count of -2 holds and one of 1 does not.
  static bool holdsForZero(Relation relation, int count) {
    switch (relation) {
      case Relation::atLeast:
        return 0 >= count;
      case Relation::atMost:
        return 0 <= count;
      case Relation::equal:
        return count == 0;
      case Relation::notEqual:
        return count != 0;
      case Relation::greater:
        return 0 > count;
      case Relation::less:
        return 0 < count;
    }
    return false;
  }

  // A name of a need, or opening(...) or by(N, ...) of names: the cards it weighs, the token
  // left at its end.
  std::optional<Side> parseNeedNames() {
    Side side;
    if (isWord(kOpening) || isWord(kBy)) {
      const std::size_t start = token_.start;
      if (!parseStages(side)) return std::nullopt;
      // Counts and distincts are refused within a need: sharing out cards works on the cards of
      // names, so opening(A+1) and opening(distinct(A)) both fail here.
      const bool names =
          side.count == 0 &&
          std::all_of(side.sum.whenHeld.begin(), side.sum.whenHeld.end(), [](const auto& w) {
            return std::all_of(w.begin(), w.end(), [](std::int8_t x) { return x == 0; });
          });
      if (!names || side.sum.parts() == 0) {
        token_.start = start;
        return fail({"a need of apart counts names", "別々の条件は名前で書きます"});
      }
      return side;
    }
    const std::optional<PartSet> named = partsOf(token_.text);
    if (!named) return failUnknownName();
    // A name outside opening and by may be met by cards of any stage, so it is set in all of them.
    for (StagedSum::Weights& stage : side.sum.perCard) {
      for (std::size_t part = 0; part < kMaxParts; ++part) {
        if (*named >> part & 1) stage[part] = 1;
      }
    }
    return side;
  }

  // apart(NEED, ...): by Hall's theorem, the cards can be shared out so that each need has
  // cards of its own exactly when every set of needs is met by the cards of their names
  // together: a comparison for each set.
  std::optional<Condition> parseApart() {
    advance();
    if (!isSign("(")) return failAtToken({"'('", "かっこ '('"});
    advance();
    // Each need: the last stage of each part whose cards meet it (-1: none), and its count.
    using LastStages = std::array<int, kMaxParts>;
    std::vector<std::pair<LastStages, int>> needs;
    while (true) {
      // Tested before each need is read. It keeps the needs at kMaxNeeds or fewer, and so bounds
      // the number of sets that the loop below goes through.
      if (static_cast<int>(needs.size()) == kMaxNeeds) {
        return fail({"more than " + decimal(kMaxNeeds) + " needs in apart",
                     "別々の条件が" + decimal(kMaxNeeds) + "個を超えています"});
      }
      LastStages lastStages;
      lastStages.fill(-1);
      while (true) {
        if (token_.type != Token::Type::word) return failAtToken({"a name", "カードの名前"});
        const std::optional<Side> need = parseNeedNames();
        if (!need) return std::nullopt;
        for (std::size_t part = 0; part < kMaxParts; ++part) {
          for (std::size_t stage = 0; stage < kMaxStages; ++stage) {
            // A name weighs in each stage up to its last, so the last stage alone describes it.
            // For "opening(A)+B" that is 0 for A and the final stage for B; when two names share a
            // part, the later stage wins.
            if (need->sum.perCard[stage][part] != 0) {
              lastStages[part] = std::max(lastStages[part], static_cast<int>(stage));
            }
          }
        }
        advance();
        if (!isSign("+")) break;
        advance();
      }
      // Hall's theorem speaks of needs that want at least some number of cards, so relations with
      // an upper limit or an exact count are not taken.
      if (!isSign(">=") && !isSign(">")) {
        return failAtToken({"'>=' or '>' (a need of apart)", "'>=' か '>'（別々の条件）"});
      }
      const bool greater = isSign(">");
      advance();
      const std::optional<int> count = parseCount();
      if (!count) return std::nullopt;
      // "More than 1" is kept as "at least 2", so that the loop below has one relation to handle.
      needs.emplace_back(lastStages, *count + (greater ? 1 : 0));
      if (!isSign(",")) break;
      advance();
    }
    if (!isSign(")")) return failAtToken({"')'", "閉じかっこ ')'"});
    advance();
    std::optional<Condition> all;
    // Each set of needs is a number whose bit i stands for need i; 0, the empty set, asks for
    // nothing and is skipped. apart(A>=1, B>=2) gives A>=1, B>=2 and A+B>=3.
    for (std::uint32_t set = 1; set < (std::uint32_t{1} << needs.size()); ++set) {
      if (!countComparison()) return std::nullopt;
      // The cards that some need of the set may take: of each part, those of its stages up to
      // the last that a need of the set takes it in.
      StagedSum sum;
      int wanted = 0;
      for (std::size_t i = 0; i < needs.size(); ++i) {
        if ((set >> i & 1) == 0) continue;
        for (std::size_t part = 0; part < kMaxParts; ++part) {
          // A last stage of -1 runs no step, so a part that the need does not name is left as it
          // is.
          for (int stage = 0; stage <= needs[i].first[part]; ++stage) {
            // Set to 1, not added up, as a card that suits two needs can serve only one.
            // apart(A>=1, A+B>=1) asks for A+B>=2 from both together, so a hand with a single A
            // fails although it meets each need alone.
            sum.perCard[static_cast<std::size_t>(stage)][part] = 1;
          }
        }
        wanted += needs[i].second;
      }
      const Condition met = Condition::compare(sum, Relation::atLeast, wanted);
      all = all ? Condition::conjunction(*all, met) : met;
    }
    // Never empty here: at least one need was read, so the loop ran at least once.
    return all;
  }

  std::string_view given_;
  // The condition in its folded form, with the tables that lead from each of its bytes to the byte
  // and the column in given_. Tokens are views into its text, so it must not change after
  // construction.
  Folded folded_;
  std::span<const NamedGroup> groups_;
  std::span<const NamedRole> roles_;
  // The groups without their names, in the order of groups_, as kindParts takes them.
  std::vector<CardGroup> cardGroups_;
  // The first byte of the folded text after the current token.
  std::size_t at_ = 0;
  // The current token, not yet used by a rule; a rule that takes it calls advance.
  Token token_;
  int comparisons_ = 0;
  int lastStage_ = kMaxStages - 1;  // the last stage that a sum's names weigh
  Message fault_;
  std::size_t faultColumn_ = 0;
};

// The value without the blanks at its start and end: spaces, tabs and U+3000.
std::string_view trimmed(std::string_view value) {
  constexpr std::string_view kIdeographicSpace = "\u3000";
  // Takes one blank off one end in each round and stops when neither end has one, so mixed runs of
  // spaces and U+3000 go too. An empty value comes back empty.
  while (true) {
    if (!value.empty() && isBlank(value.front())) {
      value.remove_prefix(1);
    } else if (value.starts_with(kIdeographicSpace)) {
      value.remove_prefix(kIdeographicSpace.size());
    } else if (!value.empty() && isBlank(value.back())) {
      value.remove_suffix(1);
    } else if (value.ends_with(kIdeographicSpace)) {
      value.remove_suffix(kIdeographicSpace.size());
    } else {
      return value;
    }
  }
}

}  // namespace

// The counts in the order of CardKind, joined by commas without blanks.
std::string countsText(const WholeDeck& deck) {
  std::string text;
  for (std::size_t kind = 0; kind < kCardKinds; ++kind) {
    if (kind > 0) text += ",";
    text += std::to_string(deck.count(kind));
  }
  return text;
}

// English words match in any case and Japanese ones exactly. The table of kinds includes the row
// for all monsters, so that word is reserved as well.
bool isReservedWord(std::string_view name) {
  for (const KindName& kind : kKindNames) {
    if (equalsIgnoringCase(name, kind.id) || name == kind.japanese.utf8) return true;
  }
  // A new operator word has to be added to this list too, or a group could take its name and be
  // hidden by the operator in conditions.
  for (const OperatorWords& words : {kAnd, kOr, kNot, kDistinct, kApart, kOpening, kBy}) {
    if (equalsIgnoringCase(name, words.english) ||
        (!words.japanese.empty() && name == words.japanese)) {
      return true;
    }
  }
  return false;
}

// Keeps the order, so that index i means the same group in both vectors; parts of groups are found
// by that index.
std::vector<CardGroup> cardGroups(std::span<const NamedGroup> groups) {
  std::vector<CardGroup> cards;
  for (const NamedGroup& group : groups) cards.push_back(group.group);
  return cards;
}

namespace {

// How the faults of a name of --group or of --role name the option and the name.
struct NameWords {
  std::string_view option;    // "--group"
  std::string_view english;   // "group"
  std::string_view japanese;  // "グループ"
};
constexpr NameWords kGroupNames = {"--group", "group", "グループ"};
constexpr NameWords kRoleNames = {"--role", "role", "役割"};

// The fault of a name (as given, and key as read) that a word of the conditions or an earlier
// group or role has, at column, or nothing.
std::optional<ValueFault> takenNameFault(const NameWords& words, std::string_view name,
                                         std::string_view key, std::span<const NamedGroup> groups,
                                         std::span<const NamedRole> roles, std::size_t column) {
  const std::string english(words.english);
  const std::string japanese(words.japanese);
  if (isReservedWord(key)) {
    return faultOf({"the " + english + " name " + quote(name) + " is a word of the conditions",
                    japanese + "名" + quoteJa(name) + "は条件に使う言葉なので、名前にできません"},
                   {"a word of the conditions", "条件に使う言葉なので、名前にできません"}, column);
  }
  // Groups and roles share one set of names, because a condition looks a word up in both. The
  // folded keys are compared, so two spellings that fold alike count as the same name.
  const bool twice =
      std::any_of(groups.begin(), groups.end(),
                  [&](const NamedGroup& other) { return other.compared() == key; }) ||
      std::any_of(roles.begin(), roles.end(),
                  [&](const NamedRole& other) { return other.compared() == key; });
  if (twice) {
    return faultOf({"the " + english + " name " + quote(name) + " given twice",
                    japanese + "名" + quoteJa(name) + "が2回あります"},
                   {"the name given twice", "同じ名前が2回あります"}, column);
  }
  return std::nullopt;
}

// The fault of the name that ends at byte end of folded (value as given), one that no group or
// role may have, or nothing: a letter of any script that CP932 writes, then such letters,
// digits, "_" or "・", at most kMaxNameLength characters, no word of the conditions, and none
// of the groups' and roles' names.
std::optional<ValueFault> nameFault(const NameWords& words, std::string_view value,
                                    const Folded& folded, std::size_t end,
                                    std::span<const NamedGroup> groups,
                                    std::span<const NamedRole> roles) {
  const auto given = [&](std::size_t from, std::size_t to) {
    return value.substr(folded.origin[from], folded.origin[to] - folded.origin[from]);
  };
  const std::string option(words.option);
  const std::string english(words.english);
  const std::string japanese(words.japanese);
  const std::string_view name = given(0, end);
  const std::string_view key = std::string_view(folded.text).substr(0, end);
  const std::string quotedName = quote(name);
  const std::string quotedNameJa = quoteJa(name);
  // The first character of the name that no name may hold there, and its column.
  std::optional<std::size_t> bad;
  // Stops at the first bad character, as only that one is reported. The first place is stricter
  // than the rest: it must pass isNameStart, the others isNameCharacter.
  for (std::size_t i = 0; i < key.size() && !bad;) {
    const text::Utf8Character c = characterAt(key.substr(i));
    if (i == 0 ? !isNameStart(c.character) : !isNameCharacter(c.character)) bad = i;
    i += c.length;
  }
  // Counted on the name as the player wrote it, not on its folded form.
  const std::size_t length = characterCount(name);
  if (name.empty() || bad || length > kMaxNameLength) {
    std::string line = "invalid " + english + " name " + quotedName + " in " + option +
                       ": a letter, then letters, digits, '_' or '・', at most " +
                       decimal(kMaxNameLength) + " in all";
    std::string japaneseLine = option + " の" + japanese + "名" + quotedNameJa +
                               "は使えません：文字で始め、文字、数字、「_」、「・」を続けて" +
                               decimal(kMaxNameLength) + "文字までです";
    Message problem{
        "a letter, then letters, digits, '_' or '・', at most " + decimal(kMaxNameLength),
        "文字で始め、文字、数字、「_」、「・」を続けて" + decimal(kMaxNameLength) + "文字までです"};
    // An empty or overlong name has no single faulty character, so the fault points at the start
    // of the value.
    std::optional<std::size_t> column = 1;
    if (bad) {
      const std::string_view badCharacter =
          given(*bad, *bad + characterAt(key.substr(*bad)).length);
      const std::string character = quote(badCharacter);
      const std::string characterJa = quoteJa(badCharacter);
      column = folded.column[*bad];
      line += ": " + character + " at column " + decimal(*column);
      japaneseLine += "（" + decimal(*column) + "文字目の" + characterJa + "）";
      problem = {problem.english + ": " + character + " at column " + decimal(*column),
                 decimal(*column) + "文字目の" + characterJa + "は使えません"};
    }
    return faultOf({line, japaneseLine}, problem, column);
  }
  return takenNameFault(words, name, key, groups, roles, 1);
}

// The fault of a name written in 「」 (name as given, key as read), or nothing: any character
// but a control character (C0, DEL, C1) and 「」, as a deck list's card name, at most
// kMaxNameLength of them, no word of the conditions, none of the earlier groups' names.
std::optional<ValueFault> bracketedNameFault(const NameWords& words, std::string_view name,
                                             std::string_view key,
                                             std::span<const NamedGroup> groups) {
  const std::string english(words.english);
  const std::string japanese(words.japanese);
  const std::string quotedName = quote(name);
  const std::string quotedNameJa = quoteJa(name);
  // The first character that it may not hold, and its column (after 「).
  std::optional<char32_t> bad;
  std::size_t column = 2;
  for (std::size_t i = 0; i < key.size() && !bad;) {
    const text::Utf8Character c = characterAt(key.substr(i));
    const char32_t code = c.character;
    // characterAt gives 0 for a byte that is no UTF-8, which falls under 0x20, so such bytes are
    // refused here together with the control characters.
    if (code < 0x20 || code == 0x7F || (code >= 0x80 && code <= 0x9F) || code == U'「' ||
        code == U'」') {
      bad = code;
    } else {
      ++column;
    }
    i += std::max<std::size_t>(c.length, 1);
  }
  if (bad) {
    const std::string named = "U+" + text::hexadecimal(static_cast<unsigned>(*bad), 4);
    const std::string option(words.option);
    return faultOf({"invalid " + english + " name " + quotedName + " in " + option +
                        ": a control character or a corner bracket (" + named + ")",
                    option + " の" + japanese + "名" + quotedNameJa + "に制御文字やかぎかっこ（" +
                        named + "）は使えません"},
                   {"a control character or a corner bracket (" + named + ") in the name",
                    "名前に制御文字やかぎかっこ（" + named + "）は使えません"},
                   column);
  }
  // An empty name, 「」, finds no character other than blanks either, and is refused by the same
  // test.
  if (key.find_first_not_of(" \t") == std::string_view::npos ||
      characterCount(name) > kMaxNameLength) {
    return faultOf(
        {"invalid " + english + " name " + quotedName + " in " + std::string(words.option) +
             ": at most " + decimal(kMaxNameLength) + " characters, not only blanks",
         std::string(words.option) + " の" + japanese + "名" + quotedNameJa +
             "は使えません：空白だけでなく、" + decimal(kMaxNameLength) + "文字までです"},
        {"at most " + decimal(kMaxNameLength) + " characters, not only blanks",
         "空白だけでなく、" + decimal(kMaxNameLength) + "文字までです"},
        2);
  }
  // No roles are passed, as parseGroup is not given them; parseRole compares each role's name with
  // the groups later.
  return takenNameFault(words, name, key, groups, {}, 2);
}

}  // namespace

// Splits the value at "=" and "@", then checks the name, the count and the kind in that order and
// returns the first fault. group is written only at the end, so a fault leaves it unchanged.
std::optional<ValueFault> parseGroup(std::string_view value, std::span<const NamedGroup> earlier,
                                     NamedGroup& group) {
  const std::string quoted = quote(value);
  const std::string quotedJa = quoteJa(value);
  const Folded folded = foldWidth(value);
  const std::string_view text = folded.text;
  // A name in 「」 may hold blanks, "=" and "@", as a deck list's card name may: 「古き 竜」=1@...
  constexpr std::string_view kOpen = "「";
  constexpr std::string_view kClose = "」";
  // The bracketed form counts only if "=" comes right after the first closing bracket; otherwise
  // the value is split as a plain name. For 「a=b」=1@traps close is byte 6, so equals is 6 + 3 = 9,
  // and the "=" inside the name is passed over.
  const std::size_t close = text.starts_with(kOpen) ? text.find(kClose) : std::string_view::npos;
  const bool bracketed =
      close != std::string_view::npos && text.substr(close + kClose.size()).starts_with('=');
  const std::size_t equals = bracketed ? close + kClose.size() : text.find('=');
  // Searched from the "=" on, so that an "@" inside a bracketed name is not taken for the one
  // before the kind.
  const std::size_t at = text.find('@', equals == std::string_view::npos ? 0 : equals);
  if (equals == std::string_view::npos || at == std::string_view::npos) {
    return faultOf(
        {"invalid group " + quoted + " in --group: NAME=COUNT@KIND, such as A=3@low_level",
         "--group のグループ" + quotedJa +
             "は使えません：A=3@下級モンスター のように NAME=COUNT@KIND "
             "（名前=枚数@種類）と書きます"},
        {"NAME=COUNT@KIND, such as A=3@low_level",
         "A=3@下級モンスター のように NAME=COUNT@KIND（名前=枚数@種類）と書きます"});
  }
  // Each part as the player wrote it, and as it is read.
  const auto given = [&](std::size_t from, std::size_t to) {
    return value.substr(folded.origin[from], folded.origin[to] - folded.origin[from]);
  };
  // name is kept for display and key for comparison; neither includes the brackets.
  const std::string_view name = bracketed ? given(kOpen.size(), close) : given(0, equals);
  const std::string_view key =
      bracketed ? text.substr(kOpen.size(), close - kOpen.size()) : text.substr(0, equals);
  const std::string_view countWord = text.substr(equals + 1, at - equals - 1);
  const std::string_view kindWord = text.substr(at + 1);
  if (auto fault = bracketed ? bracketedNameFault(kGroupNames, name, key, earlier)
                             : nameFault(kGroupNames, value, folded, equals, earlier, {})) {
    return fault;
  }
  const std::optional<CountRange> count = parseCount(countWord, kMaxDeckCards);
  if (!count) {
    const std::size_t column = folded.column[equals + 1];
    // The folded word decides which fault fits, while the message quotes the count as the player
    // typed it.
    if (meantAsRange(countWord)) return rangeFault("--group", given(equals + 1, at), column);
    return countFault("--group", given(equals + 1, at), column);
  }
  const KindName* kind = findKind(kindWord);
  // A group lies in one kind of card. The word for all monsters is found in the table but names
  // two kinds, so it is refused like an unknown word.
  if (kind == nullptr || std::popcount(kind->kinds) != 1) {
    const std::string quotedKind = quote(given(at + 1, text.size()));
    const std::string quotedKindJa = quoteJa(given(at + 1, text.size()));
    return faultOf(
        {"unknown kind " + quotedKind + " in --group: " + kindIds(", ", " or "),
         "--group の知らない種類" + quotedKindJa + "：" + kindJapaneseNames("、", "、") +
             "のどれかです"},
        {"a kind: " + kindIds(", ", " or "), kindJapaneseNames("、", "、") + "のどれかです"},
        folded.column[at + 1]);
  }
  // The key and the kind's word are stored only where they differ from the name and the id. The
  // kind's one bit gives its place in CardKind: low_level is bit 1, hence 1. "A=1-3@low_level"
  // stores the count 1, an empty key and kind, and the range 1-3.
  group = {std::string(name),
           {count->low, static_cast<CardKind>(std::countr_zero(kind->kinds))},
           key == name ? std::string() : std::string(key),
           kindWord == kind->id ? std::string() : std::string(kindWord),
           count->range ? *count : CountRange{}};
  return std::nullopt;
}

// Writes the members as they were given, so the result has the form that parseRole reads.
std::string roleText(const NamedRole& role) {
  std::string text = role.name + "=";
  for (std::size_t i = 0; i < role.members.size(); ++i) {
    if (i > 0) text += ",";
    text += role.members[i];
  }
  return text;
}

// groups must be complete, as the role stores indices into it; reordering the groups afterwards
// would change what the role holds. earlier serves only to refuse a name used twice: a role cannot
// be a member of another.
std::optional<ValueFault> parseRole(std::string_view value, std::span<const NamedGroup> groups,
                                    std::span<const NamedRole> earlier, NamedRole& role) {
  const std::string quoted = quote(value);
  const std::string quotedJa = quoteJa(value);
  const Folded folded = foldWidth(value);
  const std::string_view text = folded.text;
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) {
    return faultOf(
        {"invalid role " + quoted + " in --role: NAME=MEMBER,MEMBER,..., such as 初動=A,B",
         "--role の役割" + quotedJa +
             "は使えません：初動=A,B のように 名前=グループか種類,... と書きます"},
        {"NAME=MEMBER,MEMBER,..., such as 初動=A,B",
         "初動=A,B のように 名前=グループか種類,... と書きます"});
  }
  if (auto fault = nameFault(kRoleNames, value, folded, equals, groups, earlier)) return fault;
  const auto given = [&](std::size_t from, std::size_t to) {
    return value.substr(folded.origin[from], folded.origin[to] - folded.origin[from]);
  };
  NamedRole read;
  read.name = std::string(given(0, equals));
  // The key stays empty when the name already reads as written, as in parseGroup.
  if (text.substr(0, equals) != read.name) read.key = std::string(text.substr(0, equals));
  // The members, between commas or "、", without the blanks around them.
  constexpr std::string_view kIdeographicComma = "、";
  std::size_t from = equals + 1;
  while (true) {
    std::size_t to = from;
    // Steps by bytes, which cannot split a character wrongly: in UTF-8 neither a comma nor the
    // start of "、" occurs inside another character.
    while (to < text.size() && text[to] != ',' && !text.substr(to).starts_with(kIdeographicComma)) {
      ++to;
    }
    std::size_t first = from;
    std::size_t last = to;
    while (first < last && isBlank(text[first])) ++first;
    while (last > first && isBlank(text[last - 1])) --last;
    const std::string_view member = text.substr(first, last - first);
    const std::string quotedMember = quote(given(first, last));
    const std::string quotedMemberJa = quoteJa(given(first, last));
    const KindName* kind = findKind(member);
    const auto group = std::find_if(groups.begin(), groups.end(),
                                    [&](const NamedGroup& g) { return g.compared() == member; });
    // An empty member, from "A,,B", a comma at the end or nothing after the "=", is found neither
    // as a kind nor as a group, so it fails here and gets a message of its own.
    if (kind == nullptr && group == groups.end()) {
      const Message problem =
          member.empty()
              ? Message{"a member is a group's name or a kind",
                        "メンバーはグループの名前か種類です"}
              : Message{"unknown member " + quotedMember + ": a group's name or a kind",
                        "知らないメンバー" + quotedMemberJa + "：グループの名前か種類です"};
      return faultOf({"in --role " + quoted + ": " + problem.english,
                      "--role " + quotedJa + "：" + problem.japanese},
                     problem, folded.column[first]);
    }
    if (kind != nullptr) {
      read.kinds |= kind->kinds;
    } else {
      // A group listed twice is stored twice; the parser joins members as bits, so its cards still
      // count once.
      read.groups.push_back(static_cast<std::size_t>(group - groups.begin()));
    }
    read.members.emplace_back(given(first, last));
    // Tested after the member is stored, so the last one is kept; a comma at the end makes one
    // more round, with an empty member.
    if (to == text.size()) break;
    from = to + (text[to] == ',' ? 1 : kIdeographicComma.size());
  }
  // Assigned only when all members have been read, so a fault leaves the caller's role as it was.
  role = std::move(read);
  return std::nullopt;
}

std::optional<ValueFault> parseCondition(std::string_view value, std::span<const NamedGroup> groups,
                                         NamedCondition& condition) {
  // With no roles given, a role's name in the condition is reported as unknown.
  return parseCondition(value, groups, {}, condition);
}

std::optional<ValueFault> parseCondition(std::string_view value, std::span<const NamedGroup> groups,
                                         std::span<const NamedRole> roles,
                                         NamedCondition& condition, std::string_view option) {
  const std::string name(option);
  // Blanks at the ends are dropped first, so they do not count towards the limit, and the columns
  // of faults count from the first character that remains.
  const std::string_view text = trimmed(value);
  const std::size_t length = characterCount(text);
  // The limit also bounds how deep the parser can call itself, since each "(" or "!" takes at
  // least one character; it must be checked before the parser is built.
  if (length > kMaxConditionLength) {
    return faultOf(
        {"a condition of " + decimal(length) + " characters in " + name + ": at most " +
             decimal(kMaxConditionLength),
         name + " の条件が" + decimal(length) + "文字あります：" + decimal(kMaxConditionLength) +
             "文字までです"},
        {"at most " + decimal(kMaxConditionLength) + " characters, not " + decimal(length),
         "条件は" + decimal(kMaxConditionLength) + "文字までです（今は" + decimal(length) +
             "文字）"});
  }
  Parser parser(text, groups, roles);
  std::optional<Condition> parsed = parser.parse();
  if (!parsed) {
    const std::string quoted = quote(text);
    const std::string quotedJa = quoteJa(text);
    const Message& fault = parser.fault();
    // The problem without its column, which the form shows by the place.
    const std::size_t english = fault.english.rfind(" at column ");
    // Parser::fail writes the Japanese column in front, as in "5文字目：", so the first "：" ends it; 3
    // is that character's length in bytes. The English column comes last, so it is searched from
    // the end, past any like words in a quoted name.
    const std::size_t japanese = fault.japanese.find("：");
    return faultOf(
        {"in " + name + " " + quoted + ": " + fault.english,
         name + " " + quotedJa + "：" + fault.japanese},
        {fault.english.substr(0, english),
         japanese == std::string::npos ? fault.japanese : fault.japanese.substr(japanese + 3)},
        parser.faultColumn());
  }
  // The text is copied, since value is only a view; it is kept without the blanks around it but
  // otherwise as the player wrote it.
  condition = {std::string(text), std::move(*parsed)};
  return std::nullopt;
}

// Takes the same steps as parseCondition, but reads a lone sum and names --tally in its faults.
// tally is written only on success.
std::optional<ValueFault> parseTally(std::string_view value, std::span<const NamedGroup> groups,
                                     std::span<const NamedRole> roles, NamedTally& tally) {
  const std::string_view text = trimmed(value);
  const std::size_t length = characterCount(text);
  const std::string quoted = quote(text);
  const std::string quotedJa = quoteJa(text);
  if (length > kMaxConditionLength) {
    return faultOf({"a sum of " + decimal(length) + " characters in --tally: at most " +
                        decimal(kMaxConditionLength),
                    "--tally の和が" + decimal(length) + "文字あります：" +
                        decimal(kMaxConditionLength) + "文字までです"},
                   {"at most " + decimal(kMaxConditionLength) + " characters",
                    decimal(kMaxConditionLength) + "文字までです"});
  }
  Parser parser(text, groups, roles);
  const std::optional<StagedSum> sum = parser.parseTally();
  if (!sum) {
    const Message& fault = parser.fault();
    // The column is cut off the problem as in parseCondition; both rely on the form in which
    // Parser::fail writes it.
    const std::size_t english = fault.english.rfind(" at column ");
    const std::size_t japanese = fault.japanese.find("：");
    return faultOf(
        {"in --tally " + quoted + ": " + fault.english,
         "--tally " + quotedJa + "：" + fault.japanese},
        {fault.english.substr(0, english),
         japanese == std::string::npos ? fault.japanese : fault.japanese.substr(japanese + 3)},
        parser.faultColumn());
  }
  tally = {std::string(text), *sum};
  return std::nullopt;
}

std::optional<std::size_t> overfullKind(const WholeDeck& deck, std::span<const NamedGroup> groups) {
  for (std::size_t kind = 0; kind < kCardKinds; ++kind) {
    // Groups that fill a kind exactly still fit. Of several overfull kinds, the first in the order
    // of CardKind is given.
    if (groupCards(groups, kind) > deck.count(kind)) return kind;
  }
  return std::nullopt;
}

// To be called once both the deck and the groups are known, as neither reader sees the other's
// values. The fault has no column, because it lies in the groups' total and not at a place in one
// of them.
std::optional<ValueFault> checkGroupsFit(const WholeDeck& deck,
                                         std::span<const NamedGroup> groups) {
  const std::optional<std::size_t> overfull = overfullKind(deck, groups);
  if (!overfull) return std::nullopt;
  const std::size_t kind = *overfull;
  const int cards = groupCards(groups, kind);
  const std::string id(kKindNames[kind].id);
  const std::string counts = countsText(deck);
  const std::string japaneseKind(kKindNames[kind].japanese.utf8);
  return faultOf({"the groups of " + id + " hold " + decimal(cards) + " cards, more than the " +
                      decimal(deck.count(kind)) + " of the deck " + counts,
                  japaneseKind + "のグループは" + decimal(cards) + "枚で、デッキ " + counts +
                      " の" + decimal(deck.count(kind)) + "枚を超えています"},
                 {"the groups of " + id + " hold " + decimal(cards) +
                      " cards, more than the deck's " + decimal(deck.count(kind)),
                  japaneseKind + "のグループは" + decimal(cards) + "枚で、デッキの" +
                      decimal(deck.count(kind)) + "枚を超えています"});
}

}  // namespace zanberg
