// The page's offline copy. The build puts before this the name of this
// version's cache, made from the contents of the site's files, and the list
// of those files (write_service_worker.mjs): a new build is a new worker
// with a new cache, and the old caches go once it takes over.
/* global CACHE, FILES */
'use strict';

self.addEventListener('install', (event) => {
  // Past the browser's HTTP cache, which may still hold an older build's files.
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES.map((file) => new Request(file, {cache: 'reload'}))))
    .then(() => self.skipWaiting()));
});

// The pages take this version at their next load; the page already running
// has loaded all it needs.
self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith('quintroce-') && name !== CACHE)
                                      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// The game's query string (?seed, ?script...) still loads the one page.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  const found = request.mode === 'navigate'
    ? caches.match('./', {cacheName: CACHE, ignoreSearch: true})
    : caches.match(request, {cacheName: CACHE});
  event.respondWith(found.then((response) => response || fetch(request)));
});
