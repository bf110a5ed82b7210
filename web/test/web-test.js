// The web build played in headless Chromium as a phone: touches only, as a player's finger.
// Checks that the page loads without a console error, the loading screen gives way to the main
// scene, level 1 is won by the same moves as tests/fixtures/e2e/success.jsonl (the analytics
// record then holds "Level_complete" for level 1), the progress is still saved after a reload,
// and the service worker lets the page start again offline. Writes the selection phase to
// web.png and the measured figures to web-metrics.txt in the logs folder.
//
//   node web/test/web-test.js --dir build/web --logs build/test-logs [--mbps N]
// --mbps N makes the cold visit over a link of N Mbit/s with 40 ms of latency (for the figures
// in docs/performance.md); the checks are the same.
// Needs playwright-core (NODE_PATH) and QUORVIN_CHROMIUM (the browser's path).
'use strict';

const { chromium } = require('playwright-core');
const fs = require('fs');
const path = require('path');
const t = require('./lib');

const opt = t.options(process.argv.slice(2), { dir: 'build/web', logs: 'build/test-logs', mbps: '0' });
const { dir, logs } = opt;
const mbps = Number(opt.mbps);
const { check, run } = t.checker('web test');

async function waitFor(page, what, fn, arg, timeoutMs) {
  try {
    return await page.waitForFunction(fn, arg, { timeout: timeoutMs, polling: 50 });
  } catch (e) {
    throw new Error(`timed out after ${timeoutMs / 1000} s waiting for ${what}`);
  }
}

async function touch(cdp, type, point) {
  await cdp.send('Input.dispatchTouchEvent', {
    type,
    touchPoints: type === 'touchEnd' ? [] : [{ x: point.x, y: point.y, id: 1, radiusX: 4, radiusY: 4, force: 1 }],
  });
}

// The page driven through Playwright, touches sent as Chromium's own touch events.
function session(page, cdp) {
  return {
    run: (fn, arg) => page.evaluate(fn, arg),
    tap: async (p) => { await touch(cdp, 'touchStart', p); await t.sleep(60); await touch(cdp, 'touchEnd', p); },
    stroke: (moves) => t.paced(moves, (m) => touch(cdp, { down: 'touchStart', drag: 'touchMove', up: 'touchEnd' }[m.type], m)),
    sleep: t.sleep,
  };
}

// The page's notices (web/saves.js).
const SAVE_FAILED_NOTICE = '存档失败：进度可能无法保留';
const OPEN_ELSEWHERE_NOTICE = '游戏已在另一个标签页中打开，关闭那个标签页后将在这里继续';
const NO_STORAGE_NOTICE = '无法使用本地存储：本次进度在关闭页面后不会保留';
const PACK_FAILED_NOTICE = '游戏资源下载失败，正在重试……';  // web/packs.js

const gameTime = async (page) => Number(await page.evaluate(() => Module.ccall('quorvin_probe', 'string', ['string'], ['time'])));

async function main() {
  const { server, url } = await t.serve(dir);
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--disable-default-apps', '--mute-audio'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await chromium.launch({ executablePath: process.env.QUORVIN_CHROMIUM, headless: true, args });
  const metrics = [];
  try {
    // A phone of 360 x 640 CSS pixels at 2 device pixels each (3 would triple the software
    // renderer's work on a small CI machine and check nothing more).
    const context = await browser.newContext({ viewport: { width: 360, height: 640 }, deviceScaleFactor: 2,
      isMobile: true, hasTouch: true });
    const page = await context.newPage();
    const consoleErrors = [];
    const missingAssets = [];
    page.on('console', (m) => {
      if (m.type() === 'error') consoleErrors.push(m.text());
      if (/cannot load/.test(m.text())) missingAssets.push(m.text());
    });
    page.on('pageerror', (e) => consoleErrors.push(String(e)));
    const cdp = await context.newCDPSession(page);

    // ---- cold visit: what travels, and how soon the loading screen shows
    const responses = [];
    page.on('response', (r) => responses.push(r));
    if (mbps > 0) {
      await cdp.send('Network.enable');
      await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 40,
        downloadThroughput: (mbps * 1e6) / 8, uploadThroughput: (mbps * 1e6) / 8 / 4 });
    }
    await page.goto(url, { waitUntil: 'load' });
    await waitFor(page, 'the first frame', () => typeof Module !== 'undefined' && Module.quorvinFirstFrameMs, null, 60000);
    const firstFrameMs = await page.evaluate(() => Module.quorvinFirstFrameMs);
    let transferred = 0;
    for (const r of responses) transferred += (await r.request().sizes()).responseBodySize;
    metrics.push(`cold_visit_transfer_bytes ${transferred}`, `first_frame_ms ${firstFrameMs.toFixed(0)}`, `link_mbps ${mbps || 'unlimited'}`);
    if (mbps > 0) await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    console.log(`web test: cold visit ${(transferred / 1048576).toFixed(2)} MB over the wire, first frame at ${firstFrameMs.toFixed(0)} ms`);
    const splash = await page.evaluate(() => {
      const paint = performance.getEntriesByName('first-contentful-paint')[0];
      return { paintMs: paint ? paint.startTime : NaN, gone: document.getElementById('splash').className === 'done' };
    });
    check(splash.paintMs < Math.min(firstFrameMs, 2000) && splash.gone,
      `the page's splash paints first (${splash.paintMs.toFixed(0)} ms) and gives way to the game's first frame`);
    const canvasSize = await page.evaluate(() => [canvas.width, canvas.height, canvas.clientWidth, canvas.clientHeight]);
    check(canvasSize[0] === 720 && canvasSize[1] === 1280 && canvasSize[2] === 360,
      `the canvas fills the page at the device pixel ratio (${canvasSize.join(' x ')})`);

    // ---- loading screen to the main scene
    await waitFor(page, 'the main scene', () => Module.ccall('quorvin_probe', 'string', ['string'], ['scene']) === '1', null, 60000);
    check(true, 'the loading screen reaches the main scene');
    await waitFor(page, 'the packs fetched after the start', () => Module.quorvinPacks.every((p) => Module.quorvinPacksArrived[p.name]), null, 30000);
    check(missingAssets.length === 0, `the packs fetched after the start arrive, and every asset the game asked for was there${
      missingAssets.length ? ': ' + missingAssets.slice(0, 3).join(' | ') : ''}`);

    // ---- level 1 played with the scripted success's moves, as touches
    const game = session(page, cdp);
    const complete = await t.playLevelOne(game, async () => {
      const png = await page.screenshot({ path: path.join(logs, 'web.png') });
      const quarters = await t.quarterColours(game, png.toString('base64'));
      check(quarters.every((n) => n > 4), `every quarter of the selection phase is drawn (colours ${quarters.join(', ')}; build/test-logs/web.png)`);
    });
    check(complete.length === 1 && complete[0].includes('"level":"00001"'), 'level 1 won by touch: "Level_complete" for level 1 recorded');

    // ---- the save survives a reload (the copy to IndexedDB happens after the commit)
    await t.progressStored(game);
    await page.reload({ waitUntil: 'load' });
    await t.started(game, 'the main scene after the reload');
    const progress = await t.probe(game, 'pref:GameMainData');
    check(progress === t.SAVED_PROGRESS, `the saved progress reads "${t.SAVED_PROGRESS}" after a reload (read "${progress}")`);

    // ---- a mouse plays as well as a finger: a click starts the next level; from here the
    // browser refuses writes, and the page says so at the next copy while the game plays on
    const refuseWrites = (refuse) => page.evaluate((r) => {
      const put = window.quorvinPut || (window.quorvinPut = IDBObjectStore.prototype.put);
      IDBObjectStore.prototype.put = r ? () => { throw new DOMException('the test refuses', 'QuotaExceededError'); } : put;
    }, refuse);
    await refuseWrites(true);
    const { taps } = t.levelOneMoves();
    await t.nodeShown(game, taps[0].tap);
    const start = await t.toPage(game, await t.probe(game, 'node:' + taps[0].tap));
    await page.mouse.click(start.x, start.y, { delay: 60 });
    await t.nodeShown(game, taps[1].tap, 15000);
    check(true, 'a mouse click works as a tap');

    // ---- a hidden tab pauses, and the clock does not jump when it shows again
    const setHidden = (hidden) => page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await setHidden(true);
    await page.waitForTimeout(100);
    const hiddenAt = await gameTime(page);
    await page.waitForTimeout(1500);
    const stillAt = await gameTime(page);
    await setHidden(false);
    await page.waitForTimeout(200);
    const shownAt = await gameTime(page);
    check(stillAt === hiddenAt && shownAt > stillAt && shownAt - stillAt < 0.5,
      `hidden, the game pauses (${hiddenAt} -> ${stillAt} s over 1.5 s) and resumes without a jump (${shownAt} s)`);
    // Hiding copied the level's records out, and the browser refused them.
    await waitFor(page, 'the failed save', () => Module.quorvinSaveState === 'failed', null, 10000);
    const failedNotice = await page.evaluate(() => document.getElementById('notice').textContent);
    check(failedNotice === SAVE_FAILED_NOTICE, `a failed save says so on the page ("${failedNotice}")`);
    await refuseWrites(false);
    await page.evaluate(() => new Promise((done) => Module.quorvinSyncData(done)));
    check(await page.evaluate(() => Module.quorvinSaveState) === 'ok', 'the next copy saves again');

    // ---- turning the phone: the canvas follows the page at the same pixel ratio
    await page.setViewportSize({ width: 640, height: 360 });
    await page.waitForTimeout(300);
    const turned = await page.evaluate(() => [canvas.width, canvas.height]);
    const turnShown = () => page.evaluate(() => getComputedStyle(document.getElementById('turn')).display !== 'none');
    const askedToTurn = await turnShown();
    await page.setViewportSize({ width: 360, height: 640 });
    await page.waitForTimeout(100);
    check(turned[0] === 1280 && turned[1] === 720, `the canvas follows a turn to landscape (${turned.join(' x ')})`);
    check(askedToTurn && !(await turnShown()), 'on its side the page asks for the phone to be turned back, upright it does not');
    const work = await page.evaluate(() => (Module.quorvinFrameWork || []).length);
    check(work > 0, `the host marks each frame's work (${work} frames kept)`);

    // ---- offline: the service worker serves the build
    const workerReady = await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
    check(workerReady, 'the service worker is active');
    // The test's browser context is a private one, which Chromium names as a reason of its own.
    const installabilityErrors = (await cdp.send('Page.getInstallabilityErrors')).installabilityErrors
      .filter((e) => e.errorId !== 'in-incognito');
    check(installabilityErrors.length === 0, `installable (add to home screen)${installabilityErrors.length
      ? ': ' + installabilityErrors.map((e) => e.errorId).join(', ') : ''}`);
    await context.setOffline(true);
    await page.reload({ waitUntil: 'load' });
    await waitFor(page, 'the first frame offline', () => typeof Module !== 'undefined' && Module.quorvinFirstFrameMs, null, 60000);
    check(true, 'the page starts again offline');
    await context.setOffline(false);

    // ---- a second tab waits while the first holds the saves, then starts on the first's last copy
    const second = await context.newPage();
    second.on('pageerror', (e) => consoleErrors.push(String(e)));
    await second.goto(url, { waitUntil: 'load' });
    await waitFor(second, 'the second tab to wait', () => typeof Module !== 'undefined' && Module.quorvinSaveState === 'waiting', null, 15000);
    await second.waitForTimeout(1000);
    const waiting = await second.evaluate(() => [document.getElementById('notice').textContent, !!Module.quorvinFirstFrameMs]);
    check(waiting[0] === OPEN_ELSEWHERE_NOTICE && !waiting[1], `a second tab says the game is open elsewhere and waits ("${waiting[0]}")`);
    const lastSaved = await t.probe(game, 'pref:GameMainData');
    await page.evaluate(() => new Promise((done) => Module.quorvinSyncData(done)));
    await page.close();
    const secondGame = session(second, await context.newCDPSession(second));
    await t.started(secondGame, 'the second tab once the first is closed');
    const taken = await t.probe(secondGame, 'pref:GameMainData');
    check(taken === lastSaved, `the second tab takes over with the first's last save ("${taken}")`);

    // ---- a browser without IndexedDB: the game plays, and the page says the progress will not last
    const bare = await browser.newContext({ viewport: { width: 360, height: 640 }, deviceScaleFactor: 1 });
    await bare.addInitScript(() => Object.defineProperty(window, 'indexedDB', { configurable: true, get: () => undefined }));
    const barePage = await bare.newPage();
    barePage.on('pageerror', (e) => consoleErrors.push(String(e)));
    await barePage.goto(url, { waitUntil: 'load' });
    const bareGame = session(barePage, await bare.newCDPSession(barePage));
    await t.started(bareGame, 'the main scene without IndexedDB');
    const bareNotice = await barePage.evaluate(() => document.getElementById('notice').textContent);
    check(bareNotice === NO_STORAGE_NOTICE, `without IndexedDB the game plays and says saves will not last ("${bareNotice}")`);
    await bare.close();

    // ---- the rest of the assets late, after a failed fetch: the page says so and tries again,
    // and the loading screen holds its full bar until they are in (no worker, so every fetch is seen)
    const late = await browser.newContext({ viewport: { width: 360, height: 640 }, deviceScaleFactor: 1, serviceWorkers: 'block' });
    const latePage = await late.newPage();
    latePage.on('pageerror', (e) => consoleErrors.push(String(e)));
    let restAsked = 0;
    await latePage.route(/quorvin-rest\.[0-9a-f]{12}\.data$/, async (route) => {
      restAsked += 1;
      if (restAsked === 1) return route.abort('connectionreset');
      await t.sleep(4000);
      return route.continue();
    });
    await latePage.goto(url, { waitUntil: 'load' });
    const lateGame = session(latePage, await late.newCDPSession(latePage));
    await waitFor(latePage, 'the failed fetch noticed', (n) => document.getElementById('notice').textContent === n, PACK_FAILED_NOTICE, 30000);
    check(true, `a failed fetch of the rest says so on the page ("${PACK_FAILED_NOTICE}")`);
    await waitFor(latePage, 'the full bar', () => Number(Module.ccall('quorvin_probe', 'string', ['string'], ['time'])) > 2.5, null, 30000);
    const held = await latePage.evaluate(() => [Module.ccall('quorvin_probe', 'string', ['string'], ['scene']), !!Module.quorvinPacksArrived.rest]);
    check(held[0] === '0' && !held[1], `with the rest still on its way the loading screen holds (scene ${held[0]})`);
    await t.started(lateGame, 'the main scene once the rest arrived');
    const after = await latePage.evaluate(() => [!!Module.quorvinPacksArrived.rest, document.getElementById('notice').textContent]);
    check(restAsked === 2 && after[0] && after[1] === '', `tried again, the rest arrives, the notice goes and the main scene follows (${restAsked} fetches)`);
    await late.close();

    check(consoleErrors.length === 0, `no console error${consoleErrors.length ? ': ' + consoleErrors.slice(0, 5).join(' | ') : ''}`);
  } catch (e) {
    check(false, e.message);
  } finally {
    await browser.close();
    server.kill();
  }
  fs.writeFileSync(path.join(logs, 'web-metrics.txt'), metrics.join('\n') + '\n');
}

run(main);
