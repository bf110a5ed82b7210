// The web build in the other engines a phone may have: WebKit (WebKitGTK's MiniBrowser through
// WebKitWebDriver) and Firefox (through WebDriver BiDi), both under a display (xvfb-run), and
// headless Firefox, which has no WebGL and so plays on the 2D-canvas fallback at 2 device pixels.
// Each run loads the page, checks the whole canvas is drawn, wins level 1 (WebKit by mouse, as
// its driver sends touches; Firefox by touch), reloads and reads the progress back, then stops
// the server and starts again from the service worker.
//
//   node web/test/engines.js --engine webkit|firefox|firefox-headless --dir build/web --logs DIR
// Needs selenium-webdriver (WebKit) or puppeteer-core (Firefox) on NODE_PATH.
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const net = require('net');
const { spawn } = require('child_process');
const t = require('./lib');

const opt = t.options(process.argv.slice(2), { engine: '', dir: 'build/web', logs: 'build/test-logs' });
const { check, run } = t.checker(`engines (${opt.engine})`);

const freePort = () => new Promise((resolve, reject) => {
  const s = net.createServer();
  s.listen(0, '127.0.0.1', () => { const { port } = s.address(); s.close(() => resolve(port)); });
  s.on('error', reject);
});

// ---- WebKitGTK: W3C WebDriver; its touch actions arrive as mouse events, so the test uses the mouse
async function webkit() {
  const { Builder } = require('selenium-webdriver');
  const { Command } = require('selenium-webdriver/lib/command');
  const port = await freePort();
  const server = spawn('WebKitWebDriver', [`--port=${port}`], { stdio: ['ignore', 'ignore', 'inherit'] });
  await t.sleep(400);
  let driver;
  try {
    driver = await new Builder().usingServer(`http://127.0.0.1:${port}`).withCapabilities({
      browserName: 'MiniBrowser',
      'webkitgtk:browserOptions': {
        binary: '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser',
        // Automation sessions keep their storage in memory: a reload keeps it, a new session starts empty.
        args: ['--automation', '--enable-webgl=true', '--enable-webaudio=true'],
      },
    }).build();
  } catch (e) {
    server.kill();
    throw e;
  }
  await driver.manage().window().setRect({ width: 360, height: 640 });
  const pointer = (actions) => driver.execute(new Command('actions').setParameter('actions', [{
    type: 'pointer', id: 'p1', parameters: { pointerType: 'mouse' }, actions }]));
  const at = (p, duration) => ({ type: 'pointerMove', x: Math.round(p.x), y: Math.round(p.y), origin: 'viewport', duration });
  return {
    run: (fn, arg) => driver.executeScript(`return (${fn})(arguments[0]);`, arg),
    tap: (p) => pointer([at(p, 0), { type: 'pointerDown', button: 0 }, { type: 'pause', duration: 60 }, { type: 'pointerUp', button: 0 }]),
    // One action chain: each move takes as long as the script's spacing.
    stroke: (moves) => pointer(moves.map((m, i) => {
      const duration = i ? Math.round((m.t - moves[i - 1].t) * 1000) : 0;
      if (m.type === 'down') return [at(m, 0), { type: 'pointerDown', button: 0 }];
      if (m.type === 'up') return [at(m, duration), { type: 'pointerUp', button: 0 }];
      return [at(m, duration)];
    }).flat()),
    sleep: t.sleep,
    goto: (url) => driver.get(url),
    reload: () => driver.navigate().refresh(),
    screenshot: () => driver.takeScreenshot(),
    close: async () => { try { await driver.quit(); } finally { server.kill(); } },
  };
}

// ---- Firefox ESR: puppeteer-core over WebDriver BiDi, real touch events at 2 device pixels
async function firefox(profile, headless) {
  const puppeteer = require('puppeteer-core');
  const browser = await puppeteer.launch({
    browser: 'firefox', executablePath: '/usr/bin/firefox-esr', headless, userDataDir: profile,
    extraPrefsFirefox: { 'dom.w3c_touch_events.enabled': 1, 'media.autoplay.default': 0 },
  });
  const page = await browser.newPage();
  await page.setViewport({ width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  return {
    run: (fn, arg) => page.evaluate(fn, arg),
    tap: async (p) => { await page.touchscreen.touchStart(p.x, p.y); await t.sleep(60); await page.touchscreen.touchEnd(); },
    stroke: (moves) => t.paced(moves, (m) => (m.type === 'down' ? page.touchscreen.touchStart(m.x, m.y)
      : m.type === 'drag' ? page.touchscreen.touchMove(m.x, m.y) : page.touchscreen.touchEnd())),
    sleep: t.sleep,
    goto: (url) => page.goto(url, { waitUntil: 'load' }),
    reload: () => page.reload({ waitUntil: 'load' }),
    screenshot: () => page.screenshot({ encoding: 'base64' }),
    close: () => browser.close(),
  };
}

const engines = {
  webkit: () => webkit(),
  firefox: (profile) => firefox(profile, false),
  'firefox-headless': (profile) => firefox(profile, true),
};

async function main() {
  if (!engines[opt.engine]) throw new Error(`--engine must be one of ${Object.keys(engines).join(', ')}`);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), `quorvin-${opt.engine}-`));
  let { server, url } = await t.serve(opt.dir);
  let session;
  try {
    session = await engines[opt.engine](profile);
    const t0 = Date.now();
    await session.goto(url);
    await t.started(session, 'the main scene');
    const drawing = await session.run(() => Module.quorvinDrawing);
    const notice = await session.run(() => document.getElementById('notice').textContent);
    console.log(`engines (${opt.engine}): main scene ${Date.now() - t0} ms after opening, drawing with ${drawing}`);
    if (opt.engine === 'firefox-headless') {
      check(drawing === 'canvas2d' && notice !== '', `no WebGL: the 2D fallback draws, and the page says so ("${notice}")`);
    }

    const won = await t.playLevelOne(session, async () => {
      const png = await session.screenshot();
      fs.writeFileSync(path.join(opt.logs, `web-${opt.engine}.png`), Buffer.from(png, 'base64'));
      const quarters = await t.quarterColours(session, png);
      check(quarters.every((n) => n > 4), `every quarter of the canvas is drawn (colours ${quarters.join(', ')}; web-${opt.engine}.png)`);
    });
    check(won.length === 1 && won[0].includes('"level":"00001"'), 'level 1 won: "Level_complete" for level 1 recorded');
    await t.progressStored(session);

    await session.reload();
    await t.started(session, 'the main scene after the reload');
    const progress = await t.probe(session, 'pref:GameMainData');
    check(progress === t.SAVED_PROGRESS, `the progress reads "${t.SAVED_PROGRESS}" after a reload (read "${progress}")`);

    await t.waitFor(session, 'the service worker', () => navigator.serviceWorker.ready.then(() => true), null, 15000);
    await new Promise((resolve) => { server.once('exit', resolve); server.kill(); });
    server = null;
    await session.reload();
    await t.started(session, 'the main scene with the server gone');
    check(true, 'the page starts again from the service worker with the server gone');
  } catch (e) {
    check(false, e.message);
  } finally {
    if (session) await session.close().catch(() => {});
    if (server) server.kill();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

run(main);
