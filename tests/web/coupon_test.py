"""A coupon redeemed from the page in chromium against quillmere-coupons on 127.0.0.1: the
browser's fetch crosses origins, so the service must answer for the page's origin (CORS).

    coupon_test.py SITE_FOLDER QUILLMERE_COUPONS [SHOTS_FOLDER]
"""

import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import webgame as wg  # noqa: E402
from coupon_service import CouponService  # noqa: E402

SITE = wg.site_folder(sys.argv)
COUPONS = sys.argv[2]
SHOTS = sys.argv[3] if len(sys.argv) > 3 else None
LEVELS = 5


class CouponInBrowserTest(wg.GameCase):
    FOLDER, SHOTS = SITE, SHOTS

    def setUp(self):
        super().setUp()
        self.folder = tempfile.mkdtemp(prefix="quillmere-webcoupon-")
        self.addCleanup(shutil.rmtree, self.folder, True)

    def redeem(self, service):
        g = self.game
        g.to_start_menu(**{"coupon-endpoint": service.url})
        g.tap(wg.COUPON_BUTTON)
        g.wait_screen("Coupon_Menu")
        g.tap(wg.COUPON_FIELD)
        g.page.type(service.number)
        g.tap(wg.COUPON_INSERT)

    def test_a_coupon_from_the_page_unlocks_its_levels_and_a_reload_opens_there(self):
        service = CouponService(COUPONS, self.folder, self.site.origin, levels=LEVELS)
        self.addCleanup(service.close)
        self.redeem(service)
        g = self.game
        d = g.wait(lambda d: d["fishLevel"] == LEVELS, 30, "the levels of the coupon")
        d = g.wait(lambda d: "Coupon_Menu" not in d["screen"] and "Game_Start_Menu" in d["screen"], 20,
                   "the start menu after the coupon")
        g.settle(0.8)
        g.shot("coupon")
        self.assertEqual(service.state(), "used")
        # Kept in the browser's store: a new load of the page opens at the level reached.
        g.reload()
        d = g.wait_screen("IntroPanel")
        self.assertEqual(d["fishLevel"], LEVELS)
        g.tap(wg.SPLASH)
        g.wait_screen("Game_Start_Menu")
        g.tap(wg.GO)
        g.wait(lambda d: "Game_Start_Menu" not in d["screen"] and d["wait"], 20, "the tap-to-drive panel")
        self.assertEqual(g.settle(0.5)["level"], LEVELS, "the run is at the level reached")

    def test_a_service_for_another_origin_unlocks_nothing_in_the_page(self):
        service = CouponService(COUPONS, self.folder, "http://localhost:1", levels=LEVELS)
        self.addCleanup(service.close)
        self.redeem(service)
        g = self.game
        # The browser sends the form post (no preflight for one) but keeps its answer from
        # the page: the dialog stays and nothing is unlocked.
        g.settle(5.0)
        self.assertIn("POST /Vorlance", service.requests())
        self.assertIn("Coupon_Menu", g.last["screen"])
        self.assertEqual(g.last["fishLevel"], 0)

if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
