// Compares two airport files as the same airport: the taxi-point ids are
// fresh random ids on every run and the node order follows them, so each
// node is named by its own fields instead, the connections point at those
// names, and the nodes are sorted. Everything else must be equal, numbers
// as written (their text form is part of the format) and the file lengths
// too (ids all have one length). Exits 0 when the files agree, 1 (naming the first difference) when not.
//
// usage: node scripts/same_airport.js <airport file> <airport file>
'use strict';

const fs = require('fs');

// JSON.parse, but every number stays the text it was written as.
function parseKeepingNumbers(text) {
  let marked = '';
  let inString = false;
  for (let i = 0; i < text.length; ++i) {
    const c = text[i];
    if (inString) {
      marked += c;
      if (c === '\\') marked += text[++i];
      else if (c === '"') inString = false;
    } else if (c === '"') {
      marked += c;
      inString = true;
    } else if (c === '-' || (c >= '0' && c <= '9')) {
      let end = i + 1;
      while (end < text.length && /[0-9eE.+-]/.test(text[end])) ++end;
      marked += JSON.stringify(`number ${text.slice(i, end)}`);
      i = end - 1;
    } else {
      marked += c;
    }
  }
  return JSON.parse(marked);
}

// A node's name: everything it carries apart from its id and its edges.
// Nodes at one position are fused when the file is made, so names are unique
// in practice; a clash still compares, just less sharply.
function nodeName(point) {
  const { guid, connections, ...own } = point;
  return JSON.stringify(own);
}

function normalise(airport) {
  const points = airport.rawTaxiPoints || [];
  const names = new Map(points.map((point) => [point.guid, nodeName(point)]));
  const nodes = points.map((point) => ({
    node: nodeName(point),
    connections: (point.connections || []).map(({ taxiPointGuid, ...edge }) => ({
      ...edge,
      to: names.has(taxiPointGuid) ? names.get(taxiPointGuid) : `unknown id ${taxiPointGuid}`,
    })),
  }));
  nodes.sort((a, b) => (a.node < b.node ? -1 : a.node > b.node ? 1 : 0));
  return { ...airport, rawTaxiPoints: nodes };
}

// The first place where the two values differ, as a path, or null.
function firstDifference(a, b, where) {
  if (typeof a !== typeof b || Array.isArray(a) !== Array.isArray(b) || (a === null) !== (b === null)) {
    return `${where}: ${JSON.stringify(a)} against ${JSON.stringify(b)}`;
  }
  if (a === null || typeof a !== 'object') {
    return a === b ? null : `${where}: ${JSON.stringify(a)} against ${JSON.stringify(b)}`;
  }
  const keysA = Object.keys(a);
  const keysB = Object.keys(b);
  if (keysA.join() !== keysB.join()) return `${where}: keys ${keysA.join(',')} against ${keysB.join(',')}`;
  for (const key of keysA) {
    const found = firstDifference(a[key], b[key], Array.isArray(a) ? `${where}[${key}]` : `${where}.${key}`);
    if (found) return found;
  }
  return null;
}

// Ids must still be random version-4 UUIDs in simple form, unique, and every
// edge must lead to a node of the file.
const UUID_V4 = /^[0-9a-f]{12}4[0-9a-f]{3}[89ab][0-9a-f]{15}$/;
function idProblem(airport, file) {
  const ids = (airport.rawTaxiPoints || []).map((point) => point.guid);
  const odd = ids.find((id) => !UUID_V4.test(id));
  if (odd !== undefined) return `${file}: the taxi-point id ${JSON.stringify(odd)} is no version-4 UUID`;
  const known = new Set(ids);
  if (known.size !== ids.length) return `${file}: a taxi-point id appears twice`;
  for (const point of airport.rawTaxiPoints || []) {
    for (const edge of point.connections || []) {
      if (!known.has(edge.taxiPointGuid)) return `${file}: an edge leads to the unknown id ${edge.taxiPointGuid}`;
    }
  }
  return null;
}

function main() {
  const files = process.argv.slice(2);
  if (files.length !== 2) {
    console.error('usage: node same_airport.js <airport file> <airport file>');
    return 2;
  }
  const texts = files.map((file) => fs.readFileSync(file, 'utf8'));
  const airports = texts.map(parseKeepingNumbers);
  const problem = idProblem(airports[0], files[0]) || idProblem(airports[1], files[1]) ||
    (texts[0].length !== texts[1].length ? `lengths ${texts[0].length} against ${texts[1].length}` : null) ||
    firstDifference(normalise(airports[0]), normalise(airports[1]), '$');
  if (problem) {
    console.log(`the airport files differ: ${problem}`);
    return 1;
  }
  console.log(`the airport files agree (${(airports[0].rawTaxiPoints || []).length} taxi points)`);
  return 0;
}

process.exit(main());
