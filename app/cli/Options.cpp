#include "app/cli/Options.h"

#include "app/cli/RealFromChars.h"

#include "engine/core/EchoedValue.h"
#include "engine/core/Input.h"
#include "platform/ads/desktop/DesktopAdsMode.h"
#include "platform/http/HttpUrl.h"
#include "run/GameRules.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#ifndef QUILLMERE_VERSION
// Used when the build does not define a version, so the file still compiles and VersionLine ends
// in "unknown".
#define QUILLMERE_VERSION "unknown"
#endif

namespace app {

namespace {

// A value its option's rule refuses: what is wrong with it. CLI11 names the option before
// it ("--level: 99 is not a level (0 to 89)").
[[noreturn]] void Refuse(const std::string& what) { throw CLI::ValidationError(what); }

// The standard library's reading, or ours where it has none for real numbers.
template <class T>
std::from_chars_result FromChars(std::string_view s, T& out) {
#if !defined(__cpp_lib_to_chars)
    if constexpr (std::is_floating_point_v<T>)
        return RealFromChars(s, out);
    else
#endif
        return std::from_chars(s.data(), s.data() + s.size(), out);
}

// Whole-string numbers only, no spaces, signs or hex, so "12x" and " 5" are refused.
template <class T>
bool ParseNumber(std::string_view s, T& out) {
    if (s.empty()) return false;
    const char* end = s.data() + s.size();
    auto [p, ec] = FromChars(s, out);
    return ec == std::errc() && p == end;
}

// Whether a number from_chars finds out of range is too small rather than too large: the
// power of ten of its first significant digit, exponent counted, is negative.
bool TooSmall(std::string_view s) {
    if (s.starts_with('-')) s.remove_prefix(1);
    const size_t e = s.find_first_of("eE");
    const std::string_view mantissa = s.substr(0, e);
    const size_t point = std::min(mantissa.find('.'), mantissa.size());
    const size_t first = mantissa.find_first_not_of("0.");
    if (first == std::string_view::npos) return true;
    const long long digit = first < point ? static_cast<long long>(point - first) - 1
                                          : -static_cast<long long>(first - point);
    // The exponent only counts by its sign and rough size: it saturates far beyond a
    // double's range and any mantissa's length a command line holds.
    constexpr long long kFar = 1'000'000'000'000;
    long long exponent = 0;
    if (e != std::string_view::npos) {
        std::string_view x = s.substr(e + 1);
        const bool negative = x.starts_with('-');
        if (negative || x.starts_with('+')) x.remove_prefix(1);
        for (char c : x) exponent = std::min(exponent * 10 + (c - '0'), kFar);
        if (negative) exponent = -exponent;
    }
    return digit + exponent < 0;
}

// A real number: what it is, near enough for range checks, and the float it becomes.
struct RealNumber {
    double exact = 0.0;
    float value = 0.0f;
};

// Whole-string finite numbers only: "nan" would slip through every range check after it.
// from_chars calls a number too small for its type out of range, as it does one too
// large; "1e-50" is still that number, a float of 0 or nearly. Below a double's range it
// is checked as the smallest double of its sign, which lies on the number's side of
// every bound here.
bool ParseReal(std::string_view s, RealNumber& out) {
    if (s.empty()) return false;
    const char* end = s.data() + s.size();
    const auto [p, ec] = FromChars(s, out.exact);
    if (p != end) return false;
    if (ec == std::errc::result_out_of_range && TooSmall(s))
        out.exact = std::copysign(std::numeric_limits<double>::denorm_min(), s.starts_with('-') ? -1.0 : 1.0);
    else if (ec != std::errc())
        return false;
    if (!std::isfinite(out.exact) || std::fabs(out.exact) > std::numeric_limits<float>::max()) return false;
    // The float as from_chars rounds it; a number below a float's range rounds here.
    if (!ParseNumber(s, out.value)) out.value = static_cast<float>(out.exact);
    return true;
}

std::string Shown(std::string_view v) { return v.empty() ? "an empty value" : engine::EchoedValue(v); }

// Being a plain function, this wins over the template below for a float. %g prints the limit 2000
// as "2000", where std::to_string would give "2000.000000".
std::string Text(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}
template <class T>
std::string Text(T v) {
    return std::to_string(v);
}

template <class T>
T Whole(std::string_view v, T lo, T hi, std::string_view noun) {
    T n{};
    if (!ParseNumber(v, n) || n < lo || n > hi)
        Refuse(Shown(v) + " is not " + std::string(noun) + " (" + Text(lo) + " to " + Text(hi) + ")");
    return n;
}

float Real(std::string_view v, float lo, float hi, std::string_view noun) {
    RealNumber n;
    if (!ParseReal(v, n) || n.exact < lo || n.exact > hi)
        Refuse(Shown(v) + " is not " + std::string(noun) + " (" + Text(lo) + " to " + Text(hi) + ")");
    return n.value;
}

std::int64_t Frame(std::string_view v) { return Whole<std::int64_t>(v, 1, kMaxFrames, "a frame"); }

// A coordinate on a screen `extent` pixels long: 0 up to, not including, the far edge.
float OnScreen(std::string_view axis, std::string_view v, int extent, std::string_view whole) {
    RealNumber n;
    if (!ParseReal(v, n) || n.exact < 0 || n.exact >= extent)
        Refuse(std::string(axis) + " " + Shown(v) + " is not on the screen (0 to below " + Text(extent) + ", from " +
               Shown(whole) + ")");
    // Just below the edge may round onto it as a float; it stays on the screen.
    return std::min(n.value, std::nextafter(static_cast<float>(extent), 0.0f));
}

Tap ParseTap(std::string_view v, int width, int height) {
    const size_t colon = v.find(':');
    if (colon == std::string_view::npos) Refuse(Shown(v) + " is not FRAME:X or FRAME:X,Y");
    Tap tap;
    tap.frame = Frame(v.substr(0, colon));
    const std::string_view point = v.substr(colon + 1);
    const size_t comma = point.find(',');
    tap.x = OnScreen("x", point.substr(0, comma), width, v);
    if (comma != std::string_view::npos) tap.y = OnScreen("y", point.substr(comma + 1), height, v);
    return tap;
}

void ParseSize(std::string_view v, Options& o) {
    const size_t x = v.find('x');
    if (x == std::string_view::npos || !ParseNumber(v.substr(0, x), o.width) ||
        !ParseNumber(v.substr(x + 1), o.height) || o.width < kMinSide || o.height < kMinSide ||
        o.width > kMaxSide || o.height > kMaxSide)
        Refuse(Shown(v) + " is not WIDTHxHEIGHT (" + Text(kMinSide) + " to " + Text(kMaxSide) + " pixels each)");
}

std::string PathValue(const std::string& v, std::string_view what) {
    if (v.empty()) Refuse("needs " + std::string(what));
    return v;
}

// A language code as platforms write them: a language of letters, then subtags of letters
// and digits after '-' or '_' ("ko", "zh-Hant", "pt_BR"). Codes of other languages pass;
// the game shows those in English.
std::string LanguageCode(std::string_view v) {
    auto alpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    auto alnum = [&](char c) { return alpha(c) || (c >= '0' && c <= '9'); };
    bool good = !v.empty() && v.size() <= 35;
    size_t part = 0, length = 0;
    for (size_t i = 0; good && i <= v.size(); ++i) {
        if (i == v.size() || v[i] == '-' || v[i] == '_') {
            good = part == 0 ? length >= 2 && length <= 8 : length >= 1 && length <= 8;
            ++part;
            length = 0;
        } else {
            good = part == 0 ? alpha(v[i]) : alnum(v[i]);
            ++length;
        }
    }
    if (!good) Refuse(Shown(v) + " is not a language code (such as en, ko, ja, zh-Hans, zh-Hant, fr)");
    return std::string(v);
}

// What --coupon types into the coupon field: any text the field takes (the dialog itself
// tells a malformed number), without control characters.
constexpr size_t kMaxCouponText = 16;
std::string CouponText(std::string_view v) {
    if (v.empty() || v.size() > kMaxCouponText)
        Refuse("needs the text to type, 1 to " + Text(kMaxCouponText) + " characters");
    for (unsigned char c : v)
        if (c < 0x20 || c == 0x7F) Refuse("must not carry control characters");
    return std::string(v);
}

std::string CouponEndpoint(std::string_view v) {
    if (const std::string problem = platform::HttpUrl::Problem(v); !problem.empty()) Refuse(Shown(v) + " " + problem);
    return std::string(v);
}

// An option's rule as CLI11 runs it: `read` takes the value into the options or refuses
// it, so each value is parsed once, by the code that checks it.
template <class Read>
CLI::Validator Rule(Read read) {
    return CLI::Validator(
        [read](std::string& v) {
            read(std::as_const(v));
            return std::string();
        },
        "");
}

// An option of one value with its rule. Given again, the last value counts and the earlier
// ones are not read at all (CLI11 counts them below index 0).
template <class Read>
CLI::Option* Single(CLI::App& cli, const char* name, Read read) {
    return cli.add_option(name)
        ->expected(1)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast)
        ->check(Rule(read).application_index(0));
}

// An option that may be repeated, every value read in the order given.
template <class Read>
CLI::Option* Repeated(CLI::App& cli, const char* name, Read read) {
    return cli.add_option(name)->expected(1)->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)->check(Rule(read));
}

// Two options that cannot go together, refused in the first one's words:
// "--coupon: goes through the splash ...; it cannot be used with --level".
struct Exclusion {
    std::string option, other, why;
};

void Excludes(std::vector<Exclusion>& exclusions, CLI::Option* option, CLI::Option* other, std::string why) {
    option->excludes(other);
    exclusions.push_back({option->get_name(), other->get_name(), std::move(why)});
}

// CLI11 takes the next word as an option's value whatever it looks like; "--trace --headless"
// must not write a file named "--headless". "-" alone (standard output) and negative
// numbers (refused by their ranges, "-inf" too) pass.
bool LooksLikeOption(std::string_view v) { return v.starts_with("--") || v == "-h"; }

// What CLI11 reads without a second look: an option taken as another's value, and words no
// option takes. Either misreads all that follows it, so it is the first fault.
std::string Misread(CLI::App& cli) {
    for (const CLI::Option* opt : cli.get_options()) {
        if (opt->get_type_size() == 0) continue;  // switches
        for (const std::string& v : opt->results())
            if (LooksLikeOption(v))
                return opt->get_name() + ": needs a value, not the option " +
                       engine::EchoedValue(v.substr(0, v.find('=')));
    }
    const std::vector<std::string> extra = cli.remaining();
    if (extra.empty()) return {};
    const std::string& first = extra.front();
    if (first.size() <= 1 || first[0] != '-') return "unexpected argument " + Shown(first);
    return "unknown option " + engine::EchoedValue(first.starts_with("--") ? first.substr(0, first.find('=')) : first);
}

// The failure formatter: what CLI11 refuses, in one line of the game's own words.
std::string FailureMessage(const CLI::ParseError& e, const std::vector<Exclusion>& exclusions) {
    const std::string what = e.what();
    if (dynamic_cast<const CLI::ValidationError*>(&e)) return what;  // a rule's own words after the option
    if (dynamic_cast<const CLI::ExcludesError*>(&e)) {
        // CLI11 names whichever of the two it met first: "--level excludes --coupon".
        for (const Exclusion& x : exclusions)
            if (what == x.option + " excludes " + x.other || what == x.other + " excludes " + x.option)
                return x.option + ": " + x.why + "; it cannot be used with " + x.other;
    }
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&e)) {
        // CLI11 names a switch without its dashes here: "headless was given a disallowed flag override";
        // a missing value by the option: "--frames: 1 required TEXT missing".
        if (what.find("flag override") != std::string::npos)
            return "--" + what.substr(0, what.find(' ')) + ": takes no value";
        return what.substr(0, what.find(':')) + ": needs a value";
    }
    // CLI11's own words may quote what was typed: one short line all the same.
    return engine::EchoedValue(what);
}

}  // namespace

// Limits are put together from the same constants the converters test, so the help follows when
// those change. Figures typed into the text, such as the default size 540x960, the density 160 and
// the 500 preview frames, have to be kept in step by hand.
std::string Usage() {
    const std::string last = std::to_string(rules::kLastLevel), champ = std::to_string(rules::kChampionshipLevel);
    return "usage: quillmere [options]      (--name value or --name=value)\n"
           "  --headless          run without a window, as fast as the machine allows\n"
           "  --frames N          stop after N frames (1 to " + Text(kMaxFrames) + ")\n"
           "  --seed S            seed every random source (S >= 1), so runs repeat exactly\n"
           "  --level L           set level L up (0-" + last + ", " + champ + " = championship) and start it at\n"
           "                      once, past the splash and the start menu; its end leads into the\n"
           "                      end screens (without it the game starts at the splash)\n"
           "  --tap F:X[,Y]       touch the screen at (X, Y) pixels in frame F; Y defaults to the\n"
           "                      middle; taps of one frame are separate fingers (repeatable)\n"
           "  --back F            press the back key in frame F (repeatable)\n"
           "  --size WxH          screen size in pixels, " + Text(kMinSide) + " to " + Text(kMaxSide) +
           " each (default 540x960)\n"
           "  --dpi D             screen density, " + Text(kMinDpi) + " to " + Text(kMaxDpi) + " (default 160)\n"
           "  --autoplay          a bot plays by tapping: the splash, the highest unlocked car, go,\n"
           "                      the start panel, the road, then game over and no award\n"
           "  --explore           with --autoplay: each loop, before picking its car, the bot\n"
           "                      opens the garage, the laboratory, the coin bonus, the screenshot\n"
           "                      viewer (sharing its picture) and the options, presses a harmless\n"
           "                      button in each and closes it\n"
           "  --bot-skill S       chance (0 to 1, default 1) that the bot makes a lane change it\n"
           "                      wants; repeats under one --seed\n"
           "  --runs N            stop after N whole loops (start tap, run, end screens, back at\n"
           "                      the start menu), printing one line per loop\n"
           "  --trace FILE        write one JSON line per frame to FILE (- for standard output)\n"
           "  --screenshot FILE   write a PNG of the last frame (window only; FILE must be a\n"
           "                      regular file or missing)\n"
           "  --data-dir DIR      keep the game's files in DIR instead of the user's data home\n"
           "  --lang CODE         play in the language CODE (en, ko, ja, zh-Hans, zh-Hant, ru, fr,\n"
           "                      de, ...) instead of the system's; others get English\n"
           "  --mute              no sound\n"
           "  --signin ok|fail    whether game-services sign-ins succeed (default ok)\n"
           "  --ads MODE          the desktop adverts: ready (both services fill, the default),\n"
           "                      client or network (only that one fills), none, or skip\n"
           "                      (every video is closed before its end)\n"
           "  --coupon NUMBER     after the splash, open the coupon dialog, type NUMBER and press\n"
           "                      insert; headless, the run ends with the redemption\n"
           "  --coupon-endpoint URL  the coupon endpoint (http or https, path included) instead\n"
           "                      of the build's\n"
           "  --stats             print frames per second, time to the first frame and peak memory\n"
           "  --version           print the version\n"
           "  --help              this text\n"
           "Headless without --frames or --runs stops after one whole loop (with --autoplay),\n"
           "once the coupon's redemption has ended (with --coupon alone),\n"
           "at the end of the run (with --level alone; nobody answers the end screens) or\n"
           "after 500 frames of the start-up preview.\n";
}

std::string VersionLine() { return std::string("quillmere ") + QUILLMERE_VERSION; }

ParseResult ParseOptions(int argc, const char* const* argv) {
    ParseResult r;
    Options& o = r.options;
    CLI::App cli("quillmere", "quillmere");
    cli.set_help_flag();  // the usage text is our own
    cli.allow_extras();   // reported below in one line of our own
    // Values arrive as text and each option's rule reads it, not CLI11's looser converters
    // ("010" is ten, not eight). CLI11 runs the rules in the order the options are added
    // here, then the exclusions: when a command line has several faults, the first told is
    // the first in this order.
    Single(cli, "--frames", [&o](const std::string& v) { o.frames = Frame(v); });
    Single(cli, "--seed", [&o](const std::string& v) {
        o.seed = Whole<std::uint64_t>(v, 1, std::numeric_limits<std::uint64_t>::max(), "a seed");
    });
    CLI::Option* level = Single(cli, "--level", [&o](const std::string& v) {
        o.level = Whole<int>(v, 0, rules::kChampionshipLevel, "a level");
    });
    Single(cli, "--runs", [&o](const std::string& v) {
        o.runs = Whole<int>(v, 1, std::numeric_limits<int>::max(), "a run count");
    });
    Single(cli, "--goal-override", [&o](const std::string& v) {
        o.goalOverride = Whole<int>(v, 1, std::numeric_limits<int>::max(), "a goal distance");
    });
    Single(cli, "--size", [&o](const std::string& v) { ParseSize(v, o); });  // before --tap, which needs it
    Single(cli, "--dpi", [&o](const std::string& v) { o.dpi = Real(v, kMinDpi, kMaxDpi, "a density"); });
    Single(cli, "--bot-skill",
           [&o](const std::string& v) { o.botSkill = Real(v, kMinBotSkill, kMaxBotSkill, "a skill"); });
    Single(cli, "--trace",
           [&o](const std::string& v) { o.trace = PathValue(v, "a file name, or - for standard output"); });
    CLI::Option* screenshot =
        Single(cli, "--screenshot", [&o](const std::string& v) { o.screenshot = PathValue(v, "a file name"); });
    Single(cli, "--data-dir", [&o](const std::string& v) { o.dataDir = PathValue(v, "a folder"); });
    Single(cli, "--lang", [&o](const std::string& v) { o.lang = LanguageCode(v); });
    Single(cli, "--signin", [&o](const std::string& v) {
        if (v != "ok" && v != "fail") Refuse("takes ok or fail, not " + Shown(v));
        o.signInFails = v == "fail";
    });
    Single(cli, "--ads", [&o](const std::string& v) {
        if (!platform::ads::ParseDesktopAdsMode(v)) Refuse(Shown(v) + " is not ready, client, network, none or skip");
        o.ads = v;
    });
    std::vector<Exclusion> exclusions;
    Excludes(exclusions, Single(cli, "--coupon", [&o](const std::string& v) { o.coupon = CouponText(v); }), level,
             "goes through the splash and the start menu");
    Single(cli, "--coupon-endpoint", [&o](const std::string& v) { o.couponEndpoint = CouponEndpoint(v); });
    std::map<std::int64_t, int> fingers;  // taps per frame
    Repeated(cli, "--tap", [&o, &fingers](const std::string& v) {
        o.taps.push_back(ParseTap(v, o.width, o.height));
        if (++fingers[o.taps.back().frame] > engine::Input::kMaxTouches)
            Refuse("more than " + Text(engine::Input::kMaxTouches) + " taps in frame " + Text(o.taps.back().frame));
    });
    Repeated(cli, "--back", [&o](const std::string& v) { o.backs.push_back(Frame(v)); });
    // Switches take no value: "--headless=false" is refused rather than read. They come
    // after the values, so CLI11 meets --level before --headless and tells --coupon's
    // exclusion before --screenshot's.
    auto flag = [&cli](const char* name, bool& into) { return cli.add_flag(name, into)->disable_flag_override(); };
    Excludes(exclusions, screenshot, flag("--headless", o.headless), "needs a window");
    flag("--autoplay", o.autoplay);
    flag("--explore", o.explore);
    flag("--mute", o.mute);
    flag("--stats", o.stats);
    flag("-h,--help", o.help);
    flag("--version", o.version);

    // A value's rule and an exclusion are met only once every word has been read; a word
    // misread among them (Misread) is the first fault all the same.
    std::string refused;
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ValidationError& e) {
        refused = FailureMessage(e, exclusions);
    } catch (const CLI::ExcludesError& e) {
        refused = FailureMessage(e, exclusions);
    } catch (const CLI::ParseError& e) {  // the words themselves: a value missing, a switch given one
        r.error = FailureMessage(e, exclusions);
        return r;
    }
    r.error = Misread(cli);
    if (r.error.empty()) r.error = refused;
    return r;
}

}  // namespace app
