// The web store, chosen by measurement: what a save and a start cost in the page as built (SQLite
// in the in-memory folder, the folder copied to IndexedDB after each committed save) against a
// key-value store over IndexedDB (each record one entry holding the same saved text), in headless
// Chromium at 1x CPU, in the same page and the same IndexedDB.
//   - a save: today, the files a save changes (the store's files) copied as the page's own sync
//     copies them; key-value, one record put in its own transaction;
//   - a start: today, the whole folder read back into memory; key-value, every record read.
// Prints a Markdown table (the one in docs/performance.md).
//
//   node web/test/measure-store.js --dir build/web [--saves 30]
// Needs playwright-core (NODE_PATH) and QUORVIN_CHROMIUM (the browser's path).
'use strict';

const { chromium } = require('playwright-core');
const t = require('./lib');

const opt = t.options(process.argv.slice(2), { dir: 'build/web', saves: '30' });

// Runs in the page, once the main scene is up.
async function measureInPage(saves) {
  const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
  const timed = async (fn) => { const t0 = performance.now(); await fn(); return performance.now() - t0; };
  const dir = Module.quorvinDataDir;
  const files = FS.readdir(dir).filter((n) => n !== '.' && n !== '..')
    .map((n) => ({ name: n, size: FS.stat(dir + '/' + n).size }));
  const store = files.filter((f) => f.name.startsWith('prefs.sqlite3'));

  // Today: a save marks the store's files changed and the page copies the folder.
  const sync = () => new Promise((done) => Module.quorvinSyncData(done));
  await sync();
  const today = [];
  for (let i = 0; i < saves; i++) {
    const now = Date.now() + i + 1;
    for (const f of store) FS.utime(dir + '/' + f.name, now, now);
    today.push(await timed(sync));
  }
  const readBack = [];
  for (let i = 0; i < 5; i++) readBack.push(await timed(() => new Promise((done) => FS.syncfs(true, done))));

  // Key-value: the store's records, each its own entry.
  const records = ['GameMainData', 'Music', 'Sound', 'Shake', 'LevelID', 'Channel', 'FirstPlay', 'Hint']
    .map((k, i) => [k, i === 0 ? '2/250/0/29/0' : String(i)]);
  const request = (r) => new Promise((ok, fail) => { r.onsuccess = () => ok(r.result); r.onerror = () => fail(r.error); });
  const committed = (tx) => new Promise((ok, fail) => { tx.oncomplete = ok; tx.onerror = tx.onabort = () => fail(tx.error); });
  const open = indexedDB.open('quorvin-store-probe', 1);
  open.onupgradeneeded = () => open.result.createObjectStore('prefs');
  const db = await request(open);
  const keyValue = [];
  for (let i = 0; i < saves; i++) {
    keyValue.push(await timed(async () => {
      const tx = db.transaction('prefs', 'readwrite');
      tx.objectStore('prefs').put({ kind: 'string', value: `${i + 2}/250/0/29/0` }, 'GameMainData');
      await committed(tx);
    }));
  }
  { const tx = db.transaction('prefs', 'readwrite'); for (const [k, v] of records) tx.objectStore('prefs').put({ kind: 'string', value: v }, k); await committed(tx); }
  const readAll = [];
  for (let i = 0; i < 5; i++) readAll.push(await timed(() => request(db.transaction('prefs').objectStore('prefs').getAll())));
  db.close();
  await request(indexedDB.deleteDatabase('quorvin-store-probe'));

  const bytes = (list) => list.reduce((n, f) => n + f.size, 0);
  return {
    files, storeBytes: bytes(store), folderBytes: bytes(files),
    today: median(today), todayMax: Math.max(...today), readBack: median(readBack),
    keyValue: median(keyValue), keyValueMax: Math.max(...keyValue), readAll: median(readAll),
  };
}

async function main() {
  const { server, url } = await t.serve(opt.dir);
  const args = ['--disable-gpu', '--no-first-run', '--disable-background-networking', '--mute-audio'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await chromium.launch({ executablePath: process.env.QUORVIN_CHROMIUM, headless: true, args });
  try {
    const context = await browser.newContext({ viewport: { width: 360, height: 640 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
    const page = await context.newPage();
    const session = { run: (fn, arg) => page.evaluate(fn, arg), sleep: t.sleep };
    await page.goto(url, { waitUntil: 'load' });
    await t.started(session, 'the main scene');
    const m = await page.evaluate(measureInPage, Number(opt.saves));
    const ms = (x) => `${x.toFixed(1)} ms`;
    const kb = (x) => `${(x / 1024).toFixed(1)} KB`;
    console.error(`measure-store: the data dir: ${m.files.map((f) => `${f.name} ${kb(f.size)}`).join(', ')}`);
    console.log([
      '| figure | SQLite in memory, the folder copied to IndexedDB (as built) | key-value over IndexedDB |',
      '| --- | --- | --- |',
      `| a save, median of ${opt.saves} (max) | ${ms(m.today)} (${ms(m.todayMax)}) | ${ms(m.keyValue)} (${ms(m.keyValueMax)}) |`,
      `| bytes written by a save | ${kb(m.storeBytes)} (the store's files) | one record |`,
      `| a start: the saves read, median of 5 | ${ms(m.readBack)} (the whole folder, ${kb(m.folderBytes)}) | ${ms(m.readAll)} |`,
    ].join('\n'));
  } finally {
    await browser.close();
    server.kill();
  }
}

main().catch((e) => { console.error(`measure-store: ${e.stack || e}`); process.exit(1); });
