// The page's service worker: keeps every file of one version of the game (scripts/web.sh fills in
// the version and the files) and serves them from that cache first, so the game starts without a
// connection. A new version is fetched whole in the background while the old one plays on; the page
// takes it at its next load, before the game starts, never in the middle of a match.
'use strict';

const VERSION = '@VERSION@';
const FILES = ['@FILES@'];
const CACHE = 'runchase-' + VERSION;

self.addEventListener('install', (event) => {
  // Checked with the server, not taken from the browser's HTTP cache, which may hold the last version's.
  event.waitUntil(caches.open(CACHE).then((cache) =>
    cache.addAll(FILES.map((f) => new Request(f, { cache: 'no-cache' })))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('runchase-') && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// The page asks a waiting version to take over when it loads, before it starts the game, and which
// version serves it.
self.addEventListener('message', (event) => {
  if (event.data === 'take-new-version') self.skipWaiting();
  else if (event.data === 'version' && event.ports[0]) event.ports[0].postMessage(VERSION);
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // The page's parameters choose how the game starts, not which file it is.
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(request, { ignoreSearch: true }))
    .then((hit) => hit || fetch(request)));
});
