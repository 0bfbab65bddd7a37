// The CSV of the command line's tables: a header line, then a line for each row of
// every table, each naming its deck, its groups, its roles and its hand size.
#ifndef ZANBERG_TABLE_CSV_WRITER_H_
#define ZANBERG_TABLE_CSV_WRITER_H_

#include <string>
#include <string_view>

#include "table/counted_table.h"
#include "table/odds_table.h"
#include "text/text.h"

namespace zanberg::tables {

// A field of CSV: as it is, or in double quotes when it holds a comma (a role's members, a
// condition's distinct or apart), a double quote doubled in it.
std::string csvField(std::string_view text);

// The header line, of ids, or with --format csv-ja of Japanese names (which also names the
// standard results in Japanese), in the output's encoding. The player's names and conditions
// may be Japanese too: only the roles and the conditions can hold a comma, and are quoted when
// they do; no field holds a line end.
std::string csvHeader(const TableRequest& request, text::Encoding encoding);

// The lines of a table's rows, and of its tallies' values.
void appendCsv(const TableRequest& request, const Table& table, text::Encoding encoding,
               std::string& out);

}  // namespace zanberg::tables

#endif  // ZANBERG_TABLE_CSV_WRITER_H_
