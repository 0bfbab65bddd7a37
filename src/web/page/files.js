// Files, made when asked, as UTF-8 with a byte order mark: the form's deck as a list, and CSV
// with Japanese headers and results' names (the program's csv-ja), so that a Japanese
// spreadsheet reads them. Each CSV button saves what it names: the conditions' results with
// their tallies, or the standard results alone.

import { $, state } from "./state.js";
import { argumentsOf, deckArguments } from "./command_line.js";
import { formRequest, groupsOfForm, kindName } from "./form.js";
import { RunCancelled, failureText } from "./program.js";

// A file of bytes downloaded under name.
function download(name, bytes, type) {
  const link = document.createElement("a");
  link.href = URL.createObjectURL(new Blob([new Uint8Array([0xef, 0xbb, 0xbf]), bytes], { type }));
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 0);
}

// The form's deck as a list that the box reads back (the program's --format list), each group's
// kind by its Japanese name, as its heading then says it; or its fault, under the box.
async function formList() {
  const request = formRequest();
  const groups = request.list !== null ? [] : groupsOfForm(kindName).map((group) => group.text);
  try {
    const run = await state.workers.check.run([...deckArguments(request), ...groups.flatMap((g) => ["--group", g]),
      "--format", "list"], undefined, request.list ?? undefined);
    if (run.status === 0) return run.output;
    $("list-note").textContent = run.fault.problem;
  } catch (error) {
    if (!(error instanceof RunCancelled)) $("list-note").textContent = failureText(error);
  }
  return null;
}

export async function saveList() {
  const list = await formList();
  if (list === null) return;
  download(`zanberg-${formRequest().deck}`.replace(/[^0-9A-Za-z]+/g, "-").replace(/-$/, "") + ".txt", list, "text/plain");
  $("list-note").textContent = "フォームのデッキをリストとして保存しました。";
}

export async function copyList() {
  const list = await formList();
  if (list === null) return;
  try {
    await navigator.clipboard.writeText(new TextDecoder().decode(list));
    $("list-note").textContent = "フォームのデッキをリストとしてコピーしました。";
  } catch {
    $("list-note").textContent = "コピーできませんでした。「フォームをリストとして保存」をお使いください。";
  }
}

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
    download(`${name}${withConditions ? "-conditions" : ""}.csv`, run.output, "text/csv");
  } catch (error) {
    if (!(error instanceof RunCancelled)) $("error").textContent = failureText(error);
  }
}
