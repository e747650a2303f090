#pragma once
// The command line of the quillmere executable.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    std::optional<std::int64_t> frames;  // stop after this many frames
    std::optional<std::uint64_t> seed;   // seeds every random source
    std::optional<int> level;            // set this level up and start it at once
    std::vector<std::pair<std::int64_t, float>> taps;  // (frame, screen x)
    int width = 540;
    int height = 960;
    float dpi = 160.0f;
    bool autoplay = false;
    std::optional<int> runs;             // stop after this many runs have ended
    std::optional<std::string> trace;    // file, or "-" for standard output
    std::optional<std::string> screenshot;
    bool mute = false;
    std::optional<std::string> dataDir;  // the app's own folder instead of the user's data home
    bool stats = false;                  // print frame rate, start-up time and memory at exit
    bool help = false;
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line is good
};

ParseResult ParseOptions(int argc, const char* const* argv);
std::string Usage();

}  // namespace app
