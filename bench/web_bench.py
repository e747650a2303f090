"""The web build in headless chromium (software WebGL): bytes downloaded, time from
navigation to the first drawn frame, frames per second during a championship run at
412x915 with device pixel ratio 1 and 2.625, the wasm heap's peak. Medians of RUNS runs,
each in a fresh browser. Run through bench/web_bench.sh.

    web_bench.py SITE_FOLDER QUILLMERE_COUPONS [RUNS]
"""

import gzip
import os
import statistics
import sys
import tempfile
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "tests", "web"))
import cdp  # noqa: E402
import webgame as wg  # noqa: E402
from coupon_service import CouponService  # noqa: E402
from served import Site  # noqa: E402

SITE, COUPONS = sys.argv[1], sys.argv[2]
RUNS = int(sys.argv[3]) if len(sys.argv) > 3 else 5
CHAMPIONSHIP = 89
WINDOW = 5.0  # seconds of the run counted

# Counts the page's animation frames and keeps the wasm memory's largest size; installed
# before the page's own scripts. It reads, and never calls into the game.
PROBE = """
(() => {
  const probe = window.__benchProbe = {frames: 0, peak: 0};
  const memories = [];
  const Memory = WebAssembly.Memory;
  WebAssembly.Memory = function (...args) { const m = new Memory(...args); memories.push(m); return m; };
  WebAssembly.Memory.prototype = Memory.prototype;
  const instantiate = WebAssembly.instantiate, streaming = WebAssembly.instantiateStreaming;
  const keep = r => { const exports = (r.instance || r).exports || {};
    for (const v of Object.values(exports)) if (v instanceof Memory) memories.push(v); return r; };
  WebAssembly.instantiate = (...a) => instantiate(...a).then(keep);
  if (streaming) WebAssembly.instantiateStreaming = (...a) => streaming(...a).then(keep);
  const tick = () => {
    probe.frames++;
    for (const m of memories) probe.peak = Math.max(probe.peak, m.buffer.byteLength);
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
})();
"""


def gzip_size(name):
    with open(os.path.join(SITE, name), "rb") as f:
        return len(gzip.compress(f.read(), 9))


def first_frame_ms(browser, site):
    """From the start of navigation to the end of the game's first frame, by the page's own
    clock (its "first frame drawn" line gives performance.now())."""
    game = wg.WebGame(browser, site)
    try:
        game.page.emulate()
        game.page.navigate(game.url(), timeout=60)
        line = game.page.wait_console(lambda t: t.startswith("page: first frame drawn "), 60, what="the first frame")
        return float(line.split()[-2])
    finally:
        game.close()


def championship_fps(browser, site, service, ratio):
    game = wg.WebGame(browser, site)
    page = game.page
    try:
        page.call("Page.addScriptToEvaluateOnNewDocument", {"source": PROBE})
        game.open(ratio=ratio, **{"coupon-endpoint": service.url})
        game.wait_screen("IntroPanel")
        game.tap(wg.SPLASH)
        d = game.wait_screen("Game_Start_Menu")
        if d["fishLevel"] < CHAMPIONSHIP:
            game.tap(wg.COUPON_BUTTON)
            game.wait_screen("Coupon_Menu")
            game.tap(wg.COUPON_FIELD)
            page.type(service.number)
            game.tap(wg.COUPON_INSERT)
            game.wait(lambda d: d["fishLevel"] == CHAMPIONSHIP, 30, "the championship unlocked")
            game.wait(lambda d: "Coupon_Menu" not in d["screen"], 20, "the coupon dialog closing itself")
        d = game.wait(lambda d: "Game_Start_Menu" in d["screen"], 20, "the start menu")
        if "Boast_Menu" in game.settle(1.0)["screen"]:
            # The new car's popup after the coupon: the back key closes it.
            page.key("Escape", "Escape", 27)
            game.wait(lambda d: "Boast_Menu" not in d["screen"], 20, "the new-car popup closed")
            game.settle(1.0)
        game.tap(wg.GO)
        game.wait(lambda d: "Game_Start_Menu" not in d["screen"] and d["wait"], 20, "the tap-to-drive panel")
        level = game.settle(0.5)["level"]
        if level != CHAMPIONSHIP:
            raise AssertionError("the run is at level %d, not the championship" % level)
        game.tap(wg.ROAD)
        game.wait(lambda d: not d["wait"], 20, "the run")
        # The console is not read while counting, so that the driver costs the page nothing.
        page.call("Runtime.disable")
        start = page.evaluate("[__benchProbe.frames, performance.now()]")
        # Steer both cars now and then, as a player does.
        end = time.monotonic() + WINDOW
        while time.monotonic() < end:
            page.tap(wg.LEFT, wg.RIGHT)
            browser.pump(0.7)
        stop = page.evaluate("[__benchProbe.frames, performance.now(), __benchProbe.peak]")
        page.call("Runtime.enable")
        return (stop[0] - start[0]) * 1000.0 / (stop[1] - start[1]), stop[2]
    finally:
        game.close()


def main():
    folder = tempfile.mkdtemp(prefix="quillmere-webbench-")
    first, fps1, fps2, peaks, sent = [], [], [], [], {}
    with Site(SITE) as site:
        for run in range(RUNS):
            service = CouponService(COUPONS, os.path.join(folder, str(run)), site.origin, levels=CHAMPIONSHIP)
            try:
                with cdp.Browser() as browser:
                    before = site.sent
                    first.append(first_frame_ms(browser, site))
                    # What one load of the page fetched (every response is sent whole: no-store).
                    after = site.sent
                    sent = {name: after[name] - before.get(name, 0) for name in after if after[name] > before.get(name, 0)}
                    f1, p1 = championship_fps(browser, site, service, 1.0)
                    f2, p2 = championship_fps(browser, site, service, cdp.PHONE["ratio"])
                fps1.append(f1)
                fps2.append(f2)
                peaks.append(max(p1, p2))
            finally:
                service.close()
            print("run %d: first frame %.0f ms, %.1f fps at ratio 1, %.1f fps at ratio 2.625, heap peak %.1f MiB" %
                  (run + 1, first[-1], fps1[-1], fps2[-1], peaks[-1] / 2**20), file=sys.stderr)

    print("web build: %s; what one load of the page downloads:" % SITE)
    print("%-24s %12s %12s" % ("file", "bytes", "gzip -9"))
    packed = {name: gzip_size(name) for name in sent}
    for name in sorted(sent):
        print("%-24s %12d %12d" % (name, sent[name], packed[name]))
    print("%-24s %12d %12d" % ("total", sum(sent.values()), sum(packed.values())))
    print("medians of %d runs (headless chromium, software WebGL, %d cores):" % (RUNS, len(os.sched_getaffinity(0))))
    print("  navigation to first drawn frame  %8.0f ms   (runs: %s)" % (statistics.median(first),
                                                                      " ".join("%.0f" % x for x in first)))
    print("  championship fps, 412x915 @1     %8.1f      (runs: %s)" % (statistics.median(fps1),
                                                                      " ".join("%.1f" % x for x in fps1)))
    print("  championship fps, 412x915 @2.625 %8.1f      (runs: %s)" % (statistics.median(fps2),
                                                                      " ".join("%.1f" % x for x in fps2)))
    print("  wasm heap peak                   %8.1f MiB  (runs: %s)" % (statistics.median(peaks) / 2**20,
                                                                      " ".join("%.1f" % (x / 2**20) for x in peaks)))


if __name__ == "__main__":
    main()
