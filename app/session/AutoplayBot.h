#pragma once
// A player that plays by touch, through the same scripted input as a finger. On the road
// it looks at the traffic ahead in each car's two lanes and switches lane when the lane
// it is in closes up and the other one is clearer. Given the scene, it also plays the
// menus: it finds the shown button bound to what it wants done and taps its centre.
#include "engine/core/Random.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

namespace engine {
class Button;
class Engine;
class GameObject;
class UiElement;
}  // namespace engine
class MainCamera;
class FishObject;

namespace app {

struct GameScene;

class AutoplayBot {
public:
    // Drives only: runs are started by whoever holds the bot.
    AutoplayBot(engine::Engine& engine, MainCamera& mainCamera, FishObject& fish)
        : engine_(engine), main_(mainCamera), fish_(fish) {}
    // Drives and plays the menus of `scene`: splash, car, go, the start panel, then after
    // a run the continue offer, the result screen and the new-car popup. `seed` drives
    // the skill draws only, so a weaker bot repeats under one seed.
    AutoplayBot(engine::Engine& engine, GameScene& scene, float skill, std::uint64_t seed);

    // The chance (0 to 1) that a lane change the bot wants is carried out.
    float skill = 1.0f;
    // Which car the start menu picks; the highest unlocked one when empty. Must name an
    // unlocked car.
    std::function<int()> carChoice;
    // Text to redeem in the coupon dialog before anything else: the splash, the dialog's
    // opener, the field, the text, insert. Empty: no coupon.
    std::string coupon;
    // Whether the bot plays the loop (menus and the road) once the coupon is done.
    bool playsLoops = true;
    // Whether each loop, before its car is picked, also visits the main menu's screens in
    // turn: the garage, the laboratory, the coin bonus, the screenshot viewer and the
    // options, pressing one harmless button in each and closing it again.
    bool explore = false;
    // The coupon's insert has been pressed and its redemption has ended (done, a failure
    // line, or an answer that unlocks nothing).
    bool CouponRedemptionEnded() const;

    // Looks at the game after a frame and schedules the taps for the next one. Throws
    // std::runtime_error when a button it needs cannot be pressed (covered, out of its
    // list's view, or pressing it changes nothing): a fault of the menus.
    void Decide();

    // One player car's two lanes as the bot sees them, lane 0 the left one of its pair: how
    // far ahead the nearest traffic car is (a car just behind counts, at a small negative
    // gap) and whether a car is alongside.
    struct LaneView {
        float gap[2] = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
        bool beside[2] = {false, false};
    };
    // Takes a traffic car at `traffic` into the view of a player car at `car` whose lanes
    // lie at x = laneX[0] and laneX[1].
    static void See(LaneView& view, glm::vec3 traffic, glm::vec3 car, const float (&laneX)[2]);
    // Whether a player car keeping to its right lane (`rightLane`) or its left one should
    // change lane now: its lane closes up within what its speed over its stream's needs to
    // get out, nothing is alongside in the other lane, and that lane is clearer.
    static bool WantsChange(const LaneView& view, bool rightLane, float carSpeed, float streamSpeed);

private:
    void LookAtTraffic(LaneView (&view)[2]) const;
    void Drive(std::int64_t next);
    // Presses what the shown screens ask for; false when no menu needs anything.
    bool PlayMenus(std::int64_t next);
    void PickAndGo(std::int64_t next);
    // One step of the visit to the main menu's screens; false once all are visited.
    bool Explore(std::int64_t next);
    // What the screen being visited asks for now that it shows.
    void ActInVisit(std::int64_t next);
    void BackKey(std::int64_t next);
    // One step of the coupon sequence; false once it has nothing more to do.
    bool RedeemCoupon(std::int64_t next);
    // Taps the centre of `button` in frame `next`, after checking that the tap lands on it.
    void Press(engine::Button& button, std::int64_t next);
    // Taps the centre of a widget that is not a button (a text field), checking it is on top there.
    void Touch(const engine::UiElement& element, std::int64_t next);
    // Taps `at` in frame `next` for `what`, counting presses of the same widget in a row.
    void TapCentre(const void* what, const std::string& description, glm::vec2 at, std::int64_t next);
    // The active button under `root` bound to `operation` (with `argument`, when given).
    static engine::Button* Find(engine::GameObject& root, std::string_view operation,
                                std::optional<int> argument = std::nullopt);
    engine::Button& Need(engine::GameObject& root, std::string_view operation,
                         std::optional<int> argument = std::nullopt);

    engine::Engine& engine_;
    MainCamera& main_;
    FishObject& fish_;
    GameScene* scene_ = nullptr;
    engine::Random random_{1};
    std::int64_t lastTap_[2] = {-100, -100};
    // Per car: whether the lane change wanted now was drawn, and whether it is carried out.
    bool drawn_[2] = {false, false};
    bool carryOut_[2] = {true, true};
    std::int64_t waitUntil_ = 0;  // a menu tap is under way until this frame
    const void* lastPressed_ = nullptr;
    int samePresses_ = 0;
    bool carPicked_ = false;
    bool videoTried_ = false;  // a video was taken for the offer showing now
    bool adWasShowing_ = false;
    bool couponTyped_ = false;
    // The visit: the screen under way (an index into the scene's visits; their count when
    // all are visited), the frame its opener was pressed (-1 before) and its steps done.
    std::size_t visit_ = 0;
    std::int64_t visitOpenedAt_ = -1;
    int visitStep_ = 0;
    bool couponInserted_ = false;
};

}  // namespace app
