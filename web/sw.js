// The page's service worker: keeps every file of one version of the game (scripts/web.sh fills in
// the version and the files) and serves them from that cache first, so the game starts without a
// connection. A new version is fetched whole in the background and takes over once it is all there;
// a game already running has every file it needs and plays on, and the next load runs the new
// version (a page still loading when it takes over loads again, whole from the new one).
'use strict';

const VERSION = '@VERSION@';
const FILES = ['@FILES@'];
const CACHE = 'runchase-' + VERSION;

self.addEventListener('install', (event) => {
  // Checked with the server, not taken from the browser's HTTP cache, which may hold the last version's.
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: 'no-cache' }))))
    .then(() => self.skipWaiting()));
});

// The last version's files go, but not in the way of taking over: a cache still open in the last
// version's worker is deleted only once it lets go.
self.addEventListener('activate', (event) => {
  event.waitUntil(self.clients.claim());
  caches.keys().then((keys) => keys.filter((k) => k.startsWith('runchase-') && k !== CACHE).forEach((k) => caches.delete(k)));
});

// The page asks which version serves it.
self.addEventListener('message', (event) => {
  if (event.data === 'version' && event.ports[0]) event.ports[0].postMessage(VERSION);
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // The page's parameters choose how the game starts, not which file it is.
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(request, { ignoreSearch: true }))
    .then((hit) => hit || fetch(request)));
});
