// The page's service worker: it keeps a copy of every file of the page, so that after one
// visit the game starts (and saves, into the browser's own storage) with no network. While
// the network answers, the page gets its files fresh and the copies follow them.
"use strict";

const cacheName = "quadh-page";
const files = [
    "./",
    "index.html",
    "page.js",
    "quadh.js",
    "quadh.wasm",
    "manifest.webmanifest",
    "icon-192.png",
    "icon-512.png",
];

self.addEventListener("install", (event) => {
    event.waitUntil(
        caches
            .open(cacheName)
            .then((cache) => cache.addAll(files))
            .then(() => self.skipWaiting()),
    );
});

self.addEventListener("activate", (event) => {
    event.waitUntil(self.clients.claim());
});

self.addEventListener("fetch", (event) => {
    const request = event.request;
    if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
    event.respondWith(
        fetch(request)
            .then((response) => {
                if (response.ok) {
                    const copy = response.clone();
                    caches.open(cacheName).then((cache) => cache.put(request, copy));
                }
                return response;
            })
            .catch(() =>
                caches.match(request, { ignoreSearch: true }).then((kept) => kept || Response.error()),
            ),
    );
});
