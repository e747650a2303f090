#include "app/session/AutoplayBot.h"

#include "app/scene/GameScene.h"
#include "data/Data.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "pools/FishObject.h"
#include "run/GameCar.h"
#include "run/MainCamera.h"
#include "services/AdMob.h"
#include "engine/ui/InputField.h"
#include "ui/Boast_Menu.h"
#include "ui/Coupon_Menu.h"
#include "ui/Game_Continue_Menu.h"
#include "ui/Game_Result_Menu.h"
#include "ui/Game_Start_Menu.h"
#include "ui/GetCoinPanel.h"
#include "ui/UI_Control.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <string>

namespace app {

namespace {
constexpr float kBesideMargin = 9.0f;    // z distance within which a car counts as alongside
constexpr float kLaneTolerance = 1.6f;   // x distance that puts a traffic car in a lane
constexpr int kTapCooldownFrames = 6;
// A menu tap goes down in one frame and clicks as it lifts in the next.
constexpr int kClickFrames = 2;
// Pressing one button this many times in a row without anything else to press means the
// press does nothing.
constexpr int kMaxSamePresses = 3;

glm::vec2 Centre(const engine::ScreenRect& r) { return {r.x + r.width * 0.5f, r.y + r.height * 0.5f}; }

std::string Where(glm::vec2 p) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "(%.0f, %.0f)", static_cast<double>(p.x), static_cast<double>(p.y));
    return buf;
}

std::string Describe(const engine::Button& b) {
    std::string s = "the button '";
    s.append(b.gameObject().name).append("'");
    if (!b.bindings().empty()) s.append(" (").append(b.bindings().front().operation->name).append(")");
    return s;
}

[[noreturn]] void Fault(const std::string& what) { throw std::runtime_error("autoplay: " + what); }

// The list (scroll view) whose view leaves `at` outside, hiding the button there.
const engine::GameObject* ListHiding(const engine::Button& button, glm::vec2 at) {
    for (const engine::GameObject* o = button.gameObject().parent(); o; o = o->parent())
        if (const engine::ScrollRect* view = o->GetComponent<engine::ScrollRect>(); view && view->enabled)
            if (!view->screenRect().Contains(at)) return o;
    return nullptr;
}

// The screens a visit opens in turn, and what it does in each, come with the screens
// (GameScene::exploreVisits). The garage's press is a car of its list that is unlocked
// and in view.
constexpr std::string_view kGarageCar = "FishSetAndActive";
// Frames an opener has to show its screen (the viewer waits for its capture).
constexpr std::int64_t kFramesToOpen = 50;
}  // namespace

AutoplayBot::AutoplayBot(engine::Engine& engine, GameScene& scene, float skill_, std::uint64_t seed)
    : skill(skill_), engine_(engine), main_(*scene.mainCamera), fish_(*scene.fishObject), scene_(&scene),
      random_(seed) {}

void AutoplayBot::See(LaneView& view, glm::vec3 traffic, glm::vec3 car, const float (&laneX)[2]) {
    for (int lane = 0; lane < 2; ++lane) {
        if (std::fabs(traffic.x - laneX[lane]) > kLaneTolerance) continue;
        const float dz = traffic.z - car.z;
        if (std::fabs(dz) < kBesideMargin) view.beside[lane] = true;
        if (dz > -2.0f) view.gap[lane] = std::min(view.gap[lane], dz);
    }
}

bool AutoplayBot::WantsChange(const LaneView& view, bool rightLane, float carSpeed, float streamSpeed) {
    const float closing = std::max(10.0f, carSpeed - streamSpeed);
    const int cur = rightLane ? 1 : 0;
    const int other = 1 - cur;
    const float danger = closing * 0.75f + 10.0f;
    return view.gap[cur] < danger && !view.beside[other] && view.gap[other] > view.gap[cur] + 4.0f;
}

// Each car's two lanes, from one pass over the traffic: a car's stream says whose lanes it is in.
void AutoplayBot::LookAtTraffic(LaneView (&view)[2]) const {
    const glm::vec3 car[2] = {main_.GameCarPosition_00, main_.GameCarPosition_01};
    const float laneX[2][2] = {{main_.GameCarLeft_X_00, main_.GameCarRight_X_00},
                               {main_.GameCarLeft_X_01, main_.GameCarRight_X_01}};
    for (LaneView& v : view) v = LaneView{};
    const size_t n = fish_.RunningCar_Array.size();
    for (size_t i = 0; i < n; ++i) {
        if (!fish_.RunningCar_Active_Array[i]) continue;
        const int side = fish_.RunningCar_00_Check_Array[i] ? 0 : 1;
        See(view[side], fish_.RunningCar_Array[i]->transform().position(), car[side], laneX[side]);
    }
}

void AutoplayBot::Drive(std::int64_t next) {
    if (MainCamera::GameStartWait_Bool || MainCamera::GameCarSuccess_Bool || main_.GameCarCrash_Bool) return;
    const float w = static_cast<float>(engine_.screenWidth());
    const float h = static_cast<float>(engine_.screenHeight());
    LaneView view[2];
    bool looked = false;
    for (int side = 0; side < 2; ++side) {
        if (next - lastTap_[side] < kTapCooldownFrames) continue;
        if (!looked) {
            LookAtTraffic(view);
            looked = true;
        }
        const bool rightLane = side == 0 ? main_.GameCarRight_00 : main_.GameCarRight_01;
        const float streamSpeed = side == 0 ? main_.GameCarSpeed_00 : main_.GameCarSpeed_01;
        if (!WantsChange(view[side], rightLane, main_.GameCarSpeed_Fix, streamSpeed)) {
            drawn_[side] = false;
            continue;
        }
        // One draw per wanted change: a bot that lets one go keeps letting it go until the
        // danger has passed (or hit it).
        if (!drawn_[side]) {
            drawn_[side] = true;
            carryOut_[side] = skill >= 1.0f ||
                              static_cast<float>(random_.NextU64() >> 40) / static_cast<float>(1 << 24) < skill;
        }
        if (!carryOut_[side]) continue;
        drawn_[side] = false;
        engine_.script().ScheduleTap(next, glm::vec2(side == 0 ? w * 0.25f : w * 0.75f, h * 0.55f), side);
        lastTap_[side] = next;
    }
}

engine::Button* AutoplayBot::Find(engine::GameObject& root, std::string_view operation, std::optional<int> argument) {
    if (!root.activeInHierarchy()) return nullptr;
    if (auto* b = root.GetComponent<engine::Button>(); b && b->enabled)
        for (const engine::Button::Binding& binding : b->bindings())
            if (binding.operation->name == operation && (!argument || binding.argument == *argument)) return b;
    for (engine::GameObject* child : root.children())
        if (engine::Button* b = Find(*child, operation, argument)) return b;
    return nullptr;
}

engine::Button& AutoplayBot::Need(engine::GameObject& root, std::string_view operation, std::optional<int> argument) {
    if (engine::Button* b = Find(root, operation, argument)) return *b;
    std::string what = "no shown button in '";
    what.append(root.name).append("' is bound to ").append(operation);
    if (argument) what.append(" ").append(std::to_string(*argument));
    Fault(what);
}

void AutoplayBot::Press(engine::Button& button, std::int64_t next) {
    const glm::vec2 at = Centre(button.screenRect());
    if (const engine::GameObject* list = ListHiding(button, at))
        Fault(Describe(button) + " has its centre " + Where(at) + " outside its list '" + list->name + "'");
    if (engine::Button* hit = engine::EventSystem::ButtonAt(engine_, at); hit != &button) {
        const engine::UiElement* top = engine::EventSystem::Raycast(engine_, at);
        Fault(Describe(button) + " is covered at " + Where(at) + " by '" +
              (top ? top->gameObject().name : std::string("nothing that takes touches")) + "'");
    }
    TapCentre(&button, Describe(button), at, next);
}

void AutoplayBot::Touch(const engine::UiElement& element, std::int64_t next) {
    const glm::vec2 at = Centre(element.screenRect());
    const engine::UiElement* top = engine::EventSystem::Raycast(engine_, at);
    const std::string what = "the widget '" + element.gameObject().name + "'";
    if (!top || &top->gameObject() != &element.gameObject())
        Fault(what + " is covered at " + Where(at) + " by '" +
              (top ? top->gameObject().name : std::string("nothing that takes touches")) + "'");
    TapCentre(&element, what, at, next);
}

void AutoplayBot::TapCentre(const void* what, const std::string& description, glm::vec2 at, std::int64_t next) {
    samePresses_ = (what == lastPressed_) ? samePresses_ + 1 : 1;
    if (samePresses_ > kMaxSamePresses)
        Fault("pressing " + description + " " + std::to_string(kMaxSamePresses) + " times changed nothing");
    lastPressed_ = what;
    engine_.script().ScheduleTap(next, at, 0);
    waitUntil_ = next + kClickFrames;
}

bool AutoplayBot::CouponRedemptionEnded() const {
    return couponInserted_ && engine_.frameCount() >= waitUntil_ && scene_ && scene_->couponMenu &&
           !scene_->couponMenu->ExchangeUnderWay();
}

bool AutoplayBot::RedeemCoupon(std::int64_t next) {
    if (coupon.empty() || couponInserted_ || !scene_) return false;
    GameScene& s = *scene_;
    if (!s.couponMenu) Fault("the scene has no coupon dialog");
    Coupon_Menu& menu = *s.couponMenu;
    if (s.ui->IntroPanel->activeInHierarchy()) {
        Press(Need(*s.ui->IntroPanel, "IntroPanel_OnClick"), next);
    } else if (!menu.ActiveStateGet()) {
        Press(Need(s.canvas->gameObject(), "Coupon_Menu_Open"), next);
    } else if (!menu.CouponText->isFocused() && !couponTyped_) {
        Touch(*menu.CouponText, next);
    } else if (!couponTyped_) {
        // What the field holds from before goes first, one backspace a character.
        std::string typed;
        for (unsigned char c : menu.CouponText->text)
            if ((c & 0xC0) != 0x80) typed.push_back('\b');
        engine_.script().ScheduleText(next, typed + coupon);
        couponTyped_ = true;
        waitUntil_ = next + 1;
    } else {
        Press(Need(menu.gameObject(), "InsertBtn_OnClick"), next);
        couponInserted_ = true;
    }
    return true;
}

void AutoplayBot::PickAndGo(std::int64_t next) {
    Game_Start_Menu& menu = *scene_->startMenu;
    if (menu.Continue_View->activeInHierarchy()) {
        Press(Need(*menu.Continue_View, "Game_Go_Btn_OnClick", 1), next);
        return;
    }
    const int level = carChoice ? carChoice() : Data::fishLevel;
    if (!carPicked_ || menu.nowSettedLevelNum != level) {
        // As a player swipes the list to the car first.
        menu.ScrolPosition_Set(level);
        Press(Need(*menu.ScrollView, "CarSelect_OnClick", level), next);
        carPicked_ = true;
        return;
    }
    Press(Need(*menu.Go_View, "Game_Go_Btn_OnClick", 0), next);
}

bool AutoplayBot::Explore(std::int64_t next) {
    GameScene& s = *scene_;
    if (visit_ >= s.exploreVisits.size()) return false;
    const ExploreVisit& v = s.exploreVisits[visit_];
    engine::GameObject& panel = *v.panel;
    if (visitOpenedAt_ < 0) {
        UI_Control& ui = *s.ui;
        engine::GameObject& mainMenu = ui.MainMenuBtns->gameObject();
        if (!mainMenu.activeInHierarchy()) {
            // Folded: unfolded first.
            Press(Need(ui.MainMenuAppearBtn->gameObject(), "MainMenuAppearBtn_Onclick"), next);
            return true;
        }
        Press(Need(mainMenu, v.opener, v.openerArgument), next);
        visitOpenedAt_ = next;
        visitStep_ = 0;
        return true;
    }
    if (panel.activeInHierarchy()) {
        ActInVisit(next);
        return true;
    }
    if (visitStep_ == 0) {
        if (next - visitOpenedAt_ > kFramesToOpen) Fault("pressing the opener of '" + panel.name + "' showed nothing");
        return true;
    }
    ++visit_;  // closed: on to the next screen
    visitOpenedAt_ = -1;
    return Explore(next);
}

void AutoplayBot::ActInVisit(std::int64_t next) {
    const ExploreVisit& v = scene_->exploreVisits[visit_];
    engine::GameObject& panel = *v.panel;
    const int step = visitStep_++;
    if (step < v.presses) {
        if (v.press != kGarageCar) {
            Press(Need(panel, v.press), next);
            return;
        }
        for (int level = 0; level <= Data::fishLevel; ++level)
            if (engine::Button* car = Find(panel, kGarageCar, level);
                car && !ListHiding(*car, Centre(car->screenRect()))) {
                Press(*car, next);
                return;
            }
        Fault("no unlocked car shows in the list of '" + panel.name + "'");
    }
    if (step > v.presses) Fault("'" + panel.name + "' stayed open after its close");
    if (v.closeButton) Press(Need(panel, v.closeButton), next);
    else BackKey(next);
}

void AutoplayBot::BackKey(std::int64_t next) {
    engine_.script().ScheduleKey(next, engine::Key::Escape);
    lastPressed_ = nullptr;
    waitUntil_ = next + kClickFrames;
}

namespace {
// The advert's reward comes 0.01 s after its close: a frame or two.
constexpr std::int64_t kFramesAfterAdvert = 5;
}  // namespace

bool AutoplayBot::PlayMenus(std::int64_t next) {
    GameScene& s = *scene_;
    // A full-screen advert takes every touch until it closes; the bot watches it, then gives
    // its reward (delivered a moment after the close) time to arrive before tapping on.
    if (s.adMob && s.adMob->AdShowing()) {
        adWasShowing_ = true;
        return true;
    }
    if (adWasShowing_) {
        adWasShowing_ = false;
        waitUntil_ = next + kFramesAfterAdvert;
        return true;
    }
    if (s.startMenu && !s.startMenu->ActiveStateGet()) carPicked_ = false;
    // One video per offer: a video closed before its end leaves the offer open, and the
    // bot then takes the other way.
    if (!s.continueMenu->ActiveStateGet() && !s.resultMenu->ActiveStateGet()) videoTried_ = false;
    // The new-car popup lies over the start menu.
    if (s.boastMenu && s.boastMenu->ActiveStateGet()) {
        Press(Need(s.boastMenu->gameObject(), "ColseBtn_OnClick"), next);
    } else if (s.ui->IntroPanel->activeInHierarchy()) {
        Press(Need(*s.ui->IntroPanel, "IntroPanel_OnClick"), next);
    } else if (s.continueMenu->ActiveStateGet()) {
        engine::GameObject& menu = s.continueMenu->gameObject();
        engine::Button* video = videoTried_ ? nullptr : Find(menu, "Continue_AD_Btn_OnClick");
        if (video) videoTried_ = true;
        Press(video ? *video : Need(menu, "GameOver_Btn_Click"), next);
    } else if (s.resultMenu->ActiveStateGet()) {
        engine::GameObject& menu = s.resultMenu->gameObject();
        engine::Button* video = Find(menu, "DoubleCoinValue_Btn_OnClick");
        if (video && (videoTried_ || s.adMob->RewardedVideo_Ready_Check() == 0)) video = nullptr;
        if (video) videoTried_ = true;
        Press(video ? *video : Need(menu, "GetCoinPanel_WithoutCoin_Open"), next);
    } else if (s.coinPanel->ActiveStateGet()) {
        // The panel hands back to the start menu by itself.
    } else if (s.startMenu && s.startMenu->ActiveStateGet()) {
        if (!explore || !s.startMenu->Go_View->activeInHierarchy() || !Explore(next)) PickAndGo(next);
    } else if (s.ui->GameStartPanel->activeInHierarchy()) {
        Press(Need(*s.ui->GameStartPanel, "GameStartPanel_OnClick"), next);
    } else {
        return false;
    }
    return true;
}

void AutoplayBot::Decide() {
    const std::int64_t next = engine_.frameCount();  // the frame about to run
    if (scene_) {
        if (next < waitUntil_) return;  // the last tap has not clicked yet
        if (RedeemCoupon(next)) return;
        if (!playsLoops) return;
        if (PlayMenus(next)) return;
        lastPressed_ = nullptr;  // on the road: the next menu starts a new count
        visit_ = 0;              // and the next loop visits the screens again
        visitOpenedAt_ = -1;
    }
    Drive(next);
}

}  // namespace app
