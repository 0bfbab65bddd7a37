/*
 * Counts the requested tables and sends them, in the chosen format, to the caller's write
 * function. Each deck's combinations go through writeCombination, which counts one table per hand
 * and passes it to the FormatWriter picked by the request's format. Output gathers in one buffer
 * that is sent between whole tables and at the end. When there are ranges, a ChoiceSummary sees
 * the same combinations and tables, and its text goes in before the format's closing text. A
 * failed write or a count too costly ends the run, and the returned TablesWritten says which.
 */
#include "table/odds_table.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>

#include "table/counted_table.h"
#include "table/csv_writer.h"
#include "table/json_writer.h"
#include "table/list_writer.h"
#include "table/ranges_summary.h"
#include "table/text_writer.h"
#include "text/encodings.h"

namespace zanberg {

namespace {

using tables::appendCsv;
using tables::appendJsonObject;
using tables::appendLeftOut;
using tables::appendText;
using tables::ChoiceSummary;
using tables::countTable;
using tables::csvHeader;
using tables::jsonDeck;
using tables::jsonGroups;
using tables::Table;

// How a format writes its tables: what comes before the first, between two, each table, and
// after the last (the text's summary of ranges comes before that).
struct FormatWriter {
  std::string (*start)(const TableRequest& request, text::Encoding encoding);
  std::string_view between;
  void (*table)(const TableRequest& request, const Table& table, text::Encoding encoding,
                std::string& out);
  std::string_view end;
};

// Gives the formats without an opening a function to call, so that start is never null.
std::string nothing(const TableRequest&, text::Encoding) { return {}; }
std::string jsonArray(const TableRequest&, text::Encoding) { return "["; }

// The writer of each format, in the order of kTableFormats.
const FormatWriter kFormatWriters[] = {
    {nothing, "\n", appendText, ""},
    {csvHeader, "", appendCsv, ""},
    {jsonArray, ",\n",
     [](const TableRequest& request, const Table& table, text::Encoding, std::string& out) {
       appendJsonObject(request, table, false, out);
     },
     "]\n"},
    {nothing, "",
     [](const TableRequest& request, const Table& table, text::Encoding, std::string& out) {
       appendJsonObject(request, table, true, out);
       out += "\n";
     },
     ""},
    // A list is the deck, written before any table (writeOddsTables).
    {nothing, "", [](const TableRequest&, const Table&, text::Encoding, std::string&) {}, ""},
    {csvHeader, "", appendCsv, ""},
};
// The format's enum value is the index into kFormatWriters, and this checks only that the lengths
// agree: a new format needs its entry at the matching place.
static_assert(std::size(kFormatWriters) == std::size(kTableFormats));

}  // namespace

// The message is made in UTF-8 whatever the output's encoding, and its line ends are dropped so
// that the JSON string holds the words alone. jsonGroups already ends in a comma, so "text"
// follows it directly.
std::string jsonLeftOut(const Combination& combination, LeftOut why) {
  std::string line;
  appendLeftOut(combination, why, text::Encoding::utf8, line);
  while (!line.empty() && line.back() == '\n') line.pop_back();
  return "{\"deck\": " + jsonDeck(combination.deck) + ", " + jsonGroups(combination.groups) +
         "\"text\": " + text::jsonString(line) + "}";
}

// One staged hand is enough: the CSV has a single header for all tables, so its cards column must
// then be filled for the other hands too.
bool TableRequest::dealsInStages() const {
  return std::any_of(hands.begin(), hands.end(),
                     [](const Deal& deal) { return deal.stageCount() > 1; });
}

bool TableRequest::hasRanges() const {
  return std::any_of(decks.begin(), decks.end(),
                     [](const DeckRanges& d) { return d.hasRange(); }) ||
         std::any_of(groups.begin(), groups.end(),
                     [](const NamedGroup& group) { return group.counts.range; });
}

TablesWritten writeOddsTables(const TableRequest& request, text::Encoding encoding,
                              const std::function<bool(std::string_view)>& write,
                              const std::function<void()>& tableDone) {
  // The tables go out in pieces of about this size, each table whole in one.
  constexpr std::size_t kPiece = std::size_t{64} * 1024;
  // A list needs no counting, so it is written and returned before any table is begun, and
  // tableDone is not called.
  if (request.format == TableFormat::list) {
    TablesWritten written;
    if (!write(text::inEncoding(tables::deckListText(request), encoding))) {
      written.outcome = TablesWritten::Outcome::writeFailed;
    }
    return written;
  }
  const FormatWriter& writer = kFormatWriters[static_cast<std::size_t>(request.format)];
  std::string out = writer.start(request, encoding);
  const bool text = request.format == TableFormat::text;
  std::optional<ChoiceSummary> summary;
  // With samples, only the text format keeps a summary.
  if (request.hasRanges() && (text || request.samples == 0)) summary.emplace(request);
  bool first = true;          // nothing written yet
  bool afterLeftOut = false;  // the last thing written is a combination left out
  TablesWritten written;
  const auto writeCombination = [&](const Combination& combination) {
    const LeftOut why = leftOut(combination);
    if (why != LeftOut::none) {
      if (text) {
        // A blank line parts the message from a table before it, while messages in a row stay
        // together.
        if (!first && !afterLeftOut) out += "\n";
        appendLeftOut(combination, why, encoding, out);
        first = false;
        afterLeftOut = true;
      }
      return true;
    }
    if (summary) summary->addCombination(combination);
    for (const Deal& deal : request.hands) {
      const Table table = countTable(request, combination, deal);
      // Checked before the summary or the writer sees the table, since its counts are incomplete.
      // The tables still in the buffer go out with the closing text, so a JSON array cut short
      // after two tables still ends in its bracket. A write that fails here replaces the too
      // costly outcome.
      if (table.tooCostly) {
        written = {TablesWritten::Outcome::tooCostly, table.tooCostly->option,
                   table.tooCostly->index, table.deck, deal};
        out += writer.end;
        if (!out.empty() && !write(out)) written.outcome = TablesWritten::Outcome::writeFailed;
        return false;
      }
      if (summary) summary->addTable(table);
      if (!first) out += writer.between;
      writer.table(request, table, encoding, out);
      first = false;
      afterLeftOut = false;
      if (tableDone) tableDone();
      // Tested after a whole table: 65,000 bytes wait, and a next table of 2,000 sends all 67,000
      // at once. Clearing the buffer leaves first as it is, so the separators still come out
      // right.
      if (out.size() >= kPiece) {
        if (!write(out)) {
          written.outcome = TablesWritten::Outcome::writeFailed;
          return false;
        }
        out.clear();
      }
    }
    return true;
  };
  for (const DeckRanges& deck : request.decks) {
    // A false from writeCombination ends the walk with the outcome already in written, and the
    // summary is then skipped.
    if (!forEachCombination(deck, request.groups, writeCombination)) return written;
  }
  if (summary) {
    // The text's summary of ranges; the other formats' best combinations.
    switch (request.format) {
      case TableFormat::text:
        summary->append(encoding, out);
        break;
      case TableFormat::csv:
      case TableFormat::csvJapanese:
        out += summary->csv(encoding);
        break;
      case TableFormat::json:
        if (const std::string best = summary->json(); !best.empty()) {
          // The best combinations are one more element of the array, so they need the separator
          // unless every combination was left out and nothing precedes them.
          out += (first ? "" : std::string(writer.between)) + best;
        }
        break;
      case TableFormat::jsonl:
        if (const std::string best = summary->json(); !best.empty()) out += best + "\n";
        break;
      case TableFormat::list:
        break;
    }
  }
  out += writer.end;
  // Sends what remains below the piece size; an empty buffer causes no call to write.
  if (!out.empty() && !write(out)) written.outcome = TablesWritten::Outcome::writeFailed;
  return written;
}

}  // namespace zanberg
