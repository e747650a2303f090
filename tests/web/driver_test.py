"""The DevTools driver against a tiny page of its own: what the game tests rely on (touches
at the places asked, two fingers in one event, the console, screenshots decoded right, a
hidden page, deadlines) shown where no game can be at fault."""

import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402
from webgame import BrowserCase  # noqa: E402

FIXTURE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fixture")


class DriverTest(BrowserCase):
    FOLDER = FIXTURE

    def setUp(self):
        self.page = self.browser.new_page()
        self.page.emulate()
        self.page.navigate(self.site.url("touch.html"))
        self.page.wait_console(lambda t: t.startswith("ready"), 10)

    def tearDown(self):
        self.page.close()

    def test_the_page_sees_the_emulated_phone(self):
        self.assertEqual(self.page.lines()[0][1], "ready 412 915 2.625")

    def test_fingers_arrive_where_they_were_put(self):
        p = self.page
        # The page gets one touchstart per finger; the second sees both held.
        cases = [
            ("one finger", [(100, 200)], ["touchstart 1 100,200"]),
            ("two fingers at once", [(50, 400), (350, 700)], ["touchstart 1 50,400", "touchstart 2 350,700"]),
        ]
        for name, points, expected in cases:
            with self.subTest(name):
                p.tap(*points)
                got = [p.wait_console(lambda t: t.startswith("touchstart"), 5) for _ in expected]
                self.assertEqual(got, expected)
                p.wait_console(lambda t: t.startswith("touchend 0 "), 5, what="the last finger's touchend")

    def test_screenshots_are_the_device_pixels_and_decode_to_what_was_drawn(self):
        full = cdp.Image.from_png(self.page.screenshot())
        self.assertEqual((full.width, full.height), (1082, 2402))
        small = self.page.pixels(scale=0.1)
        self.assertEqual((small.width, small.height), (41, 92))
        for name, place, colour in [("left half", (0.2, 0.5), (255, 0, 0)),
                                    ("right half", (0.8, 0.1), (0, 0, 255))]:
            with self.subTest(name):
                self.assertEqual(small.at(*place), colour)
        # A clip far into the right half holds no red.
        self.assertEqual(self.page.pixels(scale=1, clip=(300, 800, 20, 20)).mean(), (0.0, 0.0, 255.0))

    def test_a_minimized_window_hides_the_page_and_restoring_shows_it(self):
        p = self.page
        p.hide()
        self.assertEqual(p.wait_console(lambda t: t.startswith("visibility"), 5), "visibility hidden")
        p.show()
        self.assertEqual(p.wait_console(lambda t: t.startswith("visibility"), 5), "visibility visible")

    def test_a_page_that_never_answers_fails_at_its_deadline(self):
        started = time.monotonic()
        with self.assertRaises(cdp.Deadline):
            self.page.evaluate("new Promise(() => {})", timeout=1, await_promise=True)
        with self.assertRaises(cdp.Deadline):
            self.page.wait_console(lambda t: t == "never printed", 0.5)
        self.assertLess(time.monotonic() - started, 10)
        # The connection is still in step after the late answer: the next call gets its own.
        self.assertEqual(self.page.evaluate("1 + 1"), 2)


class BrowserLifetimeTest(unittest.TestCase):
    def test_closing_ends_chromium_and_removes_its_profile(self):
        b = cdp.Browser()
        profile, proc = b.profile, b.proc
        self.assertTrue(os.path.isfile(os.path.join(profile, "DevToolsActivePort")))
        b.close()
        self.assertIsNotNone(proc.poll())
        self.assertFalse(os.path.exists(profile))


if __name__ == "__main__":
    unittest.main(verbosity=2)
