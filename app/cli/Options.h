#pragma once
// The command line of the quillmere executable.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

// A touch that goes down in `frame` (counted from 1) and lifts in the next.
struct Tap {
    std::int64_t frame = 1;
    float x = 0.0f;
    std::optional<float> y;  // the screen's middle when not given
};

struct Options {
    bool headless = false;
    std::optional<std::int64_t> frames;  // stop after this many frames
    std::optional<std::uint64_t> seed;   // seeds every random source
    std::optional<int> level;            // set this level up and start it at once
    std::vector<Tap> taps;               // taps of one frame are separate fingers
    std::vector<std::int64_t> backs;     // frames in which the back key is pressed
    int width = 540;
    int height = 960;
    float dpi = 160.0f;
    bool autoplay = false;
    bool explore = false;                // the bot also visits the main menu's screens each loop
    float botSkill = 1.0f;               // chance that the bot makes a lane change it wants
    std::optional<int> runs;             // stop after this many runs have ended
    // A test aid, left out of --help: every level's goal distance (the championship keeps
    // its own), so that a test can make a level the bot cannot finish.
    std::optional<int> goalOverride;
    std::optional<std::string> trace;    // file, or "-" for standard output
    std::optional<std::string> screenshot;
    bool mute = false;
    std::optional<std::string> dataDir;  // the app's own folder instead of the user's data home
    bool signInFails = false;            // --signin fail: every game-services sign-in fails
    bool stats = false;                  // print frame rate, start-up time and memory at exit
    std::optional<std::string> lang;     // the system language's code, instead of the platform's
    // How the desktop advert services behave: ready, client, network, none or skip.
    std::string ads = "ready";
    // The coupon dialog: a number typed and inserted after the splash, and where it goes.
    std::optional<std::string> coupon;
    std::optional<std::string> couponEndpoint;  // a whole http(s) address, path included
    bool help = false;
    bool version = false;
    // Set by the page's entry, never from the command line: a browser's WebGL2 (OpenGL ES 3),
    // one thread, frames paced by the browser.
    bool browser = false;
};

struct ParseResult {
    Options options;
    std::string error;  // one line naming the option at fault; empty when the command line is good
};

// Limits of the numbers the command line takes.
inline constexpr std::int64_t kMaxFrames = 1'000'000'000'000;  // years of play at 50 frames a second
inline constexpr int kMinSide = 64, kMaxSide = 8192;
inline constexpr float kMinDpi = 1.0f, kMaxDpi = 2000.0f;
inline constexpr float kMinBotSkill = 0.0f, kMaxBotSkill = 1.0f;

ParseResult ParseOptions(int argc, const char* const* argv);
std::string Usage();
// "quillmere" and the build's version.
std::string VersionLine();

}  // namespace app
