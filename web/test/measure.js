// The web build's load and frame figures, measured from outside in headless Chromium on emulated
// phones (CDP network throttling, 1x CPU), each cold visit in a fresh browser context:
//   - cold transfer (bytes over the wire as web/serve.py sends them: brotli where accepted, else
//     gzip, until the main scene), the splash (first contentful paint), the first engine frame
//     and the main scene at 9 Mbit/s 40 ms and 1.6 Mbit/s 150 ms, at 360 x 640 x 2;
//   - the longest main-thread task after the splash (long tasks, over 50 ms, as Chromium reports);
//   - while level 1 is in play: the median frame interval (animation frames) and the median of
//     the game's own frame work (the host's performance marks), at 390 x 844 x 3 and 360 x 640 x 2.
// Prints a Markdown table (the one in docs/performance.md).
//
//   node web/test/measure.js --dir build/web [--runs 1]
// Needs playwright-core (NODE_PATH) and QUORVIN_CHROMIUM (the browser's path).
'use strict';

const { chromium } = require('playwright-core');
const t = require('./lib');

const opt = t.options(process.argv.slice(2), { dir: 'build/web', runs: '1' });
const LINKS = { '9 Mbit/s 40 ms': { mbps: 9, latency: 40 }, '1.6 Mbit/s 150 ms': { mbps: 1.6, latency: 150 } };
const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s.length ? s[Math.floor(s.length / 2)] : NaN; };

// Long tasks and paints from the page's first moment.
function observe() {
  window.quorvinLongTasks = [];
  new PerformanceObserver((list) => {
    for (const e of list.getEntries()) window.quorvinLongTasks.push({ start: e.startTime, duration: e.duration });
  }).observe({ type: 'longtask', buffered: true });
}

async function phone(browser, width, height, scale) {
  const context = await browser.newContext({ viewport: { width, height }, deviceScaleFactor: scale, isMobile: true, hasTouch: true });
  await context.addInitScript(observe);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  const session = {
    run: (fn, arg) => page.evaluate(fn, arg),
    tap: async (p) => {
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: p.x, y: p.y, id: 1 }] });
      await t.sleep(60);
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    },
    sleep: t.sleep,
  };
  return { context, page, cdp, session };
}

async function coldVisit(browser, url, link) {
  const { context, page, cdp, session } = await phone(browser, 360, 640, 2);
  try {
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: link.latency,
      downloadThroughput: (link.mbps * 1e6) / 8, uploadThroughput: (link.mbps * 1e6) / 8 / 4 });
    let bytes = 0;
    cdp.on('Network.loadingFinished', (e) => { bytes += e.encodedDataLength; });
    await page.goto(url, { waitUntil: 'commit' });
    await t.started(session, 'the main scene', 120000);
    const mainScene = await page.evaluate(() => performance.now());
    await t.sleep(1500);   // what the main scene does in its first moments counts too
    const figures = await page.evaluate(() => {
      const paint = performance.getEntriesByName('first-contentful-paint')[0];
      const splash = paint ? paint.startTime : NaN;
      const after = window.quorvinLongTasks.filter((e) => e.start >= splash);
      return { splash, firstFrame: Module.quorvinFirstFrameMs, longest: Math.max(0, ...after.map((e) => e.duration)) };
    });
    return { ...figures, mainScene, bytes };
  } finally {
    await context.close();
  }
}

async function levelFrames(browser, url, width, height, scale) {
  const { context, page, session } = await phone(browser, width, height, scale);
  try {
    await page.goto(url, { waitUntil: 'load' });
    await t.started(session, 'the main scene');
    const { taps } = t.levelOneMoves();
    await t.tapNode(session, taps[0].tap);   // StartBtn: level 1 comes in
    await t.nodeShown(session, taps[1].tap);
    return await page.evaluate(() => new Promise((done) => {
      const intervals = [];
      const workFrom = (Module.quorvinFrameWork || []).length;
      let last = 0;
      const tick = (now) => {
        if (last) intervals.push(now - last);
        last = now;
        if (intervals.length < 120) requestAnimationFrame(tick);
        else done({ intervals, work: (Module.quorvinFrameWork || []).slice(workFrom),
          buffer: `${canvas.width} x ${canvas.height}` });
      };
      requestAnimationFrame(tick);
    }));
  } finally {
    await context.close();
  }
}

async function main() {
  const { server, url } = await t.serve(opt.dir);
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking', '--mute-audio'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await chromium.launch({ executablePath: process.env.QUORVIN_CHROMIUM, headless: true, args });
  const rows = [];
  const row = (what, value, goal) => { rows.push(`| ${what} | ${value} | ${goal} |`); console.error(`measure: ${what}: ${value}`); };
  try {
    const runs = Number(opt.runs);
    for (const [name, link] of Object.entries(LINKS)) {
      const visits = [];
      for (let i = 0; i < runs; i++) visits.push(await coldVisit(browser, url, link));
      const m = (k) => median(visits.map((v) => v[k]));
      const fast = link.mbps === 9;
      if (fast) row('cold transfer on the wire (brotli)', `${(m('bytes') / 1048576).toFixed(2)} MB`, '≤ 1.5 MB');
      row(`splash (first paint), ${name}`, `${(m('splash') / 1000).toFixed(2)} s`, '≤ 0.5 s');
      row(`first engine frame, ${name}`, `${(m('firstFrame') / 1000).toFixed(2)} s`, fast ? '≤ 1.5 s' : '≤ 6 s');
      row(`main scene, ${name}`, `${(m('mainScene') / 1000).toFixed(2)} s`, fast ? '≤ 3.5 s' : '-');
      if (fast) row('longest main-thread task after the splash, 1x CPU', `${m('longest').toFixed(0)} ms`, '≤ 200 ms');
    }
    for (const [w, h, s, goal] of [[390, 844, 3, 20], [360, 640, 2, 17]]) {
      const f = await levelFrames(browser, url, w, h, s);
      row(`median frame while a level plays, ${w} x ${h} x ${s} (buffer ${f.buffer})`, `${median(f.intervals).toFixed(1)} ms`, `≤ ${goal} ms`);
      row(`median frame work in wasm (performance marks), ${w} x ${h} x ${s}`, f.work.length ? `${median(f.work).toFixed(1)} ms` : 'not marked', '-');
    }
  } finally {
    await browser.close();
    server.kill();
  }
  console.log('| figure | measured | goal |\n| --- | --- | --- |\n' + rows.join('\n'));
}

main().catch((e) => { console.error(`measure: ${e.stack || e}`); process.exit(1); });
