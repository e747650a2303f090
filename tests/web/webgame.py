"""The web build of the game in a page of the driver: its trace read off the console
(?trace=1 prints one JSON line a frame), the places a player touches on the 412x915 phone,
and the run-time checks the browser tests and the bench share."""

import json
import os
import sys
import unittest
import urllib.parse

import cdp
from served import Site

# Where a player touches, in CSS pixels of the emulated 412x915 phone, read off the page's
# screenshots: the layout's 1080x1920 kept whole at 412/1080, what is anchored to an edge
# moved out to it, the advert banner across the bottom.
SPLASH = (206, 457)
GO = (206, 842)  # inside the button at ratio 2.625 and at 1, where the banner is taller
ROAD = (206, 457)
LEFT = (103, 457)
RIGHT = (309, 457)
NO_THANKS = (206, 606)
GAME_OVER = (206, 670)      # the continue offer's way on to the result
BONUS_VIDEO = (206, 530)    # the result's video for coins
AD_CLOSE = (370, 42)        # the advert overlay's close, top right
AD_SECONDS = 5.0            # a video's length before its close pays
COUPON_BUTTON = (48, 50)
COUPON_FIELD = (206, 393)
COUPON_INSERT = (124, 580)

SKIPPED = 77  # CTest's SKIP_RETURN_CODE for these tests


def site_folder(argv):
    """The built web version from the command line; exits as skipped only when the web build
    was explicitly left out (never in CI), else a missing build is a failure."""
    folder = argv[1] if len(argv) > 1 else ""
    if os.path.isfile(os.path.join(folder, "index.html")):
        return folder
    if os.environ.get("QUILLMERE_WEB") == "off" and os.environ.get("CI") != "true":
        print("skipped: the web build was left out (QUILLMERE_WEB=off)")
        sys.exit(SKIPPED)
    print("no web build at %s: build it with ./web.sh --build-only "
          "(or set QUILLMERE_WEB=off to leave the browser tests out)" % (folder or "(none given)"))
    sys.exit(1)


def is_trace(text):
    return text.startswith('{"frame":')


class WebGame:
    """A page of the game with its trace."""

    def __init__(self, browser, site, shots=None):
        self.b, self.site, self.shots = browser, site, shots
        self.page = browser.new_page()
        self.last = None
        self._pending = []
        self._read = 0

    def close(self):
        self.page.close()

    def url(self, **params):
        query = {"trace": "1", "seed": "1", "lang": "en"}
        query.update({k: str(v) for k, v in params.items()})
        return self.site.url("index.html") + "?" + urllib.parse.urlencode(query)

    def open(self, width=cdp.PHONE["width"], height=cdp.PHONE["height"], ratio=cdp.PHONE["ratio"], **params):
        self.page.emulate(width, height, ratio)
        self.page.navigate(self.url(**params), timeout=60)
        self._read = self.page.mark()
        self.last = None
        self._pending.clear()
        return self.wait(lambda d: True, 60, "the first frame")

    def reload(self):
        self.page.reload(timeout=60)
        self._read = self.page.mark()
        self.last = None
        self._pending.clear()
        return self.wait(lambda d: d["frame"] == 0, 60, "the first frame after the reload")

    def _read_console(self):
        lines = self.page.lines()
        newest = self._pending[-1] if self._pending else self.last
        for _, t in lines[self._read:]:
            if is_trace(t):
                d = json.loads(t)
                # The console's lines come again when it is read anew (Runtime.enable).
                if newest and d["frame"] <= newest["frame"]:
                    continue
                self._pending.append(d)
                newest = d
        self._read = len(lines)

    def wait(self, predicate, timeout, what):
        """The first frame from now on that the predicate accepts; the frames after it are
        left for the next wait."""
        end = cdp.time.monotonic() + timeout
        while True:
            self._read_console()
            while self._pending:
                d = self._pending.pop(0)
                self.last = d
                if predicate(d):
                    return d
            if cdp.time.monotonic() >= end:
                said = [t[:200] for _, t in self.page.lines() if not is_trace(t)][-5:]
                raise AssertionError("%s did not come within %.0f s; last frame: %s; the page's last lines: %s" %
                                     (what, timeout, json.dumps(self.last)[:600] if self.last else "none", said))
            self.b.pump(0.05)

    def to_start_menu(self, **params):
        """A fresh load through the splash to the start menu; returns its first frame."""
        self.open(**params)
        self.wait_screen("IntroPanel")
        self.tap(SPLASH)
        return self.wait_screen("Game_Start_Menu")

    def wait_screen(self, name, timeout=20):
        return self.wait(lambda d: name in d["screen"], timeout, "the screen " + name)

    def settle(self, seconds):
        """Lets the game run on; returns its newest frame."""
        self.b.pump(seconds)
        self._read_console()
        if self._pending:
            self.last = self._pending[-1]
            self._pending.clear()
        return self.last

    def tap(self, *points):
        self.page.tap(*points)

    def shot(self, name):
        """Keeps a picture of the step at the device's pixels, and returns a small decoded one."""
        if self.shots:
            os.makedirs(self.shots, exist_ok=True)
            with open(os.path.join(self.shots, name + ".png"), "wb") as f:
                f.write(self.page.screenshot())
        return self.page.pixels(scale=0.25)


def luminance(rgb):
    r, g, b = rgb
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


class BrowserCase(unittest.TestCase):
    """Tests sharing one chromium and one served folder (FOLDER)."""
    FOLDER = None

    @classmethod
    def setUpClass(cls):
        cls.site = Site(cls.FOLDER)
        cls.browser = cdp.Browser()

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.site.close()


class GameCase(BrowserCase):
    """Each test a new player in a page of its own: nothing kept for the origin."""
    SHOTS = None

    def setUp(self):
        self.game = WebGame(self.browser, self.site, self.SHOTS)
        self.game.page.call("Storage.clearDataForOrigin", {"origin": self.site.origin, "storageTypes": "all"})

    def tearDown(self):
        errors = self.game.page.errors
        self.game.close()
        self.assertEqual(errors, [], "the page threw")
