// The text table of the command line, in Japanese, in the output's encoding: each table's
// heading and rows within 80 columns, and the line of a combination that is no deck.
#ifndef ZANBERG_TABLE_TEXT_WRITER_H_
#define ZANBERG_TABLE_TEXT_WRITER_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "table/combinations.h"
#include "table/counted_table.h"
#include "table/odds_table.h"
#include "text/message.h"
#include "text/text.h"

namespace zanberg::tables {

// A cell of the text table in both encodings, so that it is measured in CP932 and written in
// the table's encoding.
struct Cell {
  std::string cp932;
  std::string utf8;

  void append(const text::Text& text) {
    cp932 += text.cp932;
    utf8 += text.utf8;
  }
  // Text of the program's own ASCII, or the player's own (a group's name, a condition) in UTF-8.
  void append(std::string_view words) {
    cp932 += text::inEncoding(words, text::Encoding::cp932);
    utf8 += words;
  }
  const std::string& in(text::Encoding encoding) const {
    return encoding == text::Encoding::utf8 ? utf8 : cp932;
  }
};

// The text table's name of a row: a summary result's or a split's Japanese name, or the
// condition.
Cell rowName(const Row& row);

// A hand's cards, stage after stage: 5 or 5枚＋2 (a unit following).
void appendStages(const Deal& deal, Cell& cell);

// Lines of cells as columns, two blanks between, each as wide as its widest cell: the first
// left columns aligned left, the others right.
void appendColumns(const std::vector<std::vector<Cell>>& lines, std::size_t left,
                   text::Encoding encoding, std::string& out);

// A table as text: its heading (deck, hand, groups and roles), its rows, and its tallies.
void appendText(const TableRequest& request, const Table& table, text::Encoding encoding,
                std::string& out);

// The line of a combination that is no deck, in place of its tables.
void appendLeftOut(const Combination& combination, LeftOut why, text::Encoding encoding,
                   std::string& out);

}  // namespace zanberg::tables

#endif  // ZANBERG_TABLE_TEXT_WRITER_H_
