// What the browser tests share, whatever drives the browser: the build's server, the checks'
// tally, and level 1 played with the moves of tests/fixtures/e2e/success.jsonl through a
// session: { run(fn, arg) evaluates fn(arg) in the page, tap(point), stroke(moves, pointAt),
// sleep(ms) }, points being CSS pixels of the page.
'use strict';

const { spawn } = require('child_process');
const fs = require('fs');
const path = require('path');

const root = path.join(__dirname, '..', '..');
const SAVED_PROGRESS = '2/250/0/29/0';

function options(argv, defaults) {
  const out = { ...defaults };
  for (let i = 0; i < argv.length; i++) {
    const key = argv[i].replace(/^--/, '');
    if (!(key in defaults)) throw new Error(`unknown option ${argv[i]}`);
    out[key] = typeof defaults[key] === 'boolean' ? true : argv[++i];
  }
  return out;
}

// check(ok, what) prints and tallies; run(main) runs the test and exits 1 on a failed check.
function checker(prefix) {
  const failures = [];
  const check = (ok, what) => {
    console.log(`${prefix}: ${ok ? 'ok  ' : 'FAIL'} ${what}`);
    if (!ok) failures.push(what);
    return ok;
  };
  const run = (main) => main().then(() => {
    if (failures.length) {
      console.error(`${prefix}: FAILED: ${failures.length} check(s)`);
      process.exit(1);
    }
    console.log(`${prefix}: passed`);
  }, (e) => {
    console.error(`${prefix}: ${e.stack || e}`);
    process.exit(1);
  });
  return { check, failures, run };
}

// web/serve.py on a free port of 127.0.0.1.
function serve(dir) {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', [path.join(root, 'web', 'serve.py'), dir, '--port', '0', '--bind', '127.0.0.1'],
      { env: { ...process.env, QUORVIN_SERVE_QUIET: '1' }, stdio: ['ignore', 'pipe', 'inherit'] });
    server.stdout.on('data', (chunk) => {
      const m = /listening on 127\.0\.0\.1:(\d+)/.exec(String(chunk));
      if (m) resolve({ server, port: Number(m[1]), url: `http://127.0.0.1:${m[1]}/` });
    });
    server.on('exit', (code) => reject(new Error(`the server exited with ${code}`)));
  });
}

function levelOneMoves() {
  const text = fs.readFileSync(path.join(root, 'tests', 'fixtures', 'e2e', 'success.jsonl'), 'utf8');
  const moves = text.split('\n').filter((l) => l.trim() && !l.startsWith('#')).map((l) => JSON.parse(l));
  return { taps: moves.filter((m) => m.tap), strokes: moves.filter((m) => m.type) };
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Sends each move at its time in the script, counted from the first.
async function paced(moves, send) {
  const begun = Date.now();
  for (const m of moves) {
    const due = (m.t - moves[0].t) * 1000 - (Date.now() - begun);
    if (due > 0) await sleep(due);
    await send(m);
  }
}

async function waitFor(session, what, fn, arg, timeoutMs) {
  const until = Date.now() + timeoutMs;
  for (;;) {
    let value;
    try {
      value = await session.run(fn, arg);
    } catch (e) {
      value = undefined;  // the page is between documents
    }
    if (value) return value;
    if (Date.now() > until) throw new Error(`timed out after ${timeoutMs / 1000} s waiting for ${what}`);
    await sleep(50);
  }
}

const probe = (session, query) => session.run((q) => Module.ccall('quorvin_probe', 'string', ['string'], [q]), query);

// Canvas pixels (what the probe answers) to page coordinates.
function toPage(session, pixelText) {
  const [x, y] = pixelText.split(' ').map(Number);
  return session.run(([px, py]) => {
    const c = document.getElementById('canvas');
    const r = c.getBoundingClientRect();
    return { x: r.left + (px * r.width) / c.width, y: r.top + (py * r.height) / c.height };
  }, [x, y]);
}

const started = (session, what, timeoutMs = 60000) => waitFor(session, what,
  () => typeof Module !== 'undefined' && Module.quorvinFirstFrameMs !== undefined &&
    Module.ccall('quorvin_probe', 'string', ['string'], ['scene']) === '1', null, timeoutMs);

const nodeShown = (session, name, timeoutMs = 30000) => waitFor(session, `the element ${name}`,
  (n) => Module.ccall('quorvin_probe', 'string', ['string'], ['node:' + n]) !== '', name, timeoutMs);

async function tapNode(session, name) {
  await nodeShown(session, name);
  await session.tap(await toPage(session, await probe(session, 'node:' + name)));
}

// Main scene to the won level 1; calls atSelection() while the choice is on screen.
async function playLevelOne(session, atSelection) {
  const { taps, strokes } = levelOneMoves();
  await tapNode(session, taps[0].tap);                                // StartBtn
  await nodeShown(session, taps[1].tap);
  await session.sleep(700);                                           // the panel's entrance
  if (atSelection) await atSelection();
  const selectedAt = Number(await probe(session, 'time'));
  await tapNode(session, taps[1].tap);                                // Select_0
  // The stroke keeps the script's spacing: it starts as long after the choice as the script's does.
  const startAt = strokes[0].t + selectedAt - taps[1].t + 0.06;
  await waitFor(session, `game time ${startAt}`,
    (t) => Number(Module.ccall('quorvin_probe', 'string', ['string'], ['time'])) >= t, startAt, 30000);
  const points = [];
  for (const m of strokes) points.push({ ...m, ...(await toPage(session, await probe(session, `pixel:${m.x} ${m.y}`))) });
  await session.stroke(points);
  await waitFor(session, 'Level_complete in the analytics record', () => {
    try {
      return FS.readFile('/data/analytics.jsonl', { encoding: 'utf8' }).includes('"event":"Level_complete"');
    } catch (e) {
      return false;
    }
  }, null, 30000);
  const record = await session.run(() => FS.readFile('/data/analytics.jsonl', { encoding: 'utf8' }));
  return record.split('\n').filter((l) => l.includes('"event":"Level_complete"'));
}

// Waits for the progress to be saved and copied to the page's storage.
async function progressStored(session) {
  await waitFor(session, 'the saved progress',
    (p) => Module.ccall('quorvin_probe', 'string', ['string'], ['pref:GameMainData']) === p, SAVED_PROGRESS, 15000);
  await waitFor(session, 'the copy to page storage', () => Module.quorvinLastSync !== undefined, null, 10000);
  await session.sleep(300);
}

// Colours in each quarter of the canvas's part of a screenshot (base64 PNG), counted by the page:
// a frame drawn into one corner leaves the other quarters flat.
function quarterColours(session, pngBase64) {
  return session.run(async (b64) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const scale = img.width / window.innerWidth;
    const r = document.getElementById('canvas').getBoundingClientRect();
    const counts = [];
    for (const [qx, qy] of [[0, 0], [1, 0], [0, 1], [1, 1]]) {
      const x = Math.round((r.left + (qx * r.width) / 2) * scale);
      const y = Math.round((r.top + (qy * r.height) / 2) * scale);
      const w = Math.max(1, Math.min(Math.round((r.width / 2) * scale), img.width - x));
      const h = Math.max(1, Math.min(Math.round((r.height / 2) * scale), img.height - y));
      const data = g.getImageData(x, y, w, h).data;
      const seen = new Set();
      for (let i = 0; i < data.length; i += 4 * 7) seen.add((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
      counts.push(seen.size);
    }
    return counts;
  }, pngBase64);
}

module.exports = {
  SAVED_PROGRESS, options, checker, serve, sleep, paced, waitFor, probe, toPage, started, nodeShown, tapNode,
  playLevelOne, progressStored, quarterColours, levelOneMoves,
};
