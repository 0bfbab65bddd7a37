// The JSON of the command line's tables: each table one object, its deck, its groups and
// roles, its hand size and its results, within a line (JSON Lines) or a result a line.
#ifndef ZANBERG_TABLE_JSON_WRITER_H_
#define ZANBERG_TABLE_JSON_WRITER_H_

#include <string>
#include <vector>

#include "odds/deck.h"
#include "query/query.h"
#include "table/counted_table.h"
#include "table/odds_table.h"

namespace zanberg::tables {

// A deck's counts by kind and its size, as a JSON object.
std::string jsonDeck(const WholeDeck& deck);

// The groups as the field "groups" of a table, a comma and a blank after it.
std::string jsonGroups(const std::vector<NamedGroup>& groups);

// A table as one JSON object; within a line (JSON Lines), or with a line for each result.
void appendJsonObject(const TableRequest& request, const Table& table, bool oneLine,
                      std::string& out);

}  // namespace zanberg::tables

#endif  // ZANBERG_TABLE_JSON_WRITER_H_
