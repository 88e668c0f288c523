// Keeps the page working offline: every file of the site is fetched from the network when
// it can be, so a new build shows at once, and the copy kept from the last fetch serves
// when the network is off.
'use strict';

const kCache = 'zandrel-site';
const kSiteFiles = [
  './', 'index.html', 'page.css', 'page_storage.js', 'disk_file.js', 'touch_keys.js', 'page.js',
  'zandrel.js', 'zandrel.wasm', 'manifest.webmanifest', 'icons/32x32/apps/zandrel.png',
  'icons/192x192/apps/zandrel.png', 'icons/512x512/apps/zandrel.png',
];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(kCache).then((cache) => cache.addAll(kSiteFiles))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(self.clients.claim());
});

async function fromNetworkOrCache(request) {
  const cache = await caches.open(kCache);
  try {
    const response = await fetch(request);
    if (response.ok) {
      await cache.put(request, response.clone());
    }
    return response;
  } catch (error) {
    // The page's own options (?notitle) name the same file.
    const kept = await cache.match(request, { ignoreSearch: true });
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
