// CSV files: made when asked, as UTF-8 with a byte order mark and Japanese headers and results'
// names (the program's csv-ja), so that a Japanese spreadsheet reads them. Each button saves
// what it names: the conditions' results with their tallies, or the standard results alone.

import { $, state } from "./state.js";
import { argumentsOf } from "./command_line.js";
import { RunCancelled, failureText } from "./program.js";

export async function saveCsv(withConditions) {
  const request = state.results.current;
  if (request === undefined) return;
  const args = withConditions ? argumentsOf(request)
    : argumentsOf({ ...request, groups: [], conditions: [], tally: "", given: "" });
  try {
    const run = await state.workers.table.run([...args, "--format", "csv-ja"], undefined, request.list ?? undefined);
    if (run.status !== 0) {
      $("error").textContent = run.fault.problem;
      return;
    }
    const name = `zanberg-${request.deck}-${request.hand}`.replace(/[^0-9A-Za-z]+/g, "-").replace(/-$/, "");
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([new Uint8Array([0xef, 0xbb, 0xbf]), run.output], { type: "text/csv" }));
    link.download = `${name}${withConditions ? "-conditions" : ""}.csv`;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 0);
  } catch (error) {
    if (!(error instanceof RunCancelled)) $("error").textContent = failureText(error);
  }
}
