// The results: the player's conditions first, each as a large figure for each hand size,
// then the standard results, the splits folded; a long answer comes a few tables at a time.

import { $, state } from "./state.js";
import { showChart } from "./charts.js";
import { argumentsOf, deckArguments } from "./command_line.js";
import { answer } from "./dialogue.js";
import { clearFaults, placeFault } from "./faults.js";
import { cardKinds, element, figure, firstHand, kindName, secondHand } from "./form.js";
import { RunCancelled, failureText } from "./program.js";
import { newId } from "./rows.js";
import { handName, turnOfHands } from "./turns.js";

export const CONDITION_TABLES = 40;

export const FIGURES_AT_ONCE = 400;

export const ROWS_AT_ONCE = 500;

export const TABLES_AT_ONCE = 1000;

export const STANDARD_TABLES = 4;

export const STANDARD_PAGE = 100;

export const CHART_HANDS = 4;

export const CHART_LINES = 8;

export const LEFT_OUT_SHOWN = 50;

export const TURNS = 10;

export const TURN_CHARTS = 40;

// The combinations that the bar names at most.
export const BAR_COMBINATIONS = 3;

// The sample hands drawn at a press.
export const SAMPLES = 5;

export function clearResults() {
  $("results").hidden = true;
  $("error").textContent = "";
  $("left-out").hidden = true;
  $("conditions-results").hidden = true;
  $("conditions-table").textContent = "";
  $("given-words").textContent = "";
  $("samples").hidden = true;
  $("samples-list").textContent = "";
  $("tallies").textContent = "";
  $("ranges").textContent = "";
  $("more-conditions").hidden = true;
  $("standard-results").hidden = true;
  $("table").textContent = "";
  $("more-tables").hidden = true;
  $("chart").hidden = true;
  $("answer-bar").hidden = true;
  document.body.classList.remove("with-bar");
  state.results.shown = {};
}

export function cell(tag, text, className) {
  const made = element(tag, className, text);
  if (tag === "th") made.scope = "row";
  return made;
}

// A percentage's cell, with a bar behind it as wide as the percentage.
export function percentCell(percent) {
  const made = cell("td", figure(percent), "percent");
  made.style.setProperty("--share", `${Number(percent)}%`);
  return made;
}

// The figures of a result as the program gives them: percentage, "once in" (empty when the
// hand cannot occur) and hands of all hands.
export function figureCells(row, result, allHands) {
  const onceIn = figure(result.once_in);
  row.append(percentCell(result.percent),
    cell("td", onceIn, onceIn === "" ? "once-in never" : "once-in"),
    cell("td", `${figure(result.hands)} / ${figure(allHands)}`, "hands"));
}

export function setResultsStatus(status) {
  document.body.dataset.results = status;
}

// The answer marked as being redrawn, or as out of date (with why), or as it stands.
export function markAnswer(busy, why = "") {
  $("results").setAttribute("aria-busy", String(busy || why !== ""));
  $("answer-bar").classList.toggle("stale", why !== "");
  $("results-status").textContent = why !== "" ? why : busy ? "計算しています…" : "";
}

// The answer shown; with the results' heading scrolled to the top and given the focus, unless
// it is redrawn as the player types, which moves nothing.
export function showAnswer(request) {
  $("results").hidden = false;
  if (request.live) return;
  const heading = $("results-heading");
  heading.focus({ preventScroll: true });
  const results = $("results");
  if (getComputedStyle(results).position === "sticky") {
    // Beside the form, the answer's column scrolls on its own, and stays at the top of the
    // screen as the form scrolls, unless the page is scrolled past the form's foot: back then,
    // until the form fills the screen, where the column, a screen tall at most, stays whole.
    results.scrollTop = 0;
    window.scrollBy(0, Math.min(0, $("workspace").getBoundingClientRect().bottom - innerHeight));
  } else {
    heading.scrollIntoView({ block: "start" });
  }
}

// Runs the program for request, its tables kept in the Worker under keep, or parsed when parse;
// returns its answer, or shows its fault (under its field; when typing, with the answer marked
// out of date and nothing moved, the fault too while the values are still those of the request,
// as the check cannot see a fault that only the count finds, such as one too costly) and returns
// null; null too when a later request has come meanwhile, which shows nothing.
export async function runOrShow(request, args, keep, parse) {
  try {
    const jsonLines = [...args, "--format", "jsonl"];
    const worker = state.workers.table;
    const input = request.list ?? undefined;
    const run = await (parse ? worker.values(jsonLines, input) : worker.run(jsonLines, keep, input));
    if (request.number !== state.results.request) return null;
    if (run.status === 0) return run;
    if (request.live) {
      // The fault goes with the form's others, after the pause; at once when they are shown.
      markAnswer(false, "フォームに直すところがあるので、前の答えのままです。");
      if (request.check === state.check) {
        state.countFault = { check: request.check, fault: run.fault };
        if (state.faultsShown === state.check) placeFault(run.fault, request);
      }
      return null;
    }
    clearFaults();
    const field = placeFault(run.fault, request);
    if (field === null) {
      request.clear();
      showAnswer(request);
      $("error").textContent = run.fault.problem;
    } else {
      field.scrollIntoView({ block: "center" });
      if (!request.link) field.focus({ preventScroll: true });
    }
  } catch (error) {
    if (request.number === state.results.request && !(error instanceof RunCancelled)) {
      request.clear();
      showAnswer(request);
      $("error").textContent = failureText(error);
    }
  }
  return null;
}

// Kept tables of the Worker, from to to, each with its results first to end; the run that kept
// them is made again when the Worker that kept them was stopped since.
export async function keptTables(request, shown, from, to, first, end) {
  try {
    if (shown.starts !== state.workers.table.starts) {
      const run = await runOrShow(request, shown.args, shown.keep);
      if (run === null) return null;
      shown.starts = state.workers.table.starts;
    }
    const answer = await state.workers.table.request({ type: "tables", keep: shown.keep, from, to, results: [first, end] });
    return request.number === state.results.request ? answer.tables : null;
  } catch (error) {
    if (request.number === state.results.request && !(error instanceof RunCancelled)) {
      $("error").textContent = failureText(error);
    }
    return null;
  }
}

// Shows the results of request in place of those of any request before, whose runs are
// ended; the answer before stays, marked, until the new one comes. The status is "busy" until
// they are all shown, then "done", each set by this request only while it is the latest. live:
// redrawn as the player types, which scrolls and focuses nothing and shows no fault.
export async function showResults(request, live = false) {
  request.number = ++state.results.request;
  request.live = live;
  let cleared = false;
  request.clear = () => {
    if (cleared) return;
    cleared = true;
    clearResults();
    markAnswer(false);
  };
  state.workers.table.cancel();
  if (!live) clearFaults();
  state.results.current = request;
  state.results.turn = turnOfHands(request.hand);
  state.results.words = request.words;
  setResultsStatus("busy");
  markAnswer(true);
  try {
    const described = await runOrShow(request, [...argumentsOf(request), "--describe"], undefined, true);
    if (described === null) return;
    request.names = combinationNames(described.values[0]);
    if (request.groups.length > 0 || request.conditions.length > 0 || request.tally !== "") {
      if (!await showConditions(request)) return;
    }
    await showStandard(request);
  } finally {
    if (request.number === state.results.request) {
      setResultsStatus("done");
      // Timed from the last key: a redraw of the typing (the address's first answer is none).
      if (request.check !== undefined) state.timings.redraws.push(performance.now() - state.lastKey);
    }
  }
}

// What tells the combinations of a request's ranges apart, from the program's description of
// it: the name of a table's combination (a kind's name, 11枚（計41枚）・初動2枚), empty without
// ranges; and
// the combinations left out, as the text table names them.
export function combinationNames(described) {
  const decks = described.decks ?? [];
  const varies = ([low, high]) => low !== high;
  const kinds = cardKinds().map((kind) => kind.id).filter((kind) => decks.some((d) => varies(d.counts[kind])));
  const sizes = decks.some((d) => varies(d.size)) || decks.length > 1;
  const groups = (described.groups ?? []).map((g, i) => (varies(g.count) ? i : -1)).filter((i) => i >= 0);
  return {
    // withSize: false leaves the deck's size out.
    of: (table, withSize = true) => [
      ...kinds.map((kind) => `${kindName(kind)}${figure(table.deck[kind])}枚`),
      ...(withSize && sizes && kinds.length === 0 ? [`計${figure(table.deck.size)}枚`] : []),
      ...groups.filter((i) => table.groups?.[i] !== undefined)
        .map((i) => `${table.groups[i].name}${figure(table.groups[i].count)}枚`),
    ].join("・") + (withSize && sizes && kinds.length > 0 ? `（計${figure(table.deck.size)}枚）` : ""),
    ranges: kinds.length > 0 || groups.length > 0 || sizes,
    leftOut: decks.flatMap((d) => d.left_out_texts),
    leftOutCount: decks.reduce((sum, d) => sum + d.left_out_count, 0),
  };
}

// The combinations left out, named as the text table names them, folded.
export function showLeftOut(request) {
  const { leftOut, leftOutCount } = request.names;
  const box = $("left-out");
  box.hidden = leftOutCount === 0;
  box.querySelector("summary").textContent = `デッキにならないので省いた組み合わせ（${leftOutCount}）`;
  const list = box.querySelector("ul");
  list.textContent = "";
  for (const text of leftOut.slice(0, LEFT_OUT_SHOWN)) list.append(element("li", "", text));
  if (leftOutCount > leftOut.length) list.append(element("li", "", `ほか${leftOutCount - leftOut.length}件`));
}

// The groups' and the deck's counts of a table, which tell its combination of ranges.
export const combinationOf = (table) => JSON.stringify([table.deck, table.groups]);

export async function showConditions(request) {
  const args = argumentsOf(request);
  const run = await runOrShow(request, args, "conditions");
  if (run === null) return false;
  const shown = { run, args, keep: "conditions", starts: state.workers.table.starts, at: 0, request, total: run.results };
  shown.ranges = request.names.ranges;
  shown.tables = shown.ranges ? run.count : Math.min(run.count, CONDITION_TABLES);
  // The first tables (no result of them): whether they count a distribution, and its figures.
  const first = await keptTables(request, shown, 0, Math.min(shown.tables, CHART_HANDS), 0, 0);
  if (first === null) return false;
  request.clear();
  showLeftOut(request);
  state.results.shown.conditions = shown;
  $("conditions-results").hidden = false;
  $("given-words").textContent = request.given === "" ? "" : `${request.givenWords}、ほかの条件は次のとおりです。`;
  // Sample hands of the first hand size, when the deck has no ranges.
  shown.samples = 0;
  $("samples").hidden = shown.ranges;
  $("show-samples").textContent = `見本の手札を${SAMPLES}つ見る`;
  if (first[0]?.tallies !== undefined) {
    const ofFirst = first.filter((t) => combinationOf(t) === combinationOf(first[0])).slice(0, CHART_HANDS);
    $("tallies").append(...ofFirst[0].tallies.map((_, i) => tallyChart(request, ofFirst, i)));
  }
  showAnswer(request);
  if (!await moreConditions()) return false;
  if (!shown.ranges) await showTurns(request);
  return true;
}

// The next conditions, as many as FIGURES_AT_ONCE figures allow (a condition over
// combinations at a time).
export async function moreConditions() {
  const shown = state.results.shown.conditions;
  const request = shown.request;
  const step = shown.ranges ? 1 : Math.max(1, Math.floor(FIGURES_AT_ONCE / Math.max(1, shown.tables)));
  if (shown.at >= shown.total) return true;
  // Over combinations, every table of the next condition, a thousand at a time.
  const tables = [];
  for (let from = 0; from < shown.tables; from += TABLES_AT_ONCE) {
    const some = await keptTables(request, shown, from, Math.min(shown.tables, from + TABLES_AT_ONCE), shown.at, shown.at + step);
    if (some === null) return false;
    tables.push(...some);
  }
  if (tables.length === 0) return true;
  const count = tables[0].results.length;
  for (let i = 0; i < count; ++i) {
    if (shown.ranges) {
      const box = element("section", "condition-result");
      $("ranges").append(box);
      if (!await rangesChart(request, box, tables, i)) return false;
    } else {
      $("conditions-table").append(conditionFigures(tables, i));
    }
  }
  if (shown.at === 0 && count > 0) showBar(tables, (table) => table.results[0]);
  shown.at += count;
  $("more-conditions").hidden = shown.at >= shown.total;
  $("more-conditions").textContent = `さらに表示（残り${shown.total - shown.at}の条件）`;
  return true;
}

// A button that shows more, which waits while it shows them: a second press asks for no
// tables twice.
export function onMore(button, more) {
  button.addEventListener("click", async () => {
    button.disabled = true;
    try {
      await more();
    } finally {
      button.disabled = false;
    }
  });
}

// The bar at the foot of a phone's screen, one line that leads to the answer: a result (the
// first condition's, or the standard one of a hand with each kind) going first and second, for
// each combination of the ranges named, as far as the line goes.
export function showBar(tables, resultOf) {
  const turn = Math.max(state.results.turn, 1);
  const opening = [firstHand(turn), secondHand(turn)].map(String);
  const combinations = new Map();
  for (const table of tables) {
    const key = combinationOf(table);
    if (!combinations.has(key)) {
      if (combinations.size === BAR_COMBINATIONS) continue;
      combinations.set(key, []);
    }
    combinations.get(key).push(table);
  }
  const parts = [...combinations.values()].map((ofOne) => {
    const first = ofOne.filter((t) => opening.includes(figure(t.hand).split("+")[0]));
    const shown = (first.length > 0 ? first : ofOne).slice(0, 2)
      .map((t) => `${handName(t.hand, state.results.turn)} ${figure(resultOf(t).percent)}％`).join("・");
    const named = state.results.current.names.of(ofOne[0]);
    return named === "" ? shown : `${named} ${shown}`;
  });
  const result = resultOf(tables[0]);
  const name = result.name ?? state.results.words?.[result.condition] ?? result.condition;
  const line = `${name}：${parts.join("／")}`;
  const bar = $("answer-bar");
  bar.querySelector(".figures").textContent = line;
  // The same line for a screen reader, as the answer is redrawn (the tables are not announced).
  $("answer-summary").textContent = line;
  bar.hidden = false;
  document.body.classList.add("with-bar");
}

// A condition as its figure for each hand size, going first and second side by side.
export function conditionFigures(tables, i) {
  const condition = tables[0].results[i].condition;
  const box = element("section", "condition-result");
  box.append(element("h3", "", state.results.words?.[condition] ?? condition));
  const figures = element("div", "figures");
  for (const table of tables) {
    const result = table.results[i];
    const item = element("div", "figure");
    item.dataset.hand = figure(table.hand);
    item.dataset.condition = result.condition;
    const onceIn = figure(result.once_in);
    const percent = element("p", "big");
    percent.style.setProperty("--share", `${Number(result.percent)}%`);
    percent.append(element("span", "percent", figure(result.percent)), "％");
    const times = element("p", "times");
    times.append(onceIn === "" ? element("span", "once-in never", "") : element("span", "once-in", onceIn),
      onceIn === "" ? "起こりません" : "回に一回");
    item.append(element("p", "turn", handName(table.hand, state.results.turn)), percent, times,
      element("p", "hands", `${figure(result.hands)} / ${figure(table.given?.hands ?? table.all_hands)}`));
    figures.append(item);
  }
  box.append(figures);
  return box;
}

// Under each of the first conditions, a small chart of its chance by turn, going first and
// second (the hands of turns 1 to TURNS), all from one run of the program.
export async function showTurns(request) {
  const conditions = request.conditions.slice(0, TURN_CHARTS);
  const boxes = [...$("conditions-table").querySelectorAll(".condition-result")];
  // A hand dealt in stages has no chart by turn.
  if (conditions.length === 0 || boxes.length < conditions.length || request.hand.includes("+")) return;
  const hands = `${firstHand(1)}-${secondHand(TURNS)}`;
  // Hands that nobody typed: a fault of theirs (a count too costly at 15 cards) is no fault of
  // the form's, and only leaves the chart out.
  let run;
  try {
    run = await state.workers.table.values([...argumentsOf({ ...request, hand: hands, tally: "", conditions }),
      "--format", "jsonl"], request.list ?? undefined);
  } catch {
    return;
  }
  if (request.number !== state.results.request || run.status !== 0) return;
  const byHand = new Map(run.values.map((table) => [Number(table.hand), table]));
  conditions.forEach((_, i) => boxes[i].append(turnChart(byHand, i, boxes[i].querySelector("h3").textContent)));
}

export function turnChart(byHand, i, title) {
  const [width, height, left, right, top, bottom] = [320, 120, 42, 8, 8, 22];
  const sides = [["先攻", firstHand], ["後攻", secondHand]].map(([name, hand]) => ({
    name,
    points: Array.from({ length: TURNS }, (_, t) => [t + 1, byHand.get(hand(t + 1))]),
  }));
  const figureOf = (table) => Number(table.results[i].percent);
  const x = (turn) => left + ((width - left - right) * (turn - 1)) / (TURNS - 1);
  const y = (p) => top + (height - top - bottom) * (1 - p / 100);
  const box = element("figure", "turns");
  const svg = document.createElementNS(svgNs, "svg");
  svg.setAttribute("viewBox", `0 0 ${width} ${height}`);
  svg.setAttribute("role", "img");
  svg.setAttribute("aria-label", `${title}のターンごとの確率（数値は下の表）`);
  for (const p of [0, 50, 100]) {
    svgElement(svg, "line", { class: "grid", x1: left, x2: width - right, y1: y(p), y2: y(p) });
    svgElement(svg, "text", { x: left - 4, y: y(p) + 4, "text-anchor": "end" }, `${p}%`);
  }
  for (const turn of [1, 5, TURNS]) {
    svgElement(svg, "text", { x: x(turn), y: height - 6, "text-anchor": "middle" }, `${turn}`);
  }
  sides.forEach((side, s) => {
    svgElement(svg, "polyline", { class: `line line${s}`, points: side.points.map(([t, table]) => `${x(t)},${y(figureOf(table))}`).join(" ") });
    for (const [t, table] of side.points) {
      const point = svgElement(svg, "circle", { class: `point line${s}`, cx: x(t), cy: y(figureOf(table)), r: 2.5 });
      point.dataset.hand = figure(table.hand);
      point.dataset.percent = figure(table.results[i].percent);
    }
  });
  const legend = element("p", "legend");
  sides.forEach((side, s) => legend.append(element("span", `key line${s}`, side.name)));
  const table = element("table", "turn-figures");
  table.createCaption().textContent = `${title}：ターンごとの確率％`;
  const head = table.createTHead().insertRow();
  for (const column of ["ターン", ...sides.map((side) => side.name)]) {
    const th = element("th", "", column);
    th.scope = "col";
    head.append(th);
  }
  const body = table.createTBody();
  for (let t = 0; t < TURNS; ++t) {
    const row = body.insertRow();
    row.append(cell("th", `${t + 1}ターン目`), ...sides.map((side) => percentCell(side.points[t][1].results[i].percent)));
  }
  const folded = element("details");
  folded.append(element("summary", "", "ターンごとの数値"), table);
  box.append(element("figcaption", "hint", "ターンごとの確率（1〜10ターン目）"), svg, legend, folded);
  return box;
}

// A distribution (--tally) for each hand size of one combination, side by side: the hands of
// each value as bars, the mean, and the figures in a captioned table.
export function tallyChart(request, tables, i) {
  const box = element("section", "tally");
  const title = `${request.tallyWords || tables[0].tallies[i].sum}の枚数の分布`;
  box.append(element("h3", "", title));
  const figures = element("div", "tally-figures");
  for (const table of tables) {
    const tally = table.tallies[i];
    const hand = handName(table.hand, state.results.turn);
    const item = element("figure");
    item.dataset.hand = figure(table.hand);
    const chances = tally.values.map((v) => Number(v.percent));
    const [width, height, bottom, top] = [320, 160, 22, 18];
    const slot = width / Math.max(1, chances.length);
    const highest = Math.max(...chances, 1e-9);
    const svg = document.createElementNS(svgNs, "svg");
    svg.setAttribute("viewBox", `0 0 ${width} ${height}`);
    svg.setAttribute("role", "img");
    svg.setAttribute("aria-label", `${hand}の${title}（数値は下の表）`);
    chances.forEach((chance, k) => {
      const barHeight = ((height - top - bottom) * chance) / highest;
      svgElement(svg, "rect", { class: "bar", x: slot * k + slot * 0.15, y: height - bottom - barHeight, width: slot * 0.7, height: barHeight });
      if (chances.length <= 8) svgElement(svg, "text", { x: slot * k + slot / 2, y: height - bottom - barHeight - 4, "text-anchor": "middle" }, `${chance.toFixed(1)}%`);
      svgElement(svg, "text", { x: slot * k + slot / 2, y: height - 6, "text-anchor": "middle" }, figure(tally.values[k].value));
    });
    const mean = element("p", "mean", `${hand}　平均 ${Number(tally.mean_decimal)}枚`);
    mean.dataset.mean = figure(tally.mean);
    const list = element("table", "tally-values");
    list.createCaption().textContent = `${hand}の${title}`;
    const head = list.createTHead().insertRow();
    for (const column of ["枚数", "確率％", "その枚数以上％"]) {
      const th = element("th", "", column);
      th.scope = "col";
      head.append(th);
    }
    const body = list.createTBody();
    for (const value of tally.values) {
      const row = body.insertRow();
      row.dataset.value = figure(value.value);
      row.append(cell("th", `${figure(value.value)}枚`), percentCell(value.percent), percentCell(value.percent_at_least));
    }
    item.append(mean, svg, list);
    figures.append(item);
  }
  box.append(figures);
  return box;
}

export const svgNs = "http://www.w3.org/2000/svg";

export function svgElement(parent, name, attributes, text) {
  const made = document.createElementNS(svgNs, name);
  for (const [key, value] of Object.entries(attributes)) made.setAttribute(key, value);
  if (text !== undefined) made.textContent = text;
  parent.append(made);
  return made;
}

export const nextTask = () => new Promise((resolve) => setTimeout(resolve, 0));

// A condition over the combinations of ranges, into box: a chart of its percentage against
// the counts of one range, a line for each hand size (at most CHART_HANDS at once, chosen)
// and each value of the other ranges, never joining two decks; and the figures in one table,
// a row for each combination and a column for each hand size, which is the chart's text.
// The tables are grouped once; the rows come ROWS_AT_ONCE a task. Returns whether it was
// drawn to its end (not left for a later request).
export async function rangesChart(request, box, tables, i) {
  const condition = tables[0].results[i].condition;
  const title = state.results.words?.[condition] ?? condition;
  box.append(element("h3", "", title));
  // The tables by combination, and the hand sizes, in their order.
  const byCombination = new Map();
  const hands = [];
  for (const table of tables) {
    const key = combinationOf(table);
    if (!byCombination.has(key)) byCombination.set(key, []);
    byCombination.get(key).push(table);
    if (!hands.includes(figure(table.hand))) hands.push(figure(table.hand));
  }
  const combinations = [...byCombination.values()];
  const id = newId("ranges-figures");
  const chart = element("div", "ranges-chart");
  box.append(chart);
  // The counts that differ among the combinations: the one with the most values across, the
  // others told apart by their lines.
  const counts = (table) => [...cardKinds().map((k) => figure(table.deck[k.id])),
    ...(table.groups ?? []).map((g) => figure(g.count))];
  const columns = counts(tables[0]).map((_, c) => new Set(combinations.map((ts) => counts(ts[0])[c])));
  const across = columns.reduce((best, values, c) => (values.size > columns[best].size ? c : best), 0);
  const lineOf = (table) => JSON.stringify(counts(table).filter((_, c) => c !== across));
  const draw = (chosen) => {
    chart.textContent = "";
    const series = new Map();
    for (const ts of combinations) {
      for (const t of ts) {
        if (!chosen.includes(figure(t.hand))) continue;
        const key = `${figure(t.hand)} ${lineOf(t)}`;
        if (!series.has(key)) series.set(key, { hand: figure(t.hand), table: t, points: [] });
        series.get(key).points.push([Number(counts(t)[across]), Number(t.results[i].percent)]);
      }
    }
    if (series.size > CHART_LINES) {
      chart.append(element("p", "hint", `線が${CHART_LINES}本を超えるので、グラフは描きません。下の表をご覧ください。`));
      return;
    }
    const style = (h) => `line${h % CHART_LINES}`;
    const [width, height, left, right, top, bottom] = [480, 220, 44, 16, 12, 40];
    const xs = [...columns[across]].map(Number).sort((a, b) => a - b);
    const highest = Math.max(...[...series.values()].flatMap((l) => l.points.map((p) => p[1])));
    const scale = Math.min(100, Math.max(10, Math.ceil(highest / 10) * 10));
    const svg = document.createElementNS(svgNs, "svg");
    svg.setAttribute("viewBox", `0 0 ${width} ${height}`);
    svg.setAttribute("role", "img");
    svg.setAttribute("aria-label", `${title}の確率のグラフ（数値は下の表）`);
    svg.setAttribute("aria-describedby", id);
    const span = Math.max(1, xs.at(-1) - xs[0]);
    const x = (value) => left + (xs.length === 1 ? 0 : ((width - left - right) * (value - xs[0])) / span);
    const y = (p) => top + (height - top - bottom) * (1 - p / scale);
    for (const p of [0, scale / 2, scale]) {
      svgElement(svg, "line", { class: "grid", x1: left, x2: width - right, y1: y(p), y2: y(p) });
      svgElement(svg, "text", { x: left - 4, y: y(p) + 4, "text-anchor": "end" }, `${p}%`);
    }
    const legend = element("p", "legend");
    [...series.values()].forEach((line, h) => {
      const points = line.points.map(([a, b]) => [x(a), y(b)]);
      svgElement(svg, "polyline", { class: `line ${style(h)}`, points: points.map((p) => p.join(",")).join(" ") });
      for (const [px, py] of points) svgElement(svg, "circle", { class: `point ${style(h)}`, cx: px, cy: py, r: 3 });
      // Each line named by what stays the same along it: its hand and the other counts (not the
      // deck's size, which the count across changes).
      const others = request.names.of(line.table, false).split("・").filter((part) => part !== "" && !part.startsWith(acrossName(line.table)));
      const key = element("span", "key drawn", [handName(line.hand, state.results.turn), ...others].join("・"));
      const sample = document.createElementNS(svgNs, "svg");
      sample.setAttribute("class", "key-line");
      sample.setAttribute("viewBox", "0 0 30 8");
      sample.setAttribute("aria-hidden", "true");
      svgElement(sample, "line", { class: `line ${style(h)}`, x1: 0, x2: 30, y1: 4, y2: 4 });
      key.prepend(sample);
      legend.append(key);
    });
    // A label for at most 6 values of the count across, none overlapping.
    const step = Math.ceil(xs.length / 6);
    xs.forEach((value, k) => {
      if (k % step !== 0 && k !== xs.length - 1) return;
      if (k !== xs.length - 1 && xs.length - 1 - k < step) return;
      const anchor = xs.length === 1 || k === 0 ? "start" : k === xs.length - 1 ? "end" : "middle";
      svgElement(svg, "text", { x: x(value), y: height - bottom + 18, "text-anchor": anchor }, String(value));
    });
    svgElement(svg, "text", { x: width - right, y: height - 4, "text-anchor": "end" }, `${acrossName(tables[0])}の枚数`);
    chart.append(svg, legend);
  };
  const acrossName = (table) => across < cardKinds().length ? kindName(cardKinds()[across].id) : table.groups[across - cardKinds().length].name;
  // As many hand sizes at a time as the lines allow (a line for each of the other counts'
  // combinations at each hand size), the opening hands first when there are more.
  const lines = new Set(combinations.map((ts) => lineOf(ts[0]))).size;
  const perChart = Math.max(1, Math.min(CHART_HANDS, Math.floor(CHART_LINES / lines)));
  const turn = Math.max(state.results.turn, 1);
  const opening = hands.findIndex((hand) => hand.split("+")[0] === String(firstHand(turn)));
  const first = opening < 0 ? 0 : Math.min(opening, Math.max(0, hands.length - perChart));
  if (hands.length > perChart) {
    const label = element("label", "", "グラフの手札");
    const select = element("select");
    const starts = [...new Set([first, ...hands.map((_, h) => h).filter((h) => h % perChart === first % perChart)])].sort((a, b) => a - b);
    for (const h of starts) {
      const chosen = hands.slice(h, h + perChart);
      select.append(new Option(chosen.map((hand) => handName(hand, state.results.turn)).join("・"), String(h)));
    }
    select.value = String(first);
    select.addEventListener("change", () => draw(hands.slice(Number(select.value), Number(select.value) + perChart)));
    label.append(select);
    box.insertBefore(label, chart);
  }
  draw(hands.slice(first, first + perChart));

  // The figures: a row for each combination, a column for each hand size, each hand's highest
  // marked ★ (ties all), sorted by a column at a press of its heading. On a phone each row is its
  // combination's name, then its figures beneath, so that they are on screen without scrolling.
  const scroll = element("div", "scroll-box");
  const table = element("table", "ranges-figures");
  table.id = id;
  table.createCaption().textContent = `${title}：組み合わせごとの確率％（★は手札ごとに最も高い組み合わせ）`;
  const head = table.createTHead().insertRow();
  head.append(cell("th", "組み合わせ"));
  head.firstElementChild.scope = "col";
  const body = table.createTBody();
  const highest = hands.map((_, h) => Math.max(...combinations.map((ts) => Number(ts[h]?.results[i].percent ?? -1))));
  hands.forEach((hand, h) => {
    const th = element("th");
    th.scope = "col";
    const sort = element("button", "sort", handName(hand, state.results.turn));
    sort.type = "button";
    sort.setAttribute("aria-label", `${handName(hand, state.results.turn)}の高い順に並べる`);
    sort.addEventListener("click", () => {
      const keyed = [...body.rows].map((row) => [Number(row.cells[h + 1]?.dataset.percent ?? -1), row]);
      keyed.sort((a, b) => b[0] - a[0]);
      // Reordered apart from the page, which lays the table out once.
      body.remove();
      body.append(...keyed.map(([, row]) => row));
      table.append(body);
      for (const other of head.querySelectorAll("th")) other.removeAttribute("aria-sort");
      th.setAttribute("aria-sort", "descending");
    });
    th.append(sort);
    head.append(th);
  });
  scroll.append(table);
  box.append(scroll);
  for (let from = 0; from < combinations.length; from += ROWS_AT_ONCE) {
    if (from > 0) {
      await nextTask();
      if (request.number !== state.results.request) return false;
    }
    for (const ofCombination of combinations.slice(from, from + ROWS_AT_ONCE)) {
      const row = body.insertRow();
      row.append(cell("th", request.names.of(ofCombination[0])));
      ofCombination.forEach((t, h) => {
        const td = percentCell(t.results[i].percent);
        td.dataset.hand = figure(t.hand);
        td.dataset.condition = t.results[i].condition;
        td.dataset.percent = figure(t.results[i].percent);
        if (Number(t.results[i].percent) === highest[h]) td.classList.add("best");
        row.append(td);
      });
    }
  }
  return true;
}

// The standard results, a few tables at a time, and the chart.
export async function showStandard(request) {
  const args = deckArguments(request);
  const run = await runOrShow(request, args, "standard");
  if (run === null) return;
  const shown = { run, args, keep: "standard", starts: state.workers.table.starts, at: 0, request };
  if (state.results.shown.conditions === undefined) {
    request.clear();
    showLeftOut(request);
  }
  state.results.shown.standard = shown;
  $("standard-results").hidden = false;
  markAnswer(false);
  if (state.results.shown.conditions === undefined) showAnswer(request);
  if (!await moreTables()) return;
  const hands = [...new Set(run.hands.map(figure))];
  await showChart(request, hands.includes("5") ? "5" : hands[0], hands);
}

// The first few tables, then a hundred at each press of さらに表示, drawn a few at a task.
export async function moreTables() {
  const shown = state.results.shown.standard;
  const step = shown.at === 0 ? STANDARD_TABLES : STANDARD_PAGE;
  const tables = await keptTables(shown.request, shown, shown.at, shown.at + step, 0, 1 << 30);
  if (tables === null) return false;
  for (let from = 0; from < tables.length; from += STANDARD_TABLES) {
    if (from > 0) {
      await nextTask();
      if (state.results.shown.standard !== shown) return false;
    }
    for (const table of tables.slice(from, from + STANDARD_TABLES)) $("table").append(standardTable(table));
  }
  if (shown.at === 0 && tables.length > 0) {
    shown.firstDeck = tables[0].deck;
    if (state.results.shown.conditions === undefined) {
      // Of the first combinations, every hand's summary results, for the bar's opening hands.
      const hands = new Set(shown.run.hands).size;
      const some = await keptTables(shown.request, shown, 0, Math.min(shown.run.count, BAR_COMBINATIONS * hands),
        0, state.described.results.length);
      if (some === null) return false;
      // The last of the summary results: a hand that holds every kind.
      const every = state.described.results.at(-1).id;
      showBar(some, (table) => table.results.find((r) => r.result === every) ?? table.results[0]);
    }
  }
  shown.at += tables.length;
  $("more-tables").hidden = shown.at >= shown.run.count;
  $("more-tables").textContent = `さらに表示（残り${shown.run.count - shown.at}表）`;
  return true;
}

// One hand size's standard results, headed by its combination: the six summary results, then
// the splits, folded.
export function standardTable(each) {
  const hand = figure(each.hand);
  const part = element("section", "hand");
  part.dataset.hand = hand;
  const combination = state.results.current.names.of(each);
  const name = [combination, handName(hand, state.results.turn)].filter((n) => n !== "").join("・");
  part.append(element("h4", "hand-heading", name));
  const summary = element("table", "results");
  const described = state.described;
  summary.createCaption().textContent = `${name}の${described.results.length}つの結果`;
  const splits = element("table", "results");
  splits.createCaption().textContent = `${name}の${described.splits}の枚数ごとの結果`;
  const columns = described.columns;
  for (const table of [summary, splits]) {
    const head = table.createTHead().insertRow();
    for (const title of [columns.result, columns.percent, columns.once_in, columns.hands]) {
      const th = element("th", "", title);
      th.scope = "col";
      head.append(th);
    }
    table.createTBody();
  }
  for (const result of each.results) {
    const isSummary = described.results.some((named) => named.id === result.result);
    const row = (isSummary ? summary : splits).tBodies[0].insertRow();
    row.dataset.result = result.result;
    row.dataset.hand = hand;
    row.append(cell("th", result.name, "name"));
    figureCells(row, result, each.all_hands);
  }
  const folded = element("details");
  folded.append(element("summary", "", `${described.splits}の枚数ごと`), splits);
  part.append(summary, folded);
  return part;
}

// Five hands drawn among those of the first hand size that meet the first condition (all hands
// without one), each by its cards' names, a stage after another; five others at each press.
export async function showSamples() {
  const shown = state.results.shown.conditions;
  if (shown === undefined) return;
  const request = shown.request;
  const hand = shown.run.hands[0];
  const seed = ++shown.samples;
  let run;
  try {
    // Of the first condition alone: the others and the tallies have no part in the drawing.
    const first = { ...request, hand, tally: "", conditions: request.conditions.slice(0, 1) };
    run = await state.workers.table.values([...argumentsOf(first), "--sample", String(SAMPLES),
      "--seed", String(seed), "--format", "jsonl"], request.list ?? undefined);
  } catch (error) {
    if (!(error instanceof RunCancelled)) $("samples-words").textContent = failureText(error);
    return;
  }
  if (state.results.shown.conditions !== shown) return;
  if (run.status !== 0) {
    $("samples-words").textContent = run.fault.problem;
    return;
  }
  const samples = run.values[0].samples ?? [];
  const condition = request.conditions[0];
  const met = `${request.given === "" ? "" : `、${request.givenWords}`}${condition === undefined ? "" : `、${state.results.words?.[condition] ?? condition}を満たす手札`}`;
  $("samples-words").textContent = samples.length === 0 ? `${handName(hand, state.results.turn)}${met}はありません。`
    : `${handName(hand, state.results.turn)}${met}から${samples.length}つ（${seed}回目）`;
  const list = $("samples-list");
  list.textContent = "";
  for (const sample of samples) list.append(element("li", "", sample.map((stage) => stage.join("・")).join(" ＋ ")));
  $("show-samples").textContent = `ほかの${SAMPLES}つを見る`;
}
