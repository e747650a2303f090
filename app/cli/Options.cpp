#include "app/cli/Options.h"

#include "run/GameRules.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace app {

namespace {

template <class T>
bool ParseNumber(std::string_view s, T& out) {
    if (s.empty()) return false;
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end;
}

// Only finite numbers: "nan" would slip through every range check after it.
bool ParseFloat(std::string_view s, float& out) {
    return ParseNumber(s, out) && std::isfinite(out);
}

const std::string kLastLevel = std::to_string(rules::kLastLevel);
const std::string kChampionship = std::to_string(rules::kChampionshipLevel);

}  // namespace

std::string Usage() {
    return "usage: quillmere [options]\n"
           "  --headless          run without a window, as fast as the machine allows\n"
           "  --frames N          stop after N frames (N >= 1)\n"
           "  --seed S            seed every random source (S >= 1), so runs repeat exactly\n"
           "  --level L           set level L up (0-" + kLastLevel + ", " + kChampionship +
           " = championship) and start it at once\n"
           "  --tap F:X           touch the screen at x = X pixels in frame F (repeatable)\n"
           "  --size WxH          screen size in pixels (default 540x960)\n"
           "  --dpi D             screen density (default 160)\n"
           "  --autoplay          a bot drives by tapping\n"
           "  --runs N            stop after N runs have ended, printing one line per run\n"
           "  --trace FILE        write one JSON line per frame to FILE (- for standard output)\n"
           "  --screenshot FILE   write a PNG of the last frame (window only)\n"
           "  --mute              no sound\n"
           "  --stats             print frames per second, time to the first frame and peak memory\n"
           "  --help              this text\n"
           "Headless without --frames or --runs stops after one run (with --level or\n"
           "--autoplay) or after 500 frames of the start-up preview.\n";
}

ParseResult ParseOptions(int argc, const char* const* argv) {
    ParseResult r;
    Options& o = r.options;
    auto fail = [&r](std::string msg) {
        r.error = std::move(msg);
        return r;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        auto value = [&](std::string_view& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string_view v;
        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--autoplay") {
            o.autoplay = true;
        } else if (arg == "--mute") {
            o.mute = true;
        } else if (arg == "--stats") {
            o.stats = true;
        } else if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--frames") {
            std::int64_t n = 0;
            if (!value(v) || !ParseNumber(v, n) || n < 1) return fail("--frames needs a whole number of 1 or more");
            o.frames = n;
        } else if (arg == "--seed") {
            std::uint64_t s = 0;
            if (!value(v) || !ParseNumber(v, s) || s < 1) return fail("--seed needs a whole number of 1 or more");
            o.seed = s;
        } else if (arg == "--level") {
            int l = 0;
            if (!value(v) || !ParseNumber(v, l) || l < 0 || l > rules::kChampionshipLevel)
                return fail("--level needs a level from 0 to " + kLastLevel + ", or " + kChampionship +
                            " for the championship");
            o.level = l;
        } else if (arg == "--tap") {
            std::int64_t f = 0;
            float x = 0;
            const size_t colon = value(v) ? v.find(':') : std::string_view::npos;
            if (colon == std::string_view::npos || !ParseNumber(v.substr(0, colon), f) || f < 1 ||
                !ParseFloat(v.substr(colon + 1), x) || x < 0)
                return fail("--tap needs FRAME:X, a frame of 1 or more and an x of 0 or more pixels");
            o.taps.emplace_back(f, x);
        } else if (arg == "--size") {
            const size_t x = value(v) ? v.find('x') : std::string_view::npos;
            int w = 0, h = 0;
            if (x == std::string_view::npos || !ParseNumber(v.substr(0, x), w) || !ParseNumber(v.substr(x + 1), h) ||
                w < 64 || h < 64 || w > 8192 || h > 8192)
                return fail("--size needs WIDTHxHEIGHT, each from 64 to 8192 pixels");
            o.width = w;
            o.height = h;
        } else if (arg == "--dpi") {
            float d = 0;
            if (!value(v) || !ParseFloat(v, d) || d < 50 || d > 1000) return fail("--dpi needs a density from 50 to 1000");
            o.dpi = d;
        } else if (arg == "--runs") {
            int n = 0;
            if (!value(v) || !ParseNumber(v, n) || n < 1) return fail("--runs needs a whole number of 1 or more");
            o.runs = n;
        } else if (arg == "--trace") {
            if (!value(v) || v.empty()) return fail("--trace needs a file name, or - for standard output");
            o.trace = std::string(v);
        } else if (arg == "--screenshot") {
            if (!value(v) || v.empty()) return fail("--screenshot needs a file name");
            o.screenshot = std::string(v);
        } else {
            return fail("unknown option '" + std::string(arg) + "'");
        }
    }
    for (const auto& [frame, x] : o.taps)
        if (x >= static_cast<float>(o.width))
            return fail("--tap x " + std::to_string(static_cast<int>(x)) + " is outside the screen width " +
                        std::to_string(o.width));
    return r;
}

}  // namespace app
