// The form as the program's command line, under node, with no page: a request's arguments,
// and a fault's column back to the part of a value that it points into.
import assert from "node:assert/strict";
import test from "node:test";

import { argumentsOf, partAt } from "../../src/web/page/command_line.js";

test("a request is the program's command line, its deck or its list", () => {
  const request = { list: null, deck: "4,12,14,10", hand: "5,6", groups: ["初動=3@low_level"],
                    tally: "", conditions: ["初動>=1", "traps>=1"] };
  assert.deepEqual(argumentsOf(request), [
    "--deck", "4,12,14,10", "--hand", "5,6", "--group", "初動=3@low_level",
    "--when", "初動>=1", "--when", "traps>=1", "--max-work", "500000000"]);
  // A list comes on standard input, in place of the deck and the groups; a tally before the
  // conditions.
  assert.deepEqual(argumentsOf({ ...request, list: "40 @traps\n", tally: "traps" }), [
    "--list", "-", "--hand", "5,6", "--tally", "traps",
    "--when", "初動>=1", "--when", "traps>=1", "--max-work", "500000000"]);
});

test("a fault's column falls in the part that it points into", () => {
  const counts = ["4", "12", "14", "10"];  // 4,12,14,10
  const cases = [[1, 0], [3, 1], [4, 1], [6, 2], [9, 3], [10, 3], [11, null], [40, null]];
  for (const [column, part] of cases) assert.equal(partAt(counts, column), part, `column ${column}`);
  // Columns count characters, not bytes: 初動=3 has its count at column 4.
  assert.equal(partAt(["初動", "3"], 2), 0);
  assert.equal(partAt(["初動", "3"], 4), 1);
});
