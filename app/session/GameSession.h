#pragma once
// Runs the game as the command line asks: start-up, the level to start, the bot,
// whole loops (start tap, run, the end screens, back to the start menu) with their
// summary lines, the trace and the frame limit.
#include "app/cli/Options.h"
#include "app/scene/GameScene.h"
#include "app/session/AutoplayBot.h"
#include "app/session/TraceWriter.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class Engine;
}

namespace app {

struct RunSummary {
    int level = 0;
    bool success = false;
    int distance = 0;
    int goal = 0;
    std::int64_t frames = 0;
    // Championship: frames from the start tap to the first car change, when one came.
    std::optional<std::int64_t> firstCarChange;
};

class GameSession {
public:
    // The scene must already be built in `engine`.
    GameSession(engine::Engine& engine, GameScene& scene, const Options& options, std::FILE* summaryOut = stdout);

    // Start-up (every component's Start), then the level of --level, then the first trace line.
    // Without --level the splash shows over the cruising championship, as at a real start.
    void StartUp();
    // Frames until the limit, the run count, or a quit.
    void RunToEnd();
    // One frame with everything the session does around it. False once the session is over.
    bool Frame();

    const std::vector<RunSummary>& summaries() const { return summaries_; }

    // Called with the path after the last frame, in a window, to write the screenshot.
    std::function<void(const std::string&)> screenshotWriter;

private:
    void OnRunEnded();
    void OnLoopEnded();
    // Whether the start menu is back in its picking mode (a loop's end).
    bool PickingCar() const;
    // After a step: the test aid's goal over the one the set-up took, and the frame of the
    // championship's first car change.
    void WatchRun();

    engine::Engine& engine_;
    GameScene& scene_;
    Options options_;
    std::FILE* summaryOut_;
    std::optional<AutoplayBot> bot_;
    std::unique_ptr<TraceWriter> trace_;
    std::vector<RunSummary> summaries_;
    int seenEndedRuns_ = 0;
    std::int64_t runStartFrame_ = 0;
    bool runStarted_ = false;  // the loop's first start tap has come
    bool runEnded_ = false;    // the loop's run has ended; the end screens are up
    RunSummary lastRun_;
    std::optional<std::int64_t> firstCarChange_;  // of the loop under way
    // Headless without the bot nobody answers the end screens: the loop ends with its run.
    bool loopEndsWithRun_ = false;
    std::optional<std::int64_t> frameLimit_;
    std::optional<int> runLimit_;
    bool finished_ = false;
    bool endsWithCoupon_ = false;
    bool couponToReport_ = false;  // headless: the coupon's outcome is still to be printed
};

}  // namespace app
