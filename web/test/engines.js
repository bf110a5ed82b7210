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
const t = require('./lib');

const opt = t.options(process.argv.slice(2), { engine: '', dir: 'build/web', logs: 'build/test-logs' });
const { check, run } = t.checker(`engines (${opt.engine})`);

const { engines } = require('./sessions');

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
