"""The web build played in headless chromium as a phone: real touches through the DevTools
protocol, the screen shown read off the game's trace (?trace=1) and off the pictures.

    game_test.py SITE_FOLDER [SHOTS_FOLDER [TEST_NAME...]]
"""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import webgame as wg  # noqa: E402

SITE = wg.site_folder(sys.argv)
SHOTS = sys.argv[2] if len(sys.argv) > 2 else None


def left_car(d):
    return min((c for c in d["cars"] if c), key=lambda c: c["x"])


def right_car(d):
    return max((c for c in d["cars"] if c), key=lambda c: c["x"])


class GameInBrowserTest(wg.GameCase):
    FOLDER, SHOTS = SITE, SHOTS

    def start_run(self):
        """Splash, start menu, GO, tap to drive: returns the first frame of the run."""
        g = self.game
        g.to_start_menu()
        g.tap(wg.GO)
        g.wait(lambda d: "Game_Start_Menu" not in d["screen"] and d["wait"], 20, "the tap-to-drive panel")
        g.tap(wg.ROAD)
        return g.wait(lambda d: not d["wait"], 20, "the run")

    def test_a_new_player_drives_a_run_to_its_crash_the_coin_award_and_back_to_the_start_menu(self):
        g = self.game
        first = g.open()
        self.assertEqual(first["fishLevel"], 0, "a new player")
        d = g.wait_screen("IntroPanel")
        splash = g.shot("splash")
        self.assertGreater(splash.distinct(), 50, "the splash shows the road behind it")
        g.tap(wg.SPLASH)
        g.wait_screen("Game_Start_Menu")
        g.settle(0.5)
        g.shot("start_menu")
        g.tap(wg.GO)
        g.wait(lambda d: "Game_Start_Menu" not in d["screen"] and d["wait"], 20, "the tap-to-drive panel")
        self.assertEqual(g.settle(0.5)["level"], 0, "the first level")
        g.shot("tap_to_drive")
        g.tap(wg.ROAD)
        d = g.wait(lambda d: not d["wait"] and d["distance"] > 0, 20, "the run under way")

        # Lane taps: one finger moves the car of its half, two fingers move both.
        cases = [("left finger", [wg.LEFT], (True, False)),
                 ("right finger", [wg.RIGHT], (False, True)),
                 ("two fingers", [wg.LEFT, wg.RIGHT], (True, True))]
        for name, fingers, moves in cases:
            with self.subTest(name):
                before = g.settle(0.8)
                self.assertFalse(before["crash"], "crashed before the taps were done")
                g.tap(*fingers)
                after = g.settle(0.8)
                moved = (abs(left_car(after)["x"] - left_car(before)["x"]) > 1.0,
                         abs(right_car(after)["x"] - right_car(before)["x"]) > 1.0)
                self.assertEqual(moved, moves, "cars from %s to %s" % (before["cars"], after["cars"]))
        g.shot("drive")

        # Nobody steers now: the traffic ends the run.
        d = g.wait(lambda d: d["crash"], 90, "a crash")
        g.settle(0.3)
        g.shot("crash")
        # A crash far enough in, with a video ready, offers a continue first.
        d = g.wait(lambda d: {"Game_Continue_Menu", "Game_Result_Menu"} & set(d["screen"]), 30,
                   "the continue offer or the result")
        if "Game_Continue_Menu" in d["screen"]:
            g.settle(0.5)
            g.tap(wg.GAME_OVER)
            d = g.wait_screen("Game_Result_Menu", 20)
        self.assertFalse(d["success"])
        g.settle(0.8)
        g.shot("result")

        # The coins for a video: the advert covers the game, pays as it is closed after its
        # end, and the coin award shows.
        g.tap(wg.BONUS_VIDEO)
        d = g.wait(lambda d: d["ads"]["overlay"], 20, "the rewarded video")
        rewards = d["ads"]["rewards"]
        g.settle(wg.AD_SECONDS + 0.5)
        g.tap(wg.AD_CLOSE)
        d = g.wait_screen("GetCoinPanel", 20)
        self.assertEqual(d["ads"]["rewards"], rewards + 1)
        g.settle(0.5)
        g.shot("coin_award")
        d = g.wait_screen("Game_Start_Menu")
        self.assertEqual(d["fishLevel"], 0, "a failure unlocks nothing")
        g.settle(0.8)
        g.shot("start_menu_after_run")

    def test_a_hidden_page_freezes_the_run_behind_the_pause_and_a_tap_goes_on(self):
        # Headless chromium hides a page by taking its focus too; a phone's lock screen hides
        # it alone, which the second case plays by keeping the focus events from the page.
        cases = [("hidden with the focus", None),
                 ("hidden alone", "for (const t of ['blur', 'focus']) "
                                  "window.addEventListener(t, e => e.stopImmediatePropagation(), true);")]
        for name, before_load in cases:
            with self.subTest(name):
                if before_load:
                    self.game.close()
                    self.game = wg.WebGame(self.browser, self.site, SHOTS)
                    self.game.page.call("Page.addScriptToEvaluateOnNewDocument", {"source": before_load})
                self.hide_during_a_run()

    def hide_during_a_run(self):
        g = self.game
        self.start_run()
        g.settle(1.0)
        lit = wg.luminance(g.shot("before_hiding").mean())
        before = g.settle(0.05)
        self.assertFalse(before["crash"])
        g.page.hide()
        g.settle(2.0)
        g.page.show()
        d = g.wait_screen("PauseOverlay", 20)
        # Frozen where it was hidden: the road did not go on, and does not while the pause shows.
        held = g.settle(1.5)
        self.assertIn("PauseOverlay", held["screen"])
        self.assertLess(held["distance"] - before["distance"], 20, "the run went on behind the pause")
        self.assertEqual(held["distance"], d["distance"])
        paused = wg.luminance(g.shot("paused").mean())
        self.assertLess(paused, lit * 0.8, "the pause's shade over the road")
        g.tap(wg.ROAD)
        d = g.wait(lambda d: "PauseOverlay" not in d["screen"], 20, "the pause closed by a tap")
        g.wait(lambda x: x["distance"] > d["distance"] + 5, 20, "the run going on")

    def test_the_back_button_opens_the_quit_dialog_inside_the_game(self):
        g = self.game
        g.to_start_menu()
        g.settle(0.5)
        menu = wg.luminance(g.shot("start_menu_before_back").mean())
        # The back key folds the main menu first; with nothing left to close it asks to quit.
        for press in range(3):
            # A player's presses come apart: the page lets each key up after 100 ms.
            frame, shown = g.settle(0.4)["frame"], g.last["screen"]
            history = g.page.call("Page.getNavigationHistory")
            current = history["currentIndex"]
            self.assertGreater(current, 0, "back %d would leave the game" % (press + 1))
            g.page.call("Page.navigateToHistoryEntry", {"entryId": history["entries"][current - 1]["id"]})
            d = g.wait(lambda d: d["screen"] != shown, 20, "the back key's answer")
            # Still the same page: its frames go on, nothing reloaded.
            self.assertGreater(d["frame"], frame)
            if "Finish_Menu" in d["screen"]:
                break
        self.assertIn("Finish_Menu", d["screen"])
        g.settle(0.5)
        self.assertLess(wg.luminance(g.shot("quit").mean()), menu, "the quit dialog's shade")
        self.assertGreater(g.page.call("Page.getNavigationHistory")["currentIndex"], 0,
                           "the next back would leave the game")

    def test_a_landscape_screen_gets_the_portrait_game_centred_with_bars(self):
        g = self.game
        g.open(width=915, height=412, ratio=1)
        g.wait_screen("IntroPanel")
        g.settle(1.0)
        img = g.shot("landscape")
        # 412 high at 9:16 or so leaves about 330 of 915 columns to the game.
        for name, (x0, x1) in [("left bar", (0.0, 0.25)), ("right bar", (0.75, 1.0))]:
            with self.subTest(name):
                self.assertLessEqual(img.crop(x0, 0, x1, 1).distinct(), 2, "the bar is drawn over")
        self.assertGreater(img.crop(0.4, 0, 0.6, 1).distinct(), 20, "the game in the middle")

if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[3:], verbosity=2)
