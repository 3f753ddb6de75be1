// The web edition's service worker: it keeps one build of the site, fetched when it installs,
// so that the game starts and plays without the network. tools/build-web.sh writes the build's
// cache name and files in place of the two names below; a new build's worker takes over at once
// and drops the caches of older builds.
"use strict";
const CACHE = @CACHE_NAME@;
// The page first, then the files named after their content.
const FILES = @SITE_FILES@;
const PAGE = FILES[0];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES))
    .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(
      names.filter((name) => name !== CACHE).map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  if (request.mode === "navigate") {
    // The page is asked after on every visit, so that a new build shows at once; without the
    // network, this build's page starts this build's files.
    event.respondWith(fetch(request).catch(() => caches.match(PAGE, { cacheName: CACHE })));
    return;
  }
  // A file named after its content never changes: the kept one serves.
  event.respondWith(caches.match(request, { cacheName: CACHE })
    .then((kept) => kept || fetch(request)));
});
