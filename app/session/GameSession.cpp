#include "app/session/GameSession.h"

#include "data/Data.h"
#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "run/MainCamera.h"
#include "ui/Coupon_Menu.h"
#include "ui/Game_Continue_Menu.h"
#include "ui/Game_Start_Menu.h"
#include "ui/UI_Control.h"

#include <algorithm>
#include <random>
#include <string>

namespace app {

namespace {
constexpr std::int64_t kPreviewFrames = 500;

// The coupon dialog's status line as one line of output, with what it means for a reader
// of the terminal (the dialog's lines are Korean in every language).
std::string CouponOutcome(const std::string& status) {
    std::string line;
    for (char c : status)
        if (c != '\n') line.push_back(c);  // the line break is followed by a space of its own
    const char* meaning = "";
    if (status == Coupon_Menu::kDone) meaning = "done: the levels are unlocked";
    else if (status == Coupon_Menu::kApplying) meaning = "nothing unlocked: the coupon is unknown or used";
    else if (status == Coupon_Menu::kMalformed) meaning = "not a coupon number";
    else if (status == Coupon_Menu::kUnusable) meaning = "the coupon cannot be used";
    else if (status == Coupon_Menu::kNoConnection) meaning = "the coupon cannot be used, or no connection";
    return "coupon: " + line + (*meaning ? std::string(" (") + meaning + ")" : std::string());
}
// Room for the summaries of a usual session; a huge --runs must not reserve them all up front.
constexpr int kReservedSummaries = 1024;
}

GameSession::GameSession(engine::Engine& engine, GameScene& scene, const Options& options, std::FILE* summaryOut)
    : engine_(engine), scene_(scene), options_(options), summaryOut_(summaryOut) {
    frameLimit_ = options.frames;
    runLimit_ = options.runs;
    if (options.couponEndpoint && scene.couponMenu) scene.couponMenu->Endpoint = *options.couponEndpoint;
    // Headless with a coupon alone, the run ends with the redemption.
    endsWithCoupon_ = options.headless && options.coupon && !options.autoplay && !frameLimit_ && !runLimit_;
    couponToReport_ = options.headless && options.coupon;
    if (options.headless && !frameLimit_ && !runLimit_ && !endsWithCoupon_) {
        // A headless run always ends by itself.
        if (options.level || options.autoplay) runLimit_ = 1;
        else frameLimit_ = kPreviewFrames;
    }
    loopEndsWithRun_ = options.headless && !options.autoplay;
    if (options.autoplay || options.coupon) {
        // Its own generator: the game's random sources draw exactly as without the bot.
        const std::uint64_t seed = options.seed ? *options.seed : std::random_device{}();
        bot_.emplace(engine, scene, options.botSkill, seed);
        bot_->coupon = options.coupon.value_or("");
        bot_->playsLoops = options.autoplay;
        bot_->explore = options.explore;
    }
    if (options.trace) trace_ = std::make_unique<TraceWriter>(*options.trace);
    summaries_.reserve(static_cast<size_t>(runLimit_ ? std::min(*runLimit_, kReservedSummaries) : 64));
}

void GameSession::StartUp() {
    // Options count frames from 1; the script counts the frames already run. Taps of one
    // frame are separate fingers, so two of them are two touches, not one touch moved.
    const auto& taps = options_.taps;
    for (size_t i = 0; i < taps.size(); ++i) {
        const int finger = static_cast<int>(
            std::count_if(taps.begin(), taps.begin() + static_cast<std::ptrdiff_t>(i),
                          [&](const Tap& t) { return t.frame == taps[i].frame; }));
        const float y = taps[i].y.value_or(engine_.screenHeight() * 0.5f);
        engine_.script().ScheduleTap(taps[i].frame - 1, glm::vec2(taps[i].x, y), finger);
    }
    for (const std::int64_t frame : options_.backs) engine_.script().ScheduleKey(frame - 1, engine::Key::Escape);
    engine_.RunPendingStarts();
    if (options_.level) {
        // Past the splash and the start menu, the start panel tapped at once.
        GoAndStart(scene_, *options_.level);
        runStarted_ = true;
        runStartFrame_ = engine_.frameCount();
    }
    WatchRun();
    if (trace_) trace_->Write(0, scene_);
    seenEndedRuns_ = scene_.continueMenu->endedRuns;
}

bool GameSession::PickingCar() const {
    const Game_Start_Menu* menu = scene_.startMenu;
    return menu && menu->ActiveStateGet() && menu->Go_View->activeInHierarchy();
}

void GameSession::OnRunEnded() {
    RunSummary& s = lastRun_;
    s.level = MainCamera::game_Level;
    s.success = MainCamera::GameCarSuccess_Bool;
    s.distance = MainCamera::running_Distance;
    s.goal = MainCamera::goal_Target_Z_Distance;
    s.frames = engine_.frameCount() - runStartFrame_;
    s.firstCarChange = firstCarChange_;
    runEnded_ = true;
    if (loopEndsWithRun_) OnLoopEnded();
}

void GameSession::OnLoopEnded() {
    runEnded_ = false;
    runStarted_ = false;
    firstCarChange_.reset();
    summaries_.push_back(lastRun_);
    const RunSummary& s = lastRun_;
    if (runLimit_ && summaryOut_) {
        std::fprintf(summaryOut_, "run %zu: level %d %s distance %d goal %d frames %lld", summaries_.size(), s.level,
                     s.success ? "success" : "crash", s.distance, s.goal, static_cast<long long>(s.frames));
        if (s.firstCarChange) std::fprintf(summaryOut_, " first change %lld", static_cast<long long>(*s.firstCarChange));
        std::fputc('\n', summaryOut_);
        std::fflush(summaryOut_);
    }
    if (runLimit_ && static_cast<int>(summaries_.size()) >= *runLimit_) finished_ = true;
}

void GameSession::WatchRun() {
    const MainCamera& camera = *scene_.mainCamera;
    if (options_.goalOverride && !camera.championShip_Check) MainCamera::goal_Target_Z_Distance = *options_.goalOverride;
    // The change point moves on by its gap at each change, from the gap itself at set-up.
    if (runStarted_ && !firstCarChange_ && camera.championShip_Check &&
        camera.championShip_CarChange_Distance > camera.championShip_CarChange_Distance_Gap)
        firstCarChange_ = engine_.frameCount() - runStartFrame_;
}

bool GameSession::Frame() {
    if (finished_) return false;
    if (bot_) bot_->Decide();
    const std::int64_t frame = engine_.frameCount();
    const bool last = (frameLimit_ && frame + 1 >= *frameLimit_);
    if (last && screenshotWriter && options_.screenshot) screenshotWriter(*options_.screenshot);
    const bool waiting = MainCamera::GameStartWait_Bool;
    engine_.Step();
    // The loop's run counts from the frame of its start tap; a continue keeps counting.
    if (!runStarted_ && waiting && !MainCamera::GameStartWait_Bool) {
        runStarted_ = true;
        runStartFrame_ = frame;
    }
    WatchRun();
    if (trace_) trace_->Write(engine_.frameCount(), scene_);
    if (scene_.continueMenu->endedRuns != seenEndedRuns_) {
        seenEndedRuns_ = scene_.continueMenu->endedRuns;
        OnRunEnded();
    } else if (runEnded_ && PickingCar()) {
        OnLoopEnded();
    }
    if (last || engine_.quitRequested()) finished_ = true;
    if (couponToReport_ && bot_->CouponRedemptionEnded()) {
        // Headless, nobody sees the dialog: its outcome is printed once.
        couponToReport_ = false;
        if (summaryOut_ && scene_.couponMenu) {
            std::fprintf(summaryOut_, "%s\n", CouponOutcome(scene_.couponMenu->StatusText->text).c_str());
            std::fflush(summaryOut_);
        }
    }
    if (endsWithCoupon_ && bot_->CouponRedemptionEnded()) finished_ = true;
    if (finished_ && !last && screenshotWriter && options_.screenshot) {
        // Ended by the run count or a quit: capture one more frame as it stands.
        screenshotWriter(*options_.screenshot);
        engine_.Step();
    }
    return !finished_;
}

void GameSession::RunToEnd() {
    while (Frame()) {
    }
    if (trace_) trace_->Close();
}

}  // namespace app
