"""A small driver of Debian's chromium over the DevTools protocol, for the web build's tests
and bench: one headless browser on a fresh profile, pages with phone emulation, touches,
the console, screenshots. Every read has a deadline, so a page that hangs fails a test
instead of holding it.

Runs on Debian's /usr/bin/python3 with python3-websocket.
"""

import base64
import json
import os
import shutil
import struct
import subprocess
import tempfile
import time
import zlib

import websocket

PHONE = {"width": 412, "height": 915, "ratio": 2.625}


class CdpError(Exception):
    pass


class Deadline(CdpError):
    pass


def chromium_args(profile):
    args = [
        shutil.which("chromium") or "/usr/bin/chromium",
        "--headless=new",
        "--use-angle=swiftshader",
        "--enable-unsafe-swiftshader",
        "--disable-gpu-sandbox",
        "--no-first-run",
        "--no-default-browser-check",
        "--disable-background-networking",
        "--disable-component-update",
        "--disable-sync",
        "--disable-quic",
        "--disable-extensions",
        # A page the tests hide must still get its frames and timers back when shown, and
        # the bench measures a page that is never throttled.
        "--disable-background-timer-throttling",
        "--disable-renderer-backgrounding",
        # Audio may start without a gesture only where the page asks for one; keep the
        # browser's rule as a phone has it.
        "--autoplay-policy=user-gesture-required",
        "--user-data-dir=" + profile,
        "--remote-debugging-port=0",
        "about:blank",
    ]
    # Chromium's sandbox refuses to start as root; nowhere else is it turned off.
    if os.geteuid() == 0:
        args.insert(1, "--no-sandbox")
    return args


def end_process(proc):
    """Asks a child of ours to stop, and kills it if it does not within 10 s."""
    if proc.poll() is None:
        proc.terminate()
        try:
            proc.wait(10)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait(10)


class Browser:
    """One chromium process and one protocol connection to it; pages are sessions on it."""

    def __init__(self, start_timeout=30.0, log_path=None):
        self.profile = tempfile.mkdtemp(prefix="quillmere-chromium-")
        self._log = open(log_path or os.devnull, "wb")
        self.proc = subprocess.Popen(chromium_args(self.profile), stdin=subprocess.DEVNULL,
                                     stdout=self._log, stderr=self._log)
        self._next_id = 0
        self._events = []
        self.ws = None
        try:
            port, path = self._active_port(start_timeout)
            self.ws = websocket.create_connection("ws://127.0.0.1:%d%s" % (port, path),
                                                  timeout=start_timeout, suppress_origin=True,
                                                  enable_multithread=False)
        except BaseException:
            self.close()
            raise

    def _active_port(self, timeout):
        # Chromium writes the port it took and the browser endpoint's path once it listens.
        path = os.path.join(self.profile, "DevToolsActivePort")
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            if self.proc.poll() is not None:
                raise CdpError("chromium exited with status %d before it listened" % self.proc.returncode)
            try:
                with open(path) as f:
                    lines = f.read().split("\n")
                if len(lines) >= 2 and lines[0].isdigit() and lines[1].startswith("/"):
                    return int(lines[0]), lines[1]
            except FileNotFoundError:
                pass
            time.sleep(0.05)
        raise Deadline("chromium did not listen within %.0f s" % timeout)

    def close(self):
        if self.ws is not None:
            try:
                self.ws.close()
            except Exception:
                pass
            self.ws = None
        end_process(self.proc)
        self._log.close()
        shutil.rmtree(self.profile, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    # --- the wire -------------------------------------------------------------------------

    def _recv(self, end):
        remaining = end - time.monotonic()
        if remaining <= 0:
            raise Deadline("no answer from chromium in time")
        self.ws.settimeout(remaining)
        try:
            raw = self.ws.recv()
        except websocket.WebSocketTimeoutException:
            raise Deadline("no answer from chromium in time") from None
        return json.loads(raw)

    def call(self, method, params=None, session=None, timeout=15.0):
        self._next_id += 1
        ident = self._next_id
        message = {"id": ident, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        self.ws.send(json.dumps(message))
        end = time.monotonic() + timeout
        while True:
            try:
                reply = self._recv(end)
            except Deadline:
                raise Deadline("%s: no answer within %.0f s" % (method, timeout)) from None
            if reply.get("id") == ident:
                if "error" in reply:
                    raise CdpError("%s: %s" % (method, reply["error"].get("message")))
                return reply.get("result", {})
            if "method" in reply:
                self._events.append(reply)

    def pump(self, seconds):
        """Reads events for a while (the page runs on meanwhile)."""
        end = time.monotonic() + seconds
        while True:
            try:
                reply = self._recv(end)
            except Deadline:
                return
            if "method" in reply:
                self._events.append(reply)

    def take_events(self, session, method):
        """The queued events of one kind for one session, oldest first, taken off the queue."""
        taken, kept = [], []
        for e in self._events:
            (taken if e.get("sessionId") == session and e["method"] == method else kept).append(e)
        self._events = kept
        return taken

    def wait_event(self, session, method, timeout, predicate=lambda params: True):
        end = time.monotonic() + timeout
        while True:
            for i, e in enumerate(self._events):
                if e.get("sessionId") == session and e["method"] == method and predicate(e["params"]):
                    del self._events[i]
                    return e["params"]
            try:
                reply = self._recv(end)
            except Deadline:
                raise Deadline("no %s within %.0f s" % (method, timeout)) from None
            if "method" in reply:
                self._events.append(reply)

    def new_page(self, **kwargs):
        return Page(self, **kwargs)


def _console_text(params):
    parts = []
    for arg in params.get("args", []):
        if "value" in arg:
            value = arg["value"]
            parts.append(value if isinstance(value, str) else json.dumps(value))
        else:
            parts.append(arg.get("description", arg.get("type", "")))
    return " ".join(parts)


class Page:
    """One tab: its session, its console lines and the phone it pretends to be."""

    def __init__(self, browser, url="about:blank"):
        self.b = browser
        self.target = browser.call("Target.createTarget", {"url": "about:blank"})["targetId"]
        self.session = browser.call("Target.attachToTarget", {"targetId": self.target, "flatten": True})["sessionId"]
        self.console = []  # (type, text) in the order the page printed them
        self.stamps = []   # (milliseconds since the epoch, text) of the same lines
        self.errors = []   # uncaught exceptions' descriptions
        self._seen = 0
        for domain in ("Page", "Runtime"):
            self.call(domain + ".enable")
        self.call("Page.setLifecycleEventsEnabled", {"enabled": True})
        if url != "about:blank":
            self.navigate(url)

    def call(self, method, params=None, timeout=15.0):
        return self.b.call(method, params, self.session, timeout)

    def close(self):
        try:
            self.b.call("Target.closeTarget", {"targetId": self.target})
        except CdpError:
            pass

    # --- the phone ------------------------------------------------------------------------

    def emulate(self, width=PHONE["width"], height=PHONE["height"], ratio=PHONE["ratio"], mobile=True, touch=True):
        self.width, self.height, self.ratio = width, height, ratio
        self.call("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": ratio, "mobile": mobile,
            "screenOrientation": {"type": "portraitPrimary" if height >= width else "landscapePrimary",
                                  "angle": 0 if height >= width else 90}})
        self.call("Emulation.setTouchEmulationEnabled", {"enabled": touch, "maxTouchPoints": 5})

    def navigate(self, url, timeout=30.0):
        self.b.take_events(self.session, "Page.loadEventFired")
        result = self.call("Page.navigate", {"url": url}, timeout)
        if result.get("errorText"):
            raise CdpError("navigating to %s: %s" % (url, result["errorText"]))
        self.b.wait_event(self.session, "Page.loadEventFired", timeout)

    def reload(self, timeout=30.0):
        self.b.take_events(self.session, "Page.loadEventFired")
        self.call("Page.reload", {"ignoreCache": False})
        self.b.wait_event(self.session, "Page.loadEventFired", timeout)

    def evaluate(self, expression, timeout=15.0, await_promise=False):
        """Reads a value off the page (never used to drive the game)."""
        result = self.call("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                                "awaitPromise": await_promise}, timeout)
        if "exceptionDetails" in result:
            raise CdpError("page threw: %s" % result["exceptionDetails"].get("text"))
        return result["result"].get("value")

    def _window(self, state):
        window = self.b.call("Browser.getWindowForTarget", {"targetId": self.target})["windowId"]
        self.b.call("Browser.setWindowBounds", {"windowId": window, "bounds": {"windowState": state}})

    def hide(self):
        """Sends the page to the background as a phone does: headless chromium hides the
        page of a minimized window (visibilitychange, no more animation frames)."""
        self._window("minimized")

    def show(self):
        self._window("normal")

    # --- fingers --------------------------------------------------------------------------

    def touch(self, kind, points):
        self.call("Input.dispatchTouchEvent", {
            "type": kind,
            "touchPoints": [{"x": x, "y": y, "id": i, "radiusX": 4, "radiusY": 4, "force": 1}
                            for i, (x, y) in enumerate(points)]})

    def tap(self, *points, hold=0.05):
        """One finger or several at once, down together and up together (CSS pixels)."""
        self.touch("touchStart", points)
        if hold:
            self.b.pump(hold)
        self.touch("touchEnd", [])

    def type(self, text):
        """Keys as a keyboard sends them: down (with its character), up."""
        for ch in text:
            code = ("Digit" + ch) if ch.isdigit() else ("Key" + ch.upper())
            self.call("Input.dispatchKeyEvent", {"type": "keyDown", "key": ch, "code": code, "text": ch,
                                                 "unmodifiedText": ch, "windowsVirtualKeyCode": ord(ch.upper())})
            self.call("Input.dispatchKeyEvent", {"type": "keyUp", "key": ch, "code": code,
                                                 "windowsVirtualKeyCode": ord(ch.upper())})

    def key(self, key, code, keycode):
        for kind in ("keyDown", "keyUp"):
            self.call("Input.dispatchKeyEvent", {"type": kind, "key": key, "code": code,
                                                 "windowsVirtualKeyCode": keycode})

    # --- the console ----------------------------------------------------------------------

    def _drain(self):
        for e in self.b.take_events(self.session, "Runtime.consoleAPICalled"):
            text = _console_text(e["params"])
            self.console.append((e["params"]["type"], text))
            self.stamps.append((e["params"].get("timestamp", 0.0), text))
        for e in self.b.take_events(self.session, "Runtime.exceptionThrown"):
            d = e["params"]["exceptionDetails"]
            self.errors.append(d.get("exception", {}).get("description") or d.get("text"))

    def lines(self):
        self._drain()
        return self.console

    def mark(self):
        """A place in the console: wait_console looks only at lines printed after it."""
        self._drain()
        return len(self.console)

    def wait_console(self, predicate, timeout, since=None, what="the expected console line"):
        """The first console line after `since` (default: after the last one waited for) that
        the predicate accepts; its index moves the default place on past it."""
        start = self._seen if since is None else since
        end = time.monotonic() + timeout
        while True:
            self._drain()
            for i in range(start, len(self.console)):
                if predicate(self.console[i][1]):
                    self._seen = i + 1
                    return self.console[i][1]
            start = len(self.console)
            if time.monotonic() >= end:
                tail = "\n  ".join(t[:200] for _, t in self.console[-5:])
                raise Deadline("%s did not come within %.0f s; the last lines:\n  %s" % (what, timeout, tail))
            self.b.pump(min(0.1, max(0.0, end - time.monotonic())))

    # --- pictures -------------------------------------------------------------------------

    def screenshot(self, scale=None, clip=None):
        """PNG bytes of the page; scale 1 is one pixel per CSS pixel, None the device's."""
        params = {"format": "png", "captureBeyondViewport": False}
        if clip or scale:
            x, y, w, h = clip or (0, 0, self.width, self.height)
            # The clip's scale multiplies the device's ratio.
            params["clip"] = {"x": x, "y": y, "width": w, "height": h,
                              "scale": (scale / self.ratio) if scale else 1}
        return base64.b64decode(self.call("Page.captureScreenshot", params, timeout=30.0)["data"])

    def pixels(self, scale=0.25, clip=None):
        """A small decoded capture, for checks of what is shown."""
        return Image.from_png(self.screenshot(scale=scale, clip=clip))


class Image:
    """8-bit RGB or RGBA pixels decoded from a PNG (what chromium writes)."""

    def __init__(self, width, height, channels, rows):
        self.width, self.height, self.channels, self.rows = width, height, channels, rows

    @staticmethod
    def from_png(data):
        if data[:8] != b"\x89PNG\r\n\x1a\n":
            raise ValueError("not a PNG")
        pos, idat, header = 8, [], None
        while pos + 8 <= len(data):
            length, kind = struct.unpack(">I4s", data[pos:pos + 8])
            body = data[pos + 8:pos + 8 + length]
            pos += 12 + length
            if kind == b"IHDR":
                header = struct.unpack(">IIBBBBB", body)
            elif kind == b"IDAT":
                idat.append(body)
            elif kind == b"IEND":
                break
        width, height, depth, colour, _, _, interlace = header
        if depth != 8 or colour not in (2, 6) or interlace:
            raise ValueError("unsupported PNG (depth %d, colour %d)" % (depth, colour))
        channels = 3 if colour == 2 else 4
        raw = zlib.decompress(b"".join(idat))
        stride = width * channels
        rows, prev = [], bytearray(stride)
        for y in range(height):
            kind = raw[y * (stride + 1)]
            line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
            if kind == 1:
                for i in range(channels, stride):
                    line[i] = (line[i] + line[i - channels]) & 255
            elif kind == 2:
                line = bytearray((a + b) & 255 for a, b in zip(line, prev))
            elif kind == 3:
                for i in range(stride):
                    left = line[i - channels] if i >= channels else 0
                    line[i] = (line[i] + ((left + prev[i]) >> 1)) & 255
            elif kind == 4:
                for i in range(stride):
                    a = line[i - channels] if i >= channels else 0
                    b = prev[i]
                    c = prev[i - channels] if i >= channels else 0
                    p = a + b - c
                    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                    line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
            rows.append(line)
            prev = line
        return Image(width, height, channels, rows)

    def at(self, x, y):
        """(r, g, b) at a place given as fractions of the width and height."""
        px = min(self.width - 1, int(x * self.width))
        py = min(self.height - 1, int(y * self.height))
        row = self.rows[py]
        return tuple(row[px * self.channels:px * self.channels + 3])

    def crop(self, x0, y0, x1, y1):
        """The part between fractions of the width and height."""
        c = self.channels
        px0, px1 = int(x0 * self.width), max(int(x0 * self.width) + 1, int(x1 * self.width))
        rows = [row[px0 * c:px1 * c] for row in self.rows[int(y0 * self.height):max(int(y0 * self.height) + 1, int(y1 * self.height))]]
        return Image(px1 - px0, len(rows), c, rows)

    def mean(self, x0=0.0, y0=0.0, x1=1.0, y1=1.0):
        """The mean (r, g, b) of a region given as fractions."""
        sums, n = [0, 0, 0], 0
        for py in range(int(y0 * self.height), max(int(y0 * self.height) + 1, int(y1 * self.height))):
            row = self.rows[min(py, self.height - 1)]
            for px in range(int(x0 * self.width), max(int(x0 * self.width) + 1, int(x1 * self.width))):
                o = min(px, self.width - 1) * self.channels
                for c in range(3):
                    sums[c] += row[o + c]
                n += 1
        return tuple(s / n for s in sums)

    def distinct(self):
        """How many different colours: one or two means nothing was drawn."""
        seen = set()
        for row in self.rows:
            for o in range(0, len(row), self.channels):
                seen.add(bytes(row[o:o + 3]))
        return len(seen)
