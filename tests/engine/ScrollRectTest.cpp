// The horizontal scroll view: its normalised position, dragging with the finger,
// the glide after release, and taps versus drags on buttons inside it.
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "tests/engine/PointerBackend.h"
#include "tests/engine/Recorder.h"
#include "tests/support/ParamNames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace engine;
using enginetest::PointerBackend;
using enginetest::Recorder;

namespace {

// On the 540x960 screen the canvas scales by one half. The viewport is 600 units wide
// (pixels 120..420 across, 380..580 down); the content is 3000 units wide, so it can
// scroll 2400 units (1200 pixels).
constexpr float kViewLeft = 120.0f;
constexpr float kRange = 2400.0f;
constexpr float kScale = 0.5f;

class ScrollRectTest : public ::testing::Test {
protected:
    ScrollRectTest() {
        canvasObject.AddComponent<Canvas>();
        view.Place({0, 0}, {540, 960}, {600, 400});
        view.content = &contentObject;
        panel.anchorMin = {0, 0};
        panel.anchorMax = {0, 1};
        panel.offsetMin = {0, 0};
        panel.offsetMax = {3000, 0};
        e.SetBackend(&backend);
    }

    // A button on the content, `left`..`left + 200` units from the content's left edge.
    Button& AddButton(float left, int argument) {
        Button& b = e.CreateObject("Car", &contentObject).AddComponent<Button>();
        b.anchorMin = {0, 0};
        b.anchorMax = {0, 1};
        b.offsetMin = {left, 0};
        b.offsetMax = {left + 200, 0};
        b.Bind(handler, "Pick", argument);
        return b;
    }

    // The finger goes down at the first point, moves to one point a frame, and lifts at
    // the last one in the frame after (unless `lift` is false). Runs until it has lifted.
    void Gesture(const std::vector<glm::vec2>& path, bool lift = true) {
        std::int64_t f = e.frameCount();
        backend.events.push_back({f, PointerBackend::Kind::Down, 0, path.front()});
        for (size_t i = 1; i < path.size(); ++i) backend.events.push_back({++f, PointerBackend::Kind::Move, 0, path[i]});
        if (lift) backend.events.push_back({++f, PointerBackend::Kind::Up, 0, path.back()});
        while (e.frameCount() <= f) e.Step();
    }

    // A straight horizontal drag at y = 480 in steps of `step` pixels.
    static std::vector<glm::vec2> Line(float fromX, float toX, float step = 20.0f) {
        std::vector<glm::vec2> path{{fromX, 480.0f}};
        const float dir = toX > fromX ? 1.0f : -1.0f;
        for (float x = fromX + dir * step; dir * (toX - x) > 0.0f; x += dir * step) path.push_back({x, 480.0f});
        path.push_back({toX, 480.0f});
        return path;
    }

    float contentLeft() const { return panel.screenRect().x; }
    // Canvas units scrolled, read back from the normalised position.
    float scrolled() const { return view.horizontalNormalizedPosition() * kRange; }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) e.Step();
    }

    Engine e{{.seed = 5, .screenWidth = 540, .screenHeight = 960}};
    PointerBackend backend;
    GameObject& canvasObject = e.CreateObject("Canvas");
    GameObject& viewObject = e.CreateObject("ScrollView", &canvasObject);
    ScrollRect& view = viewObject.AddComponent<ScrollRect>();
    GameObject& contentObject = e.CreateObject("Content", &viewObject);
    Image& panel = contentObject.AddComponent<Image>();
    Recorder& handler = e.CreateObject("Handler").AddComponent<Recorder>();
};

// --- position ----------------------------------------------------------------------------------

struct PositionCase {
    const char* name;
    float set;
    float expected;  // what reads back
};

void PrintTo(const PositionCase& c, std::ostream* os) { *os << c.name; }

class ScrollRectPosition : public ScrollRectTest, public ::testing::WithParamInterface<PositionCase> {};

TEST_P(ScrollRectPosition, SettingItMovesTheContent) {
    const PositionCase c = GetParam();
    Button& car = AddButton(100, 1);
    view.SetHorizontalNormalizedPosition(c.set);
    EXPECT_NEAR(view.horizontalNormalizedPosition(), c.expected, 1e-5f);
    // The content's left edge is that share of the scroll range left of the viewport.
    EXPECT_NEAR(contentLeft(), kViewLeft - c.expected * kRange * kScale, 1e-3f);
    EXPECT_NEAR(car.screenRect().x, contentLeft() + 100 * kScale, 1e-3f) << "the content's widgets move with it";
    EXPECT_NEAR(panel.screenRect().width, 1500.0f, 1e-3f) << "moving does not resize the content";
}

INSTANTIATE_TEST_SUITE_P(ScrollRect, ScrollRectPosition,
                         ::testing::Values(PositionCase{"LeftEnd", 0.0f, 0.0f}, PositionCase{"Middle", 0.5f, 0.5f},
                                           PositionCase{"ListColumn", 0.02067884f, 0.02067884f},
                                           PositionCase{"RightEnd", 1.0f, 1.0f},
                                           PositionCase{"BelowZeroClamps", -0.4f, 0.0f},
                                           PositionCase{"AboveOneClamps", 1.7f, 1.0f}),
                         ParamNames());

TEST_F(ScrollRectTest, RightEndLinesUpTheRightEdges) {
    view.SetHorizontalNormalizedPosition(1.0f);
    const ScreenRect v = view.screenRect(), c = panel.screenRect();
    EXPECT_NEAR(c.x + c.width, v.x + v.width, 1e-3f);
}

TEST_F(ScrollRectTest, PositionSurvivesAScreenResize) {
    view.SetHorizontalNormalizedPosition(0.3f);
    e.SetScreen(1080, 1920, 320.0f);
    EXPECT_NEAR(view.horizontalNormalizedPosition(), 0.3f, 1e-5f);
}

TEST_F(ScrollRectTest, ContentNoWiderThanTheViewDoesNotScroll) {
    panel.offsetMax = {400, 0};
    panel.offsetMin = {100, 0};  // inside the viewport, off its left edge
    view.SetHorizontalNormalizedPosition(0.7f);
    EXPECT_EQ(view.horizontalNormalizedPosition(), 0.0f);
    EXPECT_NEAR(contentLeft(), kViewLeft, 1e-3f) << "pinned to the left edge";
    Gesture(Line(300, 150));
    EXPECT_NEAR(contentLeft(), kViewLeft, 1e-3f);
}

TEST_F(ScrollRectTest, CopyScrollsItsOwnContent) {
    GameObject& copy = e.Instantiate(viewObject, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), &canvasObject);
    ScrollRect* copyView = copy.GetComponent<ScrollRect>();
    ASSERT_NE(copyView, nullptr);
    ASSERT_EQ(copy.children().size(), 1u);
    EXPECT_EQ(copyView->content, copy.children()[0]);
    copyView->SetHorizontalNormalizedPosition(0.5f);
    EXPECT_NEAR(copyView->horizontalNormalizedPosition(), 0.5f, 1e-5f);
    EXPECT_EQ(view.horizontalNormalizedPosition(), 0.0f) << "the original stays put";
}

// --- dragging ----------------------------------------------------------------------------------

struct DragCase {
    const char* name;
    float startPosition;
    float fromX, toX;  // pixels, at y = 480
    float expectedScrolled;  // canvas units, while the finger is still down
};

void PrintTo(const DragCase& c, std::ostream* os) { *os << c.name; }

class ScrollRectDrag : public ScrollRectTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(ScrollRectDrag, ContentFollowsTheFingerAndStopsAtTheEnds) {
    const DragCase c = GetParam();
    view.SetHorizontalNormalizedPosition(c.startPosition);
    Gesture(Line(c.fromX, c.toX), false);
    EXPECT_NEAR(scrolled(), c.expectedScrolled, 1e-2f);
    // Held still: no glide while the finger is down.
    Frames(20);
    EXPECT_NEAR(scrolled(), c.expectedScrolled, 1e-2f);
}

// A pixel of finger travel is two canvas units; dragging left scrolls toward the right end.
INSTANTIATE_TEST_SUITE_P(
    ScrollRect, ScrollRectDrag,
    ::testing::Values(DragCase{"Left", 0.0f, 400, 200, 400},
                      DragCase{"RightFromMiddle", 0.5f, 150, 400, 1200 - 500},
                      DragCase{"TheThresholdCountsToo", 0.5f, 300, 288, 1200 + 24},
                      DragCase{"RightStopsAtTheLeftEnd", 0.1f, 130, 410, 0},
                      DragCase{"LeftStopsAtTheRightEnd", 0.9f, 410, 130, kRange},
                      DragCase{"UnderTheThreshold", 0.5f, 300, 292, 1200},
                      DragCase{"StartedOutsideTheView", 0.5f, 60, 20, 1200}),
    ParamNames());

TEST_F(ScrollRectTest, DragBackAfterHittingAnEndFollowsTheFingerAgain) {
    view.SetHorizontalNormalizedPosition(0.0f);
    std::vector<glm::vec2> path = Line(200, 400);  // pushes against the left end
    for (const glm::vec2& p : Line(400, 300)) path.push_back(p);
    Gesture(path, false);
    EXPECT_NEAR(scrolled(), 200.0f, 1e-2f) << "100 pixels back from where the finger went down";
}

TEST_F(ScrollRectTest, ReleaseGlidesOnAndComesToRest) {
    Gesture(Line(400, 200));
    const float released = scrolled();
    const float releaseSpeed = -view.velocity();  // content moves left as the list scrolls right
    ASSERT_GT(releaseSpeed, 500.0f);
    float last = released, lastSpeed = releaseSpeed;
    int frames = 0;
    while (view.velocity() != 0.0f && frames < 1000) {
        e.Step();
        ++frames;
        EXPECT_GE(scrolled(), last);
        EXPECT_LE(-view.velocity(), lastSpeed) << "the glide only slows";
        last = scrolled();
        lastSpeed = -view.velocity();
    }
    EXPECT_EQ(view.velocity(), 0.0f) << "still gliding after " << frames << " frames";
    const float glide = scrolled() - released;
    EXPECT_GT(glide, 50.0f);
    // Slowing by the deceleration rate, the glide is shorter than a second at the release speed.
    EXPECT_LT(glide, releaseSpeed * 1.0f);
    Frames(30);
    EXPECT_EQ(scrolled(), last) << "at rest it stays";
}

TEST_F(ScrollRectTest, PausingBeforeReleaseGlidesFarLess) {
    Gesture(Line(400, 200));
    const float flickStart = scrolled();
    Frames(400);
    const float flickGlide = scrolled() - flickStart;

    view.SetHorizontalNormalizedPosition(0.0f);
    std::vector<glm::vec2> path = Line(400, 200);
    path.insert(path.end(), 25, path.back());  // held still before lifting
    Gesture(path);
    const float pausedStart = scrolled();
    Frames(400);
    EXPECT_LT(scrolled() - pausedStart, flickGlide * 0.05f);
}

TEST_F(ScrollRectTest, GlideStopsAtTheEnd) {
    view.SetHorizontalNormalizedPosition(0.9f);
    Gesture(Line(400, 340));  // 120 of the 240 units left to the end
    ASSERT_LT(view.horizontalNormalizedPosition(), 1.0f);
    ASSERT_NE(view.velocity(), 0.0f);
    int frames = 0;
    while (view.horizontalNormalizedPosition() < 1.0f && frames++ < 400) e.Step();
    EXPECT_EQ(view.horizontalNormalizedPosition(), 1.0f);
    EXPECT_EQ(view.velocity(), 0.0f) << "no speed is left once the end is reached";
}

TEST_F(ScrollRectTest, GlideOffOrSetPositionLeavesNoGlide) {
    view.inertia = false;
    Gesture(Line(400, 200));
    EXPECT_EQ(view.velocity(), 0.0f);
    const float rest = scrolled();
    Frames(10);
    EXPECT_EQ(scrolled(), rest);

    view.inertia = true;
    Gesture(Line(400, 200));
    ASSERT_NE(view.velocity(), 0.0f);
    view.SetHorizontalNormalizedPosition(0.25f);
    Frames(20);
    EXPECT_NEAR(view.horizontalNormalizedPosition(), 0.25f, 1e-6f);
}

TEST_F(ScrollRectTest, TouchingAGlidingListStopsIt) {
    Gesture(Line(400, 200));
    ASSERT_NE(view.velocity(), 0.0f);
    Gesture({{300, 480}, {300, 480}, {300, 480}}, false);
    const float held = scrolled();
    Frames(10);
    EXPECT_EQ(scrolled(), held);
    EXPECT_EQ(view.velocity(), 0.0f);
}

// --- buttons in the content --------------------------------------------------------------------

struct PressCase {
    const char* name;
    std::vector<glm::vec2> path;
    bool clicks;
};

void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }

class ScrollRectPress : public ScrollRectTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(ScrollRectPress, OnlyAPressThatStaysPutClicks) {
    const PressCase& c = GetParam();
    AddButton(100, 7);  // pixels 170..270 across
    Gesture(c.path);
    EXPECT_EQ(handler.picks, c.clicks ? std::vector<int>{7} : std::vector<int>{});
}

INSTANTIATE_TEST_SUITE_P(
    ScrollRect, ScrollRectPress,
    ::testing::Values(PressCase{"Tap", {{220, 480}}, true},
                      PressCase{"WiggleUnderTheThreshold", {{220, 480}, {226, 483}, {224, 479}}, true},
                      PressCase{"DragAcross", {{220, 480}, {205, 480}, {190, 480}, {175, 480}}, false},
                      PressCase{"DragAwayAndBack", {{220, 480}, {240, 480}, {221, 480}}, false},
                      PressCase{"UpDownSlidePastTheThreshold", {{220, 480}, {220, 500}, {220, 520}}, false}),
    ParamNames());

TEST_F(ScrollRectTest, ScriptedTapClicksAButtonInTheList) {
    AddButton(100, 3);
    e.script().ScheduleTap(e.frameCount(), {220, 480});
    Frames(3);
    EXPECT_EQ(handler.picks, (std::vector<int>{3}));
    EXPECT_EQ(view.horizontalNormalizedPosition(), 0.0f);
}

TEST_F(ScrollRectTest, ContentOutsideTheViewTakesNoTaps) {
    AddButton(700, 9);  // pixels 470..570: on the screen right of the viewport
    // Nothing else under the point: the pointer is not over any UI either.
    Gesture({{490, 480}});
    EXPECT_TRUE(handler.picks.empty());
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(0));
    // Scrolled 200 pixels, it is in the viewport and takes the tap.
    view.SetHorizontalNormalizedPosition(400.0f / kRange);
    Gesture({{320, 480}});
    EXPECT_EQ(handler.picks, (std::vector<int>{9}));
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject(0));
}

}  // namespace
