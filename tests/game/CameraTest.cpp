// The camera on the assembled scene: its set-up pose, the three views with their targets
// and easing, the banner strip that both cameras keep clear, and the camera-size buttons.
#include "data/Data.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "ui/UI_Control.h"
#include "services/Sound_Control.h"
#include "tests/game/RunStaging.h"

#include <algorithm>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Checks where the camera stands and turns in each state of a run, how both cameras' viewports
// leave room for the advert banner, and what the camera-size buttons store. Eased motion is
// checked by rebuilding a step in the test: the position before a frame plus a share of the way to
// a target built from the car's position after it. The target table instead calls the camera step
// directly with a long time step, so nothing else moves. Tests call StartUp before staging
// anything, because it already poses the camera and fits the viewports, and the staged values live
// in shared Data and MainCamera state.
class CameraTest : public RunStaging {
protected:
    engine::Transform& Cam() { return scene().camera->transform(); }

    static void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tol) {
        EXPECT_NEAR(a.x, b.x, tol);
        EXPECT_NEAR(a.y, b.y, tol);
        EXPECT_NEAR(a.z, b.z, tol);
    }

    static void ExpectRect(const engine::Camera& camera, float x, float y, float w, float h) {
        EXPECT_FLOAT_EQ(camera.rect.x, x);
        EXPECT_FLOAT_EQ(camera.rect.y, y);
        EXPECT_FLOAT_EQ(camera.rect.width, w);
        EXPECT_FLOAT_EQ(camera.rect.height, h);
    }
};

TEST_F(CameraTest, SetUpPlacesTheCameraAboveTheCarsThenItEasesTowardTheOverview) {
    StartUp();
    // Set-up pose: at the target at once, from the freshly placed cars.
    ExpectNear(Cam().position(), glm::vec3(0.0f, 25.6f, 990.0f), 1e-4f);
    EXPECT_TRUE(SameRotation(Cam().rotation(), engine::Euler(50, 0, 0)));

    // One exact step of the overview: the cars moved 1.1 and the camera goes 7.7 % of the way.
    const glm::vec3 before = Cam().position();
    Frames(1);
    // Read after the frame on purpose: the camera eases toward the cars' new position, so a target
    // taken before Frames(1) would be 1.1 short in z.
    const glm::vec3 target(0.0f, 0.6f + 34.6f, main().GameCarPosition_00.z - 22.0f);
    ExpectNear(Cam().position(), before + (target - before) * (55.0f * 0.07f * kFrame), 1e-3f);
    const float pitch = engine::PitchDegrees(Cam().rotation());
    // Strictly between the set-up pitch of 50 and the overview pitch of 35, so the turn has begun
    // but is eased and not snapped.
    EXPECT_LT(pitch, 50.0f);
    EXPECT_GT(pitch, 35.0f);

    // Behind the moving cars it settles at the overview height with a steady lag.
    Frames(FramesIn(8.0f));
    const float t = 55.0f * 0.07f * kFrame;
    const glm::vec3 cam = Cam().position();
    EXPECT_NEAR(cam.x, 0.0f, 1e-4f);
    EXPECT_NEAR(cam.y, 35.2f, 1e-3f);
    // The lag is the fixed point of the easing. Each frame the gap g grows by 1.1 and then shrinks
    // by the share t, so g = (g + 1.1)(1 - t), which gives g = 1.1(1 - t)/t. With t = 0.077 that
    // is about 13.19, and the camera trails the cars by about 35.19 in z.
    EXPECT_NEAR(main().GameCarPosition_00.z - cam.z, 22.0f + 1.1f * (1.0f - t) / t, 0.02f);
    EXPECT_TRUE(SameRotation(Cam().rotation(), engine::Euler(35, 0, 0)));
}

TEST_F(CameraTest, DrivingViewKeepsNearTheCentreAndFollowsAtTheCarsSpeed) {
    StartUp();
    StartLevel(5);
    GhostPlayerCars();
    TapLeft();  // the left car to its outer lane: the pair's middle is -2.55
    Frames(FramesIn(8.0f));
    ASSERT_NEAR(main().GameCarPosition_00.x, -7.7f, 1e-3f);
    // The driving view eases more slowly than the overview: 55 * 0.05 * 0.02 = 0.055 a frame, so
    // the steady lag is 18.9 and the whole distance behind the cars 45.9.
    const float t = 55.0f * 0.05f * kFrame;
    const glm::vec3 cam = Cam().position();
    // The pair's middle is (-7.7 + 2.6) / 2 = -2.55, but this view goes no further than 1.5 from
    // the centre, so the camera stops at -1.5.
    EXPECT_NEAR(cam.x, -1.5f, 1e-3f);
    EXPECT_NEAR(cam.y, 20.1f, 1e-3f);
    EXPECT_NEAR(main().GameCarPosition_00.z - cam.z, 27.0f + 1.1f * (1.0f - t) / t, 0.02f);
    EXPECT_TRUE(SameRotation(Cam().rotation(), engine::Euler(16.7f, 0, 0)));
    // Despite its name, this field holds the eased position the camera has reached. The point
    // being eased toward is still 18.9 ahead in z.
    EXPECT_EQ(main().mainCamera_PositionTarget, cam);
}

TEST_F(CameraTest, CrashViewFollowsWhereThePhysicsThrowsTheCar) {
    StartUp();
    StartLevel(5);
    Frames(5);
    CrashCar(false);
    ASSERT_TRUE(main().GameCarCrash_Bool);
    ASSERT_FALSE(main().GameCarCrash_Left_Check);
    for (int f = 0; f < 40; ++f) {
        // Must be read before the frame runs, since the expected step is a share of the distance
        // from here.
        const glm::vec3 before = Cam().position();
        Frames(1);
        const glm::vec3 p = PlayerPosition(false);
        const glm::vec3 target(std::min(p.x + 3.0f, 9.0f), p.y + 9.9f, p.z - 29.0f);
        // The crash view eases by time alone, without the car speed: 1.7 * 0.02 = 0.034 of the way
        // each frame.
        ExpectNear(Cam().position(), before + (target - before) * (1.7f * kFrame), 1e-3f);
    }
    // The wreck is thrown: the view follows the object, not where the car step left it.
    EXPECT_GT(glm::length(PlayerPosition(false) - main().GameCarPosition_01), 0.1f);
    Frames(FramesIn(4.0f));
    EXPECT_TRUE(SameRotation(Cam().rotation(), engine::Euler(15, -7, 0), 1e-4f));
}

// --- view targets ------------------------------------------------------------------------------------

enum class View { Preview, Success, Driving, CrashLeft, CrashRight };

// One row of the target table: the lanes of the two cars, then the camera position and the pitch,
// yaw and roll in degrees expected for that view.
struct TargetCase {
    const char* name;
    View view;
    float leftX;
    float rightX;
    glm::vec3 target;
    glm::vec3 euler;
};
// GoogleTest finds this overload by argument type and prints the row's name with a failure instead
// of its raw bytes.
void PrintTo(const TargetCase& c, std::ostream* os) { *os << c.name; }

class CameraTargetTest : public CameraTest, public ::testing::WithParamInterface<TargetCase> {};

// A frame long enough that every easing factor reaches 1 puts the camera on its target.
TEST_P(CameraTargetTest, LongFrameLandsExactlyOnTheTarget) {
    const TargetCase c = GetParam();
    StartUp();
    StartLevel(5);
    // At most one view is selected by these flags. Driving has none of its own: it is what remains
    // when waiting, success and crash are all false.
    MainCamera::GameStartWait_Bool = c.view == View::Preview;
    MainCamera::GameCarSuccess_Bool = c.view == View::Success;
    main().GameCarCrash_Bool = c.view == View::CrashLeft || c.view == View::CrashRight;
    main().GameCarCrash_Left_Check = c.view == View::CrashLeft;
    main().GameCarPosition_00 = glm::vec3(c.leftX, 0.6f, 1000.0f);
    main().GameCarPosition_01 = glm::vec3(c.rightX, 0.6f, 1000.0f);
    // The car objects are moved along with the commanded positions, because the crash views read
    // the object while the other views can be checked against either.
    PlayerCar(true).transform().SetPosition(main().GameCarPosition_00);
    PlayerCar(false).transform().SetPosition(main().GameCarPosition_01);
    // This must come after the objects are placed. For CrashRightInner the object gives 2.6 + 3 =
    // 5.6, 0.6 + 9.9 = 10.5 and 1000 - 29 = 971, while the stale command would give 3, 14.9 and
    // 871, so using the wrong source fails on every axis.
    if (main().GameCarCrash_Bool) {
        // A crashed car is where the physics put it; the commanded position is stale.
        main().GameCarPosition_00 = glm::vec3(0.0f, 5.0f, 900.0f);
        main().GameCarPosition_01 = glm::vec3(0.0f, 5.0f, 900.0f);
    }

    // One second makes the easing factors 3.85, 2.75 and 1.7. The step has to limit them to 1, or
    // the camera would overshoot its target.
    main().updataTime = 1.0f;
    main().MainCamera_PositionSet();
    ExpectNear(Cam().position(), c.target, 1e-4f);
    EXPECT_EQ(main().mainCamera_PositionTarget, Cam().position());
    EXPECT_TRUE(SameRotation(Cam().rotation(), engine::Euler(c.euler.x, c.euler.y, c.euler.z)));
}

// The rows pin the sideways limits. The preview follows the pair's middle to -2.55, driving stops
// it at 1.5 either side, and a crash view stands 3 outside the wreck but no further than 9 from
// the centre, so -7.7 - 3 = -10.7 becomes -9.
INSTANTIATE_TEST_SUITE_P(
    Camera, CameraTargetTest,
    ::testing::Values(
        TargetCase{"PreviewInnerLanes", View::Preview, -2.6f, 2.6f, {0.0f, 35.2f, 978.0f}, {35, 0, 0}},
        TargetCase{"PreviewLeftOuter", View::Preview, -7.7f, 2.6f, {-2.55f, 35.2f, 978.0f}, {35, 0, 0}},
        TargetCase{"SuccessInnerLanes", View::Success, -2.6f, 2.6f, {0.0f, 35.2f, 978.0f}, {35, 0, 0}},
        TargetCase{"DrivingInnerLanes", View::Driving, -2.6f, 2.6f, {0.0f, 20.1f, 973.0f}, {16.7f, 0, 0}},
        TargetCase{"DrivingLeftOuter", View::Driving, -7.7f, 2.6f, {-1.5f, 20.1f, 973.0f}, {16.7f, 0, 0}},
        TargetCase{"DrivingRightOuter", View::Driving, -2.6f, 7.7f, {1.5f, 20.1f, 973.0f}, {16.7f, 0, 0}},
        TargetCase{"DrivingBothOuter", View::Driving, -7.7f, 7.7f, {0.0f, 20.1f, 973.0f}, {16.7f, 0, 0}},
        TargetCase{"CrashLeftOuter", View::CrashLeft, -7.7f, 2.6f, {-9.0f, 10.5f, 971.0f}, {15, 7, 0}},
        TargetCase{"CrashLeftInner", View::CrashLeft, -2.6f, 2.6f, {-5.6f, 10.5f, 971.0f}, {15, 7, 0}},
        TargetCase{"CrashRightInner", View::CrashRight, -2.6f, 2.6f, {5.6f, 10.5f, 971.0f}, {15, -7, 0}},
        TargetCase{"CrashRightOuter", View::CrashRight, -2.6f, 7.7f, {9.0f, 10.5f, 971.0f}, {15, -7, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- banner strip ------------------------------------------------------------------------------------

struct BannerCase {
    int height;
    float dpi;
    int pixels;
};
void PrintTo(const BannerCase& c, std::ostream* os) { *os << c.dpi << " dpi, height " << c.height; }

class BannerStripTest : public CameraTest, public ::testing::WithParamInterface<BannerCase> {};

TEST_P(BannerStripTest, BothCamerasDrawAboveFiftyPixelsPerWholeStepOf160Dpi) {
    const BannerCase c = GetParam();
    StartUp();
    engine().SetScreen(540, c.height, c.dpi);
    // The strip is worked out from the screen as it is now, so the new size has to be set before
    // this call.
    main().ViewSetting();
    // The step count is dpi / 160 rounded to a whole number: 100 dpi gives 0.625, so one step, and
    // 80 dpi gives 0.5, which goes to zero. The quarter limit drops fractions, so 2399 / 4 =
    // 599.75 leaves 599.
    EXPECT_EQ(main().AdSmartBannerHeight_pixel, c.pixels);
    const float rate = static_cast<float>(c.pixels) / static_cast<float>(c.height);
    EXPECT_FLOAT_EQ(main().AdSmartBannerHeight_rate, rate);
    // Viewports are fractions of the screen measured from the bottom. Starting at the rate and
    // being 1 - rate high, the view ends exactly at the top edge.
    ExpectRect(*scene().camera, 0.0f, rate, 1.0f, 1.0f - rate);
    ExpectRect(*scene().uiCamera, 0.0f, rate, 1.0f, 1.0f - rate);
}

// Halves go to the even step: 240 dpi (1.5) and 400 dpi (2.5) both give two steps. A
// banner taller than a quarter of the screen keeps only that quarter, so a view is left:
// 2000 dpi (twelve steps, 600 pixels) on 480 and 64 pixels, 160 dpi on 199.
INSTANTIATE_TEST_SUITE_P(Camera, BannerStripTest,
                         ::testing::Values(BannerCase{960, 160.0f, 50}, BannerCase{960, 240.0f, 100},
                                           BannerCase{960, 320.0f, 100}, BannerCase{960, 400.0f, 100},
                                           BannerCase{960, 480.0f, 150}, BannerCase{1920, 480.0f, 150},
                                           BannerCase{960, 80.0f, 0}, BannerCase{960, 100.0f, 50},
                                           BannerCase{480, 2000.0f, 120}, BannerCase{64, 2000.0f, 16},
                                           BannerCase{2400, 2000.0f, 600}, BannerCase{2399, 2000.0f, 599},
                                           BannerCase{200, 160.0f, 50}, BannerCase{199, 160.0f, 49}));

TEST_F(CameraTest, StartUpFitsBothCamerasAndRemovedAdvertsFreeTheWholeScreen) {
    StartUp();
    ExpectRect(*scene().camera, 0.0f, 50.0f / 960.0f, 1.0f, 1.0f - 50.0f / 960.0f);
    ExpectRect(*scene().uiCamera, 0.0f, 50.0f / 960.0f, 1.0f, 1.0f - 50.0f / 960.0f);

    // At 480 dpi the strip would be 150 pixels, so the zero below can come only from the advert
    // flag and not from the density.
    engine().SetScreen(540, 960, 480.0f);
    Data::AD_ViewRemove = 1;
    main().ViewSetting();
    EXPECT_EQ(main().AdSmartBannerHeight_pixel, 0);
    EXPECT_FLOAT_EQ(main().AdSmartBannerHeight_rate, 0.0f);
    ExpectRect(*scene().camera, 0.0f, 0.0f, 1.0f, 1.0f);
    ExpectRect(*scene().uiCamera, 0.0f, 0.0f, 1.0f, 1.0f);
}

// --- camera-size panel --------------------------------------------------------------------------------

struct SizeCase {
    int level;
    float size;
};
void PrintTo(const SizeCase& c, std::ostream* os) { *os << "level " << c.level; }

class CameraSizeTest : public CameraTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(CameraSizeTest, SizeButtonStoresItsSizeAndRefitsTheViews) {
    const SizeCase c = GetParam();
    StartUp();
    // No button stores -1, so a call that leaves the size alone cannot pass by accident.
    Data::orthographicSize = -1.0f;
    engine().SetScreen(540, 960, 480.0f);  // the refit shows in the strip
    scene().ui->CaremaSetByLevel(c.level);
    EXPECT_FLOAT_EQ(Data::orthographicSize, c.size);
    EXPECT_EQ(main().AdSmartBannerHeight_pixel, 150);
    ExpectRect(*scene().uiCamera, 0.0f, 150.0f / 960.0f, 1.0f, 1.0f - 150.0f / 960.0f);
    EXPECT_EQ(sound().Sound_Audio->lastOneShot(), sound().Button_Clip.get());
}

// Levels 1 to 7 give 4.0 + 0.5 * (level - 1), for example 5.0 at level 3. Levels outside that
// range, here 0 and -1, fall back to 7.0.
INSTANTIATE_TEST_SUITE_P(Camera, CameraSizeTest,
                         ::testing::Values(SizeCase{0, 7.0f}, SizeCase{1, 4.0f}, SizeCase{2, 4.5f}, SizeCase{3, 5.0f},
                                           SizeCase{4, 5.5f}, SizeCase{5, 6.0f}, SizeCase{6, 6.5f},
                                           SizeCase{7, 7.0f}, SizeCase{-1, 7.0f}));

// The panel holds the size buttons, levels 1 to 7, each pressable where it is drawn and
// storing its size; its own close hides it again.
TEST_F(CameraTest, CameraSizePanelOffersEverySizeAndClosesByItsOwnButton) {
    StartUp();
    UI_Control& hub = *scene().ui;
    hub.IntroPanel_OnClick();  // the splash takes every touch
    hub.CaremaSetPanel_Setting();
    Frames(1);
    std::vector<engine::Button*> sizes;
    engine::Button* close = nullptr;
    // Depth-first walk of the panel's object tree with an explicit stack, so buttons are found
    // however deep they are nested.
    std::vector<engine::GameObject*> open{hub.CaremaSetPanel};
    while (!open.empty()) {
        engine::GameObject* o = open.back();
        // Popped before the children are added, since afterwards the last element would be a
        // child.
        open.pop_back();
        open.insert(open.end(), o->children().begin(), o->children().end());
        // Buttons without bindings are skipped, which keeps front() here and the [0] reads below
        // valid.
        if (auto* b = o->GetComponent<engine::Button>(); b && !b->bindings().empty()) {
            const std::string_view op = b->bindings().front().operation->name;
            if (op == "CaremaSetByLevel") sizes.push_back(b);
            if (op == "CaremaSetPanel_Setting") close = b;
        }
    }
    // The stack yields buttons in no useful order. Sorting by argument lines them up with the
    // expected sizes.
    std::sort(sizes.begin(), sizes.end(),
              [](engine::Button* a, engine::Button* b) { return a->bindings()[0].argument < b->bindings()[0].argument; });
    // Fatal, because the loop below indexes the seven expected sizes by button.
    ASSERT_EQ(sizes.size(), 7u);
    const float expected[] = {4.0f, 4.5f, 5.0f, 5.5f, 6.0f, 6.5f, 7.0f};
    for (size_t i = 0; i < sizes.size(); ++i) {
        EXPECT_EQ(sizes[i]->bindings()[0].argument, static_cast<int>(i) + 1);
        const engine::ScreenRect r = sizes[i]->screenRect();
        const glm::vec2 centre(r.x + r.width / 2, r.y + r.height / 2);
        // Asks which button a touch at the centre would reach, so a button covered by another one
        // fails here before the tap is tried.
        ASSERT_EQ(engine::EventSystem::ButtonAt(engine(), centre), sizes[i]) << "level " << i + 1;
        // Reset for each button, so the size stored by the previous one cannot satisfy the check.
        Data::orthographicSize = -1.0f;
        engine().script().ScheduleTap(engine().frameCount(), centre);
        Frames(3);
        EXPECT_FLOAT_EQ(Data::orthographicSize, expected[i]) << "level " << i + 1;
        // Choosing a size leaves the panel open, which the next pass relies on to tap its button.
        EXPECT_TRUE(hub.CaremaSetPanel->activeSelf());
    }
    ASSERT_NE(close, nullptr);
    close->Click();
    EXPECT_FALSE(hub.CaremaSetPanel->activeSelf());
}

TEST_F(CameraTest, CameraSizePanelButtonShowsAndHidesThePanel) {
    StartUp();
    engine::GameObject& panel = *scene().ui->CaremaSetPanel;
    // The same call both shows and hides the panel, so the checks below mean something only if it
    // starts hidden.
    ASSERT_FALSE(panel.activeSelf());
    scene().ui->CaremaSetPanel_Setting();
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_EQ(sound().Sound_Audio->lastOneShot(), sound().Button_Clip.get());
    scene().ui->CaremaSetPanel_Setting();
    EXPECT_FALSE(panel.activeSelf());
}

}  // namespace
