#!/usr/bin/python3
"""The figures of the web page for docs/performance.md: the site's download size, raw and gzipped,
the first frame on a new profile and on reloads, and the idle CPU of the browser while the
program waits at the main menu. Headless chromium over DevTools, as the browser tests.

  tools/measure_web_page.py build/web/site
"""

import functools
import gzip
import http.server
import os
import statistics
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import browser_test  # noqa: E402  (the DevTools driver of the browser tests)

# What a first visit fetches: the page, the program and, once the service worker installs,
# the manifest and icons.
SITE_FILES = ["index.html", "page.css", "page_storage.js", "disk_file.js", "touch_keys.js",
              "page.js", "zandrel.js", "zandrel.wasm", "manifest.webmanifest", "service-worker.js",
              "icons/32x32/apps/zandrel.png", "icons/192x192/apps/zandrel.png",
              "icons/512x512/apps/zandrel.png"]
RELOADS = 5


def download_size(site):
    raw = packed = 0
    for name in SITE_FILES:
        with open(os.path.join(site, name), "rb") as f:
            data = f.read()
        raw += len(data)
        packed += len(gzip.compress(data, 9))
    return raw, packed


def main():
    site = os.path.abspath(sys.argv[1])
    raw, packed = download_size(site)
    print(f"download: {raw / 1024:.0f} KiB raw, {packed / 1024:.0f} KiB gzipped")

    handler = functools.partial(browser_test.QuietHandler, directory=site)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    url = f"http://127.0.0.1:{server.server_address[1]}/index.html?notitle"
    work = tempfile.mkdtemp(prefix="zandrel-measure-")
    os.makedirs(os.path.join(work, "downloads"))
    browser = browser_test.Browser(os.path.join(work, "profile"), os.path.join(work, "downloads"))
    try:
        def first_frame():
            browser.open(url)
            browser.wait_for("the first frame", "Module.zandrelIo.status.firstFrameMs !== null")
            return browser.evaluate("Module.zandrelIo.status.firstFrameMs")

        print(f"first frame, new profile: {first_frame():.0f} ms")
        browser.wait_idle()
        # Reloads are measured with the service worker in charge, as a returning visit has it.
        browser.wait_for("the service worker in charge", "navigator.serviceWorker.controller !== null")
        reloads = [first_frame() for _ in range(RELOADS)]
        print(f"first frame, on reload: {statistics.median(reloads):.0f} ms "
              f"(median of {RELOADS}, {min(reloads):.0f}-{max(reloads):.0f})")
        browser.wait_idle()
        time.sleep(1)
        cpu, wall = browser.cpu_seconds(), time.monotonic()
        time.sleep(10)
        cpu, wall = browser.cpu_seconds() - cpu, time.monotonic() - wall
        print(f"idle CPU of the browser: {100 * cpu / wall:.2f}% of a core over {wall:.0f} s")
    finally:
        browser.close()
        server.shutdown()


if __name__ == "__main__":
    main()
