// Plays the browser build (build/web/) in the system's headless Chromium: serves it with
// `python3 -m http.server`, waits for the first frame, taps through the start card and the Play
// button with touches and swipes at the ball, presses the browser's back, lets the bot play one
// match, checks the game's events in the console, takes screenshots that must not be blank, then
// reloads and checks that the save came back from IndexedDB, and that a few dates' daily chases are
// the desktop's. Prints the page's figures.
//
//   node tests/web/browser-test.mjs [build/web] [folder for screenshots]
// CHROMIUM sets the browser (default: chromium on PATH).
import { spawn, execFileSync } from 'node:child_process';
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
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try { return execFileSync('which', [name], { encoding: 'utf8' }).trim(); } catch (e) { /* next */ }
  }
  throw new Error('no chromium on PATH (set CHROMIUM)');
}

// python3 -m http.server on a free port of the loopback.
async function serve(folder) {
  const server = spawn('python3', ['-u', '-m', 'http.server', '--bind', '127.0.0.1', '0'],
    { cwd: folder, stdio: ['ignore', 'pipe', 'pipe'] });
  const port = await new Promise((resolve, reject) => {
    let text = '';
    server.stdout.on('data', (d) => {
      text += d;
      const m = /port (\d+)/.exec(text);
      if (m) resolve(Number(m[1]));
    });
    server.on('exit', (code) => reject(new Error('http.server exited with ' + code)));
    setTimeout(() => reject(new Error('http.server did not start')), 10000);
  });
  return { server, base: `http://127.0.0.1:${port}/` };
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

const figures = {};
const { server, base } = await serve(site);
const userDir = fs.mkdtempSync(path.join(os.tmpdir(), 'runchase-chromium-'));
const args = ['--headless=new', '--disable-gpu', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
  '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
  '--disable-quic', '--autoplay-policy=user-gesture-required'];
if (process.getuid?.() === 0) args.push('--no-sandbox');  // Chromium refuses to start as root without it
const browser = await puppeteer.launch({ executablePath: findChromium(), headless: true, args, userDataDir: userDir });

try {
  // Download size: what the page fetches, and the same compressed as a server would send it.
  let raw = 0, gz = 0;
  for (const f of fs.readdirSync(site)) {
    const data = fs.readFileSync(path.join(site, f));
    raw += data.length;
    gz += zlib.gzipSync(data, { level: 9 }).length;
  }
  figures.transferMB = +(raw / 1e6).toFixed(2);
  figures.transferCompressedMB = +(gz / 1e6).toFixed(2);

  // A phone held upright.
  const page = await browser.newPage();
  await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  let log = listen(page);
  let fetched = 0;
  page.on('response', async (r) => { try { fetched += (await r.buffer()).length; } catch (e) { /* redirects */ } });

  // 1. The start card, tapped with a touch as soon as the first frame is up.
  await page.goto(base + '?seed=7&scene=Game');
  if (await waitFor(page, () => Module.runchaseStats?.firstFrameMs != null, 30000, 'the first frame is drawn')) {
    const audioState = () => page.evaluate(() => Module.SDL2?.audioContext?.state ?? 'none');
    const soundBefore = await audioState();
    figures.firstFrameMs = Math.round((await stats(page)).firstFrameMs);
    check(true, `first frame after ${figures.firstFrameMs} ms`);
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

    // Each ball: a touch on Play, then a swipe up the screen while the ball comes (a straight shot,
    // or a miss); the ball must end with a result.
    const play = await canvasToPage(page, 270, 506);
    const from = await canvasToPage(page, 270, 800), to = await canvasToPage(page, 280, 560);
    let after = 0;
    for (let ball = 1; ball <= 2 && after >= 0; ball++) {
      // The ball is ready (its delivery is set) when the Play panel comes up.
      const ready = await waitForEvent(page, log, 'delivery', after, 15000);
      check(ready >= 0, `ball ${ball} is made ready`);
      if (ready < 0) break;
      await sleep(500);
      if (ball === 2) await screenshot(page, 'web-next-ball');
      await page.touchscreen.tap(play.x, play.y);
      await sleep(1500);
      await page.touchscreen.touchStart(from.x, from.y);
      for (let i = 1; i <= 6; i++) {
        await page.touchscreen.touchMove(from.x + (to.x - from.x) * i / 6, from.y + (to.y - from.y) * i / 6);
        await sleep(16);
      }
      await page.touchscreen.touchEnd();
      if (ball === 1) await screenshot(page, 'web-ball');
      after = await waitForEvent(page, log, 'ball_result', after + 1, 30000);
      check(after >= 0, `ball ${ball}, bowled on a touch on Play, ends with a result`);
    }

    // Frame time while the ball is bowled and played.
    await sleep(2500);
    const frameFigures = await page.evaluate(() => {
      const s = Module.runchaseStats;
      return { work: s.workMs.slice(-120), starts: s.frameStarts.slice(-120) };
    });
    const intervals = frameFigures.starts.slice(1).map((t, i) => t - frameFigures.starts[i]);
    figures.frameWorkMedianMs = +median(frameFigures.work).toFixed(2);
    figures.frameWorkP95Ms = +percentile(frameFigures.work, 0.95).toFixed(2);
    figures.frameIntervalMedianMs = +median(intervals).toFixed(2);

    // A hidden page pauses the match and its sound, as a window losing focus does.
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
  }
  check(log.errors.length === 0, 'no page errors' + (log.errors.length ? ': ' + log.errors.join('; ') : ''));
  figures.fetchedMB = +(fetched / 1e6).toFixed(2);
  page.removeAllListeners('response');

  // The browser's back gesture is the back key: the platform demo quits on it.
  for (const [how, press] of [['the back gesture', () => page.evaluate(() => history.back())],
                              ['Escape', () => page.keyboard.press('Escape')]]) {
    log = listen(page);
    await page.goto(base + '?scene=Demo');
    if (await waitFor(page, () => Module.runchaseStats?.firstFrameMs != null, 30000, 'the demo draws')) {
      await press();
      check(await waitFor(page, () => Module.runchaseStats.ended === 0, 5000, how + ' reaches the game'),
        how + ' is the back key');
    }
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
  await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true });

  // 2. The bot plays one match (eight game frames per browser frame, to keep the run short).
  log = listen(page);
  await page.goto(base + '?seed=7&scene=Game&autoplay=1&matches=1&speed=8');
  if (await waitFor(page, () => Module.runchaseStats?.firstFrameMs != null, 30000, 'the bot\'s page draws')) {
    const mid = await waitForEvent(page, log, 'delivery', 0, 30000);
    if (mid >= 0) {
      await sleep(700);
      await screenshot(page, 'web-bot');
    }
    await waitFor(page, () => Module.runchaseStats.ended !== null, 240000, 'the bot\'s match ends');
    const s = await stats(page);
    check(s.ended === 0, `the game ends with status 0 (${s.ended})`);
    checkMatchEvents(log.events);
    await screenshot(page, 'web-match-end');
    await waitFor(page, () => Module.runchaseStats.savesStored > 0 && !Module.runchaseStats.storing, 10000,
      'the saves are stored in IndexedDB after the match');
    const saved = await page.evaluate(() => FS.readFile('/save/runchase/preferences.json', { encoding: 'utf8' }));
    check(log.errors.length === 0, 'no page errors in the bot\'s match' + (log.errors.length ? ': ' + log.errors.join('; ') : ''));

    // 3. A reload finds the save in IndexedDB.
    await page.goto(base + '?seed=8&scene=Game');
    await waitFor(page, () => Module.runchaseStats?.firstFrameMs != null, 30000, 'the reloaded page draws');
    const loaded = (await stats(page)).loadedSave;
    let entries = 0;
    try { entries = Object.keys(JSON.parse(saved).values).length; } catch (e) { /* checked below */ }
    check(entries > 0 && loaded === saved, `the save survives a reload (${entries} saved values)`);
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

  // 5. A replay file recorded on the desktop plays in the page with the desktop's events (the match's
  // lines, without the bot's own). web-test.sh records one when a desktop build is at hand.
  const desktopReplay = process.env.RUNCHASE_DESKTOP_REPLAY, desktopEvents = process.env.RUNCHASE_DESKTOP_EVENTS;
  if (desktopReplay && desktopEvents) {
    fs.copyFileSync(desktopReplay, path.join(site, 'desktop-replay.jsonl'));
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
  }
  await page.close();
} finally {
  await browser.close();
  server.kill();
  fs.rmSync(userDir, { recursive: true, force: true });
}

console.log('figures ' + JSON.stringify(figures));
console.log(failures.length ? `browser test: ${failures.length} failed` : 'browser test: passed');
process.exit(failures.length ? 1 : 0);
