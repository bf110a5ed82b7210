// A new deploy reaches a returning player in headless Chromium, with no manual step: build A is
// served and played; build B is deployed in its place and the next visit ends on B; build C is
// deployed while a level is in play and takes over only once that level is won, the progress kept.
// The builds differ only by a note in the page (web/assemble.py --note), as a real change would.
//
//   node web/test/update-test.js --dir build/web --link build/web-cmake --icons DIR --logs DIR
// Needs playwright-core (NODE_PATH) and QUORVIN_CHROMIUM (the browser's path).
'use strict';

const { chromium } = require('playwright-core');
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const t = require('./lib');

const opt = t.options(process.argv.slice(2), { dir: 'build/web', link: 'build/web-cmake', icons: '', logs: 'build/test-logs' });
const { check, run } = t.checker('update test');

const deploy = (site, note) => execFileSync('python3', [path.join(__dirname, '..', 'assemble.py'), opt.link, opt.icons, site,
  '--note', note], { encoding: 'utf8' }).trim();
const note = () => document.querySelector('meta[name="quorvin-note"]')?.content;
const noteIs = (n) => document.querySelector('meta[name="quorvin-note"]')?.content === n;

async function main() {
  const site = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'quorvin-update-')), 'site');
  const ids = { A: deploy(site, 'A') };
  const { server, url } = await t.serve(site);
  const args = ['--disable-gpu', '--no-first-run', '--disable-background-networking', '--mute-audio'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await chromium.launch({ executablePath: process.env.QUORVIN_CHROMIUM, headless: true, args });
  try {
    const context = await browser.newContext({ viewport: { width: 360, height: 640 }, deviceScaleFactor: 1,
      isMobile: true, hasTouch: true });
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    const session = {
      run: (fn, arg) => page.evaluate(fn, arg),
      tap: async (p) => {
        await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: p.x, y: p.y, id: 1 }] });
        await t.sleep(60);
        await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
      },
      stroke: (moves) => t.paced(moves, (m) => cdp.send('Input.dispatchTouchEvent', {
        type: { down: 'touchStart', drag: 'touchMove', up: 'touchEnd' }[m.type],
        touchPoints: m.type === 'up' ? [] : [{ x: m.x, y: m.y, id: 1 }] })),
      sleep: t.sleep,
    };

    // ---- build A, first visit: the worker installs and takes the page
    await page.goto(url, { waitUntil: 'load' });
    await t.started(session, 'build A');
    await t.waitFor(session, 'the worker in control', () => navigator.serviceWorker.controller !== null, null, 15000);
    check(await page.evaluate(note) === 'A', `the first visit plays build A (${ids.A})`);

    // ---- an unchanged rebuild keeps the cache: same id
    check(deploy(site, 'A') === ids.A, 'an unchanged rebuild keeps its build id');

    // ---- build B deployed; the player comes back: the visit's check finds it, the main scene
    // (between levels) lets it take over, and the page starts again on B
    ids.B = deploy(site, 'B');
    await page.reload({ waitUntil: 'load' });
    await t.waitFor(session, 'build B after a return visit', noteIs, 'B', 30000);
    await t.started(session, 'build B playing');
    check(true, `a returning visitor reaches build B (${ids.B}) with no manual step`);

    // ---- build C deployed while a level is in play: it waits for the level's end
    ids.C = deploy(site, 'C');
    const won = await t.playLevelOne(session, async () => {
      await page.evaluate(() => {
        Object.defineProperty(document, 'hidden', { configurable: true, get: () => false });
        document.dispatchEvent(new Event('visibilitychange'));   // shown again: the worker checks
      });
      await t.waitFor(session, 'build C downloaded', () => Module.quorvinUpdateWaiting, null, 30000);
      await t.sleep(1000);
      check(await page.evaluate(note) === 'B', 'build C waits while a level is in play');
    });
    check(won.length === 1, 'the level in play is won on build B');
    await t.waitFor(session, 'build C after the level', noteIs, 'C', 30000);
    await t.started(session, 'build C playing');
    const progress = await t.probe(session, 'pref:GameMainData');
    check(progress === t.SAVED_PROGRESS, `build C takes over after the level with the progress kept (read "${progress}")`);
    const caches = await page.evaluate(() => caches.keys());
    check(caches.length === 1 && caches[0] === `quorvin-${ids.C}`, `older builds' caches are dropped (${caches.join(', ')})`);
  } catch (e) {
    const state = await browser.contexts()[0]?.pages()[0]?.evaluate(async () => {
      const r = await navigator.serviceWorker.getRegistration();
      return JSON.stringify({ waiting: Module.quorvinUpdateWaiting, active: r && r.active && r.active.state,
        installing: r && r.installing && r.installing.state, waitingWorker: r && r.waiting && r.waiting.state,
        controller: !!navigator.serviceWorker.controller, notice: document.getElementById('notice').textContent,
        caches: await caches.keys() });
    }).catch((err) => String(err));
    check(false, `${e.message} (page: ${state})`);
  } finally {
    await browser.close();
    server.kill();
    fs.rmSync(path.dirname(site), { recursive: true, force: true });
  }
}

run(main);
