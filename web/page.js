// The page around the game: turns the address's parameters into the game's flags, shows a loading
// bar while the data loads, keeps the saves in IndexedDB, starts the sound on the first touch, asks
// for full screen on the first touch and turns the browser's back gesture into the back key.
// Game events reach the console as JSON lines (console.log); the game's log lines go to console.warn.
'use strict';

(function () {
  const SAVES = '/save';  // the saves' folder, kept in IndexedDB
  const params = new URLSearchParams(location.search);
  const BOOLEAN_FLAGS = new Set(['autoplay']);

  // ?seed=7&scene=Game&autoplay=1&matches=1 becomes --seed 7 --scene Game --autoplay --matches 1.
  // "speed" is the page's own: game frames per browser frame, for tests and demos.
  function flagsFromParams() {
    const args = [];
    for (const [key, value] of params) {
      if (key === 'speed') continue;
      if (BOOLEAN_FLAGS.has(key)) {
        if (value === '' || value === '1' || value === 'true') args.push('--' + key);
      } else {
        args.push('--' + key, value);
      }
    }
    return args;
  }

  const fill = document.getElementById('fill');
  const message = document.getElementById('message');
  const loading = document.getElementById('loading');
  const canvas = document.getElementById('canvas');

  // Figures the page keeps for whoever wants them (the browser test reads them).
  const stats = {
    firstFrameMs: null,     // from navigation start to the first drawn frame
    frames: 0,
    workMs: [],             // time the game took for each frame (the last few thousand)
    frameStarts: [],        // when each frame ran, for the frame interval
    firstEventMs: {},       // when each kind of game event first came
    savesStored: 0,         // completed copies of the saves to IndexedDB
    storing: false,         // a copy is under way
    loadedSave: null,       // the preferences file as IndexedDB gave it back at start
    ended: null,            // the game's exit status once it ends
  };

  let storeAgain = false;
  function storeSaves() {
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

  // The back gesture: one history entry of our own to step back from, put back each time.
  history.pushState({ runchase: true }, '');
  window.addEventListener('popstate', () => {
    if (Module._runchase_back) Module._runchase_back();
    history.pushState({ runchase: true }, '');
  });

  canvas.addEventListener('contextmenu', (e) => e.preventDefault());

  function showMessage(text) {
    loading.style.display = 'flex';
    fill.parentElement.style.display = 'none';
    message.textContent = text;
  }

  const errors = [];
  window.Module = {
    arguments: flagsFromParams(),
    canvas: canvas,
    runchaseSpeed: Math.max(1, parseInt(params.get('speed') || '1', 10) || 1),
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
      FS.mount(IDBFS, {}, SAVES);
      // ?replay=NAME plays the replay file NAME served beside the page: a plain file name only.
      const replay = params.get('replay');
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
    runchaseFrameDone: (workMs) => {
      const now = performance.now();
      if (stats.frames === 0) {
        stats.firstFrameMs = now;
        fill.style.width = '100%';
        loading.style.display = 'none';
        console.warn('runchase: first frame after ' + now.toFixed(0) + ' ms');
      }
      stats.frames++;
      stats.workMs.push(workMs);
      stats.frameStarts.push(now);
      if (stats.workMs.length > 4000) { stats.workMs.splice(0, 1000); stats.frameStarts.splice(0, 1000); }
    },
    runchaseStoreSaves: storeSaves,
    runchaseEnded: (code) => {
      stats.ended = code;
      if (code !== 0) showMessage(errors.length ? errors.join('\n') : 'The game stopped (status ' + code + ').');
    },
    onAbort: (what) => showMessage('The game stopped: ' + what),
  };

  const script = document.createElement('script');
  script.src = 'runchase.js';
  script.async = true;
  document.body.appendChild(script);
})();
