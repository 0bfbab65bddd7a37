// The chart: the chance of each number of cards of a kind, for the hand size chosen.

import { $, state } from "./state.js";
import { deckArguments } from "./command_line.js";
import { cardKinds, figure } from "./form.js";
import { cell, runOrShow, svgElement, svgNs } from "./results.js";
import { handName } from "./turns.js";

export const chartHand = $("chart-hand");

export async function showChart(request, hand, hands) {
  chartHand.textContent = "";
  for (const each of hands) chartHand.append(new Option(handName(each, state.results.turn), each));
  chartHand.value = hand;
  $("chart-hand-label").hidden = hands.length < 2;
  await drawChart(request, hand);
}

export async function drawChart(request, hand) {
  const size = hand.split("+").reduce((cards, stage) => cards + Number(stage), 0);  // 5+2: 7 cards
  const many = state.described.kinds.find((kind) => kind.counts.length > 1);
  const equal = state.described.grammar.relations.find((relation) => relation.id === "equal").sign;
  const conditions = Array.from({ length: size + 1 }, (_, cards) => ["--when", `${many.id} ${equal} ${cards}`]);
  // Of the first combination's deck, which the chart shows.
  const first = state.results.shown.standard?.firstDeck;
  const deck = request.list === null && first !== undefined ? cardKinds().map((kind) => figure(first[kind.id])).join(",") : request.deck;
  const run = await runOrShow(request, [...deckArguments({ ...request, deck, hand }), ...conditions.flat()], undefined, true);
  if (run === null) return;
  const results = run.values[0].results;
  const chances = results.map((result) => Number(result.percent));
  const title = `${handName(hand, state.results.turn)}の${many.name}の枚数ごとの確率`;
  const [width, height, left, bottom, top] = [480, 200, 10, 26, 20];
  const slot = (width - 2 * left) / chances.length;
  const highest = Math.max(...chances, 1e-9);
  const svg = document.createElementNS(svgNs, "svg");
  svg.setAttribute("viewBox", `0 0 ${width} ${height}`);
  svg.setAttribute("role", "img");
  svg.setAttribute("aria-label", `${title}（数値は下の表）`);
  svg.setAttribute("aria-describedby", "chart-figures");
  chances.forEach((chance, cards) => {
    const barHeight = ((height - top - bottom) * chance) / highest;
    const x = left + slot * cards;
    svgElement(svg, "rect", { class: "bar", x: x + slot * 0.15, y: height - bottom - barHeight, width: slot * 0.7, height: barHeight });
    if (chances.length <= 11) {
      svgElement(svg, "text", { x: x + slot / 2, y: height - bottom - barHeight - 4, "text-anchor": "middle" }, `${chance.toFixed(1)}%`);
    }
    svgElement(svg, "text", { x: x + slot / 2, y: height - bottom + 16, "text-anchor": "middle" }, `${cards}`);
  });
  const drawing = $("chart-drawing");
  drawing.textContent = "";
  drawing.append(svg);
  const figures = $("chart-figures");
  figures.caption.textContent = title;
  const body = figures.tBodies[0];
  body.textContent = "";
  results.forEach((result, cards) => {
    const row = body.insertRow();
    row.append(cell("th", `${many.name}${cards}枚`), cell("td", `${figure(result.percent)}％`));
  });
  $("chart").hidden = false;
}
