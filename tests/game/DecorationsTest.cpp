// The decoration scripts frame by frame at the fixed 0.02 s frame, on small objects of
// their own, and their places in the assembled scene.
#include "engine/core/Engine.h"
#include "engine/core/MathUtil.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "scene/EdgePlaneControl.h"
#include "scene/FishCoinBubble.h"
#include "scene/FishMove.h"
#include "scene/Fish_Egg.h"
#include "scene/RotatingScript.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

namespace {

using glm::quat;
using glm::vec3;

constexpr float kFrame = 0.02f;

::testing::AssertionResult SameRotation(const quat& a, const quat& b, float tol = 1e-5f) {
    if (std::abs(glm::dot(glm::normalize(a), glm::normalize(b))) > 1.0f - tol) return ::testing::AssertionSuccess();
    const vec3 ea = engine::EulerAngles(a), eb = engine::EulerAngles(b);
    return ::testing::AssertionFailure() << "Euler (" << ea.x << ", " << ea.y << ", " << ea.z << ") vs (" << eb.x
                                         << ", " << eb.y << ", " << eb.z << ")";
}

quat About(const vec3& axis, float degrees) { return glm::angleAxis(glm::radians(degrees), glm::normalize(axis)); }

// Angle difference on the circle, for angles read back as 0 to 360.
float CircleDiff(float a, float b) { return std::abs(std::remainder(a - b, 360.0f)); }

class DecorationScripts : public ::testing::Test {
protected:
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step();
    }
    engine::Engine engine{engine::EngineConfig{.seed = 3}};
};

TEST(EulerAnglesTest, ReadsBackTheAnglesEulerWasGiven) {
    const vec3 cases[] = {{10, 20, 30}, {0, 0, 0}, {350, 200, 5}, {80, 300, 270}, {0, 359, 0}};
    for (const vec3& c : cases) {
        const vec3 back = engine::EulerAngles(engine::Euler(c.x, c.y, c.z));
        for (int i = 0; i < 3; ++i) EXPECT_LT(CircleDiff(back[i], c[i]), 1e-3f) << c.x << " " << c.y << " " << c.z;
        EXPECT_TRUE(SameRotation(engine::Euler(back.x, back.y, back.z), engine::Euler(c.x, c.y, c.z)));
    }
}

TEST(EulerAnglesTest, OneAngleIsBitForBitThatOfAllThree) {
    // Straight up and down take the folded branch; tiny negatives wrap to just under 360.
    const quat cases[] = {engine::Euler(10, 20, 30),     engine::Euler(90, 40, 10),  engine::Euler(-90, 200, 0),
                          engine::Euler(-0.001f, 0, 0),  About({1, 0, 0}, -2e-6f),   About({0, 1, 0}, 359.999f),
                          About({1, 2, 3}, 123.0f),      quat(1, 0, 0, 0),           quat(-1, 0, 0, 0)};
    for (const quat& q : cases) {
        const vec3 all = engine::EulerAngles(q);
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_EQ(std::bit_cast<std::uint32_t>(engine::EulerAngle(q, axis)), std::bit_cast<std::uint32_t>(all[axis]))
                << axis << ": " << q.w << " " << q.x << " " << q.y << " " << q.z;
    }
}

TEST_F(DecorationScripts, RotatingScriptTurnsItsAngleEveryFrameAboutItsOwnAxis) {
    struct Case {
        vec3 axis;
        float speed;
    };
    // The object starts tipped over, so that its own axes are not the world's.
    const quat start = engine::Euler(60.0f, 30.0f, 0.0f);
    const Case cases[] = {{{0, 1, 0}, 5.0f}, {{0, 0, 2}, 5.0f}, {{1, 1, 0}, 12.0f}, {{0, 1, 0}, -3.0f}};
    std::vector<engine::GameObject*> objects;
    for (const Case& c : cases) {
        engine::GameObject& o = engine.CreateObject("Spinner");
        o.transform().SetRotation(start);
        auto& spin = o.AddComponent<RotatingScript>();
        spin.xRotation = c.axis.x;
        spin.yRotation = c.axis.y;
        spin.zRotation = c.axis.z;
        spin.SpeedRotation = c.speed;
        objects.push_back(&o);
    }
    Frames(3);
    for (size_t i = 0; i < objects.size(); ++i) {
        const Case& c = cases[i];
        EXPECT_TRUE(SameRotation(objects[i]->transform().rotation(), start * About(c.axis, 3 * c.speed)))
            << "axis " << c.axis.x << " " << c.axis.y << " " << c.axis.z;
        const vec3 taken = objects[i]->GetComponent<RotatingScript>()->_currentRotation;
        EXPECT_LT(CircleDiff(taken.x, 60.0f), 1e-2f);  // the rotation before the first turn
    }
}

TEST_F(DecorationScripts, RotatingScriptDefaultsToFiveDegreesAndStandsStillWithoutAnAxis) {
    engine::GameObject& o = engine.CreateObject("Still");
    auto& spin = o.AddComponent<RotatingScript>();
    EXPECT_EQ(spin.SpeedRotation, 5.0f);
    Frames(10);
    EXPECT_TRUE(SameRotation(o.transform().rotation(), quat(1, 0, 0, 0)));
    EXPECT_FALSE(std::isnan(o.transform().rotation().w));
}

TEST_F(DecorationScripts, CoinBubbleRisesFiveSecondsHidesAndRisesAgainWhenShownAgain) {
    engine::GameObject& o = engine.CreateObject("Bubble");
    o.transform().SetPosition(vec3(2, 3, 4));
    auto& bubble = o.AddComponent<FishCoinBubble>();
    Frames(10);
    EXPECT_NEAR(o.transform().position().y, 3.0f + 1.2f * 10 * kFrame, 1e-4f);
    EXPECT_NEAR(bubble.leftTime_CoinAppear, 5.0f - 10 * kFrame, 1e-4f);
    EXPECT_FLOAT_EQ(bubble.updataLeftTime, kFrame);
    EXPECT_EQ(o.transform().position().x, 2.0f);

    Frames(239);  // 4.98 s in all: still rising
    EXPECT_TRUE(o.activeSelf());
    Frames(3);  // past 5 s: hidden, with its time back at 5
    EXPECT_FALSE(o.activeSelf());
    EXPECT_EQ(bubble.leftTime_CoinAppear, 5.0f);
    const float top = o.transform().position().y;
    EXPECT_NEAR(top, 3.0f + 1.2f * 5.02f, 0.03f);

    Frames(50);  // hidden: neither the clock nor the rise go on
    EXPECT_EQ(o.transform().position().y, top);
    EXPECT_EQ(bubble.leftTime_CoinAppear, 5.0f);

    o.SetActive(true);
    Frames(249);
    EXPECT_TRUE(o.activeSelf());
    EXPECT_NEAR(o.transform().position().y, top + 1.2f * 249 * kFrame, 1e-3f);
    Frames(3);
    EXPECT_FALSE(o.activeSelf());
}

// An aeroplane of plain objects, as the scene builds it: the control surfaces and the
// propellers under the body.
class AeroplaneTest : public DecorationScripts {
protected:
    void SetUp() override { control = &Build(plane); }
    EdgePlaneControl& Build(engine::GameObject*& body) {
        engine::GameObject& root = engine.CreateObject("EdgePlane");
        body = &engine.CreateObject("Plane", &root);
        body->transform().SetLocalPosition(vec3(0, 10, 100));
        auto& c = root.AddComponent<EdgePlaneControl>();
        c.plane = body;
        for (auto [field, name] : kSurfaceNames) c.*field = &engine.CreateObject(name, body);
        c.smoke->SetActive(false);
        return c;
    }
    static constexpr std::pair<engine::GameObject* EdgePlaneControl::*, const char*> kSurfaceNames[] = {
        {&EdgePlaneControl::WingFR, "WingFR"}, {&EdgePlaneControl::WingFL, "WingFL"},
        {&EdgePlaneControl::WingBR, "WingBR"}, {&EdgePlaneControl::WingBL, "WingBL"},
        {&EdgePlaneControl::tail, "tail"},     {&EdgePlaneControl::propOn, "propOn"},
        {&EdgePlaneControl::propOff, "propOff"}, {&EdgePlaneControl::smoke, "smoke"}};
    // A surface's own angle about x (0) or y (1), 0 to 360.
    static float Angle(engine::GameObject* o, int axis) { return engine::EulerAngles(o->transform().localRotation())[axis]; }

    engine::GameObject* plane = nullptr;
    EdgePlaneControl* control = nullptr;
};

TEST_F(AeroplaneTest, WithoutKeysItSpinsThePropellerAndFliesStraightAheadAtFortyUnitsASecond) {
    // Pointing along +x, so that "ahead" is its own z, not the world's.
    plane->transform().SetLocalRotation(engine::Euler(0, 90, 0));
    Frames(10);
    EXPECT_NEAR(plane->transform().position().x, 40.0f * 10 * kFrame, 1e-3f);
    EXPECT_NEAR(plane->transform().position().z, 100.0f, 1e-3f);
    EXPECT_NEAR(plane->transform().position().y, 10.0f, 1e-4f);
    EXPECT_TRUE(SameRotation(plane->transform().localRotation(), engine::Euler(0, 90, 0)));
    EXPECT_TRUE(control->propOn->activeSelf());
    EXPECT_FALSE(control->propOff->activeSelf());
    EXPECT_TRUE(SameRotation(control->propOn->transform().localRotation(), About({0, 1, 0}, 5000.0f * 10 * kFrame)));
    // Released keys swing the surfaces back and forth by a step within each frame: they end level.
    for (auto* s : {control->WingFR, control->WingFL, control->WingBR, control->WingBL})
        EXPECT_LT(CircleDiff(Angle(s, 0), 0.0f), 1e-3f) << s->name;
    EXPECT_LT(CircleDiff(Angle(control->tail, 1), 0.0f), 1e-3f);
}

TEST_F(AeroplaneTest, WithTheEngineOffThePropellerStandsAndThePlaneHoldsItsPlace) {
    control->propRunning = false;
    Frames(5);
    EXPECT_TRUE(control->propOff->activeSelf());
    EXPECT_FALSE(control->propOn->activeSelf());
    EXPECT_EQ(plane->transform().localPosition(), vec3(0, 10, 100));
}

TEST_F(AeroplaneTest, EachKeyTurnsTheBodyAndSwingsItsSurfacesToTheirStops) {
    struct Surface {
        engine::GameObject* EdgePlaneControl::*field;
        int axis;
        float stop;  // where it rests after the key has been held long enough
    };
    struct Case {
        engine::Key key;
        vec3 bodyAxis;  // the body turns 200 degrees a second about it
        std::vector<Surface> surfaces;
    };
    // A surface moves 2 degrees a frame; it stops at the first angle past its band
    // (324 going down from 360, 36 going up from 0).
    const Case cases[] = {
        {engine::Key::Up, {1, 0, 0}, {{&EdgePlaneControl::WingBR, 0, 324}, {&EdgePlaneControl::WingBL, 0, 324}}},
        {engine::Key::Down, {-1, 0, 0}, {{&EdgePlaneControl::WingBR, 0, 36}, {&EdgePlaneControl::WingBL, 0, 36}}},
        {engine::Key::Left, {0, 0, 1}, {{&EdgePlaneControl::WingFR, 0, 324}, {&EdgePlaneControl::WingFL, 0, 36}}},
        {engine::Key::Right, {0, 0, -1}, {{&EdgePlaneControl::WingFL, 0, 324}, {&EdgePlaneControl::WingFR, 0, 36}}},
        {engine::Key::A, {0, -1, 0}, {{&EdgePlaneControl::tail, 1, 36}}},
        {engine::Key::D, {0, 1, 0}, {{&EdgePlaneControl::tail, 1, 324}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.key));
        SetUp();
        engine.input().PressKey(c.key);
        Frames(1);
        EXPECT_TRUE(SameRotation(plane->transform().localRotation(), About(c.bodyAxis, 200.0f * kFrame)));
        Frames(29);
        EXPECT_TRUE(SameRotation(plane->transform().localRotation(), About(c.bodyAxis, 200.0f * 30 * kFrame)));
        for (const Surface& s : c.surfaces) {
            engine::GameObject* o = control->*s.field;
            EXPECT_LT(CircleDiff(Angle(o, s.axis), s.stop), 1e-2f) << o->name << " at " << Angle(o, s.axis);
        }
        engine.input().ReleaseKey(c.key);
    }
}

// One plane through changing keys: each change swaps the surfaces that move, so a key let
// go swings its surfaces home and the next key moves only its own.
TEST_F(AeroplaneTest, AsTheKeysChangeOnePlaneMovesTheSurfacesOfTheKeysNowHeld) {
    struct Check {
        engine::GameObject* EdgePlaneControl::*field;
        int axis;
        float angle;  // within a step (2 degrees) of it
    };
    struct Stage {
        std::vector<engine::Key> held;
        std::vector<Check> after30Frames;
    };
    const Stage stages[] = {
        {{engine::Key::Up}, {{&EdgePlaneControl::WingBR, 0, 324}, {&EdgePlaneControl::WingBL, 0, 324}}},
        {{}, {{&EdgePlaneControl::WingBR, 0, 0}, {&EdgePlaneControl::WingBL, 0, 0}}},
        {{engine::Key::Left, engine::Key::D},
         {{&EdgePlaneControl::WingFR, 0, 324}, {&EdgePlaneControl::WingFL, 0, 36}, {&EdgePlaneControl::tail, 1, 324},
          {&EdgePlaneControl::WingBR, 0, 0}}},
        {{engine::Key::D}, {{&EdgePlaneControl::WingFR, 0, 0}, {&EdgePlaneControl::WingFL, 0, 0},
                            {&EdgePlaneControl::tail, 1, 324}}},
    };
    int stage = 0;
    for (const Stage& s : stages) {
        SCOPED_TRACE(stage++);
        for (engine::Key k : {engine::Key::Up, engine::Key::Left, engine::Key::D}) {
            if (std::find(s.held.begin(), s.held.end(), k) != s.held.end()) engine.input().PressKey(k);
            else engine.input().ReleaseKey(k);
        }
        Frames(30);
        for (const Check& c : s.after30Frames) {
            engine::GameObject* o = control->*c.field;
            EXPECT_LE(CircleDiff(Angle(o, c.axis), c.angle), 2.0f) << o->name << " at " << Angle(o, c.axis);
        }
    }
}

// A plane that has rested for a while (keys released, surfaces level) answers the keys
// exactly as one just built: every surface the same to the bit, frame by frame, through
// held keys, a released one swinging home, and rest again.
TEST_F(AeroplaneTest, AfterRestingTheSurfacesAnswerTheKeysBitForBitAsAFreshPlane) {
    Frames(20);
    engine::GameObject* twinBody = nullptr;
    EdgePlaneControl& twin = Build(twinBody);
    Frames(1);  // the twin's Start
    struct Step {
        std::vector<engine::Key> held;
        int frames;
    };
    const Step steps[] = {{{engine::Key::Up}, 5},   {{}, 30}, {{engine::Key::Left, engine::Key::A}, 3},
                          {{engine::Key::Left}, 4}, {{}, 40}, {{engine::Key::D}, 25},
                          {{}, 3}};
    int frame = 0;
    float widestSwing = 0.0f;
    for (const Step& step : steps) {
        for (engine::Key k : {engine::Key::Up, engine::Key::Left, engine::Key::A, engine::Key::D}) {
            if (std::find(step.held.begin(), step.held.end(), k) != step.held.end()) engine.input().PressKey(k);
            else engine.input().ReleaseKey(k);
        }
        for (int i = 0; i < step.frames; ++i, ++frame) {
            // Both planes have the same surfaces before the frame: compare after it.
            Frames(1);
            widestSwing = std::max(widestSwing, CircleDiff(Angle(control->WingBR, 0), 0.0f));
            for (auto [field, name] : std::span(kSurfaceNames).first(5)) {  // the control surfaces
                const quat a = (control->*field)->transform().localRotation();
                const quat b = (twin.*field)->transform().localRotation();
                for (int c = 0; c < 4; ++c)
                    ASSERT_EQ(std::bit_cast<std::uint32_t>(a[c]), std::bit_cast<std::uint32_t>(b[c]))
                        << name << " at frame " << frame;
            }
        }
    }
    // The rested plane did answer: the Up key swung its back wings well away from level.
    EXPECT_GT(widestSwing, 8.0f);
}

// The band test read off the quaternion may only say yes where the Euler angle says yes,
// for turns about one axis at every step of a sweep, for the frame-by-frame drift of many
// small turns, and for turns about two axes, where it must leave the answer to the angle.
TEST(AeroplaneBandTest, TheQuickBandTestNeverSaysYesWhereTheAngleSaysNo) {
    int quickYes = 0;
    const auto check = [&](const quat& q, int axis, const char* what) {
        for (const float sign : {-1.0f, 1.0f})
            for (const bool held : {false, true})
                if (EdgePlaneControl::SurelyInBand(q, axis, sign, held)) {
                    ++quickYes;
                    EXPECT_TRUE(EdgePlaneControl::InBand(engine::EulerAngle(q, axis), sign, held))
                        << what << " axis " << axis << " sign " << sign << " held " << held << " angle "
                        << engine::EulerAngle(q, axis);
                }
    };
    for (int axis = 0; axis < 3; ++axis) {
        vec3 unit(0.0f);
        unit[axis] = 1.0f;
        for (float deg = -200.0f; deg <= 200.0f; deg += 0.0625f) {
            check(glm::angleAxis(glm::radians(deg), unit), axis, "sweep");
            check(-glm::angleAxis(glm::radians(deg), unit), axis, "negated");
        }
        // Two-degree steps out and back, as a released surface jitters about level.
        quat q(1, 0, 0, 0);
        const quat up = glm::angleAxis(glm::radians(2.0f), unit), down = glm::angleAxis(glm::radians(-2.0f), unit);
        for (int i = 0; i < 2000; ++i) {
            q = q * (i % 40 < 20 ? up : down);
            check(q, axis, "drift");
        }
        const vec3 other = axis == 0 ? vec3(0, 1, 0) : vec3(1, 0, 0);
        EXPECT_FALSE(EdgePlaneControl::SurelyInBand(glm::angleAxis(0.1f, unit) * glm::angleAxis(0.01f, other), axis,
                                                    1.0f, true))
            << "a turn about two axes is read as an angle";
    }
    EXPECT_GT(quickYes, 0);
}

TEST_F(AeroplaneTest, SGoingDownSwitchesTheSmokeOnceAPress) {
    engine.script().ScheduleKey(engine.frameCount() + 1, engine::Key::S);
    Frames(3);
    EXPECT_TRUE(control->smokeIsOn);
    EXPECT_TRUE(control->smoke->activeSelf());
    engine.input().PressKey(engine::Key::S);  // held over many frames without going down again
    Frames(5);
    EXPECT_TRUE(control->smoke->activeSelf());
    engine.input().ReleaseKey(engine::Key::S);
    engine.script().ScheduleKey(engine.frameCount(), engine::Key::S);
    Frames(3);
    EXPECT_FALSE(control->smokeIsOn);
    EXPECT_FALSE(control->smoke->activeSelf());
}

// In the assembled scene.
class DecorationsInSceneTest : public SceneFixture {};

TEST_F(DecorationsInSceneTest, TheMenuCoinTurnsAndItsTapLetsTheCoinLabelRiseAheadOfTheCamera) {
    StartUp();
    // The coin sits on the expanded main menu; the MENU button unfolds it.
    engine::GameObject* appear = engine().Find("MainMenuAppearBtn");
    if (appear && appear->activeSelf()) appear->GetComponent<engine::Button>()->Click();
    engine::GameObject* coin = engine().Find("MenuCoinModel");
    ASSERT_NE(coin, nullptr);
    ASSERT_TRUE(coin->activeInHierarchy());
    const quat before = coin->transform().localRotation();
    Frames(2);
    EXPECT_TRUE(SameRotation(coin->transform().localRotation(), before * About({0, 1, 0}, 2 * 3.0f)));

    engine::GameObject* bubble = engine().Find("FishCoinBubble");
    ASSERT_NE(bubble, nullptr);
    EXPECT_FALSE(bubble->activeSelf());
    EXPECT_NE(bubble->GetComponent<Fish_Egg>(), nullptr);
    engine().Find("MenuCoin")->GetComponent<engine::Button>()->Click();
    ASSERT_TRUE(bubble->activeSelf());
    const float cameraZ = scene().camera->transform().position().z;
    EXPECT_GT(bubble->transform().position().z, cameraZ);
    const float y = bubble->transform().position().y;
    Frames(50);
    EXPECT_NEAR(bubble->transform().position().y, y + 1.2f, 1e-3f);
    Seconds(4.1f);
    EXPECT_FALSE(bubble->activeSelf());
}

TEST_F(DecorationsInSceneTest, TheAeroplaneFliesStraightWhereTheCameraSeesIt) {
    StartUp();
    StartLevel(3);
    engine::GameObject* plane = engine().Find("Plane");
    ASSERT_NE(plane, nullptr);
    EXPECT_NE(plane->GetComponent<FishMove>(), nullptr);
    Frames(5);
    const auto offset = [&] { return plane->transform().position() - scene().camera->transform().position(); };
    const vec3 first = offset();
    EXPECT_GT(first.z, 10.0f);  // ahead of the camera, above the road
    EXPECT_GT(plane->transform().position().y, 5.0f);
    Seconds(3.0f);  // the cars drive on at their speed; the aeroplane keeps its place ahead
    EXPECT_NEAR(offset().z, first.z, 0.5f);
}

}  // namespace
