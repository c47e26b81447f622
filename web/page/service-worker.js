// The service worker: keeps the whole site of one build (SITE, its version and each file's hash,
// written above by the build) in a cache named by that version, so that the page loads and plays with
// the network off. A newer build is fetched whole and checked file by file first; the browser lets it
// take over only once no page of the older build is open, and it then deletes the older caches. Each
// build answers with its own files only, so no page ever gets files of two builds.
'use strict';
const PREFIX = `pirunamo ${self.registration.scope} `;
const CACHE = PREFIX + SITE.version;

const hex = (buffer) => Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');

// A file of this build: the browser's copy if the server says it is current (no second download of
// what the page has just loaded), else the server's own; one that matches neither is not this build's.
async function fetchChecked(name, hash) {
  for (const mode of ['no-cache', 'reload']) {
    const response = await fetch(name, {cache: mode});
    const body = await response.arrayBuffer();
    if (response.ok && hex(await crypto.subtle.digest('SHA-256', body)) === hash) {
      // No-cache: a browser's memory of a style sheet or picture asks the worker again, never
      // keeping one of an older build for a page of this one.
      const type = response.headers.get('Content-Type') || 'application/octet-stream';
      return new Response(body, {headers: {'Content-Type': type, 'Cache-Control': 'no-cache'}});
    }
  }
  throw new Error(`${name} is not the file of build ${SITE.version}`);
}

// Every file fetched and checked before any is kept: one that fails leaves the older build in place.
self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const files = Object.entries(SITE.files);
    const responses = await Promise.all(files.map(([name, hash]) => fetchChecked(name, hash)));
    const cache = await caches.open(CACHE);
    try {
      await Promise.all(files.map(([name], i) => cache.put(name, responses[i])));
    } catch (e) {
      await caches.delete(CACHE);  // a cache that holds part of a build is no use
      throw e;
    }
  })());
});

// The first build also takes the page it was installed from, loaded a moment before; a later one
// takes over with no page open, and deletes the older builds' caches.
self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    const older = (await caches.keys()).filter((name) => name.startsWith(PREFIX) && name !== CACHE);
    if (!older.length) await self.clients.claim();
    await Promise.all(older.map((name) => caches.delete(name)));
  })());
});

// The site's files from this build's cache; anything else as the network gives it.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || !request.url.startsWith(self.registration.scope)) return;
  let name = request.url.slice(self.registration.scope.length).replace(/[?#].*$/, '');
  if (name === '' && request.mode === 'navigate') name = 'index.html';
  if (!Object.hasOwn(SITE.files, name)) return;
  // The network only if the cache has lost the file (the browser's storage cleared under the worker).
  event.respondWith(caches.open(CACHE).then((cache) => cache.match(name)).then((r) => r || fetch(request)));
});
