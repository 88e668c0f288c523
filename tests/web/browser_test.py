#!/usr/bin/python3
"""The web page in a real browser: Debian's headless chromium, driven through its DevTools
protocol, with the page served on 127.0.0.1. The page's canvas is read back as colour
numbers and compared with the frames the script backend draws for the same keys
(reference_frames); the catalogue is added, saved, reloaded, kept over a browser restart,
opened from a file and downloaded back.

  browser_test.py --site build/web/site --reference-tool build/ci/tests/reference_frames
                  --picture build/ci/grafx/disk.ima [--out DIR]
"""

import argparse
import base64
import copy
import functools
import http.server
import json
import os
import random
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import urllib.request
import zlib

import websocket

WIDTH, HEIGHT = 640, 480
RECORD_SIZE = 115
PALETTE = [
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
]
# Buttons the tests click or tap, inside their faces: the save question's Yes, the main
# menu's Option and the options menu's Title.
QUIT_YES = (247, 288)
MAIN_OPTION = (226, 236)
OPTIONS_TITLE = (240, 215)
# And for a touch screen: the main menu's E.R.A. and Quit, the E.R.A. menu's Add and Menu,
# the media dialog's "3.5 DD".
MAIN_ERA = (226, 196)
MAIN_QUIT = (226, 316)
ERA_ADD = (286, 256)
ERA_MENU = (286, 296)
MEDIA_35_DD = (419, 160)

RECORD = ["Word Writer", "Acme Soft", "IBM", "Word Processor", "2.1", "1993", "49.95"]
OTHER_RECORD = ["Paint Box", "Pixel Works", "Amiga", "Graphics", "1.0", "1991", "19.99"]

# Letters beyond ASCII: typed as they stand, kept without the euro sign, which code page 437
# lacks and the program refuses.
LETTERS_TYPED = ["Café Déjà vu ½", "Euro€Soft", "PC", "Jeu çà et là", "1.0", "1994", "9"]
LETTERS_KEPT = ["Café Déjà vu ½", "EuroSoft", "PC", "Jeu çà et là", "1.0", "1994", "9"]

ARGS = None
# How many times each moment of a close is tried.
CLOSES_EACH = 20
# The allowance for test 16's steps on its gibibyte catalogue, all together.
LARGE_CATALOGUE_WORK_S = 900


def add_record_steps(record):
    """Steps of reference_frames that add `record` from the main menu by keys: E.R.A., Add,
    the three prompts before the media dialog, "3.5 DD" (Ctrl+B), the four after, Menu."""
    steps = ["ctrl:E", "ctrl:A"]
    for value in record[:3]:
        steps += ["text:" + value, "key:1C0D"]
    steps.append("ctrl:B")
    for value in record[3:]:
        steps += ["text:" + value, "key:1C0D"]
    return steps + ["ctrl:M"]


def write_png(path, frame):
    """An indexed PNG of a frame of colour numbers, for a person to look at."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))
    raw = b"".join(b"\0" + frame[y * WIDTH:(y + 1) * WIDTH] for y in range(HEIGHT))
    palette = b"".join(struct.pack(">I", rgb)[1:] for rgb in PALETTE)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 3, 0, 0, 0))
                  + chunk(b"PLTE", palette) + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def run_reference(folder, steps, options=()):
    """Runs the script backend over `folder` and answers the frames it wrote, by name."""
    out = os.path.join(folder, "frames")
    os.makedirs(out, exist_ok=True)
    subprocess.run([ARGS.reference_tool, out, *steps, "--", *options], cwd=folder, check=True,
                   stdout=subprocess.DEVNULL, timeout=60)
    frames = {}
    for name in os.listdir(out):
        with open(os.path.join(out, name), "rb") as f:
            frames[name[:-len(".frame")]] = f.read()
    return frames


def new_zandrel_folder(parent, name):
    folder = os.path.join(parent, name)
    os.makedirs(os.path.join(folder, "data"))
    os.makedirs(os.path.join(folder, "grafx"))
    shutil.copy(ARGS.picture, os.path.join(folder, "grafx", "disk.ima"))
    return folder


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript"}

    def log_message(self, *args):
        pass


class LongCachingHandler(QuietHandler):
    """A static host that lets the browser keep its files an hour and always answers in
    full, as many do: a page that goes through the browser's HTTP cache keeps an old build."""

    def do_GET(self):
        del self.headers["If-Modified-Since"]
        super().do_GET()

    def end_headers(self):
        self.send_header("Cache-Control", "max-age=3600")
        super().end_headers()


class VersionedSite:
    """A copy of the built site, served on a port of its own (so with a service worker of its
    own), that the test makes into build after build: each build's id in index.html and the
    worker, and in each script and the style sheet a mark of the build, which the page's
    scripts gather in self.servedBuilds as they run."""

    SCRIPTS = ["page.js", "page_storage.js", "disk_file.js", "touch_keys.js", "zandrel.js"]

    def __init__(self, parent, name):
        self.folder = os.path.join(parent, name)
        with open(os.path.join(ARGS.site, "index.html")) as f:
            self.built_id = f.read().split('name="zandrel-build" content="')[1].split('"')[0]
        self.server = None
        self.port = 0

    def build(self, build):
        """Makes the served files those of `build`, each file replaced whole."""
        if not os.path.exists(self.folder):
            shutil.copytree(ARGS.site, self.folder)
        for name in ["index.html", "service-worker.js", *self.SCRIPTS, "page.css"]:
            with open(os.path.join(ARGS.site, name), encoding="utf-8") as f:
                text = f.read().replace(self.built_id, build)
            if name in self.SCRIPTS:
                text += f"\n;(self.servedBuilds = self.servedBuilds || []).push('{name} {build}');\n"
            elif name == "page.css":
                text += f'\n:root {{ --served-build: "{build}"; }}\n'
            path = os.path.join(self.folder, name)
            with open(path + ".new", "w", encoding="utf-8") as f:
                f.write(text)
            os.replace(path + ".new", path)

    def start(self):
        handler = functools.partial(LongCachingHandler, directory=self.folder)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", self.port), handler)
        self.port = self.server.server_address[1]
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        return f"http://127.0.0.1:{self.port}/"

    def stop(self):
        """The network off, as far as the page can tell: nothing answers on its port."""
        if self.server is not None:
            self.server.shutdown()
            self.server.server_close()
            self.server = None


class DevTools:
    """One DevTools connection: commands answered in order, events kept until asked for."""

    def __init__(self, url):
        self.socket = websocket.create_connection(url, timeout=30, suppress_origin=True)
        self.next_id = 0
        self.events = []

    def call(self, method, **params):
        self.next_id += 1
        self.socket.settimeout(30)
        self.socket.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get("id") == self.next_id:
                if "error" in message:
                    raise RuntimeError(f"{method}: {message['error']}")
                return message.get("result", {})
            if "method" in message:
                self.events.append(message)

    def wait_event(self, method, timeout=20):
        deadline = time.monotonic() + timeout
        while True:
            for event in self.events:
                if event["method"] == method:
                    self.events.remove(event)
                    return event["params"]
            if time.monotonic() > deadline:
                raise AssertionError(f"no {method} within {timeout} s")
            self.socket.settimeout(max(0.1, deadline - time.monotonic()))
            try:
                message = json.loads(self.socket.recv())
            except websocket.WebSocketTimeoutException:
                continue
            if "method" in message:
                self.events.append(message)

    def close(self):
        self.socket.close()


class Browser:
    """Headless chromium on a profile folder that outlives it, so a restart finds what the
    page kept."""

    def __init__(self, profile, downloads, display=None):
        self.profile = profile
        # A browser on an X display (Xvfb) shows its window and hears real keys there.
        self.display = display
        # Chromium will not sandbox itself as root, and its sandbox needs user namespaces,
        # which the kernel refuses to a process inside a chroot (a fresh build root); there
        # the browser ends at once, and it runs without the sandbox. The page it loads is our
        # own, served on 127.0.0.1.
        sandboxed = os.geteuid() != 0
        port = self.start(sandboxed)
        if port is None and sandboxed:
            print("chromium cannot use its sandbox here; running it without", file=sys.stderr)
            port = self.start(False)
        if port is None:
            with open(self.log_path) as f:
                raise RuntimeError("chromium did not start:\n" + f.read()[-2000:])
        self.port = port
        with urllib.request.urlopen(f"http://127.0.0.1:{port}/json/version") as reply:
            self.browser = DevTools(json.load(reply)["webSocketDebuggerUrl"])
        with urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list") as reply:
            target = next(t for t in json.load(reply) if t["type"] == "page")
        self.page = DevTools(target["webSocketDebuggerUrl"])
        self.browser.call("Browser.setDownloadBehavior", behavior="allow", downloadPath=downloads,
                          eventsEnabled=True)
        self.page.call("Page.enable")
        self.page.call("Runtime.enable")
        self.page.call("Emulation.setFocusEmulationEnabled", enabled=True)

    def start(self, sandboxed):
        """Starts chromium and answers its DevTools port, or None when it ended first."""
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        if os.path.exists(port_file):
            os.remove(port_file)
        command = ["chromium", "--headless=new", "--remote-debugging-port=0",
                   "--user-data-dir=" + self.profile, "--no-first-run",
                   "--no-default-browser-check", "--disable-gpu", "--window-size=900,700",
                   "about:blank"]
        environment = dict(os.environ)
        if self.display is not None:
            command.remove("--headless=new")
            command[1:1] = ["--window-position=0,0", "--password-store=basic"]
            environment["DISPLAY"] = self.display
        if not sandboxed:
            command.insert(1, "--no-sandbox")
        # Beside the profile, which chromium makes on its first start.
        self.log_path = os.path.join(os.path.dirname(self.profile), "chromium.log")
        with open(self.log_path, "w") as log:
            self.process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=log,
                                            start_new_session=True, env=environment)
        deadline = time.monotonic() + 30
        while True:
            if os.path.exists(port_file):
                with open(port_file) as f:
                    lines = f.read().split()
                if len(lines) >= 2:
                    return lines[0]
            if self.process.poll() is not None:
                return None
            if time.monotonic() > deadline:
                raise RuntimeError("chromium did not open its DevTools port within 30 s")
            time.sleep(0.05)

    def close(self):
        """Closes the browser as a user would, so it writes its storage to the profile."""
        try:
            self.browser.call("Browser.close")
        except (RuntimeError, websocket.WebSocketException):
            pass
        try:
            self.process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            os.killpg(self.process.pid, 9)
            self.process.wait()

    def cpu_seconds(self):
        """User and system CPU time of every process of this browser, in seconds."""
        ticks = 0
        for pid in os.listdir("/proc"):
            if not pid.isdigit():
                continue
            try:
                with open(f"/proc/{pid}/stat") as f:
                    fields = f.read().rsplit(")", 1)[1].split()
            except OSError:
                continue
            if int(fields[3]) == self.process.pid:  # the session the browser leads
                ticks += int(fields[11]) + int(fields[12])
        return ticks / os.sysconf("SC_CLK_TCK")

    def evaluate(self, expression, await_promise=False):
        result = self.page.call("Runtime.evaluate", expression=expression, returnByValue=True,
                                awaitPromise=await_promise)
        if "exceptionDetails" in result:
            raise RuntimeError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def wait_for(self, what, expression, timeout=30, await_promise=False):
        deadline = time.monotonic() + timeout
        while not self.evaluate(expression, await_promise):
            if time.monotonic() > deadline:
                raise AssertionError(f"the page never showed {what}; {self.what_is_shown()}")
            time.sleep(0.05)

    def what_is_shown(self):
        """What the page shows, for a failure's message: the screen's newest texts, the
        keys still queued for the program and the page's failure message, if any."""
        try:
            return "the screen said " + repr(self.evaluate(
                "[document.getElementById('screen-text').textContent, window.Module && "
                "Module.zandrelIo ? Module.zandrelIo.pending() + ' events queued' : 'no program', "
                "document.getElementById('failed').hidden ? '' : "
                "document.getElementById('failed-text').textContent]"))
        except (RuntimeError, websocket.WebSocketException) as error:
            return f"the page could not be read ({error})"

    def status(self):
        return self.evaluate("Module.zandrelIo ? Module.zandrelIo.status : null")

    def open(self, url):
        self.page.events.clear()
        self.page.call("Page.navigate", url=url)
        self.page.wait_event("Page.loadEventFired")
        self.wait_for("the program started", "Boolean(window.Module && Module.zandrelIo && "
                      "Module.zandrelIo.status.folderLoaded)")

    def wait_idle(self, what="the program waiting for input", timeout=30):
        """Until the program waits for input with nothing left to take."""
        # The program loads once the page has noted its start, which may come after the
        # page's load event.
        self.wait_for(what, "Boolean(window.Module && Module.zandrelIo && "
                      "Module.zandrelIo.status.waitingForInput && "
                      "Module.zandrelIo.pending() === 0)", timeout)

    def canvas_frame(self):
        """The canvas as colour numbers (255 for a colour outside the palette)."""
        palette = json.dumps(PALETTE)
        encoded = self.evaluate(f"""(() => {{
            const canvas = document.getElementById('screen');
            const rgba = canvas.getContext('2d').getImageData(0, 0, 640, 480).data;
            const index = new Map({palette}.map((rgb, i) => [rgb, i]));
            let text = '';
            for (let i = 0; i < rgba.length; i += 4) {{
              const colour = index.get(rgba[i] << 16 | rgba[i + 1] << 8 | rgba[i + 2]);
              text += String.fromCharCode(colour === undefined ? 255 : colour);
            }}
            return btoa(text);
        }})()""")
        return base64.b64decode(encoded)

    def key(self, key, code, modifiers=0, text=None, virtual_code=0):
        down = {"type": "keyDown" if text else "rawKeyDown", "key": key, "code": code,
                "modifiers": modifiers, "windowsVirtualKeyCode": virtual_code}
        if text:
            down["text"] = text
        self.page.call("Input.dispatchKeyEvent", **down)
        self.page.call("Input.dispatchKeyEvent", type="keyUp", key=key, code=code,
                       modifiers=modifiers, windowsVirtualKeyCode=virtual_code)

    def ctrl(self, letter):
        self.key(letter.lower(), "Key" + letter.upper(), modifiers=2, virtual_code=ord(letter.upper()))

    def enter(self):
        self.key("Enter", "Enter", text="\r", virtual_code=13)

    def escape(self):
        self.key("Escape", "Escape", virtual_code=27)

    def type(self, text):
        for c in text:
            self.key(c, "", text=c, virtual_code=ord(c.upper()) if c.isalnum() else 0)

    def click(self, x, y):
        """A left click on the screen pixel (x, y), through the canvas's scale."""
        box = self.evaluate("(() => { const r = document.getElementById('screen')"
                            ".getBoundingClientRect(); return [r.left, r.top, r.width]; })()")
        scale = box[2] / WIDTH
        page_x, page_y = box[0] + (x + 0.5) * scale, box[1] + (y + 0.5) * scale
        self.page.call("Input.dispatchMouseEvent", type="mouseMoved", x=page_x, y=page_y)
        self.page.call("Input.dispatchMouseEvent", type="mousePressed", x=page_x, y=page_y,
                       button="left", buttons=1, clickCount=1)
        self.page.call("Input.dispatchMouseEvent", type="mouseReleased", x=page_x, y=page_y,
                       button="left", buttons=0, clickCount=1)

    def new_tab(self, url):
        """A second page of the same browser (so the same storage), driven as this one."""
        target = self.browser.call("Target.createTarget", url="about:blank")["targetId"]
        with urllib.request.urlopen(f"http://127.0.0.1:{self.port}/json/list") as reply:
            socket_url = next(t["webSocketDebuggerUrl"] for t in json.load(reply)
                              if t["id"] == target)
        tab = copy.copy(self)
        tab.page = DevTools(socket_url)
        tab.target = target
        tab.page.call("Page.enable")
        tab.page.call("Runtime.enable")
        # Focused whichever tab the browser brings to the front (the one a closed tab leaves
        # may come after this one's start), so that its canvas hears the keys typed into it.
        tab.page.call("Emulation.setFocusEmulationEnabled", enabled=True)
        tab.open(url)
        return tab

    def close_tab(self):
        """Closes this tab as its close button does: its beforeunload question runs first."""
        self.page.call("Page.close")

    def tap(self, page_x, page_y):
        self.page.call("Input.dispatchTouchEvent", type="touchStart",
                       touchPoints=[{"x": page_x, "y": page_y}])
        self.page.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    def tap_element(self, selector):
        box = self.evaluate(f"(() => {{ const r = document.querySelector('{selector}')"
                            ".getBoundingClientRect(); return [r.left + r.width / 2,"
                            " r.top + r.height / 2]; })()")
        self.tap(*box)

    def screen_point(self, x, y):
        """The page point over the middle of screen pixel (x, y)."""
        box = self.evaluate("(() => { const r = document.getElementById('screen')"
                            ".getBoundingClientRect(); return [r.left, r.top, r.width]; })()")
        scale = box[2] / WIDTH
        return box[0] + (x + 0.5) * scale, box[1] + (y + 0.5) * scale

    def add_record(self, record, wait=True):
        """As add_record_steps, waiting for the program after each step; or, without `wait`,
        typed ahead of it, as fast as the keys go."""
        def idle():
            if wait:
                self.wait_idle()

        self.ctrl("E")
        idle()
        self.ctrl("A")
        idle()
        for i, value in enumerate(record):
            if i == 3:
                self.ctrl("B")
                idle()
            self.type(value)
            idle()
            self.enter()
            idle()
        self.ctrl("M")
        self.wait_idle()


class VirtualDisplay:
    """An Xvfb display of its own (the server picks a free number), and real keys typed
    into a window on it with xdotool."""

    def __enter__(self):
        read_end, write_end = os.pipe()
        self.server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                                        "1280x900x24", "-nolisten", "tcp"],
                                       pass_fds=[write_end], stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL, start_new_session=True)
        os.close(write_end)
        with os.fdopen(read_end) as numbers:
            number = numbers.readline().strip()
        if not number:
            self.server.wait()
            raise RuntimeError("Xvfb did not start")
        self.name = ":" + number
        return self

    def __exit__(self, *exception):
        self.server.terminate()
        self.server.wait(timeout=10)

    def xdotool(self, *arguments):
        return subprocess.run(["xdotool", *arguments], env={**os.environ, "DISPLAY": self.name},
                              check=True, capture_output=True, text=True, timeout=30).stdout

    def focus_window_of(self, pid):
        """Gives the keyboard to the browser's window (there is no window manager to)."""
        deadline = time.monotonic() + 20
        while True:
            windows = self.xdotool("search", "--onlyvisible", "--class", "chromium").split()
            if windows:
                break
            if time.monotonic() > deadline:
                raise AssertionError(f"no visible chromium window of process {pid}")
            time.sleep(0.2)
        self.xdotool("windowfocus", "--sync", windows[-1])

    def type_keys(self, keys):
        self.xdotool("key", "--clearmodifiers", keys)


class WebPage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="zandrel-web-")
        cls.profile = os.path.join(cls.work, "profile")
        cls.downloads = os.path.join(cls.work, "downloads")
        os.makedirs(cls.downloads)
        cls.out = ARGS.out or os.path.join(cls.work, "out")
        os.makedirs(cls.out, exist_ok=True)

        # What the script backend shows for the keys the tests type, and the files it saves.
        first = new_zandrel_folder(cls.work, "first")
        cls.reference = run_reference(first, [
            "shown:title", "frame:main_menu", *add_record_steps(RECORD), "ctrl:V",
            "frame:record_browser", "key:011B", "ctrl:Q", "frame:quit_question",
            f"click:{QUIT_YES[0]},{QUIT_YES[1]}"])
        with open(os.path.join(first, "data", "program.dat"), "rb") as f:
            cls.saved_by_script = f.read()
        other = new_zandrel_folder(cls.work, "other")
        run_reference(other, [*add_record_steps(OTHER_RECORD), "ctrl:Q",
                              f"click:{QUIT_YES[0]},{QUIT_YES[1]}"], ["notitle", "nojoke"])
        cls.other_file = os.path.join(other, "data", "program.dat")
        cls.reference.update(run_reference(other, ["ctrl:V", "frame:other_browser"], ["notitle"]))

        # The letters added after the first record, shown as the second, and saved.
        letters = new_zandrel_folder(cls.work, "letters")
        shutil.copy(os.path.join(first, "data", "program.dat"), os.path.join(letters, "data"))
        cls.reference.update(run_reference(letters, [
            *add_record_steps(LETTERS_KEPT), "ctrl:V", "ctrl:N", "frame:letters_browser",
            "key:011B", "ctrl:Q", f"click:{QUIT_YES[0]},{QUIT_YES[1]}"], ["notitle", "nojoke"]))
        with open(os.path.join(letters, "data", "program.dat"), "rb") as f:
            cls.letters_by_script = f.read()

        options = new_zandrel_folder(cls.work, "options")
        cls.reference.update(run_reference(options, [
            f"click:{MAIN_OPTION[0]},{MAIN_OPTION[1]}", f"click:{OPTIONS_TITLE[0]},{OPTIONS_TITLE[1]}",
            "key:1C0D", "ctrl:S", "frame:options_saved"], ["notitle"]))
        with open(os.path.join(options, "database.cfg"), "rb") as f:
            cls.options_by_script = f.read()

        handler = functools.partial(QuietHandler, directory=ARGS.site)
        cls.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        threading.Thread(target=cls.server.serve_forever, daemon=True).start()
        cls.url = f"http://127.0.0.1:{cls.server.server_address[1]}/index.html"
        cls.browser = Browser(cls.profile, cls.downloads)

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.server.shutdown()
        shutil.rmtree(cls.work, ignore_errors=True)

    def restart_browser(self):
        type(self).browser.close()
        type(self).browser = Browser(self.profile, self.downloads)

    def assertFrame(self, name, reference=None):
        """The canvas is, pixel for pixel, the script backend's frame `reference`."""
        actual = self.browser.canvas_frame()
        expected = self.reference[reference or name]
        differing = [i for i in range(len(expected)) if actual[i] != expected[i]]
        if differing:
            write_png(os.path.join(self.out, name + "-page.png"), actual)
            write_png(os.path.join(self.out, name + "-script.png"), expected)
            first = differing[0]
            self.fail(f"{name}: {len(differing)} pixels differ from the script backend's frame, "
                      f"the first at ({first % WIDTH}, {first // WIDTH}): page {actual[first]}, "
                      f"script {expected[first]}; both frames are in {self.out}")

    def test_01_frames_match_and_the_catalogue_survives_quit_and_reload(self):
        b = self.browser
        b.open(self.url)
        b.wait_for("the title screen", "Module.zandrelIo.status.presents > 0")
        first_frame_ms = b.evaluate("Module.zandrelIo.status.firstFrameMs")
        self.assertFrame("title")
        b.wait_idle("the main menu")
        self.assertFrame("main_menu")

        b.add_record(RECORD)
        b.ctrl("V")
        b.wait_idle()
        self.assertFrame("record_browser")
        b.escape()
        b.wait_idle()
        b.ctrl("Q")
        b.wait_idle()
        self.assertFrame("quit_question")
        b.click(*QUIT_YES)
        b.wait_for("the end of the run and the offer to start again",
                   "!document.getElementById('ended').hidden", timeout=60)
        self.assertEqual(b.evaluate("document.getElementById('ended-text').textContent"),
                         "Zandrel has ended.")
        self.assertEqual(b.evaluate("[getComputedStyle(document.getElementById('screen')).display,"
                                    " window.scrollY]"), ["none", 0],
                         "the ended run's picture stays, or the page scrolled away from it")
        self.assertEqual(self.stored_file("data/program.dat"), self.saved_by_script,
                         "the browser keeps other bytes than the program saves for the same keys")

        # Start again: a new run finds the record.
        b.evaluate("document.getElementById('start-again').click()")
        b.page.wait_event("Page.loadEventFired")
        b.wait_for("the program started", "Boolean(window.Module && Module.zandrelIo && "
                   "Module.zandrelIo.status.folderLoaded)")
        b.wait_idle("the main menu after starting again")
        self.assertFrame("main_menu_again", "main_menu")
        b.ctrl("V")
        b.wait_idle()
        self.assertFrame("record_browser_after_reload", "record_browser")
        print(f"\nfirst frame {first_frame_ms:.0f} ms after the page's start", file=sys.stderr)

    def test_02_the_catalogue_survives_a_browser_restart(self):
        self.restart_browser()
        b = self.browser
        b.open(self.url + "?notitle")
        b.wait_idle("the main menu")
        b.ctrl("V")
        b.wait_idle()
        self.assertFrame("record_browser_after_restart", "record_browser")

    def test_03_an_opened_file_becomes_the_catalogue_and_downloads_byte_for_byte(self):
        b = self.browser
        b.open(self.url + "?notitle")
        b.wait_idle("the main menu")
        document = b.page.call("DOM.getDocument")
        picker = b.page.call("DOM.querySelector", nodeId=document["root"]["nodeId"],
                             selector="#open-file")
        b.page.call("DOM.setFileInputFiles", files=[self.other_file], nodeId=picker["nodeId"])
        dialog = b.page.wait_event("Page.javascriptDialogOpening")
        self.assertEqual(dialog["type"], "confirm")
        self.assertIn("program.dat", dialog["message"])
        b.page.call("Page.handleJavaScriptDialog", accept=True)
        b.page.wait_event("Page.loadEventFired")
        b.wait_for("the program started", "Boolean(window.Module && Module.zandrelIo && "
                   "Module.zandrelIo.status.folderLoaded)")
        b.wait_idle("the main menu on the opened file")
        b.ctrl("V")
        b.wait_idle()
        self.assertFrame("opened_file_browser", "other_browser")

        with open(self.other_file, "rb") as f:
            opened = f.read()
        self.assertEqual(self.download(), opened)
        self.assertEqual(self.stored_file("data/program.dat.bak"), self.saved_by_script,
                         "the catalogue the opened file replaced is not kept as the backup")

    def test_04_an_idle_page_waits_without_working(self):
        b = self.browser
        b.open(self.url + "?notitle")
        b.wait_idle("the main menu")
        time.sleep(1)
        before = b.status()
        cpu_before, wall_before = b.cpu_seconds(), time.monotonic()
        time.sleep(10)
        cpu, wall = b.cpu_seconds() - cpu_before, time.monotonic() - wall_before
        after = b.status()
        self.assertEqual(after["presents"], before["presents"], "an idle page presented")
        self.assertEqual(after["inputWaits"], before["inputWaits"],
                         "an idle program woke up without input")
        print(f"\nidle CPU of the browser over {wall:.1f} s: {100 * cpu / wall:.2f}% of a core",
              file=sys.stderr)
        b.page.call("Emulation.setDeviceMetricsOverride", width=900, height=640,
                    deviceScaleFactor=1, mobile=False)
        b.evaluate("Module.zandrelIo.fit()")
        shot = b.page.call("Page.captureScreenshot", format="png")
        with open(os.path.join(self.out, "web_page.png"), "wb") as f:
            f.write(base64.b64decode(shot["data"]))

    def test_05_an_options_save_is_in_the_browsers_storage_before_the_program_goes_on(self):
        # A page with room for twice the picture scales it by 2, and clicks still land on
        # the buttons under the pointer.
        b = self.browser
        b.page.call("Emulation.setDeviceMetricsOverride", width=1400, height=1150,
                    deviceScaleFactor=1, mobile=False)
        b.open(self.url + "?notitle")
        b.wait_idle("the main menu")
        self.assertEqual(b.evaluate("(() => { const c = document.getElementById('screen');"
                                    " return [c.clientWidth, c.clientHeight,"
                                    " getComputedStyle(c).imageRendering]; })()"),
                         [1280, 960, "pixelated"])
        b.click(*MAIN_OPTION)
        b.wait_idle()
        b.click(*OPTIONS_TITLE)  # the title screen toggled, then Save; the menu waits again
        b.wait_idle()
        b.enter()
        b.wait_idle()
        b.ctrl("S")
        b.wait_idle("the options menu after the save")
        self.assertFrame("options_saved")
        self.assertEqual(self.stored_file("database.cfg"), self.options_by_script)
        b.page.call("Emulation.clearDeviceMetricsOverride")

    def test_06_words_of_a_shared_link_leave_the_program_alone(self):
        b = self.browser
        b.open(self.url + "?utm_source=x&fbclid=y&gclid=z&notitle")
        b.wait_idle("the main menu")
        self.assertFalse([e for e in b.page.events if e["method"] == "Page.javascriptDialogOpening"],
                         "the page asked something on start")
        self.assertEqual(b.evaluate("Module.arguments"), ["notitle"])
        self.assertFrame("main_menu_from_a_shared_link", "main_menu")

    def test_07_closing_a_tab_with_unsaved_changes_asks_and_the_next_visit_restores_them(self):
        b = self.browser
        self.store_catalogue(self.saved_by_script)
        tab = b.new_tab(self.url + "?notitle")
        tab.wait_idle("the main menu")
        self.assertFalse(tab.evaluate("hasUnsavedChanges()"))
        tab.add_record(OTHER_RECORD)
        self.assertTrue(tab.evaluate("hasUnsavedChanges()"))
        tab.close_tab()
        dialog = tab.page.wait_event("Page.javascriptDialogOpening")
        self.assertEqual(dialog["type"], "beforeunload")
        tab.page.call("Page.handleJavaScriptDialog", accept=True)
        deadline = time.monotonic() + 20
        while self.stored_unsaved_copy() is None:
            self.assertLess(time.monotonic(), deadline, "the closed tab kept no unsaved changes")
            time.sleep(0.1)
        tab.page.close()
        self.assertEqual(self.stored_file("data/program.dat"), self.saved_by_script,
                         "closing the tab changed the data file")

        b.open(self.url + "?notitle")
        b.wait_idle("the restore question")
        b.ctrl("Y")  # Yes, restore
        b.wait_idle("the main menu on the restored changes")
        self.assertTrue(b.evaluate("hasUnsavedChanges()"))
        b.ctrl("Q")
        b.wait_idle()
        b.click(*QUIT_YES)
        b.wait_for("the end of the run", "!document.getElementById('ended').hidden", timeout=60)
        saved = self.stored_file("data/program.dat")
        self.assertEqual(len(saved), 2 * RECORD_SIZE)
        self.assertIn(b"Word Writer", saved)
        self.assertIn(b"Paint Box", saved)
        self.assertIsNone(self.stored_unsaved_copy())

    def test_07b_a_tab_closed_right_after_its_first_change_keeps_it(self):
        # The record is typed ahead as soon as the program first waits for input, and the tab
        # closed a moment after the change: before anything the page does later in its start
        # has had its turn.
        b = self.browser
        for delay_ms in [0, 50, 100, 200]:
            for attempt in range(CLOSES_EACH):
                with self.subTest(delay_ms=delay_ms, attempt=attempt):
                    self.store_catalogue(self.saved_by_script)
                    tab = b.new_tab(self.url + "?notitle")
                    try:
                        tab.wait_for("the first wait for input",
                                     "Module.zandrelIo.status.inputWaits > 0")
                        tab.add_record(OTHER_RECORD, wait=False)
                        tab.wait_for("the change", "hasUnsavedChanges()")
                        time.sleep(delay_ms / 1000)  # the user's moment, not a wait
                        tab.close_tab()
                        tab.page.wait_event("Page.javascriptDialogOpening")
                        tab.page.call("Page.handleJavaScriptDialog", accept=True)
                    finally:
                        tab.page.close()
                    # The browser finishes what the page asked of it as it went, or never.
                    deadline = time.monotonic() + 5
                    while (kept := self.stored_unsaved_copy()) is None:
                        self.assertLess(time.monotonic(), deadline,
                                        "the closed tab kept no unsaved changes")
                        time.sleep(0.1)
                    self.assertEqual(len(kept), 2 * RECORD_SIZE)

    def test_07c_no_to_the_restore_question_is_never_asked_again(self):
        b = self.browser
        self.store_catalogue(self.saved_by_script)
        self.close_tab_with_unsaved_record()
        # No, in a tab closed right after: the copy is set aside for good.
        tab = b.new_tab(self.url + "?notitle")
        try:
            tab.wait_idle("the restore question")
            tab.ctrl("N")
            tab.wait_idle("the main menu")
            self.assertFalse(tab.evaluate("hasUnsavedChanges()"))
            tab.close_tab()
        finally:
            tab.page.close()
        self.assertIsNone(self.stored_unsaved_copy())
        b.open(self.url + "?notitle")
        b.wait_idle("the main menu")
        self.assertFrame("main_menu_after_no", "main_menu")
        self.assertEqual(self.stored_file("data/program.dat"), self.saved_by_script)

    def test_07d_a_browser_killed_a_moment_after_a_change_offers_it_at_the_next_start(self):
        b = self.browser
        self.store_catalogue(self.saved_by_script)
        b.open(self.url + "?notitle")
        b.wait_idle("the main menu")
        b.add_record(OTHER_RECORD)
        time.sleep(1.5)  # the user's moment before the end, not a wait
        # Killed: no page is hidden or closed first.
        b.process.send_signal(signal.SIGTERM)
        b.process.wait(timeout=20)
        b.browser.close()
        b.page.close()
        type(self).browser = b = Browser(self.profile, self.downloads)
        b.open(self.url + "?notitle")
        b.wait_idle("the restore question")
        kept = self.stored_unsaved_copy()
        self.assertIsNotNone(kept, "the killed browser kept no unsaved changes")
        self.assertEqual(len(kept), 2 * RECORD_SIZE)
        b.ctrl("Y")
        b.wait_idle("the main menu on the restored changes")
        b.ctrl("Q")
        b.wait_idle()
        b.click(*QUIT_YES)
        b.wait_for("the end of the run", "!document.getElementById('ended').hidden", timeout=60)
        saved = self.stored_file("data/program.dat")
        self.assertEqual(len(saved), 2 * RECORD_SIZE)
        self.assertIn(b"Paint Box", saved)
        self.assertIsNone(self.stored_unsaved_copy())

    def close_tab_with_unsaved_record(self):
        """A tab that adds a record and is closed with it unsaved; answers what it kept."""
        tab = self.browser.new_tab(self.url + "?notitle")
        try:
            tab.wait_idle("the main menu")
            tab.add_record(OTHER_RECORD)
            tab.close_tab()
            tab.page.wait_event("Page.javascriptDialogOpening")
            tab.page.call("Page.handleJavaScriptDialog", accept=True)
        finally:
            tab.page.close()
        deadline = time.monotonic() + 5
        while (kept := self.stored_unsaved_copy()) is None:
            self.assertLess(time.monotonic(), deadline, "the closed tab kept no unsaved changes")
            time.sleep(0.1)
        return kept

    def test_08_a_hidden_page_keeps_its_changes_and_a_quit_without_saving_drops_them(self):
        b = self.browser
        self.store_catalogue(self.saved_by_script)
        b.open(self.url + "?notitle")
        b.wait_idle("the main menu")
        b.add_record(OTHER_RECORD)
        b.evaluate("Object.defineProperty(document, 'visibilityState', {value: 'hidden', "
                   "configurable: true}); document.dispatchEvent(new Event('visibilitychange'))")
        deadline = time.monotonic() + 10
        while (kept := self.stored_unsaved_copy()) is None:
            self.assertLess(time.monotonic(), deadline, "a hidden page kept nothing: " +
                            b.evaluate("document.getElementById('message').textContent"))
            time.sleep(0.1)
        self.assertEqual(len(kept), 2 * RECORD_SIZE)
        # Back on the page, the user quits and declines the save: the copy goes too.
        b.evaluate("delete document.visibilityState")
        b.ctrl("Q")
        b.wait_idle()
        b.ctrl("N")
        b.wait_for("the end of the run", "!document.getElementById('ended').hidden", timeout=60)
        self.assertIsNone(self.stored_unsaved_copy())
        self.assertEqual(self.stored_file("data/program.dat"), self.saved_by_script)

    def test_09_two_tabs_each_adding_a_record_keep_both(self):
        b = self.browser
        self.store_catalogue(self.saved_by_script)
        b.open(self.url + "?notitle")
        b.wait_idle("the main menu")
        tab = b.new_tab(self.url + "?notitle")
        tab.wait_idle("the main menu in the second tab")
        tab.add_record(OTHER_RECORD)
        tab.ctrl("Q")
        tab.wait_idle()
        tab.click(*QUIT_YES)
        tab.wait_for("the end of the second tab's run",
                     "!document.getElementById('ended').hidden", timeout=60)
        saved_by_tab = self.stored_file("data/program.dat")
        self.assertIn(b"Paint Box", saved_by_tab)
        tab.page.call("Page.close")
        tab.page.close()

        b.add_record(["Tax Helper", "Numbers Inc", "IBM", "Finance", "3.0", "1994", "29.95"])
        b.ctrl("Q")
        b.wait_idle()
        b.click(*QUIT_YES)
        b.wait_idle("the question about the data file another tab changed")
        self.assertTrue(b.evaluate("document.getElementById('ended').hidden"),
                        "the save wrote over the other tab's save without a word")
        b.escape()  # No: nothing is written
        b.wait_idle()
        self.assertEqual(self.stored_file("data/program.dat"), saved_by_tab)
        # Quit again, Yes, and Yes to the merge: both tabs' records are kept.
        b.ctrl("Q")
        b.wait_idle()
        b.click(*QUIT_YES)
        b.wait_idle("the merge question")
        b.ctrl("Y")
        b.wait_idle("the box that says what the merge brought")
        b.enter()
        b.wait_for("the end of the run", "!document.getElementById('ended').hidden", timeout=60)
        merged = self.stored_file("data/program.dat")
        self.assertIn(b"Paint Box", merged)
        self.assertIn(b"Tax Helper", merged)
        self.assertEqual(len(merged), len(saved_by_tab) + RECORD_SIZE)

    def test_10_a_file_that_is_no_catalogue_is_warned_about_and_the_catalogue_given_back(self):
        b = self.browser
        self.store_catalogue(self.saved_by_script)
        b.open(self.url + "?notitle")
        b.wait_idle("the main menu")
        empty = os.path.join(self.work, "empty.dat")
        noise = os.path.join(self.work, "noise.dat")
        with open(empty, "wb"):
            pass
        with open(noise, "wb") as f:
            f.write(bytes(random.Random(7).randrange(256) for _ in range(RECORD_SIZE * 40 + 7)))
        for path, warning in [(empty, "It is empty."), (noise, "not a whole number")]:
            with self.subTest(file=os.path.basename(path)):
                self.choose_file(path)
                dialog = b.page.wait_event("Page.javascriptDialogOpening")
                self.assertIn("does not look like a Zandrel data file", dialog["message"])
                self.assertIn(warning, dialog["message"])
                b.page.call("Page.handleJavaScriptDialog", accept=False)
                self.assertEqual(self.stored_file("data/program.dat"), self.saved_by_script)
        # Two wrong files opened anyway: the real catalogue is still given back.
        for path in [noise, empty]:
            self.choose_file(path)
            b.page.wait_event("Page.javascriptDialogOpening")
            b.page.call("Page.handleJavaScriptDialog", accept=True)
            b.page.wait_event("Page.loadEventFired")
            b.wait_for("the program started", "Module.zandrelIo && Module.zandrelIo.status.folderLoaded")
        b.wait_for("the replaced catalogues", "!document.getElementById('replaced').hidden")
        names = b.evaluate("Array.from(document.querySelectorAll('#replaced-list li'))"
                           ".map((item) => item.textContent)")
        self.assertEqual(len(names), 2, names)
        self.assertIn("replaced by empty.dat", names[0])
        self.assertIn("(40 records)", names[0])
        self.assertIn("replaced by noise.dat", names[1])
        self.assertIn("(1 record)", names[1])
        # Beside them only the writers' lock file, which every save leaves.
        self.assertEqual(b.evaluate("Module.FS.readdir('/zandrel/data').sort()"),
                         [".", "..", "program.dat", "program.dat.bak", "program.dat.lock"],
                         "the program's folder holds more than the catalogue and its backup")
        # Its question holds the click until answered, so the click comes after this call.
        b.evaluate("setTimeout(() => document.querySelectorAll('#replaced-list li')[1]"
                   ".querySelector('button').click())")
        b.page.wait_event("Page.javascriptDialogOpening")
        b.page.call("Page.handleJavaScriptDialog", accept=True)
        b.page.wait_event("Page.loadEventFired")
        b.wait_idle("the main menu on the catalogue put back")
        self.assertEqual(self.stored_file("data/program.dat"), self.saved_by_script)
        b.ctrl("V")
        b.wait_idle()
        self.assertFrame("put_back_browser", "record_browser")

    def test_11_a_start_that_never_finished_offers_the_ways_out(self):
        b = self.browser
        self.store_catalogue(self.saved_by_script)
        # What a start that killed its page leaves behind.
        b.evaluate("""new Promise((resolve) => {
            indexedDB.open('zandrel-starts', 1).onsuccess = (event) => {
              const db = event.target.result;
              const t = db.transaction(['starts'], 'readwrite');
              t.objectStore('starts').put(Date.now() - 60000, 'x');
              t.oncomplete = () => { db.close(); resolve(); };
            };
          })""", await_promise=True)
        b.page.events.clear()
        b.page.call("Page.navigate", url=self.url + "?notitle")
        b.page.wait_event("Page.loadEventFired")
        b.wait_for("the message", "!document.getElementById('failed').hidden")
        self.assertIn("did not finish", b.evaluate("document.getElementById('failed-text').textContent"))
        self.assertFalse(b.evaluate("Boolean(window.Module && Module.zandrelIo)"),
                         "the program started again")
        self.assertEqual(self.download(), self.saved_by_script)
        b.evaluate("document.getElementById('failed-aside').click()")
        b.page.wait_event("Page.loadEventFired")
        b.wait_for("the program started", "Module.zandrelIo && Module.zandrelIo.status.folderLoaded")
        b.wait_idle("the main menu without a catalogue")
        self.assertIsNone(self.stored_file("data/program.dat"))
        self.assertIn("set aside", b.evaluate("document.getElementById('replaced-list').textContent"))

    def test_12_the_picture_is_centred_sharp_and_under_the_pointer_at_every_size(self):
        # (name, CSS width and height, device pixel ratio, a phone with touch)
        sizes = [("1280x800", 1280, 800, 1, False), ("1920x1080", 1920, 1080, 1, False),
                 ("1536x864-at-125-percent", 1536, 864, 1.25, False),
                 ("390x844-phone", 390, 844, 3, True), ("844x390-phone-landscape", 844, 390, 3, True)]
        b = self.browser
        for name, width, height, ratio, phone in sizes:
            with self.subTest(size=name):
                b.page.call("Emulation.setDeviceMetricsOverride", width=width, height=height,
                            deviceScaleFactor=ratio, mobile=phone)
                b.page.call("Emulation.setTouchEmulationEnabled", enabled=phone, maxTouchPoints=5)
                b.open(self.url + "?notitle")
                b.wait_idle("the main menu")
                box = b.evaluate("""(() => {
                    const c = document.getElementById('screen').getBoundingClientRect();
                    const s = document.getElementById('stage').getBoundingClientRect();
                    return {left: c.left - s.left, top: c.top - s.top, width: c.width,
                            height: c.height, stageWidth: s.width, stageHeight: s.height,
                            pageLeft: c.left, pageTop: c.top};
                })()""")
                device_width = box["width"] * ratio
                scale = device_width / WIDTH
                # Layout works in 64ths of a CSS pixel.
                self.assertAlmostEqual(box["height"] * ratio, scale * HEIGHT, delta=0.05)
                self.assertAlmostEqual(scale * 2, round(scale * 2), delta=0.01,
                                       msg=f"{name}: scale {scale} is no whole or half step")
                self.assertAlmostEqual(box["pageLeft"] * ratio, round(box["pageLeft"] * ratio),
                                       delta=0.05, msg=f"{name}: the picture sits between device pixels")
                self.assertLessEqual(abs(2 * box["left"] + box["width"] - box["stageWidth"]), 2 / ratio + 0.01,
                                     f"{name}: not centred across")
                self.assertLessEqual(box["width"], box["stageWidth"] + 0.01)
                self.assertLessEqual(box["height"], box["stageHeight"] + 0.01)
                # The next whole or half step would not fit.
                next_scale = scale + (0.5 if scale < 2 else 1)
                self.assertTrue(WIDTH * next_scale > box["stageWidth"] * ratio + 0.01 or
                                HEIGHT * next_scale > box["stageHeight"] * ratio + 0.01,
                                f"{name}: scale {scale} where {next_scale} fits")
                self.assertArrowAt(b, 300, 200)
                # Near the corners the arrow's black edge may fall on black and hide its
                # tip; a pointer mapped at the wrong scale would miss by far more.
                self.assertArrowAt(b, 17, 401, slack=2)
                self.assertArrowAt(b, 622, 12, slack=2)
                shot = b.page.call("Page.captureScreenshot", format="png")
                with open(os.path.join(self.out, f"web-{name}.png"), "wb") as f:
                    f.write(base64.b64decode(shot["data"]))
        b.page.call("Emulation.setTouchEmulationEnabled", enabled=False)
        b.page.call("Emulation.clearDeviceMetricsOverride")

    def assertArrowAt(self, b, x, y, slack=0):
        """A mouse move over screen pixel (x, y) puts the tip of the program's arrow there."""
        def frame_with_pointer(px, py):
            page_x, page_y = b.screen_point(px, py)
            b.page.call("Input.dispatchMouseEvent", type="mouseMoved", x=page_x, y=page_y)
            # The program takes the move, presents the arrow and waits again.
            b.wait_idle("the arrow moved")
            return b.canvas_frame()
        away = frame_with_pointer(600 if x < 320 else 20, 450 if y < 240 else 20)
        here = frame_with_pointer(x, y)
        changed = [i for i in range(len(here)) if here[i] != away[i] and
                   abs(i % WIDTH - x) < 40 and abs(i // WIDTH - y) < 40]
        self.assertTrue(changed, "no arrow near the pointer")
        tip = (min(i % WIDTH for i in changed), min(i // WIDTH for i in changed))
        self.assertLessEqual(max(abs(tip[0] - x), abs(tip[1] - y)), slack,
                             f"the arrow's tip is at {tip}, the pointer over {(x, y)}")

    def test_13_a_touch_screen_adds_a_record_with_the_phones_keyboard(self):
        b = self.browser
        self.store_catalogue(self.saved_by_script)
        b.page.call("Emulation.setDeviceMetricsOverride", width=844, height=390,
                    deviceScaleFactor=3, mobile=True)
        b.page.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        try:
            b.open(self.url + "?notitle")
            b.wait_idle("the main menu")
            self.assertFalse(b.evaluate("document.getElementById('touch-bar').hidden"))
            b.tap_element("#touch-keyboard")
            b.wait_for("the phone's keyboard", "document.activeElement.id === 'touch-input'")

            def ctrl(letter):
                b.tap_element("#touch-ctrl")
                b.page.call("Input.insertText", text=letter)
                b.wait_idle()

            def enter():
                b.page.call("Input.dispatchKeyEvent", type="keyDown", key="Enter", code="Enter",
                            windowsVirtualKeyCode=13, text="\r")
                b.page.call("Input.dispatchKeyEvent", type="keyUp", key="Enter", code="Enter",
                            windowsVirtualKeyCode=13)
                b.wait_idle()

            ctrl("e")
            ctrl("a")
            for i, value in enumerate(OTHER_RECORD):
                if i == 3:
                    ctrl("b")
                b.page.call("Input.insertText", text=value + "x")
                b.wait_idle()
                b.page.call("Input.dispatchKeyEvent", type="keyDown", key="Backspace",
                            code="Backspace", windowsVirtualKeyCode=8)
                b.page.call("Input.dispatchKeyEvent", type="keyUp", key="Backspace",
                            code="Backspace", windowsVirtualKeyCode=8)
                b.wait_idle()
                enter()
            ctrl("m")
            b.tap_element("#touch-escape")
            b.wait_idle()
            ctrl("q")
            b.tap(*b.screen_point(*QUIT_YES))
            b.wait_for("the end of the run", "!document.getElementById('ended').hidden", timeout=60)
            saved = self.stored_file("data/program.dat")
            self.assertEqual(len(saved), 2 * RECORD_SIZE)
            self.assertEqual(saved[RECORD_SIZE:RECORD_SIZE + 10], b"Paint Box\0")
        finally:
            b.page.call("Emulation.setTouchEmulationEnabled", enabled=False)
            b.page.call("Emulation.clearDeviceMetricsOverride")

    def test_14_a_click_on_a_page_button_gives_the_keys_back(self):
        b = self.browser
        self.store_catalogue(self.saved_by_script)
        b.open(self.url + "?notitle")
        b.wait_idle("the main menu")
        point = b.evaluate("(() => { const r = document.getElementById('download')"
                           ".getBoundingClientRect(); return [r.left + 4, r.top + 4]; })()")

        def click():
            for kind, buttons in [("mousePressed", 1), ("mouseReleased", 0)]:
                b.page.call("Input.dispatchMouseEvent", type=kind, x=point[0], y=point[1],
                            button="left", buttons=buttons, clickCount=1)

        self.assertEqual(self.download(click), self.saved_by_script)
        b.wait_for("the keys back on the picture", "document.activeElement.id === 'screen'")
        self.assertIn("Keys go to Zandrel", b.evaluate("document.getElementById('focus-note').textContent"))
        b.evaluate("document.getElementById('download').focus()")
        b.wait_for("the note that the keys left the picture",
                   "document.getElementById('focus-note').textContent.includes('click the picture')")

    def test_15_after_one_visit_the_page_starts_with_the_network_off(self):
        b = self.browser
        b.open(self.url + "?notitle")
        b.wait_idle("the main menu")
        b.wait_for("the service worker in charge", "navigator.serviceWorker.controller !== null")
        self.assertIsNotNone(b.evaluate("fetch('manifest.webmanifest').then((r) => r.json())"
                                        ".then((m) => m.icons.length)", await_promise=True))
        port = self.server.server_address[1]
        self.server.shutdown()
        self.server.server_close()
        try:
            b.open(self.url + "?notitle")
            b.wait_idle("the main menu with the network off")
            self.assertFrame("main_menu_offline", "main_menu")
        finally:
            handler = functools.partial(QuietHandler, directory=ARGS.site)
            type(self).server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
            threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def test_16_a_catalogue_too_large_for_the_page_gives_a_message_and_the_next_visit_works(self):
        b = self.browser
        self.store_catalogue(self.saved_by_script)
        b.open(self.url + "?notitle")
        b.wait_idle("the main menu")
        large = os.path.join(self.work, "large.dat")
        piece = self.saved_by_script[:RECORD_SIZE] * 100000
        with open(large, "wb") as f:
            for _ in range((1 << 30) // len(piece) + 1):
                f.write(piece)
        # The gibibyte is read, checked, stored and loaded several times over: on a machine
        # of two busy cores that takes minutes where an idle one takes seconds. Every step
        # waits for what it shows, within what is left of one allowance for all of them.
        deadline = time.monotonic() + LARGE_CATALOGUE_WORK_S

        def left():
            return max(1, deadline - time.monotonic())

        try:
            self.choose_file(large)
            b.page.wait_event("Page.javascriptDialogOpening", timeout=left())
            b.page.call("Page.handleJavaScriptDialog", accept=True)
            b.page.wait_event("Page.loadEventFired", timeout=left())
        finally:
            os.remove(large)
        for visit in ["the visit after the open", "the next visit"]:
            with self.subTest(visit=visit):
                # The program tells the reading failure in its own box; OK ends the run, and
                # the page then offers the ways out.
                b.wait_idle("the reading failure's box", timeout=left())
                b.enter()
                b.wait_for("the message", "!document.getElementById('failed').hidden", timeout=left())
                self.assertIn("memory", b.evaluate("document.getElementById('failed-text').textContent"))
            if visit != "the next visit":
                b.page.events.clear()
                b.page.call("Page.navigate", url=self.url + "?notitle")
                b.page.wait_event("Page.loadEventFired", timeout=left())
        b.evaluate("document.getElementById('failed-aside').click()")
        b.page.wait_event("Page.loadEventFired", timeout=left())
        b.wait_for("the program started", "Module.zandrelIo && Module.zandrelIo.status.folderLoaded",
                   timeout=left())
        b.wait_idle("the main menu without the large catalogue", timeout=left())
        self.assertIsNone(self.stored_file("data/program.dat"))
        # Set aside among the replaced catalogues only: the folder, which every start loads
        # whole, keeps the backup it had (its size read in the page: a gibibyte is too much
        # for the DevTools connection).
        backup_size = b.evaluate("""new Promise((resolve) => {
            indexedDB.open('/zandrel').onsuccess = (event) => {
              const db = event.target.result;
              const get = db.transaction(['FILE_DATA']).objectStore('FILE_DATA')
                  .get('/zandrel/data/program.dat.bak');
              get.onsuccess = () => { db.close(); resolve(get.result ? get.result.contents.length : null); };
            };
          })""", await_promise=True)
        self.assertEqual(backup_size, len(self.saved_by_script),
                         "the catalogue set aside stays in the folder every start loads")

    def test_17_the_live_region_follows_the_screens(self):
        b = self.browser
        self.store_catalogue(self.saved_by_script)
        b.open(self.url + "?notitle")
        b.wait_idle("the main menu")
        region = "document.getElementById('screen-text').textContent"
        # (what the user does, what the region then holds, what it no longer holds). A
        # screen put back as it was (the main menu after Escape) draws no text, yet the
        # region says it again.
        steps = [(lambda: None, ["Main Menu", "View all"], []),
                 (lambda: b.ctrl("V"), ["Word Writer", "Acme Soft"], ["View all"]),
                 (b.escape, ["Main Menu", "View all"], ["Word Writer"]),
                 (lambda: b.ctrl("S"), ["Title", "Publisher"], ["View all"]),
                 (b.escape, ["Main Menu", "Search for"], ["Publisher"]),
                 (lambda: b.ctrl("Q"), ["Quit", "save data?"], ["View all"])]
        for act, texts, gone in steps:
            act()
            b.wait_idle()
            shown = b.evaluate(region)
            for text in texts:
                self.assertIn(text, shown)
            for text in gone:
                self.assertNotIn(text, shown)
            self.assertNotIn("\n\n", shown)
        self.assertEqual(b.evaluate("document.getElementById('screen-text')"
                                    ".getAttribute('aria-live')"), "polite")
        b.ctrl("C")
        b.wait_idle()
        # A window opened by a button of the menu: its own texts, each once, in reading
        # order; not the pressed button's label, drawn twice and then covered by the window.
        b.ctrl("E")
        b.wait_idle()
        self.assertEqual(b.evaluate(region).splitlines(),
                         ["E.R.A. Menu", "Edit record.", "Edit", "Remove record.", "Remove",
                          "Add record.", "Add", "Main Menu", "Menu"])
        b.ctrl("M")
        b.wait_idle()

    def test_18_on_a_touch_screen_the_phones_keyboard_comes_up_for_each_entry(self):
        b = self.browser
        self.store_catalogue(self.saved_by_script)
        b.page.call("Emulation.setDeviceMetricsOverride", width=390, height=844,
                    deviceScaleFactor=3, mobile=True)
        b.page.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        field = "document.activeElement.id === 'touch-input'"
        try:
            b.open(self.url + "?notitle")
            b.wait_idle("the main menu")

            def tap(x, y):
                b.tap(*b.screen_point(x, y))
                b.wait_idle()

            def keyboard_up(up, where):
                b.wait_for(f"the phone's keyboard {'up' if up else 'put away'} {where}",
                           field if up else "document.activeElement.id === 'screen'")

            keyboard_up(False, "in the main menu")
            tap(*MAIN_ERA)
            tap(*ERA_ADD)
            keyboard_up(True, "for the title")
            for i, value in enumerate(OTHER_RECORD):
                if i == 3:
                    keyboard_up(False, "in the media dialog")
                    tap(*MEDIA_35_DD)
                    keyboard_up(True, "for the type")
                b.page.call("Input.insertText", text=value)
                b.wait_idle()
                b.page.call("Input.dispatchKeyEvent", type="keyDown", key="Enter", code="Enter",
                            windowsVirtualKeyCode=13, text="\r")
                b.page.call("Input.dispatchKeyEvent", type="keyUp", key="Enter", code="Enter",
                            windowsVirtualKeyCode=13)
                b.wait_idle()
            keyboard_up(False, "back in the E.R.A. menu")
            tap(*ERA_MENU)
            tap(*MAIN_QUIT)
            b.tap(*b.screen_point(*QUIT_YES))
            b.wait_for("the end of the run", "!document.getElementById('ended').hidden", timeout=60)
            saved = self.stored_file("data/program.dat")
            self.assertEqual(len(saved), 2 * RECORD_SIZE)
            self.assertEqual(saved[RECORD_SIZE:RECORD_SIZE + 10], b"Paint Box\0")
        finally:
            b.page.call("Emulation.setTouchEmulationEnabled", enabled=False)
            b.page.call("Emulation.clearDeviceMetricsOverride")

    def test_19_ctrl_w_typed_on_a_tab_with_unsaved_changes_asks_before_it_closes(self):
        # DevTools keys never reach the browser's own shortcuts: real keys into a visible
        # chromium on an X display of its own do.
        missing = [tool for tool in ["Xvfb", "xdotool"] if shutil.which(tool) is None]
        if missing:
            self.skipTest(f"{' and '.join(missing)} missing (scripts/install-deps --web-test)")
        with VirtualDisplay() as display:
            profile = os.path.join(self.work, "visible-profile")
            visible = Browser(profile, self.downloads, display=display.name)
            try:
                visible.open(self.url + "?notitle")
                visible.wait_idle("the main menu")
                visible.add_record(OTHER_RECORD)
                self.assertTrue(visible.evaluate("hasUnsavedChanges()"))
                display.focus_window_of(visible.process.pid)
                display.type_keys("ctrl+w")
                try:
                    dialog = visible.page.wait_event("Page.javascriptDialogOpening")
                except websocket.WebSocketConnectionClosedException:
                    self.fail("Ctrl+W closed the tab with unsaved changes without a question")
                self.assertEqual(dialog["type"], "beforeunload")
                # Stay: the run goes on with its changes.
                visible.page.call("Page.handleJavaScriptDialog", accept=False)
                visible.wait_idle("the main menu after staying")
                self.assertTrue(visible.evaluate("hasUnsavedChanges()"))
            finally:
                visible.close()

    def test_20_a_file_opened_from_disk_is_saved_back_in_place_and_read_again_later(self):
        # The browser's own file system stands in for the disk: its files have the same
        # handles as a picked file, which the page keeps and writes.
        b = self.browser
        self.store_catalogue(self.saved_by_script)
        b.open(self.url + "?notitle")
        b.wait_idle("the main menu")
        if not b.evaluate("diskFile.supported()"):
            self.skipTest("this browser cannot work on files on disk")

        def disk_file(data=None):
            encoded = "null" if data is None else f"'{base64.b64encode(data).decode()}'"
            return base64.b64decode(b.evaluate(f"""(async () => {{
                const root = await navigator.storage.getDirectory();
                const handle = await root.getFileHandle('program.dat', {{ create: true }});
                if ({encoded} !== null) {{
                  const writable = await handle.createWritable();
                  await writable.write(Uint8Array.from(atob({encoded}), (c) => c.charCodeAt(0)));
                  await writable.close();
                }}
                let text = '';
                for (const byte of new Uint8Array(await (await handle.getFile()).arrayBuffer()))
                  text += String.fromCharCode(byte);
                return btoa(text);
            }})()""", await_promise=True))

        with open(self.other_file, "rb") as f:
            other = f.read()
        disk_file(other)
        b.evaluate("window.showOpenFilePicker = async () => [await (await navigator.storage"
                   ".getDirectory()).getFileHandle('program.dat')]; "
                   "setTimeout(() => document.getElementById('open-file-button').click())")
        dialog = b.page.wait_event("Page.javascriptDialogOpening")
        self.assertIn("goes back to \"program.dat\" on disk", dialog["message"])
        b.page.call("Page.handleJavaScriptDialog", accept=True)
        b.page.wait_event("Page.loadEventFired")
        b.wait_for("the program started", "Module.zandrelIo && Module.zandrelIo.status.folderLoaded")
        self.assertEqual(self.stored_file("data/program.dat"), other)
        self.assertIn("Saves go back", b.evaluate("document.getElementById('disk-file').textContent"))

        # A save right after the start, typed ahead of the program, writes the file on disk
        # in place.
        b.wait_for("the first wait for input", "Module.zandrelIo.status.inputWaits > 0")
        b.add_record(RECORD, wait=False)
        b.ctrl("Q")
        b.wait_idle()
        b.click(*QUIT_YES)
        b.wait_for("the end of the run", "!document.getElementById('ended').hidden", timeout=60)
        saved = disk_file()
        said = b.evaluate("document.getElementById('message').textContent")
        self.assertEqual(saved, self.stored_file("data/program.dat"), "the page said: " + said)
        self.assertEqual(len(saved), len(other) + RECORD_SIZE)

        # Changed on disk meanwhile: a later visit works on the file as it is now.
        disk_file(self.saved_by_script)
        b.open(self.url + "?notitle")
        b.wait_idle("the main menu on the file read again")
        b.ctrl("V")
        b.wait_idle()
        self.assertFrame("disk_file_read_again_browser", "record_browser")
        b.escape()
        b.wait_idle()
        # Turned on disk into something else: the page neither takes it nor writes over it.
        draw = random.Random(3)
        noise = bytes(draw.randrange(256) for _ in range(RECORD_SIZE * 3 + 1))
        disk_file(noise)
        b.open(self.url + "?notitle")
        b.wait_idle("the main menu on the page's own copy")
        self.assertIn("no longer looks like",
                      b.evaluate("document.getElementById('disk-file').textContent"))
        self.assertEqual(self.stored_file("data/program.dat"), self.saved_by_script)
        b.add_record(OTHER_RECORD)
        b.ctrl("Q")
        b.wait_idle()
        b.click(*QUIT_YES)
        b.wait_for("the end of the run", "!document.getElementById('ended').hidden", timeout=60)
        self.assertEqual(len(self.stored_file("data/program.dat")), len(self.saved_by_script) + RECORD_SIZE)
        self.assertEqual(disk_file(), noise)
        # Back to the page's own copy: saves stay in the browser.
        b.evaluate("document.getElementById('disk-file-forget').click()")
        b.wait_for("the file forgotten", "document.getElementById('disk-file').hidden")
        b.open(self.url + "?notitle")
        b.wait_idle("the main menu on the page's copy")
        self.assertTrue(b.evaluate("document.getElementById('disk-file').hidden"))

    def test_21_letters_beyond_ascii_are_typed_kept_shown_and_said(self):
        """The same letters typed on the page's keyboard and on a phone's: the record page
        shows them as the script backend draws them, the browser keeps the bytes it saves,
        and the live region says them in UTF-8; the euro sign is refused on both."""
        b = self.browser
        region = "document.getElementById('screen-text').textContent"
        for way in ["keyboard", "touch"]:
            with self.subTest(way=way):
                self.store_catalogue(self.saved_by_script)
                touch = way == "touch"
                if touch:
                    b.page.call("Emulation.setDeviceMetricsOverride", width=844, height=390,
                                deviceScaleFactor=3, mobile=True)
                    b.page.call("Emulation.setTouchEmulationEnabled", enabled=True,
                                maxTouchPoints=5)
                try:
                    b.open(self.url + "?notitle")
                    b.wait_idle("the main menu")
                    if touch:
                        self.add_record_by_touch(LETTERS_TYPED)
                    else:
                        b.add_record(LETTERS_TYPED)
                    b.ctrl("V")
                    b.wait_idle()
                    b.ctrl("N")
                    b.wait_idle()
                    self.assertFrame("letters_browser_" + way, "letters_browser")
                    said = b.evaluate(region)
                    for text in ["Café Déjà vu ½", "EuroSoft", "Jeu çà et là"]:
                        self.assertIn(text, said)
                    self.assertNotIn("€", said)
                    b.escape()
                    b.wait_idle()
                    b.ctrl("Q")
                    b.wait_idle()
                    b.click(*QUIT_YES)
                    b.wait_for("the end of the run", "!document.getElementById('ended').hidden",
                               timeout=60)
                    self.assertEqual(self.stored_file("data/program.dat"), self.letters_by_script)
                finally:
                    if touch:
                        b.page.call("Emulation.setTouchEmulationEnabled", enabled=False)
                        b.page.call("Emulation.clearDeviceMetricsOverride")

    def served_build(self):
        """The build of every file the page runs: its own, each script's and the style
        sheet's, as one build name, or failing with the mix it is."""
        b = self.browser
        b.wait_for("every script run", "(self.servedBuilds || []).length === "
                   f"{len(VersionedSite.SCRIPTS)}")
        served = b.evaluate("""[document.querySelector('meta[name="zandrel-build"]').content,
            ...self.servedBuilds.map((mark) => mark.split(' ')[1]),
            getComputedStyle(document.documentElement).getPropertyValue('--served-build')
              .trim().replace(/"/g, '')]""")
        self.assertEqual(len(set(served)), 1, f"the page runs files of several builds: {served}")
        return served[0]

    def site_caches(self):
        """The page's caches, each with the addresses it keeps."""
        return self.browser.evaluate("""(async () => {
            const kept = {};
            for (const name of await caches.keys()) {
              kept[name] = (await (await caches.open(name)).keys()).map((r) => r.url);
            }
            return kept;
        })()""", await_promise=True)

    def wait_for_worker_of(self, build):
        b = self.browser
        b.wait_for(f"the worker of build {build} in charge, alone",
                   "(async () => navigator.serviceWorker.controller !== null && "
                   f"String(await caches.keys()) === 'zandrel-site-{build}')()", await_promise=True)

    def test_22_a_new_build_is_offered_on_the_open_page_and_offline_it_is_served_alone(self):
        b = self.browser
        site = VersionedSite(self.work, "versioned-site")
        site.build("first")
        root = site.start()
        try:
            b.open(root + "index.html?notitle")
            b.wait_idle("the main menu of the first build")
            self.wait_for_worker_of("first")
            self.assertTrue(b.evaluate("document.getElementById('update').hidden"))

            # A new build while the page is open: the page hears of it when the browser looks.
            site.build("second")
            b.evaluate("navigator.serviceWorker.getRegistration().then((r) => r.update())",
                       await_promise=True)
            b.wait_for("the notice of the new build", "!document.getElementById('update').hidden")
            self.assertIn("new version", b.evaluate("document.getElementById('update').textContent"))
            self.assertEqual(self.served_build(), "first")
            b.page.events.clear()
            b.evaluate("document.getElementById('update-reload').click()")
            b.page.wait_event("Page.loadEventFired")
            self.assertEqual(self.served_build(), "second")
            self.assertTrue(b.evaluate("document.getElementById('update').hidden"))
            self.wait_for_worker_of("second")

            # Offline, every address of the page serves the second build whole.
            site.stop()
            for address in ["", "index.html", "?x=1", "index.html?notitle&utm_source=y"]:
                with self.subTest(address=address):
                    b.open(root + address)
                    self.assertEqual(self.served_build(), "second")
                    b.wait_for("the program's first frame", "Module.zandrelIo.status.presents > 0")
            kept = self.site_caches()
            self.assertEqual(list(kept), ["zandrel-site-second"])
            self.assertEqual([url for url in kept["zandrel-site-second"] if "?" in url or
                              url.endswith("/") or url.endswith("index.html")],
                             [root + "index.html"], "the page is cached under more than one name")
        finally:
            site.stop()

    def test_23_a_returning_visit_runs_the_new_build_at_once(self):
        b = self.browser
        site = VersionedSite(self.work, "returning-site")
        site.build("first")
        root = site.start()
        try:
            b.open(root + "?notitle")
            b.wait_idle("the main menu of the first build")
            self.wait_for_worker_of("first")
            b.page.call("Page.navigate", url="about:blank")
            b.page.wait_event("Page.loadEventFired")

            # The host lets the browser keep the first build's files an hour, and the first
            # build's worker is in charge when the visitor comes back.
            site.build("second")
            b.open(root + "?notitle")
            self.assertEqual(self.served_build(), "second")
            b.wait_idle("the main menu of the second build")
            self.wait_for_worker_of("second")
            self.assertTrue(b.evaluate("document.getElementById('update').hidden"),
                            "the page offers the build it already runs")
            site.stop()
            b.open(root + "?notitle")
            self.assertEqual(self.served_build(), "second")
        finally:
            site.stop()

    def test_24_a_keyboard_alone_opens_a_file_adds_to_it_saves_and_downloads_it(self):
        """Tab, Shift+Tab, Enter and Space on the page's controls, the program's own keys in
        the picture, and no pointer. The browser is one without files on disk for pages (as
        Firefox and Safari are), whose "Open a data file…" goes through a file input."""
        b = self.browser
        self.store_catalogue(self.saved_by_script)
        script = b.page.call("Page.addScriptToEvaluateOnNewDocument",
                             source="delete window.showOpenFilePicker;")["identifier"]
        b.page.call("Page.setInterceptFileChooserDialog", enabled=True)
        active = "document.activeElement.id"

        def press(key, shift=False):
            virtual = {"Tab": 9, "Enter": 13, " ": 32}[key]
            code = {"Tab": "Tab", "Enter": "Enter", " ": "Space"}[key]
            text = {"Tab": None, "Enter": "\r", " ": " "}[key]
            b.key(key, code, modifiers=8 if shift else 0, text=text, virtual_code=virtual)

        def focus_on(element, what):
            b.wait_for(f"the keys on {element} after {what}", f"{active} === '{element}'")

        try:
            b.open(self.url + "?notitle")
            b.wait_idle("the main menu")
            focus_on("screen", "the start")
            self.assertIn("Tab and Shift+Tab take them to the page",
                          b.evaluate("document.getElementById('focus-note').textContent"))
            # At a menu, Tab leaves the picture for the page's first control and Shift+Tab
            # comes back.
            press("Tab")
            focus_on("open-file-button", "Tab")
            self.assertIn("Keys go to the page", b.evaluate(
                "document.getElementById('focus-note').textContent"))
            press("Tab", shift=True)
            focus_on("screen", "Shift+Tab")
            press("Tab")
            focus_on("open-file-button", "Tab again")
            press(" ")
            chooser = b.page.wait_event("Page.fileChooserOpened")
            b.page.call("DOM.setFileInputFiles", files=[self.other_file],
                        backendNodeId=chooser["backendNodeId"])
            b.page.wait_event("Page.javascriptDialogOpening")
            b.page.call("Page.handleJavaScriptDialog", accept=True)
            b.page.wait_event("Page.loadEventFired")
            b.wait_for("the program started", "Boolean(window.Module && Module.zandrelIo && "
                       "Module.zandrelIo.status.folderLoaded)")
            b.wait_idle("the main menu on the opened file")
            focus_on("screen", "the start on the opened file")

            # In an entry window Tab stays in the picture, which ignores it.
            b.ctrl("E")
            b.wait_idle()
            b.ctrl("A")
            b.wait_idle()
            press("Tab")
            b.wait_idle()
            self.assertEqual(b.evaluate(active), "screen", "Tab left an entry window")
            for i, value in enumerate(RECORD):
                if i == 3:
                    b.ctrl("B")
                    b.wait_idle()
                b.type(value)
                b.wait_idle()
                b.enter()
                b.wait_idle()
            b.ctrl("M")
            b.wait_idle()
            b.ctrl("Q")
            b.wait_idle()
            b.ctrl("Y")
            b.wait_for("the end of the run", "!document.getElementById('ended').hidden", timeout=60)
            focus_on("start-again", "the end of the run")
            press("Tab")
            focus_on("open-file-button", "Tab from the end")
            press("Tab")
            focus_on("download", "Tab to the download")
            downloaded = self.download(lambda: press("Enter"))
            with open(self.other_file, "rb") as f:
                opened = f.read()
            self.assertEqual(downloaded, opened + self.saved_by_script[:RECORD_SIZE])
            press("Tab", shift=True)
            focus_on("open-file-button", "Shift+Tab from the download")
        finally:
            b.page.call("Page.setInterceptFileChooserDialog", enabled=False)
            b.page.call("Page.removeScriptToEvaluateOnNewDocument", identifier=script)

    def test_25_on_a_phone_the_touch_bar_covers_no_control_and_not_the_picture(self):
        b = self.browser
        self.store_catalogue(self.saved_by_script)
        # Replaced catalogues, so the panel is long enough to scroll under the bar.
        b.evaluate("""(async () => {
            // Two in the same millisecond share a key, and the second takes the first's place.
            while ((await folderStorage.replaced()).length < 5) {
              await folderStorage.replaceCatalogue(await folderStorage.catalogue(), 'test');
            }
        })()""", await_promise=True)
        # (name, CSS width and height, device pixel ratio)
        for name, width, height, ratio in [("390x844", 390, 844, 3), ("844x390", 844, 390, 3),
                                           ("320x568", 320, 568, 2), ("568x320", 568, 320, 2)]:
            with self.subTest(size=name):
                b.page.call("Emulation.setDeviceMetricsOverride", width=width, height=height,
                            deviceScaleFactor=ratio, mobile=True)
                b.page.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
                try:
                    b.open(self.url + "?notitle")
                    b.wait_idle("the main menu")
                    b.wait_for("the replaced catalogues",
                               "document.querySelectorAll('#replaced-list button').length === 10")
                    b.evaluate("document.getElementById('replaced').open = true")
                    # Each control brought into view as a user scrolls to it, and what a tap
                    # on its middle would reach.
                    covered = b.evaluate("""(() => {
                        const bar = document.getElementById('touch-bar');
                        const covered = [];
                        const controls = document.querySelectorAll(
                            'button, summary, a[href], input:not([type=file]):not(#touch-input)');
                        for (const control of controls) {
                          if (bar.contains(control) || control.getClientRects().length === 0) {
                            continue;
                          }
                          control.scrollIntoView({ block: 'nearest', inline: 'nearest' });
                          const r = control.getBoundingClientRect();
                          const hit = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
                          if (!control.contains(hit)) {
                            covered.push((control.id || control.textContent.trim()) + ' under ' +
                                         (hit ? hit.id || hit.tagName : 'nothing'));
                          }
                        }
                        const a = bar.getBoundingClientRect();
                        const c = document.getElementById('screen').getBoundingClientRect();
                        if (a.left < c.right && c.left < a.right && a.top < c.bottom && c.top < a.bottom) {
                          covered.push('the picture');
                        }
                        return covered;
                    })()""")
                    self.assertFalse(b.evaluate("document.getElementById('touch-bar').hidden"))
                    self.assertEqual(covered, [], f"{name}: the touch bar covers these")
                finally:
                    b.page.call("Emulation.setTouchEmulationEnabled", enabled=False)
                    b.page.call("Emulation.clearDeviceMetricsOverride")

    def add_record_by_touch(self, record):
        """As Browser.add_record, through the phone's keyboard: its text, Enter, and Ctrl
        held from the touch bar for the next letter."""
        b = self.browser
        b.tap_element("#touch-keyboard")
        b.wait_for("the phone's keyboard", "document.activeElement.id === 'touch-input'")

        def ctrl(letter):
            b.tap_element("#touch-ctrl")
            b.page.call("Input.insertText", text=letter)
            b.wait_idle()

        ctrl("e")
        ctrl("a")
        for i, value in enumerate(record):
            if i == 3:
                ctrl("b")
            b.page.call("Input.insertText", text=value)
            b.wait_idle()
            b.page.call("Input.dispatchKeyEvent", type="keyDown", key="Enter", code="Enter",
                        windowsVirtualKeyCode=13, text="\r")
            b.page.call("Input.dispatchKeyEvent", type="keyUp", key="Enter", code="Enter",
                        windowsVirtualKeyCode=13)
            b.wait_idle()
        ctrl("m")

    def store_catalogue(self, data):
        """Makes `data` the catalogue kept in the browser, as the page's open does, and
        forgets the catalogues it replaced and the copies of unsaved changes runs kept or set
        aside."""
        b = self.browser
        if not b.evaluate("typeof folderStorage !== 'undefined'"):
            b.open(self.url + "?notitle")
        encoded = base64.b64encode(data).decode()
        b.evaluate(f"""(async () => {{
            const bytes = Uint8Array.from(atob('{encoded}'), (c) => c.charCodeAt(0));
            await folderStorage.replaceCatalogue(bytes, 'test');
            await new Promise((resolve) => {{
              indexedDB.deleteDatabase('zandrel-replaced').onsuccess = resolve;
            }});
            await new Promise((resolve) => {{
              const open = indexedDB.open('/zandrel');
              open.onsuccess = () => {{
                const t = open.result.transaction(['FILE_DATA'], 'readwrite');
                for (const kind of ['unsaved', 'set-aside']) {{
                  const copies = '/zandrel/data/program.dat.' + kind;
                  t.objectStore('FILE_DATA').delete(IDBKeyRange.bound(copies, copies + '\\uffff'));
                }}
                t.oncomplete = () => {{ open.result.close(); resolve(); }};
              }};
            }});
        }})()""", await_promise=True)
        b.evaluate("page.leaving = true")

    def choose_file(self, path):
        b = self.browser
        document = b.page.call("DOM.getDocument")
        picker = b.page.call("DOM.querySelector", nodeId=document["root"]["nodeId"],
                             selector="#open-file")
        b.page.call("DOM.setFileInputFiles", files=[path], nodeId=picker["nodeId"])

    def stored_unsaved_copy(self):
        """The copy of unsaved changes a run kept (each run names its own,
        data/program.dat.unsaved-<run>) as the browser's storage holds it, or None."""
        names = self.browser.evaluate("""new Promise((resolve, reject) => {
            const request = indexedDB.open('/zandrel');
            request.onerror = () => reject(request.error);
            request.onsuccess = () => {
              const db = request.result;
              const keys = db.transaction(['FILE_DATA']).objectStore('FILE_DATA').getAllKeys();
              keys.onerror = () => reject(keys.error);
              keys.onsuccess = () => { db.close(); resolve(keys.result.map(String)); };
            };
          })""", await_promise=True)
        prefix = "/zandrel/data/program.dat.unsaved-"
        copies = [n for n in names if n.startswith(prefix) and not n.endswith(".base")]
        return self.stored_file(copies[0][len("/zandrel/"):]) if copies else None

    def stored_file(self, name):
        """The file of the Zandrel folder as the browser's own storage holds it (not the
        program's memory), or None."""
        encoded = self.browser.evaluate("""new Promise((resolve, reject) => {
            const request = indexedDB.open('/zandrel');
            request.onerror = () => reject(request.error);
            request.onsuccess = () => {
              const db = request.result;
              const get = db.transaction(['FILE_DATA']).objectStore('FILE_DATA')
                  .get('/zandrel/""" + name + """');
              get.onerror = () => reject(get.error);
              get.onsuccess = () => {
                db.close();
                if (!get.result) { resolve(null); return; }
                // The storage may hold the bytes as signed numbers (-128..127).
                let text = '';
                for (const byte of get.result.contents) text += String.fromCharCode(byte & 0xFF);
                resolve(btoa(text));
              };
            };
          })""", await_promise=True)
        return None if encoded is None else base64.b64decode(encoded)

    def download(self, start=None):
        """Clicks "Download the data file", or does `start`, and answers the bytes of the
        downloaded file."""
        for name in os.listdir(self.downloads):
            os.remove(os.path.join(self.downloads, name))
        # The events of earlier downloads are read and dropped; this one's are told by its id.
        browser = self.browser.browser
        browser.call("Browser.getVersion")
        browser.events.clear()
        if start is None:
            self.browser.evaluate("document.getElementById('download').click()")
        else:
            start()
        guid = browser.wait_event("Browser.downloadWillBegin")["guid"]
        deadline = time.monotonic() + 20
        while True:
            event = browser.wait_event("Browser.downloadProgress")
            if event["guid"] != guid:
                continue
            if event["state"] == "completed":
                break
            self.assertNotEqual(event["state"], "canceled")
            self.assertLess(time.monotonic(), deadline)
        files = os.listdir(self.downloads)
        self.assertEqual(files, ["program.dat"])
        with open(os.path.join(self.downloads, "program.dat"), "rb") as f:
            return f.read()


def main():
    global ARGS
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--site", required=True)
    parser.add_argument("--reference-tool", required=True)
    parser.add_argument("--picture", required=True)
    parser.add_argument("--out")
    ARGS, rest = parser.parse_known_args()
    ARGS.site = os.path.abspath(ARGS.site)
    ARGS.reference_tool = os.path.abspath(ARGS.reference_tool)
    ARGS.picture = os.path.abspath(ARGS.picture)
    unittest.main(argv=[sys.argv[0], *rest], verbosity=2)


if __name__ == "__main__":
    main()
