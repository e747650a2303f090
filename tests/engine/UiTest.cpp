// UI widgets on the 1080x1920 reference canvas: layout in pixels, the pointer-over-UI
// test, buttons clicked by taps.
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/engine/PointerBackend.h"
#include "tests/engine/Recorder.h"
#include "tests/support/ParamNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>

using namespace engine;
using enginetest::PointerBackend;
using enginetest::Recorder;

namespace {

// Compares with a tolerance of 1e-3 pixel, since the edges come from float products of anchors,
// sizes and scale. EXPECT rather than ASSERT lets one call report all four values, and the label
// tells which of them is off.
void ExpectRect(const ScreenRect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f) << "x";
    EXPECT_NEAR(r.y, y, 1e-3f) << "y";
    EXPECT_NEAR(r.width, w, 1e-3f) << "width";
    EXPECT_NEAR(r.height, h, 1e-3f) << "height";
}

// A 540x960 phone screen: half the reference resolution.
class UiTest : public ::testing::Test {
protected:
    // Must stay the first member: the references below are initialised from it, in declaration
    // order. GoogleTest builds a new fixture per test, so frame numbers start again from 0 and no
    // widget carries over.
    Engine e{{.seed = 9, .screenWidth = 540, .screenHeight = 960}};
    GameObject& canvasObject = e.CreateObject("Canvas");
    Canvas& canvas = canvasObject.AddComponent<Canvas>();
    // Receives what the buttons do: the tests bind its operations and then read `picks` and
    // `pings`. Its object has no parent, so it lies outside the canvas tree and hiding the canvas
    // leaves it alone.
    Recorder& handler = e.CreateObject("Handler").AddComponent<Recorder>();

    // Creates an object with one component of type T, under the canvas unless a parent is given.
    // The engine holds the component; the reference goes stale once the component or its object is
    // destroyed.
    template <class T>
    T& Widget(const std::string& name, GameObject* parent = nullptr) {
        return e.CreateObject(name, parent ? parent : &canvasObject).AddComponent<T>();
    }

    // Taps at `p` in the coming frame and runs until the tap is over.
    void Tap(glm::vec2 p, int finger = 0) {
        // A tap goes down in the frame it is scheduled for and up in the next one. The three steps
        // below therefore run the down frame, the up frame in which a click arrives, and one
        // spare.
        e.script().ScheduleTap(e.frameCount(), p, finger);
        for (int i = 0; i < 3; ++i) e.Step();
    }

    // Runs just the down frame, so the question is asked while the finger is still on the screen.
    // The lift falls into whatever frame the caller steps next, which may also be the down frame
    // of a following call.
    bool OverUiAfterTap(glm::vec2 p) {
        e.script().ScheduleTap(e.frameCount(), p);
        e.Step();
        return EventSystem::IsPointerOverGameObject(0);
    }
};

// --- layout ------------------------------------------------------------------------------------

struct LayoutCase {
    const char* name;
    // Anchors are fractions of the parent's area from its top-left corner, offsets are canvas
    // units. An edge lies at anchor * parent size + offset * scale, with min giving left and top,
    // and max giving right and bottom.
    glm::vec2 anchorMin, anchorMax, offsetMin, offsetMax;
    ScreenRect expected;  // on 540x960
};

// GoogleTest finds this overload by argument-dependent lookup when it prints a parameter. Without
// it a failing case would be shown as a dump of the struct's bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class UiLayout : public UiTest, public ::testing::WithParamInterface<LayoutCase> {};

}  // namespace

// The reference fits whole: the shorter side sets the scale, so a 1080-unit row spans a
// tall phone's width exactly and a 1920-unit column a tablet's height.
TEST_F(UiTest, CanvasFitsTheWholeReferenceLayoutOnEveryShape) {
    struct Shape {
        int width, height;
        float scale;
    };
    // The expected scale is the smaller of width / 1080 and height / 1920. For 1440x3360 these are
    // 1.333 and 1.75, so the width decides; for 1536x2048 they are 1.422 and 1.067, so the height
    // does.
    for (const Shape& s : {Shape{540, 960, 0.5f}, Shape{1080, 1920, 1.0f}, Shape{1080, 2400, 1.0f},
                           Shape{1440, 3360, 4.0f / 3.0f}, Shape{1536, 2048, 2048.0f / 1920.0f},
                           Shape{1080, 1080, 1080.0f / 1920.0f}}) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        // The same engine and canvas go through all the shapes, so the area must follow the new
        // screen size without a step in between.
        e.SetScreen(s.width, s.height, 320.0f);
        const Canvas::Area a = canvas.area();
        EXPECT_NEAR(a.scale, s.scale, 1e-5f);
        // The reference size times the scale has to fit both ways. The small allowance covers
        // rounding on the axis that fits exactly, such as 1080 * 4/3 against 1440.
        EXPECT_LE(Canvas::kReferenceWidth * a.scale, a.width + 1e-3f);
        EXPECT_LE(Canvas::kReferenceHeight * a.scale, a.height + 1e-3f);
    }
}

TEST_P(UiLayout, AnchorsAndOffsetsMapToPixels) {
    const LayoutCase c = GetParam();
    // The widget hangs directly under the canvas, so its parent area is the full 540x960 screen
    // and the scale checked at the end is 540 / 1080 = 0.5.
    Image& img = Widget<Image>(c.name);
    img.anchorMin = c.anchorMin;
    img.anchorMax = c.anchorMax;
    img.offsetMin = c.offsetMin;
    img.offsetMax = c.offsetMax;
    ExpectRect(img.screenRect(), c.expected.x, c.expected.y, c.expected.width, c.expected.height);
    EXPECT_FLOAT_EQ(img.canvasScale(), 0.5f);
}

// BottomCentre worked through: left is 0.5 * 540 - 100 * 0.5 = 220, top is 960 - 150 * 0.5 = 885,
// right is 270 + 50 = 320 and bottom is 960 - 25 = 935, which makes 100x50. In TopBand the bottom
// edge is 0.25 * 960 = 240 and the top edge 5, so the height is 235.
INSTANTIATE_TEST_SUITE_P(
    Ui, UiLayout,
    ::testing::Values(LayoutCase{"FullScreen", {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0, 540, 960}},
                      LayoutCase{"Inset", {0, 0}, {1, 1}, {20, 40}, {-20, -40}, {10, 20, 520, 920}},
                      LayoutCase{"TopLeftBox", {0, 0}, {0, 0}, {100, 200}, {300, 500}, {50, 100, 100, 150}},
                      LayoutCase{"BottomCentre", {0.5f, 1}, {0.5f, 1}, {-100, -150}, {100, -50}, {220, 885, 100, 50}},
                      LayoutCase{"RightHalf", {0.5f, 0}, {1, 1}, {0, 0}, {0, 0}, {270, 0, 270, 960}},
                      LayoutCase{"TopBand", {0, 0}, {1, 0.25f}, {0, 10}, {0, 0}, {0, 5, 540, 235}}),
    ParamNames());

TEST_F(UiTest, ChildWidgetsLayOutInsideTheirParentWidget) {
    Image& panel = Widget<Image>("Panel");
    // Place takes an anchor point, the centre's offset from it and the size, the last two in
    // canvas units. Here the edges are 100..300 by 200..500 units, and half of that in pixels.
    panel.Place({0, 0}, {200, 350}, {200, 300});  // centred at (200, 350) canvas units
    ExpectRect(panel.screenRect(), 50, 100, 100, 150);
    Text& label = Widget<Text>("Label", &panel.gameObject());
    // The margin is in canvas units as well: 10 units are 5 pixels off each side, so the 100x150
    // panel leaves 90x140 for the label.
    label.Stretch(10.0f);
    ExpectRect(label.screenRect(), 55, 105, 90, 140);
    Image& corner = Widget<Image>("Corner", &panel.gameObject());
    // Anchor {1, 1} is the panel's bottom-right corner, at pixel (150, 250). A 20 pixel box
    // centred there starts at (140, 240) and reaches 10 pixels past the panel, so a child is not
    // clipped to its parent.
    corner.Place({1, 1}, {0, 0}, {40, 40});
    ExpectRect(corner.screenRect(), 140, 240, 20, 20);
}

struct ViewportCase {
    const char* name;
    // Position and size as fractions of the screen, while `expected` and the two probe points are
    // in pixels.
    ViewportRect rect;
    ScreenRect expected;  // the canvas area and a full-screen image in it
    glm::vec2 inside, outside;
};

void PrintTo(const ViewportCase& c, std::ostream* os) { *os << c.name; }

class UiViewport : public UiTest, public ::testing::WithParamInterface<ViewportCase> {};

TEST_P(UiViewport, CanvasKeepsToItsCamerasViewport) {
    const ViewportCase c = GetParam();
    Camera& cam = e.CreateObject("UiCamera").AddComponent<Camera>();
    cam.rect = c.rect;
    // From here on the canvas lays out in the camera's viewport instead of the whole screen. The
    // camera is held by pointer, so it has to exist as long as the canvas refers to it.
    canvas.camera = &cam;
    Image& full = Widget<Image>("Full");
    full.Stretch();
    const Canvas::Area a = canvas.area();
    ExpectRect(ScreenRect{a.x, a.y, a.width, a.height}, c.expected.x, c.expected.y, c.expected.width,
               c.expected.height);
    ExpectRect(full.screenRect(), c.expected.x, c.expected.y, c.expected.width, c.expected.height);
    // The fitting rule is applied to the viewport's size, not the screen's. For TopHalf the ratios
    // are 540 / 1080 = 0.5 and 480 / 1920 = 0.25, so the scale is 0.25.
    EXPECT_NEAR(a.scale, std::min(c.expected.width / 1080.0f, c.expected.height / 1920.0f), 1e-5f);
    // Both probes use pointer 0, so the second answer also shows that the newer position replaces
    // the older one.
    EXPECT_TRUE(OverUiAfterTap(c.inside));
    EXPECT_FALSE(OverUiAfterTap(c.outside));
}

// The top pixel edge is (1 - y - height) * 960. BottomHalf gives (1 - 0 - 0.5) * 960 = 480, and
// RightQuarter gives (1 - 0.5 - 0.5) * 960 = 0.
INSTANTIATE_TEST_SUITE_P(
    Ui, UiViewport,
    ::testing::Values(
        // Viewport y runs up from the bottom of the screen, pixels run down from the top.
        ViewportCase{"TopHalf", {0, 0.5f, 1, 0.5f}, {0, 0, 540, 480}, {270, 200}, {270, 700}},
        ViewportCase{"BottomHalf", {0, 0, 1, 0.5f}, {0, 480, 540, 480}, {270, 700}, {270, 200}},
        ViewportCase{"RightQuarter", {0.5f, 0.5f, 0.5f, 0.5f}, {270, 0, 270, 480}, {400, 100}, {100, 100}}),
    ParamNames());

// --- pointer over UI ---------------------------------------------------------------------------

enum class Cover { Image, HiddenImage, ImageUnderHiddenPanel, DisabledImage, ImageNotRaycast, Text, HiddenCanvas };

struct CoverCase {
    Cover cover;
    bool blocks;
};

// Printed as the cover alone, which also names the case.
void PrintTo(const CoverCase& c, std::ostream* os) {
    // PrintToStringParamName turns this text into the test's name, so the texts must be unique,
    // not empty, and free of spaces and punctuation. A new enumerator needs a case here, or its
    // name would come out empty and GoogleTest would refuse it.
    switch (c.cover) {
        case Cover::Image: *os << "Image"; break;
        case Cover::HiddenImage: *os << "HiddenImage"; break;
        case Cover::ImageUnderHiddenPanel: *os << "ImageUnderHiddenPanel"; break;
        case Cover::DisabledImage: *os << "DisabledImage"; break;
        case Cover::ImageNotRaycast: *os << "ImageNotRaycast"; break;
        case Cover::Text: *os << "Text"; break;
        case Cover::HiddenCanvas: *os << "HiddenCanvas"; break;
    }
}

class PointerOverUi : public UiTest, public ::testing::WithParamInterface<CoverCase> {};

TEST_P(PointerOverUi, OnlyAVisiblePointerTakingWidgetBlocks) {
    const CoverCase c = GetParam();
    GameObject& panel = e.CreateObject("Panel", &canvasObject);  // a plain holder, no widget
    UiElement* w = nullptr;
    // Text is tested with its settings untouched: the caption covers the screen just as the image
    // does, yet the case expects no blocking, because a Text does not take pointers unless told
    // to.
    if (c.cover == Cover::Text) {
        w = &Widget<Text>("Caption", &panel);
    } else {
        w = &Widget<Image>("Cover", &panel);
    }
    w->Stretch();
    // Every case starts from the same full-screen widget and switches off one thing: the object,
    // its parent, the component, the pointer flag or the canvas. Image and Text fall to the
    // default branch and stay as built.
    switch (c.cover) {
        case Cover::HiddenImage: w->gameObject().SetActive(false); break;
        case Cover::ImageUnderHiddenPanel: panel.SetActive(false); break;
        case Cover::DisabledImage: w->enabled = false; break;
        case Cover::ImageNotRaycast: w->raycastTarget = false; break;
        case Cover::HiddenCanvas: canvasObject.SetActive(false); break;
        default: break;
    }
    // No frame has run, so finger 0 has no position yet. The answer must be false even in the case
    // where a visible image fills the screen.
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(0)) << "no pointer seen yet";
    EXPECT_EQ(OverUiAfterTap({270, 480}), c.blocks);
    // The finger lifts during these steps. The next question is answered from its last position,
    // so an image that blocked during the touch still blocks afterwards.
    for (int i = 0; i < 3; ++i) e.Step();
    EXPECT_EQ(EventSystem::IsPointerOverGameObject(0), c.blocks) << "asked again after the touch is over";
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(1)) << "another finger has not touched";
}

INSTANTIATE_TEST_SUITE_P(Ui, PointerOverUi,
                         ::testing::Values(CoverCase{Cover::Image, true}, CoverCase{Cover::HiddenImage, false},
                                           CoverCase{Cover::ImageUnderHiddenPanel, false},
                                           CoverCase{Cover::DisabledImage, false},
                                           CoverCase{Cover::ImageNotRaycast, false}, CoverCase{Cover::Text, false},
                                           CoverCase{Cover::HiddenCanvas, false}),
                         ::testing::PrintToStringParamName());

// The test walks the widget trees it found at its last call; changes to the widgets or the
// hierarchy made after that call must count at the next one.
enum class Change { NewCanvasWidget, MovedUnderHiddenHolder, MovedToATreeOfItsOwn, TakerDestroyed, FourthWidgetTakes };

struct ChangeCase {
    Change change;
    bool blocks;
};

void PrintTo(const ChangeCase& c, std::ostream* os) {
    switch (c.change) {
        case Change::NewCanvasWidget: *os << "NewCanvasWidget"; break;
        case Change::MovedUnderHiddenHolder: *os << "MovedUnderHiddenHolder"; break;
        case Change::MovedToATreeOfItsOwn: *os << "MovedToATreeOfItsOwn"; break;
        case Change::TakerDestroyed: *os << "TakerDestroyed"; break;
        case Change::FourthWidgetTakes: *os << "FourthWidgetTakes"; break;
    }
}

class PointerOverChangedUi : public UiTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(PointerOverChangedUi, SeesWidgetsAndParentsChangedSinceTheLastCall) {
    const ChangeCase c = GetParam();
    // Inactive from the start. Anything moved under it becomes hidden through its parent, while
    // the moved object's own active flag stays as it was.
    GameObject& hidden = e.CreateObject("HiddenHolder", &canvasObject);
    hidden.SetActive(false);
    // One object with several widgets: only the last one added takes pointers.
    GameObject& stack = e.CreateObject("Stack", &canvasObject);
    // Two widgets are enough for most cases. FourthWidgetTakes uses four, with the taker last, so
    // a test that looked at just the first few widgets of an object would miss it.
    const int widgets = c.change == Change::FourthWidgetTakes ? 4 : 2;
    Image* taker = nullptr;
    for (int i = 0; i < widgets; ++i) {
        Image& image = stack.AddComponent<Image>();
        image.Stretch();
        // True for the last index alone, for example i == 3 of 4. The others cover the same pixels
        // without taking pointers, so the answer depends on the taker being found.
        image.raycastTarget = i == widgets - 1;
        taker = &image;
    }
    // This case runs the other way round: the stack begins hidden and the change brings it out, so
    // the first answer is false and the later ones are true.
    if (c.change == Change::MovedToATreeOfItsOwn) stack.SetParent(&hidden);
    // This call makes the pointer test walk the trees before anything changes, which the later
    // checks rely on. It is an ASSERT because a wrong starting answer would make those checks
    // meaningless.
    ASSERT_EQ(OverUiAfterTap({270, 480}), c.change != Change::MovedToATreeOfItsOwn) << "before the change";

    switch (c.change) {
        case Change::NewCanvasWidget: {
            // The old widget stops taking pointers, so a true answer can come from nothing but the
            // image on the new canvas.
            taker->raycastTarget = false;
            GameObject& other = e.CreateObject("OtherCanvas");
            other.AddComponent<Canvas>();
            Widget<Image>("Late", &other).Stretch();
            break;
        }
        case Change::MovedUnderHiddenHolder: stack.SetParent(&hidden); break;
        // Without a parent the stack has no canvas above it. Its stretched images are then laid
        // out in the screen itself, so the point (270, 480) is still covered.
        case Change::MovedToATreeOfItsOwn: stack.SetParent(nullptr); break;
        // Destroys the one component, not the object. The other image stays in place but takes no
        // pointers, so nothing blocks any more.
        case Change::TakerDestroyed: e.Destroy(*taker); break;
        case Change::FourthWidgetTakes: break;
    }
    // No step lies between the change and this question. An answer that is refreshed once per
    // frame would still describe the state before the change.
    EXPECT_EQ(EventSystem::IsPointerOverGameObject(0), c.blocks) << "in the frame of the change";
    e.Step();
    EXPECT_EQ(EventSystem::IsPointerOverGameObject(0), c.blocks) << "a frame later";
}

INSTANTIATE_TEST_SUITE_P(Ui, PointerOverChangedUi,
                         ::testing::Values(ChangeCase{Change::NewCanvasWidget, true},
                                           ChangeCase{Change::MovedUnderHiddenHolder, false},
                                           ChangeCase{Change::MovedToATreeOfItsOwn, true},
                                           ChangeCase{Change::TakerDestroyed, false},
                                           ChangeCase{Change::FourthWidgetTakes, true}),
                         ::testing::PrintToStringParamName());

// A rectangle holds its left and top edges but not its right and bottom ones, 50 <= x < 150 here.
// Two widgets that share an edge therefore do not both claim the pixel on it.
TEST_F(UiTest, PointerOverUiFollowsThePointersLastPosition) {
    Image& box = Widget<Image>("Box");
    box.Place({0, 0}, {200, 200}, {200, 200});  // pixels 50..150
    EXPECT_TRUE(OverUiAfterTap({100, 100}));
    EXPECT_FALSE(OverUiAfterTap({151, 100}));
    EXPECT_TRUE(OverUiAfterTap({50, 50})) << "the top-left edge is inside";
    EXPECT_FALSE(OverUiAfterTap({150, 100})) << "the far edge is outside";
}

// --- buttons -----------------------------------------------------------------------------------

TEST_F(UiTest, BindingAnUnknownOperationThrowsNamingItTheComponentAndTheButton) {
    Button& b = Widget<Button>("Play");
    // Runs the bind and returns the exception's text, or an empty string if nothing was thrown, in
    // which case the searches below fail with a readable result. An exception of another type is
    // not caught and fails the test.
    const auto messageOf = [](auto&& bind) -> std::string {
        try {
            bind();
        } catch (const std::invalid_argument& error) {
            return error.what();
        }
        return "";
    };
    // The misspelling is deliberate. The message must hold the wrong name, the component's type
    // and the names of both objects, enough to find the faulty binding in a scene.
    const std::string byName = messageOf([&] { b.Bind(handler, "Pikc"); });
    EXPECT_NE(byName.find("'Pikc'"), std::string::npos) << byName;
    EXPECT_NE(byName.find("Recorder"), std::string::npos) << byName;
    EXPECT_NE(byName.find("'Handler'"), std::string::npos) << byName;
    EXPECT_NE(byName.find("'Play'"), std::string::npos) << byName;
    // `Unlisted` is a real member of Recorder, so this compiles, but it is not among the
    // operations a button may call and the bind has to fail at run time.
    const std::string byMember = messageOf([&] { b.Bind<&Recorder::Unlisted>(handler); });
    EXPECT_NE(byMember.find("'Unlisted'"), std::string::npos) << byMember;
    EXPECT_NE(byMember.find("Recorder"), std::string::npos) << byMember;
    // A bind that throws must leave no half-made entry behind, otherwise the click below would run
    // it.
    EXPECT_TRUE(b.bindings().empty());

    EXPECT_NO_THROW(b.Bind(handler, "Pick", 3));
    EXPECT_NO_THROW(b.Bind<&Recorder::Pick>(handler, 4));
    // Runs the bindings directly, without a pointer or a frame. They run in the order they were
    // bound, which gives 3 before 4.
    b.Click();
    EXPECT_EQ(handler.picks, (std::vector<int>{3, 4})) << "by name and by member reach the same operation";
}

TEST_F(UiTest, TapOnAButtonClicksItOnceWithItsArguments) {
    Button& b = Widget<Button>("Shop");
    b.Place({0.5f, 0.5f}, {0, 0}, {400, 200});  // pixels 170..370 x 430..530
    b.Bind(handler, "Pick", 7);
    b.Bind(handler, "Ping");
    // Frame numbers count from 0, so the three steps below run frames 0, 1 and 2 and stop while
    // the finger is down.
    e.script().ScheduleTap(2, {270, 480});
    e.Step();
    e.Step();
    e.Step();  // frame 2: down
    EXPECT_TRUE(handler.picks.empty()) << "a click comes when the finger lifts";
    e.Step();  // frame 3: up
    EXPECT_EQ(handler.picks, (std::vector<int>{7}));
    EXPECT_EQ(handler.pings, 1) << "every binding runs";
    // More frames without input: the click belongs to the lift and must not be repeated while the
    // pointer rests at its last position.
    for (int i = 0; i < 5; ++i) e.Step();
    EXPECT_EQ(handler.picks.size(), 1u);

    // x = 100 is left of the button's edge at 170, so the number of picks stays at one.
    Tap({100, 480});  // beside the button
    EXPECT_EQ(handler.picks.size(), 1u);
}

TEST_F(UiTest, TapOnAButtonsChildLabelClicksTheButton) {
    Button& b = Widget<Button>("Buy");
    b.Place({0, 0}, {300, 300}, {200, 200});  // pixels 100..200
    b.Bind(handler, "Pick", 4);
    // The label reaches outside the button; a tap on any of it counts for the button.
    Text& label = Widget<Text>("Price", &b.gameObject());
    // A Text lets pointers through by default, so without this the tap beyond the button's edge
    // would hit nothing.
    label.raycastTarget = true;
    label.anchorMin = {0, 0};
    label.anchorMax = {1, 1};
    label.offsetMin = {0, 0};
    // The label spans pixels 100..300 while the button ends at 200. The tap at x = 250 hits the
    // label alone, and the click has to be passed up to the Button on the parent object.
    label.offsetMax = {200, 0};  // 100 pixels wider to the right
    Tap({250, 150});
    EXPECT_EQ(handler.picks, (std::vector<int>{4}));
}

enum class Unclickable { NotInteractable, Hidden, Disabled, CoveredByPanel };

void PrintTo(Unclickable why, std::ostream* os) {
    switch (why) {
        case Unclickable::NotInteractable: *os << "NotInteractable"; break;
        case Unclickable::Hidden: *os << "Hidden"; break;
        case Unclickable::Disabled: *os << "Disabled"; break;
        case Unclickable::CoveredByPanel: *os << "CoveredByPanel"; break;
    }
}

class ButtonNotClicked : public UiTest, public ::testing::WithParamInterface<Unclickable> {};

TEST_P(ButtonNotClicked, WhenItCannotTakeTheTap) {
    Button& b = Widget<Button>("Button");
    // The button fills the screen, so the tap below is certain to lie on it and a missing click
    // can come only from the state set in the switch.
    b.Stretch();
    b.Bind(handler, "Pick", 1);
    switch (GetParam()) {
        case Unclickable::NotInteractable: b.interactable = false; break;
        case Unclickable::Hidden: b.gameObject().SetActive(false); break;
        case Unclickable::Disabled: b.enabled = false; break;
        // The popup is created after the button under the same parent, so it lies on top and takes
        // the tap. It has no Button on it or above it, so nothing is clicked.
        case Unclickable::CoveredByPanel: Widget<Image>("Popup").Stretch(); break;
    }
    Tap({270, 480});
    EXPECT_TRUE(handler.picks.empty());
}

INSTANTIATE_TEST_SUITE_P(Ui, ButtonNotClicked,
                         ::testing::Values(Unclickable::NotInteractable, Unclickable::Hidden, Unclickable::Disabled,
                                           Unclickable::CoveredByPanel),
                         ::testing::PrintToStringParamName());

TEST_F(UiTest, OverlayThatTakesNoPointersLetsTheTapThrough) {
    Button& b = Widget<Button>("Button");
    b.Stretch();
    b.Bind(handler, "Pick", 1);
    Image& glow = Widget<Image>("Glow");  // drawn over the button, decoration only
    glow.Stretch();
    // An Image does take pointers by default; left so, this one would swallow the tap as a
    // covering panel does. The caption below needs no such line, being a Text.
    glow.raycastTarget = false;
    Text& caption = Widget<Text>("Caption");
    caption.Stretch();
    Tap({270, 480});
    EXPECT_EQ(handler.picks, (std::vector<int>{1}));
}

TEST_F(UiTest, LaterCanvasTakesTheTapFirst) {
    GameObject& overlayObject = e.CreateObject("Overlay");
    Canvas& overlay = overlayObject.AddComponent<Canvas>();
    // Both buttons fill the screen, so the canvas order alone decides which of them gets the tap:
    // 5 against 0 puts the overlay in front.
    overlay.sortOrder = 5;
    canvas.sortOrder = 0;
    Button& under = Widget<Button>("Under");
    under.Stretch();
    under.Bind(handler, "Pick", 1);
    Button& over = e.CreateObject("Over", &overlayObject).AddComponent<Button>();
    over.Stretch();
    over.Bind(handler, "Pick", 2);
    Tap({270, 480});
    EXPECT_EQ(handler.picks, (std::vector<int>{2}));
    // Now -1 against 0 puts the overlay behind, although neither the objects nor their creation
    // order changed. The new pick is appended to the old one, hence {2, 1}.
    overlay.sortOrder = -1;
    Tap({270, 480});
    EXPECT_EQ(handler.picks, (std::vector<int>{2, 1}));
}

TEST_F(UiTest, TwoFingersOnTwoButtonsClickBoth) {
    Button& left = Widget<Button>("Left");
    left.anchorMin = {0, 0};
    left.anchorMax = {0.5f, 1};
    left.Bind(handler, "Pick", 1);
    Button& right = Widget<Button>("Right");
    right.anchorMin = {0.5f, 0};
    right.anchorMax = {1, 1};
    right.Bind(handler, "Pick", 2);
    // Both taps are scheduled before any step, so the two fingers are down in the same frame. Two
    // calls of Tap() would run one after the other and not test that.
    e.script().ScheduleTap(e.frameCount(), {100, 480}, 0);
    e.script().ScheduleTap(e.frameCount(), {400, 480}, 1);
    for (int i = 0; i < 3; ++i) e.Step();
    EXPECT_EQ(handler.picks, (std::vector<int>{1, 2}));
}

struct DragCase {
    const char* name;
    // Pixel positions where the pointer goes down and where it goes up; `clicks` says whether the
    // first button must fire.
    glm::vec2 down, up;
    bool clicks;
};

void PrintTo(const DragCase& c, std::ostream* os) { *os << c.name; }

class ButtonDrag : public UiTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(ButtonDrag, ClicksOnlyWhenThePointerGoesUpOnTheButtonItWentDownOn) {
    const DragCase c = GetParam();
    Button& b = Widget<Button>("Button");
    b.Place({0, 0}, {300, 300}, {200, 200});  // pixels 100..200
    b.Bind(handler, "Pick", 1);
    Button& other = Widget<Button>("Other");
    other.Place({0, 0}, {700, 300}, {200, 200});  // pixels 300..400
    other.Bind(handler, "Pick", 2);
    PointerBackend backend;
    // Down, move and up come in frames 1, 2 and 3, the move halfway between the two points. For
    // SlidesToAnother that is (250, 150), in the gap between the buttons. The six steps below run
    // frames 0 to 5 and so cover them all.
    backend.events = {{1, PointerBackend::Kind::Down, Input::kMousePointer, c.down},
                      {2, PointerBackend::Kind::Move, Input::kMousePointer, (c.down + c.up) * 0.5f},
                      {3, PointerBackend::Kind::Up, Input::kMousePointer, c.up}};
    e.SetBackend(&backend);
    for (int i = 0; i < 6; ++i) e.Step();
    // Comparing the whole list also rules out a pick of 2: a pointer that goes up on the second
    // button without having gone down there must not click it either.
    EXPECT_EQ(handler.picks, c.clicks ? std::vector<int>{1} : std::vector<int>{});
}

INSTANTIATE_TEST_SUITE_P(Ui, ButtonDrag,
                         ::testing::Values(DragCase{"StaysOn", {150, 150}, {160, 140}, true},
                                           DragCase{"SlidesOff", {150, 150}, {250, 150}, false},
                                           DragCase{"SlidesOn", {250, 150}, {150, 150}, false},
                                           DragCase{"SlidesToAnother", {150, 150}, {350, 150}, false}),
                         ParamNames());

// --- the held look -------------------------------------------------------------------------------

// Pointer events from frame 1 on, and whether the button is held after each of those frames.
struct HoldCase {
    const char* name;
    std::vector<PointerBackend::Event> events;
    std::vector<bool> held;  // after frames 1, 2, ...
    // The default lets most cases leave this out; NotInteractable alone passes false. It must stay
    // the last member, since the cases fill the struct by position.
    bool interactable = true;
};

void PrintTo(const HoldCase& c, std::ostream* os) { *os << c.name; }

class ButtonHold : public UiTest, public ::testing::WithParamInterface<HoldCase> {};

// The button covers pixels 100..200 both ways; 250 is beside it.
TEST_P(ButtonHold, HeldWhileAPointerThatWentDownOnItIsDownOverIt) {
    const HoldCase& c = GetParam();
    Button& b = Widget<Button>("Button");
    b.Place({0, 0}, {300, 300}, {200, 200});
    b.interactable = c.interactable;
    // The picture sits on the button's own object and no target graphic is set, so the button has
    // to darken this one by itself. It is placed like the button, at pixels 100..200.
    Image& face = b.gameObject().AddComponent<Image>();
    face.Place({0, 0}, {300, 300}, {200, 200});
    // The channels differ and the alpha is not 1, so a factor applied to the alpha or to the wrong
    // channel would show in the comparison.
    face.color = glm::vec4(1.0f, 0.5f, 0.25f, 0.5f);
    Image& other = Widget<Image>("Other");
    other.Place({0, 0}, {700, 300}, {200, 200});
    PointerBackend backend;
    backend.events = c.events;
    e.SetBackend(&backend);
    e.Step();  // frame 0: nothing yet
    for (size_t i = 0; i < c.held.size(); ++i) {
        e.Step();
        SCOPED_TRACE("after frame " + std::to_string(i + 1));
        EXPECT_EQ(b.held(), c.held[i]);
        // What the UI pass draws: the face darker with its alpha kept, nothing else touched.
        const HeldFaces faces(e);
        // Held colours are the face's colour times 0.78: 1 becomes 0.78, 0.5 becomes 0.39 and 0.25
        // becomes 0.195, with alpha left at 0.5. Reading `face.color` for the other case works
        // because darkening does not write to the component.
        const glm::vec4 want = c.held[i] ? glm::vec4(0.78f, 0.39f, 0.195f, 0.5f) : face.color;
        EXPECT_NEAR(glm::distance(faces.ColorOf(face), want), 0.0f, 1e-5f);
        EXPECT_EQ(faces.ColorOf(other), other.color);
    }
    // The backend is a local of this test, while the engine lives until the fixture is destroyed.
    // Clearing the pointer keeps the engine from holding one to a dead object.
    e.SetBackend(nullptr);
}

using K = PointerBackend::Kind;
constexpr int kMouse = Input::kMousePointer;
// In MouseDownAndStill no events come in frames 2 and 3, so the hold must last without them. In
// FingerSlidesOffAndBackOn it ends at x = 250 and returns at 160 without a new press. In
// TwoFingersOneLifts finger 1 keeps the button held in frame 3, after finger 0 has lifted.
INSTANTIATE_TEST_SUITE_P(
    Ui, ButtonHold,
    ::testing::Values(
        HoldCase{"MouseDownAndStill", {{1, K::Down, kMouse, {150, 150}}, {4, K::Up, kMouse, {150, 150}}},
                 {true, true, true, false, false}},
        HoldCase{"FingerSlidesOffAndBackOn",
                 {{1, K::Down, 0, {150, 150}}, {2, K::Move, 0, {250, 150}}, {3, K::Move, 0, {160, 140}},
                  {4, K::Up, 0, {160, 140}}},
                 {true, false, true, false}},
        HoldCase{"DownBesideThenSlidesOn", {{1, K::Down, 0, {250, 150}}, {2, K::Move, 0, {150, 150}}}, {false, false}},
        HoldCase{"TwoFingersOneLifts",
                 {{1, K::Down, 0, {150, 150}}, {2, K::Down, 1, {120, 120}}, {3, K::Up, 0, {150, 150}},
                  {4, K::Up, 1, {120, 120}}},
                 {true, true, true, false}},
        HoldCase{"NotInteractable", {{1, K::Down, kMouse, {150, 150}}}, {false, false}, false}),
    ParamNames());

TEST_F(UiTest, AHeldButtonHiddenOrDestroyedLetsGo) {
    Button& b = Widget<Button>("Button");
    b.Stretch();
    b.Bind(handler, "Pick", 1);
    PointerBackend backend;
    // The finger stays down from frame 1 to frame 5. Hiding, showing and destroying take effect in
    // frames 2, 3 and 4, all under the same press.
    backend.events = {{1, K::Down, 0, {270, 480}}, {5, K::Up, 0, {270, 480}}};
    e.SetBackend(&backend);
    e.Step();
    e.Step();
    ASSERT_TRUE(b.held());
    b.gameObject().SetActive(false);
    e.Step();
    EXPECT_FALSE(b.held()) << "hidden under the finger";
    b.gameObject().SetActive(true);
    e.Step();
    EXPECT_TRUE(b.held()) << "shown again under the same finger";
    e.Destroy(b.gameObject());
    e.Step();
    // The engine remembers which buttons are pressed by pointer. After the destroy these entries
    // must be null, or the lift in the next frame would reach a button that is gone.
    for (Button* pressed : e.pressedButtons()) EXPECT_EQ(pressed, nullptr);
    e.Step();  // the finger lifts where the button was
    EXPECT_TRUE(handler.picks.empty());
    e.SetBackend(nullptr);
}

TEST_F(UiTest, ACopiedButtonDarkensTheSamePictureOfItsOwnCopy) {
    GameObject& original = e.CreateAsset("Slot");
    auto& button = original.AddComponent<Button>();
    GameObject& iconObject = e.CreateObject("Icon", &original);
    Image& icon = iconObject.AddComponent<Image>();
    Image& shared = Widget<Image>("Shared");
    // The graphic lies inside the tree being copied. A plain copy of the pointer would make each
    // copy darken the original's icon, so it has to be redirected to the matching child.
    button.targetGraphic = &icon;
    GameObject& copy = e.Instantiate(original, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), &canvasObject);
    const Button& copied = *copy.GetComponent<Button>();
    ASSERT_EQ(copy.children().size(), 1u);
    EXPECT_EQ(copied.face(), copy.children().front()->GetComponent<Image>()) << "the copy's own icon";
    // Now the graphic lies outside the copied tree and has no counterpart in a copy, so the
    // pointer is kept as it is. Both kinds of copy come from the same original.
    button.targetGraphic = &shared;
    EXPECT_EQ(e.Instantiate(original, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), &canvasObject).GetComponent<Button>()->face(),
              &shared)
        << "a picture outside the button is shared";
}

TEST_F(UiTest, LayoutFollowsTheWidgetsAnObjectHasAsTheyComeAndGo) {
    // Two widgets on one object: the first one lays out the child until it is destroyed.
    GameObject& holder = e.CreateObject("Holder", &canvasObject);
    Image& first = holder.AddComponent<Image>();
    // Covers 0..200 units, which is pixels 0..100. The second widget covers 300..700 units, pixels
    // 150..350, so the child's rectangle shows which of the two laid it out.
    first.Place({0, 0}, {100, 100}, {200, 200});
    Button& second = holder.AddComponent<Button>();
    second.Place({0, 0}, {500, 500}, {400, 400});
    Image& child = Widget<Image>("Child", &holder);
    child.Stretch();
    // Asking for the base type finds the first widget on the object, whatever its concrete type,
    // and the cached element must agree with it.
    EXPECT_EQ(holder.uiParts().element(), holder.GetComponent<UiElement>());
    ExpectRect(child.screenRect(), 0, 0, 100, 100);
    // No step follows, so the holder's parts must be up to date as soon as the call returns.
    // `first` must not be used after this.
    e.Destroy(first);
    EXPECT_EQ(holder.uiParts().element(), &second);
    ExpectRect(child.screenRect(), 150, 150, 200, 200);
    e.Destroy(second);
    EXPECT_EQ(holder.uiParts().element(), nullptr);
    // With no widget left on the holder, the child stretches over the canvas itself, the full
    // 540x960.
    ExpectRect(child.screenRect(), 0, 0, 540, 960);

    // A nested canvas that goes leaves its widgets to the outer canvas's scale.
    e.SetScreen(1080, 1920, 320.0f);
    GameObject& inner = e.CreateObject("Inner", &canvasObject);
    Canvas& innerCanvas = inner.AddComponent<Canvas>();
    Image& onInner = Widget<Image>("OnInner", &inner);
    EXPECT_EQ(Canvas::On(inner), &innerCanvas);
    e.Destroy(innerCanvas);
    EXPECT_EQ(Canvas::On(inner), nullptr);
    // At 1080x1920 the outer canvas has scale 1, which the widget must now take over. On() looks
    // at the object itself, so it returns null here although a canvas exists further up.
    EXPECT_FLOAT_EQ(onInner.canvasScale(), canvas.area().scale);
}

// The pointer test and the ray cast place each widget as its own screenRect() does: inside
// its parent widget, inside the canvas when the parent holds no widget (even under a widget
// further up), and inside the screen without a canvas (only the pointer test looks there).
// Probed on a grid of points.
TEST_F(UiTest, PointerTestAndRaycastPlaceNestedWidgetsAsTheirScreenRects) {
    Image& panel = Widget<Image>("Panel");
    panel.Place({0, 0}, {300, 400}, {400, 400});  // canvas units; 50..250 x 100..300 pixels
    panel.raycastTarget = false;                   // only the widgets inside take pointers
    Image& corner = Widget<Image>("Corner", &panel.gameObject());
    // The anchor is pixel (250, 300) and 100 units are 50 pixels, so the box runs from 225 to 275
    // across and from 275 to 325 down.
    corner.Place({1, 1}, {0, 0}, {100, 100});     // about the panel's bottom-right corner
    GameObject& holder = e.CreateObject("Holder", &panel.gameObject());  // no widget
    Image& loose = Widget<Image>("Loose", &holder);
    // In the canvas the centre is (540 - 50, 0 + 500) = (490, 500), so the box starts at (465,
    // 475). Placed in the panel it would have started at (175, 575), so the two rules cannot be
    // confused.
    loose.Place({1, 0}, {-100, 1000}, {100, 100});  // placed in the canvas, not the panel
    // A canvas of its own under the panel: its widget is still placed in the panel, where
    // the ray cast, starting at that canvas too, must place it the same.
    GameObject& innerCanvas = e.CreateObject("InnerCanvas", &panel.gameObject());
    innerCanvas.AddComponent<Canvas>();
    Image& inner = innerCanvas.AddComponent<Image>();
    inner.Place({0, 0}, {0, 0}, {100, 100});  // about the panel's top-left corner
    GameObject& bare = e.CreateObject("NoCanvas");
    Image& onScreen = bare.AddComponent<Image>();
    // Anchored to the screen's bottom-left corner, (0, 960), the centre is at (100, 860). With no
    // canvas above, the size is not halved and the box starts at (50, 810).
    onScreen.Place({0, 1}, {100, -100}, {100, 100});  // in screen pixels, scale 1

    // The rectangles are read once before probing, since nothing moves during the loop, and
    // checked against fixed numbers so that the grid is not compared with a wrong layout.
    const ScreenRect cornerRect = corner.screenRect(), looseRect = loose.screenRect(), bareRect = onScreen.screenRect();
    const ScreenRect innerRect = inner.screenRect();
    ExpectRect(cornerRect, 225, 275, 50, 50);
    ExpectRect(innerRect, 25, 75, 50, 50);
    ExpectRect(looseRect, 465, 475, 50, 50);
    ExpectRect(bareRect, 50, 810, 100, 100);
    int hits = 0;
    // Probes lie 10 pixels apart from 5 on, and several fall exactly on an edge: x = 225 is the
    // corner box's left edge and counts, x = 275 is its right edge and does not. Each probe runs a
    // frame of its own.
    for (float x = 5; x < 540; x += 10)
        for (float y = 5; y < 960; y += 10) {
            const glm::vec2 p(x, y);
            const bool expected =
                cornerRect.Contains(p) || looseRect.Contains(p) || bareRect.Contains(p) || innerRect.Contains(p);
            hits += expected;
            // ASSERT stops at the first wrong point; one misplaced widget would otherwise report a
            // failure for a whole block of the grid.
            ASSERT_EQ(OverUiAfterTap(p), expected) << "at " << x << ", " << y;
            // The top-most in drawing order: the loose image comes after the corner.
            const UiElement* top = innerRect.Contains(p)   ? &inner
                                   : looseRect.Contains(p) ? &loose
                                   : cornerRect.Contains(p) ? &corner
                                                            : nullptr;
            // The image without a canvas is left out of the expected hit, so over its box the ray
            // cast must return null while the pointer test above says true.
            ASSERT_EQ(EventSystem::Raycast(e, p), top) << "at " << x << ", " << y;
        }
    // Guards against a run in which no probe met a widget and both tests agreed on nothing. The
    // three small boxes take 25 probes each and the large one 100, so 175 hits are expected.
    EXPECT_GT(hits, 0);
}
