/*
 * Builds the JSON of one table by appending text straight to the caller's string. appendJsonObject
 * writes the fields in a fixed order: deck, groups and roles when conditions are asked, hand,
 * counts and results, then tallies and samples when requested. jsonGroups and jsonRoles end in a
 * comma and a blank, so another field has to follow them, while the optional fields after the hand
 * bring their own leading comma. Figures come from rowsOf and tallyRows as decimal text and go out
 * unquoted.
 */
#include "table/json_writer.h"

#include <cstddef>

#include "query/kinds.h"
#include "table/result_names.h"
#include "table/text_writer.h"
#include "text/encodings.h"

namespace zanberg::tables {

namespace {

// A figure, or null where there is none (a result that cannot occur, a given that no hand
// meets).
std::string orNull(const std::string& figure) {
  // An empty figure written as it is would leave a key without a value and break the object.
  return figure.empty() ? std::string("null") : figure;
}

// The field "roles" with a comma and a blank after it, or an empty string without roles, so that
// the caller can join it unconditionally. A role A of x and y gives "roles": [{"name": "A",
// "members": ["x", "y"]}], and the blank.
std::string jsonRoles(const std::vector<NamedRole>& roles) {
  if (roles.empty()) return {};
  std::string out = "\"roles\": [";
  for (std::size_t i = 0; i < roles.size(); ++i) {
    if (i > 0) out += ", ";
    out += "{\"name\": " + text::jsonString(roles[i].name) + ", \"members\": [";
    for (std::size_t m = 0; m < roles[i].members.size(); ++m) {
      if (m > 0) out += ", ";
      out += text::jsonString(roles[i].members[m]);
    }
    out += "]}";
  }
  return out + "], ";
}

}  // namespace

std::string jsonGroups(const std::vector<NamedGroup>& groups) {
  std::string out = "\"groups\": [";
  for (std::size_t i = 0; i < groups.size(); ++i) {
    if (i > 0) out += ", ";
    out += "{\"name\": " + text::jsonString(groups[i].name) +
           ", \"count\": " + std::to_string(groups[i].group.count) +
           ", \"kind\": " + text::jsonString(kindName(groups[i].group.kind).id) + "}";
  }
  return out + "], ";
}

// A deck's counts by kind and its size, as a JSON object.
std::string jsonDeck(const WholeDeck& deck) {
  std::string out = "{";
  // A kind of count 0 is written too, and the size follows the last kind, so each kind can end in
  // a comma.
  for (std::size_t kind = 0; kind < kCardKinds; ++kind) {
    out += '"';
    out += kKindNames[kind].id;
    out += "\": ";
    out += std::to_string(deck.count(kind));
    out += ", ";
  }
  return out + "\"size\": " + std::to_string(deck.size()) + "}";
}

// A table as one JSON object; within a line (JSON Lines), or with a line for each result.
void appendJsonObject(const TableRequest& request, const Table& table, bool oneLine,
                      std::string& out) {
  const bool byConditions = request.byConditions();
  // A hand of one stage is written bare, as a number; one of several stages is a string, with its
  // cards in all beside it. When the request has a given, table.givenHands must be set, as it is
  // dereferenced here.
  out += "{\"deck\": " + jsonDeck(table.deck) + ", " +
         (byConditions ? jsonGroups(table.groups) + jsonRoles(request.roles) : "") + "\"hand\": " +
         (table.deal.stageCount() > 1 ? text::jsonString(table.deal.text()) +
                                            ", \"cards\": " + std::to_string(table.deal.cards())
                                      : table.deal.text()) +
         ", \"all_hands\": " + number(table.allHands) +
         (request.given ? ", \"given\": {\"condition\": " + text::jsonString(request.given->text) +
                              ", \"hands\": " + number(*table.givenHands) + "}"
                        : "") +
         ", \"results\": [";
  const std::string key = byConditions ? "condition" : "result";
  bool first = true;
  for (const Row& row : rowsOf(request, table)) {
    if (oneLine) {
      out += first ? "" : ", ";
    } else {
      out += first ? "\n  " : ",\n  ";
    }
    first = false;
    // Only a standard result has a name besides its id; a condition's row is known by its text
    // alone.
    out += "{\"" + key + "\": " + text::jsonString(row.id) +
           (byConditions ? "" : ", \"name\": " + text::jsonString(rowName(row).utf8)) +
           ", \"hands\": " + number(row.hands) + ", \"percent\": " + orNull(row.percent) +
           ", \"once_in\": " + orNull(row.onceIn) + "}";
  }
  out += oneLine ? "]" : "\n]";
  if (!request.tallies.empty()) {
    out += ", \"tallies\": [";
    for (std::size_t t = 0; t < request.tallies.size(); ++t) {
      const std::vector<DealCount>& tally = table.tallies[t];
      out += t > 0 ? ", " : "";
      out += oneLine ? "" : "\n  ";
      out += "{\"sum\": " + text::jsonString(request.tallies[t].text) + ", \"values\": [";
      for (const TallyRow& row : tallyRows(tally, table.whole())) {
        // The comma is chosen by the value, not by position, so this relies on the first row being
        // that of value 0.
        out += row.value > 0 ? ", " : "";
        out += "{\"value\": " + std::to_string(row.value) + ", \"hands\": " + number(row.hands) +
               ", \"percent\": " + orNull(row.percent) + ", \"once_in\": " + orNull(row.onceIn) +
               ", \"at_least\": " + number(row.atLeast) +
               ", \"percent_at_least\": " + orNull(row.percentAtLeast) +
               ", \"once_in_at_least\": " + orNull(row.onceInAtLeast) + "}";
      }
      const std::string mean = meanFraction(tally, table.whole());
      // The mean is quoted because a fraction such as 5/4 is no JSON number; a whole mean of 2 is
      // quoted as well, so the field's type does not vary. The decimal beside it is a plain
      // number.
      out += "], \"mean\": " + (mean.empty() ? std::string("null") : text::jsonString(mean)) +
             ", \"mean_decimal\": " + orNull(meanDecimal(tally, table.whole()));
      const Spread spread = spreadOf(tally, table.whole());
      out += ", \"variance\": " +
             (spread.variance.empty() ? std::string("null") : text::jsonString(spread.variance)) +
             ", \"standard_deviation\": " + orNull(spread.deviation) + "}";
    }
    out += oneLine ? "]" : "\n]";
  }
  if (request.samples > 0) {
    // Each hand drawn: its stages, each the names of its cards.
    out += ", \"samples\": [";
    for (std::size_t i = 0; i < table.samples.size(); ++i) {
      out += i > 0 ? ", " : "";
      out += oneLine ? "[" : "\n  [";
      const std::vector<std::vector<std::string>> stages = sampleCards(table, table.samples[i]);
      for (std::size_t stage = 0; stage < stages.size(); ++stage) {
        out += stage > 0 ? ", [" : "[";
        for (std::size_t card = 0; card < stages[stage].size(); ++card) {
          if (card > 0) out += ", ";
          out += text::jsonString(stages[stage][card]);
        }
        out += "]";
      }
      out += "]";
    }
    // The bracket closes on its own line only after samples that began lines of their own; with
    // none drawn the field is an empty array.
    out += oneLine || table.samples.empty() ? "]" : "\n]";
  }
  out += "}";
}

}  // namespace zanberg::tables
