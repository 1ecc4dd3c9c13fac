// The page around the game: turns the address's parameters into the game's flags, shows a loading
// bar while the data loads, keeps the saves in IndexedDB, starts the sound on the first touch, asks
// for full screen on the first touch, turns the browser's back gesture into the back key, holds the
// canvas at a density its frames keep up with, and keeps the game for offline play (web/sw.js).
// Game events reach the console as JSON lines (console.log); the game's log lines go to console.warn.
'use strict';

(function () {
  const params = new URLSearchParams(location.search);
  // The page's address is outside input anyone can put in a link, so it turns into flags only what a
  // player or a test page needs, and never a path: the seed, the scene, the frame statistics, the
  // number of matches, and the bot's flags only together with autoplay. A bot's game keeps its saves
  // in memory and throws them away with the page: it never reads or changes the player's.
  const SWITCHES = new Set(['autoplay', 'frame-stats']);
  const VALUES = new Set(['seed', 'scene', 'matches', 'teams']);
  const BOT_VALUES = new Set(['tournament', 'skill', 'powerups']);
  // The daily chase of another date is played only straight into a match (scene=Game), where
  // nothing is booked: a link never books a day's result. So is the tests' fingerprint of the daily
  // chases (daily-digest, a count of dates from that date).
  const inMatch = params.get('scene') === 'Game';
  const MATCH_VALUES = new Set(['daily', 'daily-digest']);
  // speed: game frames per browser frame; field-density: the field's density held (tests and demos).
  const PAGE_OWN = new Set(['speed', 'field-density']);
  const switchOn = (value) => value === '' || value === '1' || value === 'true';
  const autoplay = params.has('autoplay') && switchOn(params.get('autoplay'));
  const SAVES = autoplay ? '/bot-save' : '/save';  // IndexedDB for a player, memory for the bot

  // A replay file dropped on the page is kept for the page's next load, which plays it (below): the
  // game starts but once a page, so the page loads again to play it. Only the file's text is kept,
  // under a fixed name; its own name never becomes a path.
  const DROPPED = 'runchase-dropped-replay', DROPPED_NAME = 'dropped-replay.jsonl';
  const DROPPED_MAX = 4 << 20;  // a match's file is tens of KB; the session's storage holds a few MB
  const dropped = (() => {
    try {
      const text = sessionStorage.getItem(DROPPED);
      sessionStorage.removeItem(DROPPED);  // played once: the next load is the game again
      return text;
    } catch (e) { return null; }
  })();
  document.addEventListener('dragover', (e) => {
    if (e.dataTransfer && Array.from(e.dataTransfer.types || []).includes('Files')) {
      e.preventDefault();
      e.dataTransfer.dropEffect = 'copy';
    }
  });
  document.addEventListener('drop', (e) => {
    const file = e.dataTransfer && e.dataTransfer.files && e.dataTransfer.files[0];
    if (!file) return;
    e.preventDefault();
    if (file.size > DROPPED_MAX) { console.warn('runchase: the dropped file is too big for a replay'); return; }
    file.text().then((text) => {
      sessionStorage.setItem(DROPPED, text);
      // The page's own address, without the game's parameters (the page's own pace stays).
      const speed = params.get('speed');
      location.replace(location.pathname + (speed ? '?speed=' + encodeURIComponent(speed) : ''));
    }).catch((err) => console.warn('runchase: cannot read the dropped file: ' + err));
  });

  // ?seed=7&scene=Game&autoplay=1&matches=1 becomes --seed 7 --scene Game --autoplay --matches 1.
  function flagsFromParams() {
    const args = [];
    for (const [key, value] of params) {
      if (PAGE_OWN.has(key)) continue;
      if (SWITCHES.has(key)) {
        if (switchOn(value)) args.push('--' + key);
      } else if (VALUES.has(key) || (autoplay && BOT_VALUES.has(key)) || (MATCH_VALUES.has(key) && inMatch) ||
                 key === 'replay') {
        // replay: the game takes only a plain file name beside the page (fetched below) and refuses
        // anything else, so a path never reaches a file.
        args.push('--' + key, value);
      } else {
        console.warn('runchase: the page leaves out the parameter "' + key + '"' +
          (BOT_VALUES.has(key) ? ' (a flag of the bot: it needs autoplay=1)' : '') +
          (MATCH_VALUES.has(key) ? ' (another date\'s daily chase is played only with scene=Game)' : ''));
      }
    }
    // A dropped replay is played as ?replay= would play it, at the player's own pace.
    return dropped === null ? args : ['--replay', DROPPED_NAME];
  }

  const fill = document.getElementById('fill');
  const message = document.getElementById('message');
  const loading = document.getElementById('loading');
  const canvas = document.getElementById('canvas');

  // Figures the page keeps for whoever wants them (the browser test reads them).
  const stats = {
    firstFrameMs: null,     // from navigation start to the first drawn frame
    mainStartMs: null,      // from navigation start to the game's start (its files loaded)
    frames: 0,
    framesPresented: 0,     // frames that changed what the canvas shows
    drawnShare: 0,          // the canvas drawn again, summed over the frames (1: one whole canvas)
    workMs: [],             // time the game took for each frame (the last few thousand)
    frameStarts: [],        // when each frame ran, for the frame interval
    firstEventMs: {},       // when each kind of game event first came
    savesStored: 0,         // completed copies of the saves to IndexedDB
    storing: false,         // a copy is under way
    loadedSave: null,       // the preferences file as IndexedDB gave it back at start
    persistent: null,       // whether the browser agreed to keep the saves (asked at the first save)
    throwAwaySave: autoplay,  // the bot's saves are in memory only
    version: null,          // the version the service worker serves this load from
    ended: null,            // the game's exit status once it ends
  };

  let storeAgain = false, persistAsked = false;
  function storeSaves() {
    if (autoplay) return;  // the bot's saves stay in memory
    // Saves of a site the browser may clear (Safari does after seven days without a visit) are
    // kept once the player's browser agrees to keep them.
    if (!persistAsked && navigator.storage && navigator.storage.persist) {
      persistAsked = true;
      navigator.storage.persist().then((kept) => { stats.persistent = kept; }, () => {});
    }
    if (stats.storing) { storeAgain = true; return; }
    stats.storing = true;
    FS.syncfs(false, (err) => {
      stats.storing = false;
      if (err) console.warn('runchase: cannot store the saves in the browser: ' + err);
      else stats.savesStored++;
      if (storeAgain) { storeAgain = false; storeSaves(); }
    });
  }

  function audioContext() {
    return Module.SDL2 && Module.SDL2.audioContext;
  }

  let touched = false;
  function firstGesture(e) {
    const ctx = audioContext();
    if (ctx && ctx.state === 'suspended' && !document.hidden) ctx.resume();
    if (touched) return;
    touched = true;
    if (e.pointerType === 'touch' || e.type === 'touchend') {
      const root = document.documentElement;
      const request = root.requestFullscreen || root.webkitRequestFullscreen;
      if (request && !document.fullscreenElement) {
        Promise.resolve(request.call(root, { navigationUI: 'hide' }))
          .then(() => screen.orientation && screen.orientation.lock && screen.orientation.lock('portrait'))
          .catch(() => {});
      }
    }
  }
  // Browsers allow sound and full screen only from a gesture's own handler.
  document.addEventListener('pointerup', firstGesture, true);
  document.addEventListener('touchend', firstGesture, true);
  document.addEventListener('keydown', firstGesture, true);

  // Sound pauses with the page; the game pauses its match itself.
  document.addEventListener('visibilitychange', () => {
    const ctx = audioContext();
    if (!ctx) return;
    if (document.hidden) ctx.suspend();
    else if (touched) ctx.resume();
  });

  // The back gesture: one history entry of our own to step back from, put back each time. Once the
  // game has ended, back leaves the page as the browser would.
  history.pushState({ runchase: true }, '');
  window.addEventListener('popstate', () => {
    if (stats.ended !== null) return;
    if (Module._runchase_back) Module._runchase_back();
    history.pushState({ runchase: true }, '');
  });

  // A touch's time is the event's own: the game reads it as SDL queues the touch.
  for (const type of ['touchstart', 'touchmove', 'touchend', 'touchcancel']) {
    document.addEventListener(type, (e) => { Module.runchaseTouchTime = e.timeStamp; }, { capture: true, passive: true });
  }

  canvas.addEventListener('contextmenu', (e) => e.preventDefault());

  function showMessage(text) {
    loading.style.display = 'flex';
    fill.parentElement.style.display = 'none';
    message.textContent = text;
  }

  // The canvas's density: the screen's own, at most twice the page's (the game sees it as the device
  // pixel ratio, and draws its texts and pictures for the canvas's pixels). While frames come late
  // the field (the ground and the players, below the first text) is drawn at a lower density,
  // stepped toward 1 and stretched over the canvas, the texts and the HUD staying at the canvas's
  // density, sharp; should frames still come late with the field at 1, the canvas itself is lowered
  // toward 1 (the slowest phones: all of it blurred). Once frames keep up it goes back the same way.
  // Without WebGL the game draws with SDL's software renderer, whose pixels are the page's: the
  // density is 1.
  const DENSITY_CAP = 2, DENSITY_STEP = 0.5;
  const screenDensity = window.devicePixelRatio || 1;
  // The game's WebGL context is made here, before the game asks for one (it then gets this one):
  // it keeps its pixels between frames, so that the game draws only where its picture changed.
  const webgl = (() => {
    try {
      return !!canvas.getContext('webgl', { alpha: false, depth: false, stencil: false, antialias: false,
        preserveDrawingBuffer: true });
    } catch (e) { return false; }
  })();
  const densityMax = webgl ? Math.min(DENSITY_CAP, screenDensity) : 1;
  // The steps from the sharpest to the cheapest: the field lowered first, then the canvas.
  const steps = [];
  for (let d = densityMax; d > 1; d -= DENSITY_STEP) steps.push({ canvas: densityMax, field: d });
  for (let c = densityMax; c > 1; c -= DENSITY_STEP) steps.push({ canvas: c, field: 1 });
  steps.push({ canvas: 1, field: 1 });
  // field-density=N holds the field's density at N (1 to the canvas's), the canvas at its own.
  const held = parseFloat(params.get('field-density'));
  if (Number.isFinite(held)) steps.splice(0, steps.length, { canvas: densityMax, field: Math.min(densityMax, Math.max(1, held)) });
  let step = 0;
  let canvasDensity = steps[step].canvas, density = steps[step].field;
  Object.defineProperty(window, 'devicePixelRatio', { configurable: true, get: () => canvasDensity });
  stats.canvasDensity = canvasDensity;
  stats.density = density;
  stats.densityChanges = [];  // {atMs, density (the field's), canvas}
  const adapt = { since: 0, intervals: [], good: 0, lateAt: Infinity, lateMs: -Infinity };
  function setStep(next, now) {
    step = next;
    const resized = steps[step].canvas !== canvasDensity;
    canvasDensity = steps[step].canvas;
    density = steps[step].field;
    stats.canvasDensity = canvasDensity;
    stats.density = density;
    stats.densityChanges.push({ atMs: Math.round(now), density: density, canvas: canvasDensity });
    Module.runchaseFieldScale = density / canvasDensity;  // the game reads it each frame
    if (resized) window.dispatchEvent(new Event('resize'));  // the game takes it as a resized window
  }
  // Judged every two seconds of frames: late when the median interval misses a 60 Hz frame by a
  // fifth; a step found late is tried again only after half a minute of frames that keep up.
  function adaptDensity(now, interval) {
    if (Number.isFinite(held)) return;
    if (interval > 0 && interval < 1000) adapt.intervals.push(interval);
    if (now - adapt.since < 2000) return;
    const v = adapt.intervals.sort((a, b) => a - b);
    adapt.intervals = [];
    adapt.since = now;
    if (v.length < 30) return;
    const median = v[v.length >> 1], p90 = v[Math.floor(v.length * 0.9)];
    if (median > 20 && step < steps.length - 1) {
      adapt.lateAt = step;
      adapt.lateMs = now;
      adapt.good = 0;
      setStep(step + 1, now);
    } else if (p90 <= 18) {
      adapt.good++;
      const triedLate = step - 1 <= adapt.lateAt && now - adapt.lateMs < 30000;
      if (step > 0 && adapt.good >= 3 && !triedLate) {
        adapt.good = 0;
        setStep(step - 1, now);
      }
    } else {
      adapt.good = 0;
    }
  }

  const again = document.getElementById('again');
  again.addEventListener('click', () => location.reload());
  function showThanks() {
    document.getElementById('thanks').style.display = 'flex';
    document.getElementById('turn').classList.remove('playing');
    // The history entry the back gesture stepped back from goes: back now leaves the page.
    if (history.state && history.state.runchase) history.back();
  }

  const errors = [];
  window.Module = {
    arguments: flagsFromParams(),
    canvas: canvas,
    runchaseSpeed: Math.max(1, parseInt(params.get('speed') || '1', 10) || 1),
    runchaseFieldScale: density / canvasDensity,
    runchaseStats: stats,
    print: (line) => {
      console.log(line);
      const m = /"event":"([a-z_]+)"/.exec(line);
      if (m && !(m[1] in stats.firstEventMs)) stats.firstEventMs[m[1]] = performance.now();
    },
    printErr: (line) => { console.warn(line); if (line.startsWith('runchase:')) errors.push(line); },
    setStatus: (text) => {
      // "Downloading data... (loaded/total)" while the packed data arrives.
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) {
        fill.style.width = (100 * Number(m[1]) / Number(m[2])).toFixed(1) + '%';
        message.textContent = 'Loading…';
      } else if (text) {
        message.textContent = text.replace(/\.\.\.$/, '…');
      }
    },
    preRun: [() => {
      ENV.XDG_DATA_HOME = SAVES;
      ENV.RUNCHASE_ROOT = '/game';
      FS.mkdir(SAVES);
      if (autoplay) return;
      FS.mount(IDBFS, {}, SAVES);
      // ?replay=NAME plays the replay file NAME served beside the page: a plain file name only.
      if (dropped !== null) {
        FS.mkdir('/replay');
        FS.writeFile('/replay/' + DROPPED_NAME, dropped);
      }
      const replay = dropped === null ? params.get('replay') : null;
      if (replay !== null && /^[A-Za-z0-9_-][A-Za-z0-9._-]{0,127}$/.test(replay)) {
        Module.addRunDependency('replay');
        fetch(replay).then((r) => {
          if (!r.ok) throw new Error(r.status + ' ' + r.statusText);
          return r.arrayBuffer();
        }).then((bytes) => {
          FS.mkdir('/replay');
          FS.writeFile('/replay/' + replay, new Uint8Array(bytes));
        }).catch((e) => console.warn('runchase: cannot fetch the replay ' + replay + ': ' + e))
          .finally(() => Module.removeRunDependency('replay'));
      }
      Module.addRunDependency('saves');
      FS.syncfs(true, (err) => {
        if (err) console.warn('runchase: cannot read the saves from the browser: ' + err);
        try { stats.loadedSave = FS.readFile(SAVES + '/runchase/preferences.json', { encoding: 'utf8' }); } catch (e) {}
        Module.removeRunDependency('saves');
      });
    }],
    runchaseFrameDone: (workMs, presented, drawnShare) => {
      if (presented) stats.framesPresented++;
      stats.drawnShare += drawnShare;
      const now = performance.now();
      if (stats.frames === 0) {
        stats.firstFrameMs = now;
        fill.style.width = '100%';
        loading.style.display = 'none';
        document.getElementById('turn').classList.add('playing');
        adapt.since = now;
        console.warn('runchase: first frame after ' + now.toFixed(0) + ' ms');
      }
      stats.frames++;
      const last = stats.frameStarts.length ? stats.frameStarts[stats.frameStarts.length - 1] : now;
      adaptDensity(now, now - last);
      stats.workMs.push(workMs);
      stats.frameStarts.push(now);
      if (stats.workMs.length > 4000) { stats.workMs.splice(0, 1000); stats.frameStarts.splice(0, 1000); }
    },
    runchaseStoreSaves: storeSaves,
    // A file the game hands to the player: a download under its plain name.
    runchaseDownload: (name, bytes) => {
      const url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
      const link = document.createElement('a');
      link.href = url;
      link.download = name.replace(/[^A-Za-z0-9._-]/g, '_');
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(() => URL.revokeObjectURL(url), 60000);
    },
    runchaseEnded: (code) => {
      stats.ended = code;
      if (code !== 0) showMessage(errors.length ? errors.join('\n') : 'The game stopped (status ' + code + ').');
      else if (!autoplay) showThanks();  // a bot's page keeps its last frame to be looked at
    },
    onAbort: (what) => showMessage('The game stopped: ' + what),
  };

  function startGame() {
    const script = document.createElement('script');
    script.src = 'runchase.js';
    script.async = true;
    document.body.appendChild(script);
  }

  // Installed and offline: the service worker keeps this version's files. A newer version that
  // takes over while this page is still loading its files would mix two versions: the page loads
  // again, whole from the new one. Once the game runs it has every file it needs and plays on.
  if (!('serviceWorker' in navigator)) {
    startGame();
  } else {
    const hadController = !!navigator.serviceWorker.controller;
    navigator.serviceWorker.addEventListener('controllerchange', () => {
      if (hadController && stats.mainStartMs == null) location.reload();
    });
    const worker = navigator.serviceWorker.controller;
    if (worker) {
      const channel = new MessageChannel();
      channel.port1.onmessage = (e) => { stats.version = e.data; };
      worker.postMessage('version', [channel.port2]);
    }
    startGame();
    window.addEventListener('load', () => {
      navigator.serviceWorker.register('sw.js').then((reg) => { stats.serviceWorker = !!reg; },
        (e) => console.warn('runchase: no offline copy: ' + e));
    });
  }
})();
