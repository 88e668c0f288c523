#!/usr/bin/python3
"""The web page's first frame in Debian's headless chromium, served on 127.0.0.1: the
moment the page presents its first frame, from the start of the navigation, with a cold
cache (a fresh browser profile) and on reload (the same browser, the files cached). Prints
one line a measurement, `cold_ms=` or `reload_ms=`, for tools/compare_performance.

  measure_web_first_frame.py --site build/web/site [--rounds N]
"""

import argparse
import functools
import http.server
import os
import shutil
import sys
import tempfile
import threading

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
from browser_test import Browser, QuietHandler  # noqa: E402  (the browser tests' driver)


def first_frame_ms(browser):
    browser.wait_for("its first frame", "Boolean(window.Module && Module.zandrelIo && "
                     "Module.zandrelIo.status.firstFrameMs !== null)")
    return browser.evaluate("Module.zandrelIo.status.firstFrameMs")


def reload(browser):
    """Reloads the page as the browser's reload button does, its files in the cache."""
    browser.page.events.clear()
    browser.page.call("Page.reload")
    browser.page.wait_event("Page.loadEventFired")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", required=True)
    parser.add_argument("--rounds", type=int, default=5)
    args = parser.parse_args()

    handler = functools.partial(QuietHandler, directory=args.site)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    url = f"http://127.0.0.1:{server.server_address[1]}/index.html"
    work = tempfile.mkdtemp(prefix="zandrel-first-frame-")
    try:
        for round_number in range(args.rounds):
            profile = os.path.join(work, f"profile-{round_number}")
            downloads = os.path.join(work, f"downloads-{round_number}")
            os.makedirs(downloads)
            browser = Browser(profile, downloads)
            try:
                browser.open(url)
                print(f"cold_ms={first_frame_ms(browser):.1f}", flush=True)
                reload(browser)
                print(f"reload_ms={first_frame_ms(browser):.1f}", flush=True)
            finally:
                browser.close()
    finally:
        server.shutdown()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
