// The page's state, all of it, and the one way to its elements: every other module reads and
// writes this one object, the elements only show it.

export const $ = (id) => document.getElementById(id);

// The page's state, all of it: the elements only show it.
export const state = {
  // The Workers that run the program: the dialogue's, the results', and the form's checks as
  // it is typed, beside the results.
  workers: { dialogue: null, table: null, check: null },
  // What the program says of its tables (zanberg --describe): the kinds, the limits, the
  // opening hands, the hands of each turn, the results' names, the columns, the conditions' words, the formats.
  described: null,
  // The dialogue: "busy" while the program runs, "waiting" for an answer, "ended"; the lines
  // typed and not yet given; the screen's line that has no line end yet, or null.
  dialogue: "busy",
  typedLines: [],
  answering: false,
  lastLine: null,
  // The results: each request (a submit, an address, a step in the history, a saved deck) has a
  // number, and only the latest one's answers are shown. Its turn (for the names of the hand
  // sizes), the request shown, its conditions in the page's words, and what is shown of it.
  results: { request: 0, turn: 0, current: undefined, words: {}, shown: {} },
  check: 0,  // the latest check of the form as it is typed
  checks: 0,  // the checks of the form made as it is typed, and those ended, for the page's tests
  checksDone: 0,
  totalOf: null,  // the deck whose total is shown
  checkTimer: null,  // the answer waiting for the typing to pause
  faultTimer: null,  // the faults waiting for a longer pause
  faultsShown: 0,  // the check whose faults are shown
  countFault: null,  // a fault that only the count found ({check, fault}), shown with the others
  nextId: 1,  // the rows' own numbers, which a term keeps through a rename
  // The deck list pasted, as the program last read it (its text, decks, groups and roles), or
  // null; the text last read, and its fault when it had one.
  list: null,
  listRead: null,
  listFault: null,
  // The times of the first screen and of each answer's screen, and from the last key to each
  // answer redrawn as the player types, for the page's own timing.
  timings: { firstScreen: null, answers: [], redraws: [] },
  lastKey: 0,
};

window.zanbergTimings = state.timings;

window.zanbergState = state;
