// The browsers other than Chromium, each as a session for web/test/lib.js: { run, tap, stroke,
// sleep, goto, reload, screenshot, close }. WebKitGTK's MiniBrowser through WebKitWebDriver (its
// touch actions arrive as mouse events, so it plays by mouse) and Firefox ESR through WebDriver
// BiDi (real touch at 2 device pixels); both want a display (xvfb-run) except headless Firefox.
'use strict';

const net = require('net');
const { spawn } = require('child_process');
const t = require('./lib');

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

module.exports = { engines };
