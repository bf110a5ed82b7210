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
const { spawn } = require('child_process');
const fs = require('fs');
const path = require('path');

const argv = process.argv.slice(2);
const option = (name, fallback) => {
  const at = argv.indexOf(name);
  return at >= 0 ? argv[at + 1] : fallback;
};
const dir = option('--dir', 'build/web');
const logs = option('--logs', 'build/test-logs');
const mbps = Number(option('--mbps', '0'));
const script = path.join(__dirname, '..', '..', 'tests', 'fixtures', 'e2e', 'success.jsonl');

const failures = [];
const check = (ok, what) => {
  console.log(`web test: ${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
  return ok;
};

function serve() {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', [path.join(__dirname, '..', 'serve.py'), dir, '--port', '0', '--bind', '127.0.0.1'],
      { env: { ...process.env, QUORVIN_SERVE_QUIET: '1' }, stdio: ['ignore', 'pipe', 'inherit'] });
    server.stdout.on('data', (chunk) => {
      const m = /listening on 127\.0\.0\.1:(\d+)/.exec(String(chunk));
      if (m) resolve({ server, url: `http://127.0.0.1:${m[1]}/` });
    });
    server.on('exit', (code) => reject(new Error(`the server exited with ${code}`)));
  });
}

async function waitFor(page, what, fn, arg, timeoutMs) {
  try {
    return await page.waitForFunction(fn, arg, { timeout: timeoutMs, polling: 50 });
  } catch (e) {
    throw new Error(`timed out after ${timeoutMs / 1000} s waiting for ${what}`);
  }
}

const probe = (page, query) => page.evaluate((q) => Module.ccall('quorvin_probe', 'string', ['string'], [q]), query);

// Canvas pixels (what the probe answers) to page coordinates for a touch.
async function toPage(page, pixelText) {
  const [x, y] = pixelText.split(' ').map(Number);
  return page.evaluate(([px, py]) => {
    const c = document.getElementById('canvas');
    const r = c.getBoundingClientRect();
    return { x: r.left + (px * r.width) / c.width, y: r.top + (py * r.height) / c.height };
  }, [x, y]);
}

async function touch(cdp, type, point) {
  await cdp.send('Input.dispatchTouchEvent', {
    type,
    touchPoints: type === 'touchEnd' ? [] : [{ x: point.x, y: point.y, id: 1, radiusX: 4, radiusY: 4, force: 1 }],
  });
}

async function tapNode(page, cdp, name) {
  const handle = await waitFor(page, `the element ${name}`,
    (n) => Module.ccall('quorvin_probe', 'string', ['string'], ['node:' + n]) !== '', name, 30000);
  await handle.dispose();
  const point = await toPage(page, await probe(page, 'node:' + name));
  await touch(cdp, 'touchStart', point);
  await page.waitForTimeout(60);
  await touch(cdp, 'touchEnd', point);
}

const gameTime = async (page) => Number(await probe(page, 'time'));
async function untilGameTime(page, t) {
  await waitFor(page, `game time ${t}`, (tt) => Number(Module.ccall('quorvin_probe', 'string', ['string'], ['time'])) >= tt, t, 30000);
}

// How many colours the screenshot holds, counted by the page itself.
async function distinctColours(page, png) {
  return page.evaluate(async (b64) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const data = g.getImageData(0, 0, c.width, c.height).data;
    const seen = new Set();
    for (let i = 0; i < data.length; i += 4 * 7) seen.add((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
    return seen.size;
  }, png.toString('base64'));
}

async function main() {
  const { server, url } = await serve();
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
    page.on('console', (m) => { if (m.type() === 'error') consoleErrors.push(m.text()); });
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
    const canvasSize = await page.evaluate(() => [canvas.width, canvas.height, canvas.clientWidth, canvas.clientHeight]);
    check(canvasSize[0] === 720 && canvasSize[1] === 1280 && canvasSize[2] === 360,
      `the canvas fills the page at the device pixel ratio (${canvasSize.join(' x ')})`);

    // ---- loading screen to the main scene
    await waitFor(page, 'the main scene', () => Module.ccall('quorvin_probe', 'string', ['string'], ['scene']) === '1', null, 60000);
    check(true, 'the loading screen reaches the main scene');

    // ---- level 1 played with the scripted success's moves, as touches
    const moves = fs.readFileSync(script, 'utf8').split('\n').filter((l) => l.trim() && !l.startsWith('#')).map((l) => JSON.parse(l));
    const taps = moves.filter((m) => m.tap);
    const strokes = moves.filter((m) => m.type);
    await tapNode(page, cdp, taps[0].tap);                       // StartBtn
    await waitFor(page, `the selection (${taps[1].tap})`,
      (n) => Module.ccall('quorvin_probe', 'string', ['string'], ['node:' + n]) !== '', taps[1].tap, 30000);
    await page.waitForTimeout(700);  // the panel's entrance
    const png = await page.screenshot({ path: path.join(logs, 'web.png') });
    const colours = await distinctColours(page, png);
    check(colours > 8, `the selection phase screenshot is not blank (${colours} colours, build/test-logs/web.png)`);
    const selectedAt = await gameTime(page);
    await tapNode(page, cdp, taps[1].tap);                       // Select_0
    // The stroke keeps the script's spacing: it starts as long after the choice as the script's does.
    const offset = selectedAt - taps[1].t + 0.06;
    for (const m of strokes) {
      await untilGameTime(page, m.t + offset);
      const point = await toPage(page, await probe(page, `pixel:${m.x} ${m.y}`));
      await touch(cdp, { down: 'touchStart', drag: 'touchMove', up: 'touchEnd' }[m.type], point);
    }
    await waitFor(page, 'Level_complete in the analytics record', () => {
      try {
        return FS.readFile('/data/analytics.jsonl', { encoding: 'utf8' }).includes('"event":"Level_complete"');
      } catch (e) {
        return false;
      }
    }, null, 30000);
    const record = await page.evaluate(() => FS.readFile('/data/analytics.jsonl', { encoding: 'utf8' }));
    const complete = record.split('\n').filter((l) => l.includes('"event":"Level_complete"'));
    check(complete.length === 1 && complete[0].includes('"level":"00001"'), 'level 1 won by touch: "Level_complete" for level 1 recorded');
    await waitFor(page, 'the saved progress', () => Module.ccall('quorvin_probe', 'string', ['string'], ['pref:GameMainData']) === '2/250/0/29/0', null, 15000);

    // ---- the save survives a reload (the copy to IndexedDB happens after the commit)
    await waitFor(page, 'the copy to page storage', () => Module.quorvinLastSync !== undefined, null, 10000);
    await page.waitForTimeout(300);
    await page.reload({ waitUntil: 'load' });
    await waitFor(page, 'the main scene after the reload', () => typeof Module !== 'undefined' && Module.quorvinFirstFrameMs &&
      Module.ccall('quorvin_probe', 'string', ['string'], ['scene']) === '1', null, 60000);
    const progress = await probe(page, 'pref:GameMainData');
    check(progress === '2/250/0/29/0', `the saved progress reads "2/250/0/29/0" after a reload (read "${progress}")`);

    // ---- a mouse plays as well as a finger: a click starts the next level
    await waitFor(page, `the element ${taps[0].tap} after the reload`,
      (n) => Module.ccall('quorvin_probe', 'string', ['string'], ['node:' + n]) !== '', taps[0].tap, 30000);
    const start = await toPage(page, await probe(page, 'node:' + taps[0].tap));
    await page.mouse.click(start.x, start.y, { delay: 60 });
    await waitFor(page, 'the selection after a click',
      (n) => Module.ccall('quorvin_probe', 'string', ['string'], ['node:' + n]) !== '', taps[1].tap, 15000);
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

    // ---- turning the phone: the canvas follows the page at the same pixel ratio
    await page.setViewportSize({ width: 640, height: 360 });
    await page.waitForTimeout(300);
    const turned = await page.evaluate(() => [canvas.width, canvas.height]);
    await page.setViewportSize({ width: 360, height: 640 });
    check(turned[0] === 1280 && turned[1] === 720, `the canvas follows a turn to landscape (${turned.join(' x ')})`);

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

    check(consoleErrors.length === 0, `no console error${consoleErrors.length ? ': ' + consoleErrors.slice(0, 5).join(' | ') : ''}`);
  } catch (e) {
    check(false, e.message);
  } finally {
    await browser.close();
    server.kill();
  }
  fs.writeFileSync(path.join(logs, 'web-metrics.txt'), metrics.join('\n') + '\n');
  if (failures.length) {
    console.error(`web test: FAILED: ${failures.length} check(s)`);
    process.exit(1);
  }
  console.log('web test: passed');
}

main().catch((e) => {
  console.error(`web test: ${e.stack || e}`);
  process.exit(1);
});
