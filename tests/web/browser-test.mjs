// Plays the browser build (build/web/) in the system's headless Chromium: serves it from a small
// server of its own that counts the requests it sees, waits for the first frame, taps through the
// start card and the Play button with touches and swipes at the ball, presses the browser's back,
// tries links that must not act on the player's save, lets the bot play one match on its throw-away
// save, checks the game's events in the console, takes screenshots that must not be blank, reloads
// and checks that the save of the match played by touches came back from IndexedDB, plays a ball
// with the server gone (the service worker's copy), and measures the frame interval at a phone's
// density, at 1920x1080 and under CPU throttling, checks that labels keep their sharp edges with the
// field drawn at a lower density, and that a few dates' daily chases, and the digest of 20,000 dates'
// chases, are the desktop's. Prints the page's figures.
//
//   node tests/web/browser-test.mjs [build/web] [folder for screenshots]
// CHROMIUM sets the browser (default: chromium on PATH).
import { execFileSync } from 'node:child_process';
import http from 'node:http';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';
import { PNG } from 'pngjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const site = path.resolve(process.argv[2] || path.join(here, '../../build/web'));
const shots = path.resolve(process.argv[3] || path.join(site, '../web-test'));
fs.mkdirSync(shots, { recursive: true });

const failures = [];
function check(ok, what) {
  console.log((ok ? 'ok   ' : 'FAIL ') + what);
  if (!ok) failures.push(what);
}
// A speed goal: measured and printed every run, but it depends on how busy the machine is, so it
// fails the run only with RUNCHASE_WEB_GOALS=strict (on a machine of its own).
const strictGoals = process.env.RUNCHASE_WEB_GOALS === 'strict';
const goalsMissed = [];
function goal(ok, what) {
  if (strictGoals) return check(ok, what);
  console.log((ok ? 'goal met    ' : 'goal missed ') + what);
  if (!ok) goalsMissed.push(what);
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try { return execFileSync('which', [name], { encoding: 'utf8' }).trim(); } catch (e) { /* next */ }
  }
  throw new Error('no chromium on PATH (set CHROMIUM)');
}

// A static server for `folder` on a free port of the loopback. It counts the requests it sees;
// `offline` makes it drop every connection unanswered, as a server that is gone.
const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json', '.data': 'application/octet-stream' };
async function serve(folder) {
  const state = { requests: 0, offline: false, seen: [] };
  const server = http.createServer((req, res) => {
    state.requests++;
    state.seen.push(req.url);
    if (state.offline) { req.socket.destroy(); return; }
    let name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
    const file = path.join(folder, name);
    if (name.includes('..') || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    const stat = fs.statSync(file);
    const modified = stat.mtime.toUTCString();
    if (req.headers['if-modified-since'] === modified) { res.writeHead(304).end(); return; }
    res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
      'Content-Length': stat.size, 'Last-Modified': modified, 'Cache-Control': 'no-cache' });
    fs.createReadStream(file).pipe(res);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { server, state, base: `http://127.0.0.1:${server.address().port}/` };
}

// A screenshot is blank when nearly all of it is one colour (the letterbox bars of a wide window
// take up to two thirds).
function screenshotSpread(file) {
  const png = PNG.sync.read(fs.readFileSync(file));
  const counts = new Map();
  for (let i = 0; i < png.data.length; i += 4 * 7) {
    const key = (png.data[i] >> 4) << 8 | (png.data[i + 1] >> 4) << 4 | (png.data[i + 2] >> 4);
    counts.set(key, (counts.get(key) || 0) + 1);
  }
  const total = png.data.length / (4 * 7);
  const top = Math.max(...counts.values());
  return { colours: counts.size, topShare: top / total };
}
// How sharp the edges in a rectangle of a screenshot (device pixels) are: the mean of the steepest
// tenth of the steps between neighbouring pixels' lightness, over the rectangle's range of lightness.
// A label stretched from fewer pixels has the same range but gentler steps.
function edgeContrast(file, { x, y, w, h }) {
  const png = PNG.sync.read(fs.readFileSync(file));
  const light = (px, py) => {
    const i = 4 * (py * png.width + px);
    return 0.299 * png.data[i] + 0.587 * png.data[i + 1] + 0.114 * png.data[i + 2];
  };
  const steps = [];
  let lo = 255, hi = 0;
  for (let py = y; py < y + h; py++)
    for (let px = x; px < x + w; px++) {
      const v = light(px, py);
      lo = Math.min(lo, v);
      hi = Math.max(hi, v);
      steps.push(Math.max(Math.abs(light(px + 1, py) - v), Math.abs(light(px, py + 1) - v)));
    }
  steps.sort((a, b) => b - a);
  const top = steps.slice(0, Math.max(1, Math.floor(steps.length / 10)));
  return top.reduce((a, b) => a + b, 0) / top.length / Math.max(1, hi - lo);
}
async function screenshot(page, name) {
  const file = path.join(shots, name + '.png');
  await page.screenshot({ path: file });
  const s = screenshotSpread(file);
  check(s.colours > 20 && s.topShare < 0.9, `screenshot ${name}.png is not blank (${s.colours} colours, ` +
    `${(100 * s.topShare).toFixed(0)}% the commonest)`);
  return file;
}

// The page's game events (console.log JSON lines) and everything else it printed.
function listen(page) {
  const log = { events: [], lines: [], errors: [] };
  page.removeAllListeners('console');
  page.removeAllListeners('pageerror');
  page.on('console', (m) => {
    const text = m.text();
    if (m.type() === 'log' && text.startsWith('{')) {
      try { log.events.push(JSON.parse(text)); } catch (e) { log.errors.push('not JSON: ' + text); }
    } else {
      log.lines.push(text);
    }
  });
  page.on('pageerror', (e) => log.errors.push(String(e)));
  return log;
}
async function waitFor(page, fn, timeoutMs, what, arg) {
  try {
    await page.waitForFunction(fn, { timeout: timeoutMs, polling: 50 }, arg);
    return true;
  } catch (e) {
    check(false, what + ' (timed out)');
    return false;
  }
}
const stats = (page) => page.evaluate(() => {
  const s = Module.runchaseStats;
  return { ...s, workMs: undefined, frameStarts: undefined };
});
const waitForEvent = (page, log, name, after, timeoutMs) => (async () => {
  const end = Date.now() + timeoutMs;
  while (Date.now() < end) {
    const i = log.events.findIndex((e, k) => k >= after && e.event === name);
    if (i >= 0) return i;
    await sleep(50);
  }
  return -1;
})();

// The game's 540x960 canvas, letterboxed into the page: canvas point -> page point.
async function canvasToPage(page, x, y) {
  const { w, h } = await page.evaluate(() => ({ w: innerWidth, h: innerHeight }));
  const scale = Math.min(w / 540, h / 960);
  return { x: (w - 540 * scale) / 2 + x * scale, y: (h - 960 * scale) / 2 + y * scale };
}

function median(values) {
  const v = [...values].sort((a, b) => a - b);
  return v.length ? v[Math.floor(v.length / 2)] : NaN;
}
function percentile(values, p) {
  const v = [...values].sort((a, b) => a - b);
  return v.length ? v[Math.min(v.length - 1, Math.floor(v.length * p))] : NaN;
}

// Every delivery ends with exactly one result before the next one; the match ends once.
function checkMatchEvents(events) {
  let open = false, deliveries = 0, results = 0, broken = 0;
  for (const e of events) {
    if (e.event === 'delivery') {
      if (open) broken++;
      open = true;
      deliveries++;
    } else if (e.event === 'ball_result') {
      if (!open) broken++;
      open = false;
      results++;
    }
  }
  const ends = events.filter((e) => e.event === 'match_end').length;
  check(deliveries > 0 && deliveries === results && broken === 0 && !open,
    `every ball ends with one result (${deliveries} deliveries, ${results} results)`);
  check(ends === 1, `the match ends once (${ends} match_end)`);
  check(events.some((e) => e.event === 'game_end'), 'the game ends after the one match');
}

// The frame figures of the page's last `seconds` of frames: interval median, 95th percentile and
// share over 33 ms, the median of the frame's own work, and the share of frames presented.
async function frameFigures(page, seconds) {
  await page.evaluate(() => { Module.runchaseStats.frameStarts.length = 0; Module.runchaseStats.workMs.length = 0;
    Module.runchaseStats.framesPresentedAtMark = Module.runchaseStats.framesPresented;
    Module.runchaseStats.drawnShareAtMark = Module.runchaseStats.drawnShare;
    Module.runchaseStats.framesAtMark = Module.runchaseStats.frames; });
  await sleep(seconds * 1000);
  const f = await page.evaluate(() => {
    const s = Module.runchaseStats;
    return { work: s.workMs.slice(), starts: s.frameStarts.slice(), density: s.density,
      presented: s.framesPresented - s.framesPresentedAtMark, frames: s.frames - s.framesAtMark,
      drawn: s.drawnShare - s.drawnShareAtMark,
      canvas: [Module.canvas.width, Module.canvas.height], changes: s.densityChanges };
  });
  const intervals = f.starts.slice(1).map((t, i) => t - f.starts[i]);
  return {
    intervalMedianMs: +median(intervals).toFixed(1),
    intervalP95Ms: +percentile(intervals, 0.95).toFixed(1),
    over33Percent: +(100 * intervals.filter((v) => v > 33).length / Math.max(1, intervals.length)).toFixed(1),
    workMedianMs: +median(f.work).toFixed(2),
    presentedPercent: +(100 * f.presented / Math.max(1, f.frames)).toFixed(0),
    drawnPercent: +(100 * f.drawn / Math.max(1, f.frames)).toFixed(1),  // of the canvas, per frame
    frames: f.frames, density: f.density, canvas: f.canvas.join('x'), densityChanges: f.changes,
  };
}
const drawn = (page) => waitFor(page, () => Module.runchaseStats?.firstFrameMs != null, 30000, 'the page draws');

// One ball by touches: Play, then a swipe up the screen while the ball comes (a straight shot, or a
// miss); the index of its result in the events, or -1.
// `secondFinger`: another finger comes down away from the swipe while it is under way, and lifts
// before it ends.
async function playBallByTouches(page, log, after, secondFinger = false) {
  const play = await canvasToPage(page, 270, 506);
  const from = await canvasToPage(page, 270, 800), to = await canvasToPage(page, 280, 560);
  await page.touchscreen.tap(play.x, play.y);
  await sleep(1500);
  if (!secondFinger) {
    await page.touchscreen.touchStart(from.x, from.y);
    for (let i = 1; i <= 6; i++) {
      await page.touchscreen.touchMove(from.x + (to.x - from.x) * i / 6, from.y + (to.y - from.y) * i / 6);
      await sleep(16);
    }
    await page.touchscreen.touchEnd();
  } else {
    const cdp = await page.createCDPSession();
    const other = await canvasToPage(page, 70, 640);
    const second = { x: other.x, y: other.y, id: 2 };
    const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
    const first = (i) => ({ x: from.x + (to.x - from.x) * i / 6, y: from.y + (to.y - from.y) * i / 6, id: 1 });
    await touch('touchStart', [first(0)]);
    await sleep(16);
    for (let i = 1; i <= 6; i++) {
      // The second finger comes down during the swipe and lifts before it ends.
      if (i === 2) await touch('touchStart', [first(1), second]);
      if (i === 5) await touch('touchEnd', [first(4)]);
      await touch('touchMove', i >= 2 && i < 5 ? [first(i), second] : [first(i)]);
      await sleep(16);
    }
    await touch('touchEnd', []);
    await cdp.detach();
  }
  return waitForEvent(page, log, 'ball_result', after + 1, 30000);
}
// Whether a shot was played between events `from` and `to`.
const shotBetween = (log, from, to) => log.events.slice(from, to + 1).some((e) => e.event === 'shot');
const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const SAVE = '/save/runchase/preferences.json';
const readSave = (page) => page.evaluate((f) => { try { return FS.readFile(f, { encoding: 'utf8' }); } catch (e) { return null; } }, SAVE);

const figures = {};
// The page is served from a copy, so that a new version can be put out in the middle of the test.
const servedSite = fs.mkdtempSync(path.join(os.tmpdir(), 'runchase-site-'));
fs.cpSync(site, servedSite, { recursive: true });
const { server, state: served, base } = await serve(servedSite);
const userDir = fs.mkdtempSync(path.join(os.tmpdir(), 'runchase-chromium-'));
const args = ['--headless=new', '--disable-gpu', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
  '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
  '--disable-quic', '--autoplay-policy=user-gesture-required'];
if (process.getuid?.() === 0) args.push('--no-sandbox');  // Chromium refuses to start as root without it
const browser = await puppeteer.launch({ executablePath: findChromium(), headless: true, args, userDataDir: userDir });

try {
  // Download size: what the first load fetches, and the same compressed as a server would send it.
  let raw = 0, gz = 0;
  const parts = {};
  for (const f of fs.readdirSync(site)) {
    const data = fs.readFileSync(path.join(site, f));
    raw += data.length;
    const z = zlib.gzipSync(data, { level: 9 }).length;
    gz += z;
    parts[f] = +(z / 1e6).toFixed(2);
  }
  figures.transferMB = +(raw / 1e6).toFixed(2);
  figures.transferCompressedMB = +(gz / 1e6).toFixed(2);
  check(gz < 3e6, `the first load is under 3 MB compressed (${figures.transferCompressedMB} MB; ` +
    `wasm ${parts['runchase.wasm']}, data ${parts['runchase.data']}, script ${parts['runchase.js']} MB)`);

  // A phone held upright, at three device pixels to the page's.
  const page = await browser.newPage();
  await page.setViewport(PHONE);
  let log = listen(page);
  let fetched = 0;
  page.on('response', async (r) => { try { fetched += (await r.buffer()).length; } catch (e) { /* redirects */ } });

  // 0. A cold load: the splash comes at once, the home screen when the splash's wait ends.
  await page.goto(base + '?seed=7');
  if (await waitFor(page, () => Module.runchaseStats?.firstFrameMs != null, 30000, 'the first frame is drawn')) {
    const s0 = await stats(page);
    figures.coldSplashMs = Math.round(s0.firstFrameMs);
    figures.coldGameStartMs = Math.round(s0.mainStartMs);
    goal(figures.coldSplashMs <= 500, `on a cold load the splash shows within 0.5 s: after ${figures.coldSplashMs} ms ` +
      `(the game starts after ${figures.coldGameStartMs} ms)`);
  }

  // 1. The start card, tapped with a touch as soon as the first frame is up; two balls by touches.
  let touchSave = null;
  log = listen(page);
  await page.goto(base + '?seed=7&scene=Game');
  if (await waitFor(page, () => Module.runchaseStats?.firstFrameMs != null, 30000, 'the first frame is drawn')) {
    const audioState = () => page.evaluate(() => Module.SDL2?.audioContext?.state ?? 'none');
    const soundBefore = await audioState();
    figures.firstFrameMs = Math.round((await stats(page)).firstFrameMs);
    console.log(`info the match's first frame after ${figures.firstFrameMs} ms`);
    const canvasSize = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    check(canvasSize[0] <= 2 * 390 && canvasSize[1] <= 2 * 844,
      `the canvas holds at most twice the page's density on a 3x screen (${canvasSize.join('x')})`);
    await screenshot(page, 'web-start');
    const card = await canvasToPage(page, 270, 480);
    const tapAt = await page.evaluate(() => performance.now());
    await page.touchscreen.tap(card.x, card.y);
    const delivery = await waitForEvent(page, log, 'delivery', 0, 15000);
    check(delivery >= 0, 'a touch on the start card brings the first ball');
    const s1 = await stats(page);
    if (s1.firstEventMs.delivery) {
      figures.tapAnsweredAfterMs = Math.round(s1.firstEventMs.delivery - tapAt);
    }
    check(await page.evaluate(() => document.fullscreenElement !== null), 'the first touch asks for full screen');
    const soundAfter = await audioState();
    check(soundAfter === 'running', `the sound plays after the first touch (${soundBefore} -> ${soundAfter})`);

    let after = 0;
    for (let ball = 1; ball <= 2 && after >= 0; ball++) {
      // The ball is ready (its delivery is set) when the Play panel comes up.
      const ready = await waitForEvent(page, log, 'delivery', after, 15000);
      check(ready >= 0, `ball ${ball} is made ready`);
      if (ready < 0) break;
      await sleep(500);
      if (ball === 2) await screenshot(page, 'web-next-ball');
      // During the second ball's swipe another finger touches the screen: it changes nothing.
      after = await playBallByTouches(page, log, after, ball === 2);
      if (ball === 1) await screenshot(page, 'web-ball');
      check(after >= 0, `ball ${ball}, bowled on a touch on Play, ends with a result` + (ball === 2 ? ' (a second finger down)' : ''));
      if (after >= 0) {
        check(shotBetween(log, ready, after), `the swipe at ball ${ball} plays a shot` +
          (ball === 2 ? ' though a second finger touched the screen during it' : ''));
      }
    }

    // A hidden page pauses the match and its sound, as a window losing focus does, and stores
    // what the match by touches saved.
    await sleep(1000);
    const before = log.events.length;
    const other = await browser.newPage();
    await other.bringToFront();
    check(await waitForEvent(page, log, 'pause', before, 5000) >= 0, 'a hidden page pauses the match');
    const hiddenSound = await audioState();
    check(hiddenSound === 'suspended', `the sound pauses while the page is hidden (${hiddenSound})`);
    await other.close();
    await page.bringToFront();
    await sleep(500);
    check(await audioState() === 'running', 'the sound comes back with the page');
    await screenshot(page, 'web-paused');
    // The paused match, once its menu is up (and its pictures made for the density the canvas has
    // settled at), is a still picture: nothing is drawn or presented.
    await sleep(3000);
    figures.paused3x = await frameFigures(page, 2);
    check(figures.paused3x.presentedPercent <= 5, `a still screen presents nothing (the paused match: ` +
      `${figures.paused3x.presentedPercent}% of frames presented, ${figures.paused3x.drawnPercent}% of the canvas drawn per frame)`);
    await waitFor(page, () => Module.runchaseStats.savesStored > 0 && !Module.runchaseStats.storing, 10000,
      'the saves are stored in IndexedDB after the balls played by touches');
    touchSave = await readSave(page);
    figures.persistentStorage = (await stats(page)).persistent;
  }
  check(log.errors.length === 0, 'no page errors' + (log.errors.length ? ': ' + log.errors.join('; ') : ''));
  figures.fetchedMB = +(fetched / 1e6).toFixed(2);
  page.removeAllListeners('response');

  // 2. The bot plays one match (eight game frames per browser frame, to keep the run short) on a
  // save kept in memory, never the player's.
  log = listen(page);
  await page.goto(base + '?seed=7&scene=Game&autoplay=1&matches=1&speed=8');
  if (await waitFor(page, () => Module.runchaseStats?.firstFrameMs != null, 30000, 'the bot\'s page draws')) {
    const mid = await waitForEvent(page, log, 'delivery', 0, 30000);
    if (mid >= 0) {
      await sleep(700);
      await screenshot(page, 'web-bot');
    }
    const end = await waitForEvent(page, log, 'match_end', 0, 240000);
    if (end >= 0) await screenshot(page, 'web-match-end');
    await waitFor(page, () => Module.runchaseStats.ended !== null, 30000, 'the bot\'s match ends');
    const s = await stats(page);
    check(s.ended === 0, `the game ends with status 0 (${s.ended})`);
    checkMatchEvents(log.events);
    check(s.throwAwaySave && s.savesStored === 0, 'the bot\'s match keeps its saves in memory, away from IndexedDB');
    check(log.errors.length === 0, 'no page errors in the bot\'s match' + (log.errors.length ? ': ' + log.errors.join('; ') : ''));
  }

  // 3. A reload finds the save of the balls played by touches in IndexedDB, untouched by the bot
  // and the link.
  log = listen(page);
  await page.goto(base + '?seed=8&scene=Game');
  if (await drawn(page)) {
    const loaded = (await stats(page)).loadedSave;
    let entries = 0;
    try { entries = Object.keys(JSON.parse(touchSave).values).length; } catch (e) { /* checked below */ }
    check(entries > 0 && loaded === touchSave, `the save of the match by touches survives a reload (${entries} saved values)`);
  }

  // 4. A link acts on nothing of the player's: a path, a data folder or the bot's flags without
  // autoplay are left out, with a line in the console.
  log = listen(page);
  await page.goto(base + '?events=' + encodeURIComponent(SAVE) + '&seconds=3&data-dir=/save/x&tournament=KKR&skill=0');
  if (await drawn(page)) {
    await sleep(3500);
    const left = ['events', 'seconds', 'data-dir', 'tournament', 'skill'].filter((k) =>
      log.lines.some((l) => l.includes(`leaves out the parameter "${k}"`)));
    check(left.length === 5, `a link's paths and the bot's flags are left out (${left.join(', ')})`);
    const values = (text) => { try { return Object.keys(JSON.parse(text).values).length; } catch (e) { return 0; } };
    const loaded = values((await stats(page)).loadedSave), kept = values(await readSave(page));
    check(loaded > 0 && kept >= loaded, `a link naming the save as its events file leaves the save's values in place (${loaded} -> ${kept})`);
  }

  // 5. The back gesture is the back key: the platform demo quits on it, with its frame figures as
  // on the desktop, and the page thanks the player; the back gesture then leaves as it would.
  for (const [how, press] of [['the back gesture', () => page.evaluate(() => history.back())],
                              ['Escape', () => page.keyboard.press('Escape')]]) {
    log = listen(page);
    await page.goto(base + '?scene=Demo&frame-stats=1');
    if (await waitFor(page, () => Module.runchaseStats?.firstFrameMs != null, 30000, 'the demo draws')) {
      await sleep(300);
      await press();
      check(await waitFor(page, () => Module.runchaseStats.ended === 0, 5000, how + ' reaches the game'),
        how + ' is the back key');
      await sleep(300);
      const line = log.lines.find((l) => /^frames \d+, median [\d.]+ ms, p99/.test(l));
      check(!!line, `frame-stats=1 prints the frame figures at the end (${line ? line.slice(0, 60) : 'none'})`);
      const thanks = await page.evaluate(() => getComputedStyle(document.getElementById('thanks')).display !== 'none' &&
        document.getElementById('thanks').textContent.includes('Thanks for playing'));
      check(thanks, 'the ended game shows "Thanks for playing" with Play again');
      check(await page.evaluate(() => !(history.state && history.state.runchase)),
        'once the game has ended, the back gesture leaves the page');
    }
  }

  // 6. A national and a franchise side cannot meet: the page says so instead of playing.
  log = listen(page);
  await page.goto(base + '?teams=IND,KKR&scene=Game');
  if (await waitFor(page, () => Module.runchaseStats?.ended != null, 30000, 'teams=IND,KKR is answered')) {
    const shown = await page.evaluate(() => document.getElementById('message').textContent);
    check((await stats(page)).ended === 2 && shown.includes('cannot meet'), `teams=IND,KKR is refused on the page ("${shown}")`);
  }

  // A phone held sideways: the upright game, letterboxed, with a hint to turn the phone.
  await page.setViewport({ width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true });
  await page.goto(base + '?seed=3');
  if (await drawn(page)) {
    const hint = await page.evaluate(() => getComputedStyle(document.getElementById('turn')).display !== 'none' &&
      document.getElementById('turn').textContent);
    check(!!hint, `a landscape phone shows the hint to turn it ("${hint}")`);
    await screenshot(page, 'web-landscape');
  }

  // A desktop browser: the same page in a landscape window, played with the mouse.
  log = listen(page);
  await page.setViewport({ width: 1280, height: 800 });
  await page.goto(base + '?seed=3&scene=Game');
  if (await waitFor(page, () => Module.runchaseStats?.firstFrameMs != null, 30000, 'the desktop page draws')) {
    const card = await canvasToPage(page, 270, 480);
    await page.mouse.click(card.x, card.y);
    check(await waitForEvent(page, log, 'delivery', 0, 10000) >= 0, 'a mouse click on the start card brings the first ball');
    await sleep(300);
    await screenshot(page, 'web-desktop');
  }
  await page.setViewport(PHONE);

  // Without WebGL the game draws with SDL's software renderer into the whole canvas, at the page's
  // own pixels, and touches land where they are drawn.
  {
    const plainDir = fs.mkdtempSync(path.join(os.tmpdir(), 'runchase-chromium-'));
    const plain = await puppeteer.launch({ executablePath: findChromium(), headless: true,
      args: [...args, '--disable-webgl'], userDataDir: plainDir });
    try {
      const p2 = await plain.newPage();
      await p2.setViewport(PHONE);
      const l2 = listen(p2);
      await p2.goto(base + '?seed=3&scene=Game');
      if (await drawn(p2)) {
        const size = await p2.evaluate(() => [Module.canvas.width, Module.canvas.height, Module.canvas.clientWidth]);
        check(size[0] === size[2], `without WebGL the canvas is at the page's pixels (${size[0]}x${size[1]})`);
        await sleep(500);
        const shot = PNG.sync.read(fs.readFileSync(await screenshot(p2, 'web-no-webgl')));
        // The lower right of the game's picture is drawn too (not only the top left corner).
        const colours = new Set();
        for (let y = Math.floor(shot.height * 0.55); y < shot.height * 0.85; y += 3)
          for (let x = Math.floor(shot.width * 0.55); x < shot.width * 0.95; x += 3) {
            const i = 4 * (y * shot.width + x);
            colours.add((shot.data[i] >> 4) << 8 | (shot.data[i + 1] >> 4) << 4 | (shot.data[i + 2] >> 4));
          }
        check(colours.size > 20, `without WebGL the game fills the canvas (${colours.size} colours in its lower right)`);
        const card = await canvasToPage(p2, 270, 480);
        await p2.touchscreen.tap(card.x, card.y);
        check(await waitForEvent(p2, l2, 'delivery', 0, 15000) >= 0, 'without WebGL a touch on the start card brings the first ball');
      }
    } finally {
      await plain.close();
      fs.rmSync(plainDir, { recursive: true, force: true });
    }
  }

  // 7. Offline: the service worker has every file; with the server gone a reload starts the game
  // and a ball is played by touches, and the server sees no request.
  const controlled = await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    for (let i = 0; i < 100 && !navigator.serviceWorker.controller; i++) await new Promise((r) => setTimeout(r, 50));
    return !!navigator.serviceWorker.controller;
  });
  check(controlled, 'a service worker controls the page');
  const manifest = await page.evaluate(() => document.querySelector('link[rel="manifest"]')?.href);
  check(!!manifest, 'the page links its web app manifest');
  served.offline = true;
  const seenBefore = served.requests;
  log = listen(page);
  await page.reload();
  if (await drawn(page)) {
    const card = await canvasToPage(page, 270, 480);
    await page.touchscreen.tap(card.x, card.y);
    const ready = await waitForEvent(page, log, 'delivery', 0, 15000);
    await sleep(500);
    const result = ready >= 0 ? await playBallByTouches(page, log, ready - 1) : -1;
    check(result >= 0, 'with the server gone the reloaded game plays a ball by touches');
  }
  // The browser itself asks for sw.js on each load, to learn of a new version; nothing else.
  const offline = served.seen.slice(seenBefore);
  const updateChecks = offline.filter((u) => u === '/sw.js').length;
  const others = offline.filter((u) => u !== '/sw.js');
  check(others.length === 0, `the server sees no request for the game while offline (${others.length}` +
    (others.length ? ': ' + others.join(' ') : '') + `; the browser's own update checks of sw.js: ${updateChecks})`);
  served.offline = false;

  // A new version is put out: the browser fetches it while the game plays, the game playing goes on
  // as it was, and the next load runs the new version (its cache alone is left).
  const swFile = path.join(servedSite, 'sw.js');
  const oldVersion = /const VERSION = '([^']+)'/.exec(fs.readFileSync(swFile, 'utf8'))[1];
  fs.writeFileSync(swFile, fs.readFileSync(swFile, 'utf8').replace(oldVersion, oldVersion + '-next'));
  const cacheNames = () => page.evaluate(async () => (await caches.keys()).sort().join(' '));
  await page.goto(base + '?seed=7&scene=Game');
  if (await drawn(page)) {
    await page.evaluate(() => { window.sameLoad = true; });
    const fetched = await waitFor(page, async (n) => (await caches.keys()).includes(n), 30000,
      'the new version is fetched while the game plays', 'runchase-' + oldVersion + '-next');
    await sleep(1000);
    const s = await stats(page);
    const still = await page.evaluate(() => window.sameLoad === true && Module.runchaseStats.ended === null);
    check(fetched && still && s.version === oldVersion, `the game playing goes on with its version (${s.version}) ` +
      'while the new one is fetched (' + await cacheNames() + ')');
  }
  await page.goto(base + '?seed=7&scene=Game');
  if (await drawn(page)) {
    const next = 'runchase-' + oldVersion + '-next';
    await waitFor(page, async (n) => (await caches.keys()).join(' ') === n, 15000, 'the old version\'s files go', next);
    const names = await cacheNames();
    await waitFor(page, () => Module.runchaseStats.version != null, 5000, 'the page learns its version');
    const version = (await stats(page)).version;
    check(version === oldVersion + '-next' && names === next, `the next load runs the new version (${version}; caches: ${names})`);
  }

  // 8. Frame figures. The home screen, whose only motion is the pulse on Quick Challenge, draws only
  // that again.
  log = listen(page);
  await page.goto(base + '?seed=7');
  if (await drawn(page)) {
    await sleep(4500);  // the splash's wait
    figures.homeIdle3x = await frameFigures(page, 3);
    check(figures.homeIdle3x.drawnPercent <= 25, `the home screen draws only what moves ` +
      `(${figures.homeIdle3x.drawnPercent}% of the canvas per frame, work ${figures.homeIdle3x.workMedianMs} ms)`);
  }
  // The field's density lowered (held at 1 on the 2x canvas) leaves the texts as sharp as at 2x: the
  // start card's TAP TO START and the HUD's "overs" have the edges they have with the field at 2x,
  // while the field (the bowler's end, behind the card) is softer.
  {
    const rects = { tap: [148, 385, 244, 37], overs: [235, 925, 70, 17], field: [185, 7, 92, 96] };
    const contrast = {};
    for (const [name, query] of [['2x', ''], ['1x', '&field-density=1']]) {
      log = listen(page);
      await page.goto(base + '?seed=7&scene=Game' + query);
      if (!(await drawn(page))) continue;
      await sleep(2500);
      const file = await screenshot(page, 'web-field-density-' + name);
      contrast[name] = { density: (await stats(page)).density };
      for (const [part, [x, y, w, h]] of Object.entries(rects)) {
        const a = await canvasToPage(page, x, y), b = await canvasToPage(page, x + w, y + h);
        contrast[name][part] = +edgeContrast(file, { x: Math.round(a.x * PHONE.deviceScaleFactor),
          y: Math.round(a.y * PHONE.deviceScaleFactor), w: Math.round((b.x - a.x) * PHONE.deviceScaleFactor),
          h: Math.round((b.y - a.y) * PHONE.deviceScaleFactor) }).toFixed(3);
      }
    }
    figures.textSharpness = contrast;
    const [full, low] = [contrast['2x'], contrast['1x']];
    if (full && low) {
      check(low.density === 1 && low.field < 0.9 * full.field, `field-density=1 draws the field at density 1 ` +
        `(its edge contrast ${low.field} against ${full.field} at 2x)`);
      check(low.tap >= 0.9 * full.tap && low.overs >= 0.9 * full.overs, `with the field at density 1 the texts stay ` +
        `sharp: edge contrast of TAP TO START ${low.tap} (${full.tap} at 2x), of the HUD's overs ${low.overs} (${full.overs})`);
    }
  }

  // A bot match at 390x844x3, at 1920x1080, and at 390x844x3 with the CPU four times slower (a
  // mid-range phone): the density first settles.
  const botFigures = async (viewport, throttle) => {
    await page.setViewport(viewport);
    const cdp = await page.createCDPSession();
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: throttle });
    await page.goto(base + '?seed=11&scene=Game&autoplay=1');
    const botLog = listen(page);
    let f = null;
    if (await drawn(page)) {
      check(await waitForEvent(page, botLog, 'delivery', 0, 60000) >= 0, 'the bot\'s first ball comes');
      await sleep(8000);
      f = await frameFigures(page, 12);
    }
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
    await cdp.detach();
    return f;
  };
  figures.botMatch3x = await botFigures(PHONE, 1);
  if (figures.botMatch3x) {
    const f = figures.botMatch3x;
    goal(f.intervalMedianMs <= 17 && f.intervalP95Ms <= 25 && f.over33Percent <= 1,
      `a bot match at 390x844x3 keeps up: interval median ${f.intervalMedianMs} ms (<= 17), p95 ${f.intervalP95Ms} ms ` +
      `(<= 25), ${f.over33Percent}% over 33 ms (<= 1); work ${f.workMedianMs} ms; field density ${f.density}, canvas ${f.canvas}`);
  }
  figures.botMatch1080p = await botFigures({ width: 1920, height: 1080, deviceScaleFactor: 1 }, 1);
  if (figures.botMatch1080p) {
    const f = figures.botMatch1080p;
    console.log(`info a bot match at 1920x1080: interval median ${f.intervalMedianMs} ms, p95 ${f.intervalP95Ms} ms, ` +
      `${f.over33Percent}% over 33 ms; work ${f.workMedianMs} ms`);
  }
  figures.botMatch3xThrottled4 = await botFigures(PHONE, 4);
  if (figures.botMatch3xThrottled4) {
    const f = figures.botMatch3xThrottled4;
    goal(f.intervalMedianMs <= 33, `under 4x CPU throttling at 390x844x3 the interval median is ${f.intervalMedianMs} ms ` +
      `(<= 33; p95 ${f.intervalP95Ms} ms, ${f.over33Percent}% over 33 ms, work ${f.workMedianMs} ms, field density ${f.density}, ` +
      `canvas ${f.canvas})`);
    const lowered = f.densityChanges.some((c) => c.density < 2);
    goal(lowered, 'late frames lower the field\'s density (field/canvas: ' + f.densityChanges.map((c) => `${c.density}/${c.canvas}`).join(' -> ') + ')');
  }

  // 4. The daily chase of a date is the one the desktop makes (the same table as its unit test).
  const dailyChases = [
    ['2027-01-04', { battingTeamId: 'RR', bowlingTeamId: 'KKR', runsToMake: 69, ballToFace: 36, currentRun: 54, currentBall: 42, currentWicket: 3, isFirstInnings: false }],
    ['2028-02-29', { battingTeamId: 'SRH', bowlingTeamId: 'CSK', runsToMake: 60, ballToFace: 30, currentRun: 5, currentBall: 6, currentWicket: 3, isFirstInnings: false }],
    ['2099-12-31', { battingTeamId: 'BANGLADESH', bowlingTeamId: 'NEPAL', runsToMake: 77, ballToFace: 42, currentRun: 54, currentBall: 42, currentWicket: 3, isFirstInnings: true }],
  ];
  for (const [date, want] of dailyChases) {
    log = listen(page);
    await page.goto(base + `?seed=5&scene=Game&daily=${date}`);
    const at = await waitForEvent(page, log, 'daily_start', 0, 30000);
    const got = at >= 0 ? log.events[at] : null;
    const same = got && got.date === date && Object.entries(want).every(([k, v]) => got.chase[k] === v);
    check(same, `the daily chase of ${date} is the desktop's` + (same || !got ? '' : ': ' + JSON.stringify(got.chase)));
  }
  // The generator gives the desktop's chases over 20,000 dates (the same digest as its unit test).
  log = listen(page);
  const digestStart = Date.now();
  await page.goto(base + '?scene=Game&daily=2027-01-01&daily-digest=20000');
  const at = await waitForEvent(page, log, 'daily_digest', 0, 60000);
  const digest = at >= 0 ? log.events[at] : null;
  figures.dailyDigestMs = Date.now() - digestStart;
  // From the game's start (its files loaded) to the digest's line.
  figures.dailyDigestGameMs = await page.evaluate(() => {
    const s = Module.runchaseStats;
    return s.firstEventMs.daily_digest == null ? null : Math.round(s.firstEventMs.daily_digest - s.mainStartMs);
  });
  check(digest && digest.first === '2027-01-01' && digest.dates === 20000 && digest.digest === 'c4f4d46160ec615a',
    `the daily chases of 20,000 dates from 2027-01-01 are the desktop's (digest ${digest && digest.digest}, ` +
    `${figures.dailyDigestGameMs} ms from the game's start, ${figures.dailyDigestMs} ms with the page's load)`);

  // 5. A replay file recorded on the desktop plays in the page with the desktop's events (the match's
  // lines, without the bot's own). web-test.sh records one when a desktop build is at hand.
  const desktopReplay = process.env.RUNCHASE_DESKTOP_REPLAY, desktopEvents = process.env.RUNCHASE_DESKTOP_EVENTS;
  if (desktopReplay && desktopEvents) {
    fs.copyFileSync(desktopReplay, path.join(servedSite, 'desktop-replay.jsonl'));
    const matchLines = (events) => {
      const out = [];
      let inMatch = false;
      for (const e of events) {
        if (e.event === 'match_start') inMatch = true;
        if (inMatch && !e.event.startsWith('bot_') && e.event !== 'daily_start') out.push(JSON.stringify(e));
        if (e.event === 'match_end') inMatch = false;
      }
      return out;
    };
    const want = matchLines(fs.readFileSync(desktopEvents, 'utf8').split('\n').filter((l) => l).map((l) => JSON.parse(l)));
    log = listen(page);
    await page.goto(base + '?replay=desktop-replay.jsonl&speed=40');
    await waitFor(page, () => Module.runchaseStats?.ended != null, 120000, 'the replay ends');
    const got = matchLines(log.events);
    const same = got.length === want.length && got.every((l, i) => l === want[i]);
    const first = got.findIndex((l, i) => l !== want[i]);
    check(want.length > 5 && same, `a desktop replay plays the desktop's match in the page (${got.length} of ${want.length} lines)` +
      (same ? '' : `; first difference: ${got[first]} against ${want[first]}`));
    // Only a plain name beside the page is taken.
    log = listen(page);
    await page.goto(base + '?replay=' + encodeURIComponent('../desktop-replay.jsonl'));
    await waitFor(page, () => Module.runchaseStats?.ended != null, 30000, 'a replay path is refused');
    check((await stats(page)).ended === 2, 'a replay named by a path is refused with status 2');

    // A replay file dropped on the page plays on the page's next load, as ?replay= plays it.
    log = listen(page);
    await page.goto(base + '?speed=40');
    if (await drawn(page)) {
      const reloaded = page.waitForNavigation({ timeout: 30000 });
      await page.evaluate((text) => {
        const dt = new DataTransfer();
        dt.items.add(new File([text], 'my match.jsonl', { type: 'application/octet-stream' }));
        document.dispatchEvent(new DragEvent('dragover', { dataTransfer: dt, bubbles: true, cancelable: true }));
        document.dispatchEvent(new DragEvent('drop', { dataTransfer: dt, bubbles: true, cancelable: true }));
      }, fs.readFileSync(desktopReplay, 'utf8'));
      await reloaded.catch(() => check(false, 'a dropped file loads the page again'));
      log = listen(page);
      await waitFor(page, () => Module.runchaseStats?.ended != null, 120000, 'the dropped replay ends');
      const dropped = matchLines(log.events);
      const same = dropped.length === want.length && dropped.every((l, i) => l === want[i]);
      check(want.length > 5 && same, `a replay file dropped on the page plays the desktop's match (${dropped.length} of ${want.length} lines)`);
      check((await stats(page)).ended === 0, 'the dropped replay ends with status 0');
    }
  }

  // 6. The result screen hands the match's replay file to the page, which downloads it under its own
  // plain name: the file is a replay file of the desktop's format (its first line names the format
  // and the game's version). The menu's bot takes the file the screen offers.
  {
    const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'runchase-downloads-'));
    const cdp = await browser.target().createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads, eventsEnabled: true });
    log = listen(page);
    await page.goto(base + '?seed=5&autoplay=1&matches=1&speed=20');
    const saved = await waitForEvent(page, log, 'replay_saved', 0, 240000);
    check(saved >= 0 && log.events[saved].handed === true, 'the bot saves the replay from the result screen');
    let file = null;
    for (let i = 0; i < 100 && !file; ++i) {
      file = fs.readdirSync(downloads).find((f) => /^replay-.*\.jsonl$/.test(f)) || null;
      if (!file) await sleep(100);
    }
    check(file !== null && saved >= 0 && file === log.events[saved].file, 'the replay file arrives as a download under its own name' +
      (file ? ` (${file})` : ''));
    if (file) {
      const first = (text) => { try { return JSON.parse(text.split('\n')[0]); } catch (e) { return null; } };
      const got = first(fs.readFileSync(path.join(downloads, file), 'utf8'));
      const want = desktopReplay ? first(fs.readFileSync(desktopReplay, 'utf8')) : null;
      check(got && got.replay !== undefined && typeof got.version === 'string' &&
        (!want || (got.replay === want.replay && got.version === want.version)),
        `the downloaded file is a replay file of the desktop's format (${got && JSON.stringify({ replay: got.replay, version: got.version })})`);
    }
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'default' });
    await cdp.detach();
    fs.rmSync(downloads, { recursive: true, force: true });
  }
  await page.close();
} finally {
  await browser.close();
  server.close();
  server.closeAllConnections?.();
  fs.rmSync(userDir, { recursive: true, force: true });
  fs.rmSync(servedSite, { recursive: true, force: true });
}

console.log('figures ' + JSON.stringify(figures));
if (goalsMissed.length) console.log(`speed goals missed on this run: ${goalsMissed.length} (RUNCHASE_WEB_GOALS=strict makes them fail)`);
console.log(failures.length ? `browser test: ${failures.length} failed` : 'browser test: passed');
process.exit(failures.length ? 1 : 0);
