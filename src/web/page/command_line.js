// The form as the program's command line, and a fault's column back to the part of a value
// that it points into: pure, with no page in it, tested under node.

// The most work of one count that the page asks for (--max-work): a count that the program
// weighs at more is refused at once, under its field, rather than holding a Worker past its
// time limit at a phone's speed.
export const MAX_WORK = 500000000;

// The command line of a request: the deck list on standard input, or the deck and the groups.
export function argumentsOf(request) {
  return [...deckArguments(request), ...(request.list === null ? request.groups.flatMap((g) => ["--group", g]) : []),
    ...(request.roles ?? []).flatMap((r) => ["--role", r]),
    ...(request.tally === "" ? [] : ["--tally", request.tally]),
    ...request.conditions.flatMap((c) => ["--when", c]), ...(request.given ? ["--given", request.given] : []),
    "--max-work", String(MAX_WORK)];
}

// The deck's part of it: the deck, or the list on standard input, and the hand sizes.
export function deckArguments(request) {
  return [...(request.list === null ? ["--deck", request.deck] : ["--list", "-"]), "--hand", request.hand];
}

// The field of a value that a fault's column points into: value is parts joined by one
// character each, as the command line writes them; the part at column (from 1), or null.
export function partAt(parts, column) {
  let end = 0;
  for (let i = 0; i < parts.length; ++i) {
    end += [...parts[i]].length + 1;
    if (column < end) return i;
  }
  return null;
}
