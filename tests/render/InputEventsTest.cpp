// Window events into the engine: mouse and fingers as touches, keys, pause, quit, resize.
#include "engine/core/Input.h"
#include "tests/render/RenderFixture.h"

#include <SDL.h>

#include <thread>

namespace render_test {
namespace {

using engine::Input;
using engine::Key;
using engine::TouchPhase;

// Records the application events a component receives.
class Recorder : public engine::Behaviour<Recorder> {
public:
    // Holds one entry per call, true for a pause and false for a resume, so comparing the whole
    // vector checks the order and also that no call came twice.
    std::vector<bool> pauses;
    int quits = 0;
    void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
    void OnApplicationQuit() override { ++quits; }
};

// Events the test pushes carry this window id; real ones from the display (focus moving
// between windows of tests that run side by side, the pointer entering) are dropped.
constexpr Uint32 kPushed = 0x7E57;

// SDL runs this on an event before queueing it: 1 keeps it, 0 drops it. The window id sits in a
// different union member for each event type, hence the separate cases.
int OnlyPushedEvents(void*, SDL_Event* e) {
    switch (e->type) {
    case SDL_MOUSEMOTION: return e->motion.windowID == kPushed;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return e->button.windowID == kPushed;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: return e->tfinger.windowID == kPushed;
    case SDL_KEYDOWN:
    case SDL_KEYUP: return e->key.windowID == kPushed;
    // A size change passes whatever its window id, because the resize test changes the real window
    // and needs the event SDL sends for it. Other window events, focus and minimising among them,
    // pass only when pushed.
    case SDL_WINDOWEVENT: return e->window.windowID == kPushed || e->window.event == SDL_WINDOWEVENT_SIZE_CHANGED;
    // Types not listed pass, including SDL_QUIT, which carries no window id to compare.
    default: return 1;
    }
}

// Puts made-up SDL events in the queue, lets engine_->Step() take them in, then looks at the
// engine's input state or at the recorder. Pushing alone changes nothing: a test must step before
// it checks, and events pushed before one Step share that frame.
class InputEventsTest : public WindowTest {
protected:
    void SetUp() override {
        pauseWhenAway_ = true;  // the filter below keeps the other windows' focus out
        WindowTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it has to
        // be checked here before engine_ is used.
        if (IsSkipped() || HasFatalFailure()) return;
        SDL_SetEventFilter(OnlyPushedEvents, nullptr);
        recorder_ = &engine_->CreateObject("Recorder").AddComponent<Recorder>();
        // Let the window's own start-up events go by.
        for (int i = 0; i < 3; ++i) engine_->Step();
        // Drops whatever is still queued after the three steps; with the recorder cleared as well,
        // each test starts from an empty pause history.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        recorder_->pauses.clear();
    }
    void TearDown() override {
        // The filter is global to SDL, not tied to this window, so it would otherwise stay in
        // force for later tests in the process.
        SDL_SetEventFilter(nullptr, nullptr);
        WindowTest::TearDown();
    }
    // Any type but motion is filled in as a left button event. The button's state field stays
    // zero, so only the event type tells a press from a release.
    void PushMouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = kPushed;
            e.motion.which = which;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.windowID = kPushed;
            e.button.which = which;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        SDL_PushEvent(&e);
    }
    // Takes x and y as fractions of the window from 0 to 1, as SDL reports fingers, not as pixels.
    void PushFinger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.windowID = kPushed;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    }
    // Fills in only the keycode; the scancode and the repeat count stay zero.
    void PushKey(Uint32 type, SDL_Keycode key) {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = kPushed;
        e.key.keysym.sym = key;
        SDL_PushEvent(&e);
    }
    void PushWindow(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        e.window.windowID = kPushed;
        SDL_PushEvent(&e);
    }
    // Searches by finger id, since a touch's index need not equal its id. Returns null when that
    // pointer has no touch this frame; the tests look it up again after each Step.
    const engine::Touch* TouchOf(int pointer) {
        engine::Input& in = engine_->input();
        for (int i = 0; i < in.touchCount(); ++i)
            if (in.GetTouch(i).fingerId == pointer) return &in.GetTouch(i);
        return nullptr;
    }
    // Points at a component created on the engine's own object; the fixture does not delete it.
    Recorder* recorder_ = nullptr;
};

TEST_F(InputEventsTest, MouseIsPointerMinusOneAndTouchMadeMouseEventsAreIgnored) {
    PushMouse(SDL_MOUSEBUTTONDOWN, 100, 200);
    // SDL can repeat a finger as a mouse event marked with this id. Counting it would make one
    // finger two touches, so the count below must stay 1.
    PushMouse(SDL_MOUSEBUTTONDOWN, 300, 300, SDL_TOUCH_MOUSEID);
    engine_->Step();
    ASSERT_EQ(engine_->input().touchCount(), 1);
    const engine::Touch* t = TouchOf(engine::Input::kMousePointer);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->phase, TouchPhase::Began);
    EXPECT_EQ(t->position, glm::vec2(100, 200));

    PushMouse(SDL_MOUSEMOTION, 120, 210);
    engine_->Step();
    ASSERT_NE(TouchOf(-1), nullptr);
    EXPECT_EQ(TouchOf(-1)->phase, TouchPhase::Moved);
    EXPECT_EQ(TouchOf(-1)->position, glm::vec2(120, 210));

    PushMouse(SDL_MOUSEBUTTONUP, 125, 215);
    engine_->Step();
    ASSERT_NE(TouchOf(-1), nullptr);
    EXPECT_EQ(TouchOf(-1)->phase, TouchPhase::Ended);
    // The released touch is still listed for one frame as Ended; the following step removes it.
    engine_->Step();
    EXPECT_EQ(engine_->input().touchCount(), 0);
}

TEST_F(InputEventsTest, FingersGetSmallIdsInOrderOfArrivalAndWindowPixels) {
    PushFinger(SDL_FINGERDOWN, 77, 0.5f, 0.25f);
    PushFinger(SDL_FINGERDOWN, 12, 0.1f, 0.9f);
    engine_->Step();
    ASSERT_EQ(engine_->input().touchCount(), 2);
    ASSERT_NE(TouchOf(0), nullptr);
    ASSERT_NE(TouchOf(1), nullptr);
    // The window is 540x960, so 0.5 * 540 = 270 and 0.25 * 960 = 240. The second finger, at 0.1
    // and 0.9, lands on 54 and 864, compared with a tolerance because those fractions are not
    // exact floats.
    EXPECT_EQ(TouchOf(0)->position, glm::vec2(270, 240));
    EXPECT_NEAR(TouchOf(1)->position.x, 54.0f, 1e-3f);
    EXPECT_NEAR(TouchOf(1)->position.y, 864.0f, 1e-3f);
    EXPECT_EQ(TouchOf(-1), nullptr) << "a finger is not also the mouse";

    // The first finger lifts; the next new finger takes the freed id 0.
    PushFinger(SDL_FINGERUP, 77, 0.5f, 0.25f);
    // The first step reports the lifted finger as Ended and the second clears it, which frees id 0
    // before finger 99 arrives. Finger 12 keeps id 1 throughout.
    engine_->Step();
    engine_->Step();
    PushFinger(SDL_FINGERDOWN, 99, 0.2f, 0.2f);
    PushFinger(SDL_FINGERMOTION, 12, 0.2f, 0.8f);
    engine_->Step();
    ASSERT_NE(TouchOf(0), nullptr);
    EXPECT_EQ(TouchOf(0)->phase, TouchPhase::Began);
    EXPECT_EQ(TouchOf(0)->position, glm::vec2(108, 192));
    ASSERT_NE(TouchOf(1), nullptr);
    EXPECT_EQ(TouchOf(1)->phase, TouchPhase::Moved);
}

TEST_F(InputEventsTest, KeysMapToTheEngineKeys) {
    const std::pair<SDL_Keycode, Key> table[] = {{SDLK_ESCAPE, Key::Escape}, {SDLK_AC_BACK, Key::Escape},
                                                 {SDLK_SPACE, Key::Space},   {SDLK_LEFT, Key::Left},
                                                 {SDLK_RIGHT, Key::Right},   {SDLK_UP, Key::Up},
                                                 {SDLK_DOWN, Key::Down},     {SDLK_RETURN, Key::Return},
                                                 {SDLK_a, Key::A},           {SDLK_d, Key::D},
                                                 {SDLK_s, Key::S}};
    for (auto [sdl, key] : table) {
        PushKey(SDL_KEYDOWN, sdl);
        engine_->Step();
        EXPECT_TRUE(engine_->input().GetKeyDown(key)) << SDL_GetKeyName(sdl);
        EXPECT_TRUE(engine_->input().GetKey(key));
        // Each key is released before the next is tried: Escape and the back key share
        // Key::Escape, so one left held would blur the other's result.
        PushKey(SDL_KEYUP, sdl);
        engine_->Step();
        EXPECT_FALSE(engine_->input().GetKeyDown(key));
        EXPECT_FALSE(engine_->input().GetKey(key));
    }
}

TEST_F(InputEventsTest, ATextFieldsEditKeysArriveAsTypedTextOnlyWhileTextIsWanted) {
    const std::pair<SDL_Keycode, char> table[] = {
        {SDLK_BACKSPACE, '\b'},          {SDLK_RETURN, '\n'},           {SDLK_KP_ENTER, '\n'},
        {SDLK_HOME, Input::kTypedHome},  {SDLK_END, Input::kTypedEnd},   {SDLK_LEFT, Input::kTypedLeft},
        {SDLK_RIGHT, Input::kTypedRight}, {SDLK_DELETE, Input::kTypedDelete}};
    // Runs with text wanted first, so the second pass also shows that typing stops once the wish
    // is withdrawn.
    for (const bool wanted : {true, false}) {
        engine_->input().textInputWanted = wanted;
        engine_->Step();  // text input follows the last frame's wish
        for (auto [sdl, typed] : table) {
            PushKey(SDL_KEYDOWN, sdl);
            PushKey(SDL_KEYUP, sdl);
            engine_->Step();
            // Press and release fall in one frame and must give exactly one character, or none
            // when text is not wanted.
            EXPECT_EQ(engine_->input().inputString(), wanted ? std::string(1, typed) : std::string())
                << SDL_GetKeyName(sdl);
        }
    }
}

TEST_F(InputEventsTest, LosingFocusOrMinimisingPausesOnceAndComingBackResumes) {
    PushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
    engine_->Step();
    EXPECT_EQ(recorder_->pauses, std::vector<bool>({true}));
    PushWindow(SDL_WINDOWEVENT_MINIMIZED);  // already in the background
    engine_->Step();
    // Restoring and regaining focus arrive together, yet only one resume may be recorded.
    PushWindow(SDL_WINDOWEVENT_RESTORED);
    PushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
    engine_->Step();
    EXPECT_EQ(recorder_->pauses, std::vector<bool>({true, false}));
    // Minimising alone, with no focus loss, is enough to pause.
    PushWindow(SDL_WINDOWEVENT_MINIMIZED);
    engine_->Step();
    EXPECT_EQ(recorder_->pauses, std::vector<bool>({true, false, true}));
}

// A browser's page sent to the background: SDL reports it hidden. The browser draws no
// frames meanwhile, so hidden and shown may arrive in one frame: the pause is still heard.
TEST_F(InputEventsTest, AHiddenWindowPausesEvenWhenShownAgainInTheSameFrame) {
    PushWindow(SDL_WINDOWEVENT_HIDDEN);
    engine_->Step();
    EXPECT_EQ(recorder_->pauses, std::vector<bool>({true}));
    PushWindow(SDL_WINDOWEVENT_SHOWN);
    engine_->Step();
    EXPECT_EQ(recorder_->pauses, std::vector<bool>({true, false}));
    // The window ends this frame as visible as it began, so comparing only the state before and
    // after would miss the pause; both calls must be recorded.
    PushWindow(SDL_WINDOWEVENT_HIDDEN);
    PushWindow(SDL_WINDOWEVENT_SHOWN);
    engine_->Step();
    EXPECT_EQ(recorder_->pauses, std::vector<bool>({true, false, true, false}));
    // Focus lost while hidden: showing the page again is not enough to resume.
    PushWindow(SDL_WINDOWEVENT_HIDDEN);
    PushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindow(SDL_WINDOWEVENT_SHOWN);
    engine_->Step();
    // Only one true is added: the focus loss does not pause again, and showing the window does not
    // resume while focus is away.
    EXPECT_EQ(recorder_->pauses, std::vector<bool>({true, false, true, false, true}));
}

TEST_F(InputEventsTest, QuitEventSendsQuitAndStopsTheLoop) {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    engine_->Run(100);
    EXPECT_TRUE(engine_->quitRequested());
    EXPECT_EQ(recorder_->quits, 1);
    // A low frame count shows that the quit ended the loop, not the 100 passed to Run; the margin
    // leaves room for the steps SetUp already ran.
    EXPECT_LT(engine_->frameCount(), 10);
}

TEST_F(InputEventsTest, ResizingTheWindowResizesTheScreen) {
    SDL_SetWindowSize(backend_->window(), 300, 500);
    // The window system may deliver the new size late, so this polls up to 100 times, 5 ms apart,
    // and leaves the checks below to fail if it never comes.
    for (int i = 0; i < 100 && engine_->screenWidth() != 300; ++i) {
        engine_->Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(engine_->screenWidth(), 300);
    EXPECT_EQ(engine_->screenHeight(), 500);
    EXPECT_GT(engine_->dpi(), 0.0f);
    // The next frame fills the new size.
    engine_->CreateObject("Camera").AddComponent<engine::Camera>().clearColor = glm::vec4(0, 0, 1, 1);
    const engine::ImageData img = Frame();
    ASSERT_EQ(img.width, 300);
    ASSERT_EQ(img.height, 500);
    // Pixel (299, 499) is the last one of a 300x500 image, so the blue clear colour must reach the
    // far corner.
    EXPECT_TRUE(Near(PixelAt(img, 299, 499), Rgb{0, 0, 255}));
}

}  // namespace
}  // namespace render_test
