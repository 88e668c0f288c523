// Keeps the page working offline, one build at a time. Each build has its own cache, named
// by the build's id and filled whole when the worker installs, so that a page served from it
// is one build, never the page of one with the program of another. With the network on,
// every file comes from the server, checked past the browser's HTTP cache, so a returning
// visit shows a new build at once; the cache serves only when the network is off. A new
// build's worker takes over at once and removes the old cache; pages still running the old
// build hear of it and offer a reload.
'use strict';

const kBuildId = '@ZANDREL_BUILD_ID@';
const kCachePrefix = 'zandrel-site-';
const kCache = kCachePrefix + kBuildId;
// The page under one name only: the address words (?notitle) and the folder's own address
// all name index.html.
const kPage = 'index.html';
const kSiteFiles = [
  kPage, 'page.css', 'page_storage.js', 'disk_file.js', 'touch_keys.js', 'page.js',
  'zandrel.js', 'zandrel.wasm', 'manifest.webmanifest', 'icons/32x32/apps/zandrel.png',
  'icons/192x192/apps/zandrel.png', 'icons/512x512/apps/zandrel.png',
];

function fresh(url) {
  return new Request(url, { cache: 'no-cache', credentials: 'same-origin' });
}

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(kCache).then((cache) => cache.addAll(kSiteFiles.map(fresh)))
    .then(() => self.skipWaiting()));
});

async function takeOver() {
  for (const name of await caches.keys()) {
    if (name.startsWith(kCachePrefix) && name !== kCache) {
      await caches.delete(name);
    }
  }
  await self.clients.claim();
  // The pages open now hear which build took over; one running another offers a reload.
  for (const client of await self.clients.matchAll({ type: 'window' })) {
    client.postMessage({ kind: 'build', build: kBuildId });
  }
}

self.addEventListener('activate', (event) => {
  event.waitUntil(takeOver());
});

// The cache's name for a request: the page for a navigation or the folder's address, the
// file's path without its address words otherwise.
function cacheKey(request) {
  const url = new URL(request.url);
  const page = new URL(kPage, self.registration.scope);
  if (request.mode === 'navigate' || url.pathname === new URL('./', page).pathname ||
      url.pathname === page.pathname) {
    return page.href;
  }
  return url.origin + url.pathname;
}

async function fromNetworkOrCache(request) {
  try {
    return await fetch(fresh(request.url));
  } catch (error) {
    const cache = await caches.open(kCache);
    const kept = await cache.match(cacheKey(request));
    if (kept) {
      return kept;
    }
    throw error;
  }
}

self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method === 'GET' && url.origin === self.location.origin) {
    event.respondWith(fromNetworkOrCache(event.request));
  }
});
