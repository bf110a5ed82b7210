// A new deploy reaches a returning player, with no manual step: build A is
// served and played; build B is deployed in its place and the next visit ends on B; build C is
// deployed while a level is in play and takes over only once that level is won, the progress kept.
// The builds differ only by a note in the page (web/assemble.py --note), as a real change would.
//
// Runs in Firefox under a display (xvfb-run): in this headless Chromium a page whose frames keep
// the renderer busy never gets an answer from registration.update(), not even a request for
// sw.js (docs/web.md).
//
//   node web/test/update-test.js --engine firefox --link build/web-cmake --icons DIR
// Needs puppeteer-core (or selenium-webdriver for webkit) on NODE_PATH.
'use strict';

const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const t = require('./lib');
const { engines } = require('./sessions');

const opt = t.options(process.argv.slice(2), { engine: 'firefox', link: 'build/web-cmake', icons: '' });
const { check, run } = t.checker(`update test (${opt.engine})`);

const deploy = (site, note) => execFileSync('python3', [path.join(__dirname, '..', 'assemble.py'), opt.link, opt.icons, site,
  '--note', note], { encoding: 'utf8' }).trim();
const note = () => document.querySelector('meta[name="quorvin-note"]')?.content;
const noteIs = (n) => document.querySelector('meta[name="quorvin-note"]')?.content === n;

async function main() {
  if (!engines[opt.engine]) throw new Error(`--engine must be one of ${Object.keys(engines).join(', ')}`);
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'quorvin-update-'));
  const site = path.join(work, 'site');
  const profile = path.join(work, 'profile');
  fs.mkdirSync(profile);
  const ids = { A: deploy(site, 'A') };
  const { server, url } = await t.serve(site);
  let session;
  try {
    session = await engines[opt.engine](profile);
    // ---- build A, first visit: the worker installs and takes the page
    await session.goto(url);
    await t.started(session, 'build A');
    await t.waitFor(session, 'the worker in control', () => navigator.serviceWorker.controller !== null, null, 15000);
    check(await session.run(note) === 'A', `the first visit plays build A (${ids.A})`);

    // ---- an unchanged rebuild keeps the cache: same id
    check(deploy(site, 'A') === ids.A, 'an unchanged rebuild keeps its build id');

    // ---- build B deployed; the player comes back: the visit's check finds it, the main scene
    // (between levels) lets it take over, and the page starts again on B
    ids.B = deploy(site, 'B');
    await session.reload();
    await t.waitFor(session, 'build B after a return visit', noteIs, 'B', 30000);
    await t.started(session, 'build B playing');
    check(true, `a returning visitor reaches build B (${ids.B}) with no manual step`);

    // ---- build C deployed while a level is in play: it waits for the level's end
    ids.C = deploy(site, 'C');
    const won = await t.playLevelOne(session, async () => {
      await session.run(() => {
        Object.defineProperty(document, 'hidden', { configurable: true, get: () => false });
        document.dispatchEvent(new Event('visibilitychange'));   // shown again: the worker checks
      });
      await t.waitFor(session, 'build C downloaded', () => Module.quorvinUpdateWaiting, null, 30000);
      await t.sleep(1000);
      check(await session.run(note) === 'B', 'build C waits while a level is in play');
    });
    check(won.length === 1, 'the level in play is won on build B');
    await t.waitFor(session, 'build C after the level', noteIs, 'C', 30000);
    await t.started(session, 'build C playing');
    const progress = await t.probe(session, 'pref:GameMainData');
    check(progress === t.SAVED_PROGRESS, `build C takes over after the level with the progress kept (read "${progress}")`);
    const caches = await session.run(() => caches.keys());
    check(caches.length === 1 && caches[0] === `quorvin-${ids.C}`, `older builds' caches are dropped (${caches.join(', ')})`);
  } catch (e) {
    const state = session ? await session.run(async () => {
      const r = await navigator.serviceWorker.getRegistration();
      return JSON.stringify({ waiting: Module.quorvinUpdateWaiting, active: r && r.active && r.active.state,
        installing: r && r.installing && r.installing.state, waitingWorker: r && r.waiting && r.waiting.state,
        controller: !!navigator.serviceWorker.controller, notice: document.getElementById('notice').textContent,
        caches: await caches.keys() });
    }).catch((err) => String(err)) : 'no browser';
    check(false, `${e.message} (page: ${state})`);
  } finally {
    if (session) await session.close().catch(() => {});
    server.kill();
    fs.rmSync(work, { recursive: true, force: true });
  }
}

run(main);
