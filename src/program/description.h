// What the command line's tables take and how they name things, as one line of JSON, for
// programs such as the browser page, which holds none of it itself.
#ifndef ZANBERG_PROGRAM_DESCRIPTION_H_
#define ZANBERG_PROGRAM_DESCRIPTION_H_

#include <string>

#include "table/odds_table.h"

namespace zanberg {

// The kinds (id, Japanese name, whether a group can be of it, the kinds of cards it counts),
// the limits, the opening hands going first and second, the hand of each turn going first and
// second up to the last turn, the command line's options (name, short name, value, what a
// completion offers for it), the summary results (id and name) and
// the name of the splits, the columns' titles, the conditions' operators and relations, and
// the formats; with the decks of request, when it has any, the smallest and largest size of
// each (its ranges taken as they come), each kind's count as [lowest, highest], and the
// combinations of it and the groups that are no deck (left_out); with the groups and the
// roles of request, each group's name, count as [lowest, highest] and kind, and each role's
// name and members. UTF-8, a line end after it.
std::string describeTables(const TableRequest& request);

}  // namespace zanberg

#endif  // ZANBERG_PROGRAM_DESCRIPTION_H_
