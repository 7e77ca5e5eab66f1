// Offline play after a first visit: this build's files, kept under the build's version. The game's
// files carry their content's hash in their names, so a cached copy is always the right one; the
// page itself is asked of the network first and taken from the cache when there is none.
'use strict';
const CACHE = 'pulpblade-@VERSION@';
const FILES = @FILES@;

self.addEventListener('install', event => {
  event.waitUntil(caches.open(CACHE).then(cache => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

// A new build's worker drops the files of the builds before it.
self.addEventListener('activate', event => {
  event.waitUntil(caches.keys()
    .then(keys => Promise.all(keys.filter(k => k.startsWith('pulpblade-') && k !== CACHE).map(k => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', event => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  if (request.mode === 'navigate' || url.pathname.endsWith('/index.html') || url.pathname.endsWith('/')) {
    // The page with whatever parameters it was opened with: the network's copy, else the kept one.
    event.respondWith(fetch(request).then(response => {
      if (response.ok && url.search === '') {
        const copy = response.clone();
        caches.open(CACHE).then(cache => cache.put(request, copy));
      }
      return response;
    }).catch(() => caches.match(request, { ignoreSearch: true })
      .then(hit => hit || caches.match('index.html'))));
    return;
  }
  event.respondWith(caches.match(request).then(hit => hit || fetch(request)));
});
