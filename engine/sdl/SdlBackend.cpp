/*
 * Runs the game's window on SDL2: opens it with a GL context, turns SDL events into the engine's
 * input, pause and quit calls, and draws and paces the frames. Each frame goes through PollEvents,
 * Render and EndFrame. HandleEvent and DrawNow share redrawWanted_, while Render leaves drawn_ for
 * EndFrame, which swaps buffers only when something was drawn. The GL context is current on one
 * thread at a time, so the entry points that need it call FinishWarmUp first to take it back from
 * the warm-up thread.
 */
#include "engine/sdl/SdlBackend.h"

#include "engine/core/Engine.h"
#include "engine/gl/ScreenCapture.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>

namespace engine {

namespace {

// Stands in when no fixed density is set and the display reports none, or one that is not above
// zero.
constexpr float kDefaultDpi = 160.0f;

// A variable set to an empty string counts as unset.
bool EnvSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

// Leaves `out` unwritten when it returns false, so the caller must test the result before reading
// the key.
bool MapKey(SDL_Keycode k, Key& out) {
    switch (k) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: out = Key::Escape; return true;
    case SDLK_SPACE: out = Key::Space; return true;
    case SDLK_LEFT: out = Key::Left; return true;
    case SDLK_RIGHT: out = Key::Right; return true;
    case SDLK_UP: out = Key::Up; return true;
    case SDLK_DOWN: out = Key::Down; return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: out = Key::Return; return true;
    case SDLK_BACKSPACE: out = Key::Backspace; return true;
    case SDLK_a: out = Key::A; return true;
    case SDLK_d: out = Key::D; return true;
    case SDLK_s: out = Key::S; return true;
    default: return false;
    }
}

// The typed-text code of a text field's edit key, 0 for any other key.
char TextEdit(SDL_Keycode k) {
    switch (k) {
    case SDLK_BACKSPACE: return '\b';
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return '\n';
    case SDLK_HOME: return Input::kTypedHome;
    case SDLK_END: return Input::kTypedEnd;
    case SDLK_LEFT: return Input::kTypedLeft;
    case SDLK_RIGHT: return Input::kTypedRight;
    case SDLK_DELETE: return Input::kTypedDelete;
    default: return 0;
    }
}

}  // namespace

bool SdlBackend::DisplayAvailable() {
    return EnvSet("DISPLAY") || EnvSet("WAYLAND_DISPLAY") || EnvSet("SDL_VIDEODRIVER");
}

// A constructor that throws never reaches the destructor, so each failure below undoes by hand
// what was opened before it, in reverse order.
SdlBackend::SdlBackend(Engine& engine, const SdlWindowSettings& settings) {
    if (!DisplayAvailable())
        throw std::runtime_error("no display for the window (DISPLAY, WAYLAND_DISPLAY and SDL_VIDEODRIVER unset)");
    // Fingers stay fingers and the mouse stays the mouse; touch-made mouse events are dropped below.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw std::runtime_error(std::string("no display for the window: ") + SDL_GetError());
    // SDL reads these attributes when the window and context are created, so they have to be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, settings.gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        settings.gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (settings.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               std::max(1, settings.width), std::max(1, settings.height), flags);
    if (!window_) {
        // The message is copied before the clean-up, since further SDL calls may replace it.
        const std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw std::runtime_error("cannot open the window: " + why);
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        const std::string why = SDL_GetError();
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw std::runtime_error(std::string(settings.gles ? "no OpenGL ES 3.0 context: " : "no OpenGL 3.3 core context: ") +
                                 why);
    }
    SDL_GL_MakeCurrent(window_, context_);
    SDL_GL_SetSwapInterval(0);  // the frame pacing below holds the rate, not the display
    try {
        renderer_ = std::make_unique<GlRenderer>(settings.gles);
    } catch (...) {
        SDL_GL_DeleteContext(context_);
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw;
    }
    // SDL starts with text input on; it is on only while a text field has focus, so keys
    // bring up no input method over the game.
    SDL_StopTextInput();
    // The settings go in before UpdateScreen, which reads fixedDpi_ to choose the density it
    // reports.
    fixedFrameTime_ = settings.fixedFrameTime;
    pauseWhenAway_ = settings.pauseWhenAway;
    fixedDpi_ = settings.dpi;
    UpdateScreen(engine);
    // The frame clock starts once the window is open, so the first frame's time does not include
    // the opening.
    lastFrameEnd_ = Clock::now();
    nextDeadline_ = lastFrameEnd_;
}

// The warm-up thread uses both the renderer and the context, so it is joined first. The renderer
// then goes while its context is still alive and current, and the context goes before its window.
SdlBackend::~SdlBackend() {
    FinishWarmUp();
    SDL_GL_MakeCurrent(window_, context_);
    renderer_.reset();
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// A warm-up thread that has finished is still joinable until FinishWarmUp joins it, so a second
// call before that does nothing.
void SdlBackend::WarmUpInBackground() {
    if (warmUp_.joinable()) return;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    // A context is current on one thread at a time: released here, taken there.
    SDL_GL_MakeCurrent(window_, nullptr);
    // Cleared before the thread starts: an earlier FinishWarmUp leaves it true, which would tell
    // the new warm-up to stop at once.
    stopWarmUp_ = false;
    warmUp_ = std::thread([this, w, h] {
        SDL_GL_MakeCurrent(window_, context_);
        renderer_->WarmUp(std::max(1, w), std::max(1, h), stopWarmUp_);
        // Released at the end so that FinishWarmUp can make it current on its own thread after the
        // join.
        SDL_GL_MakeCurrent(window_, nullptr);
    });
}

// The order matters: ask for the stop, wait for the thread to let go of the context, then take it.
// After the join the thread is no longer joinable, so later calls return at once.
void SdlBackend::FinishWarmUp() {
    if (!warmUp_.joinable()) return;
    stopWarmUp_ = true;
    warmUp_.join();
    SDL_GL_MakeCurrent(window_, context_);
}

// Tells the engine the drawable size in pixels, at least 1 by 1, and the density. The test `!(dpi
// > 0.0f)` also turns away a NaN, which `dpi <= 0.0f` would let through.
void SdlBackend::UpdateScreen(Engine& engine) {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    float dpi = 0.0f;
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (fixedDpi_ > 0.0f)
        dpi = fixedDpi_;
    else if (display < 0 || SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) != 0 || !(dpi > 0.0f))
        dpi = kDefaultDpi;
    engine.SetScreen(std::max(1, w), std::max(1, h), dpi);
}

// Several window events can report the same state in a row; the engine hears only of changes.
void SdlBackend::SetPaused(Engine& engine, bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    engine.SendApplicationPause(paused);
}

// Returns the small id of an SDL finger, or -1 when it has none and may not or cannot get one.
// With fingers A and B on 0 and 1, lifting A frees 0; the next finger down takes 0 while B keeps
// 1.
int SdlBackend::FingerSlot(std::int64_t sdlFinger, bool allocate) {
    for (int i = 0; i < Input::kMaxTouches; ++i)
        if (fingerUsed_[i] && fingers_[i] == sdlFinger) return i;
    if (!allocate) return -1;
    for (int i = 0; i < Input::kMaxTouches; ++i)
        if (!fingerUsed_[i]) {
            fingerUsed_[i] = true;
            fingers_[i] = sdlFinger;
            return i;
        }
    return -1;
}

void SdlBackend::PollEvents(Engine& engine) {
    FinishWarmUp();  // events come through the display the warm-up's context draws to
    // Last frame's focus decides: a field focused by a click takes typing from the next frame.
    const bool wanted = engine.input().textInputWanted;
    if (wanted != textInput_) {
        textInput_ = wanted;
        if (wanted) SDL_StartTextInput();
        else SDL_StopTextInput();
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(engine, e);
}

namespace {

// Input answers on screen in this very frame (a finger dragging the list, at the pace it
// moves), and a window shown again needs its picture. The pointer passing over does not.
bool WantsRedraw(const SDL_Event& e) {
    // For mouse motion, `state` is the mask of buttons held, so a drag counts and a bare hover
    // does not.
    switch (e.type) {
    case SDL_MOUSEMOTION: return e.motion.state != 0;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
    case SDL_TEXTINPUT:
    case SDL_KEYDOWN:
    case SDL_KEYUP: return true;
    case SDL_WINDOWEVENT:
        return e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
               e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESTORED ||
               e.window.event == SDL_WINDOWEVENT_MAXIMIZED;
    default: return false;
    }
}

}  // namespace

void SdlBackend::HandleEvent(Engine& engine, const SDL_Event& e) {
    if (WantsRedraw(e)) redrawWanted_ = true;
    Input& input = engine.input();
    // Window coordinates to drawable pixels (they differ on high-density screens).
    int ww = 1, wh = 1;
    // A window 540 units wide with 1080 drawable pixels gives sx = 2, so a click at x = 100
    // reaches the input at 200.
    SDL_GetWindowSize(window_, &ww, &wh);
    const float sx = static_cast<float>(engine.screenWidth()) / static_cast<float>(std::max(1, ww));
    const float sy = static_cast<float>(engine.screenHeight()) / static_cast<float>(std::max(1, wh));
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        if (e.type == SDL_MOUSEBUTTONDOWN)
            input.PointerDown(Input::kMousePointer, glm::vec2(e.button.x * sx, e.button.y * sy));
        else
            input.PointerUp(Input::kMousePointer, glm::vec2(e.button.x * sx, e.button.y * sy));
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        input.PointerMove(Input::kMousePointer, glm::vec2(e.motion.x * sx, e.motion.y * sy));
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // Finger positions are fractions of the window.
        const glm::vec2 pos(e.tfinger.x * static_cast<float>(engine.screenWidth()),
                            e.tfinger.y * static_cast<float>(engine.screenHeight()));
        // Only a finger going down may take a slot. Movement or release of a finger that got none,
        // because all were in use, yields -1 and is dropped.
        const int id = FingerSlot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
        if (id < 0) break;
        if (e.type == SDL_FINGERDOWN) {
            input.PointerDown(id, pos);
        } else if (e.type == SDL_FINGERMOTION) {
            input.PointerMove(id, pos);
        } else {
            input.PointerUp(id, pos);
            // Freed only after the release is delivered, so the id can then go to another finger.
            fingerUsed_[id] = false;
        }
        break;
    }
    case SDL_TEXTINPUT:
        if (textInput_) input.AddText(e.text.text);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // A text field's edits: backspace, delete and the caret keys (repeating while held), and return.
        if (e.type == SDL_KEYDOWN && textInput_) {
            // `edit` is a single char with no terminator, so the view is given its length of 1
            // explicitly.
            if (const char edit = TextEdit(e.key.keysym.sym)) input.AddText(std::string_view(&edit, 1));
        }
        Key k;
        // A key can act twice: with a text field focused, Return adds '\n' to the text above and
        // is also pressed as Key::Return here.
        if (!MapKey(e.key.keysym.sym, k)) break;
        if (e.type == SDL_KEYDOWN) {
            // Auto-repeat is left out here, so a held key counts as one press; the text edits
            // above do take the repeats.
            if (!e.key.repeat) input.PressKey(k);
        } else {
            input.ReleaseKey(k);
        }
        break;
    }
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            UpdateScreen(engine);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            focusLost_ = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            focusLost_ = false;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            minimised_ = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            // A minimised window may come back maximised, so either event ends the minimised
            // state.
            minimised_ = false;
            break;
        // A browser's page sent to the background (another tab, the phone's home screen).
        case SDL_WINDOWEVENT_HIDDEN:
            hidden_ = true;
            break;
        case SDL_WINDOWEVENT_SHOWN:
            hidden_ = false;
            break;
        default:
            break;
        }
        // Going to the background, as a phone app does, and coming back.
        if (pauseWhenAway_) SetPaused(engine, focusLost_ || minimised_ || hidden_);
        break;
    case SDL_QUIT:
        engine.SendApplicationQuit();
        engine.Quit();
        break;
    default:
        break;
    }
}

// shown_ and shownAt_ change only when a frame is really drawn, so DrawNow compares with what is
// on screen and not with a plan that was skipped.
void SdlBackend::Render(Engine& engine) {
    FinishWarmUp();
    SDL_GL_MakeCurrent(window_, context_);
    const GlRenderer::FramePlan plan = renderer_->Plan(engine);
    drawn_ = DrawNow(engine, plan);
    if (!drawn_) return;
    renderer_->Draw(engine, plan);
    shown_ = plan;
    shownAt_ = Clock::now();
    ++framesShown_;
}

// The redraw request is used up on every call, whichever test decides. A change held back by the
// rate limit is not lost: its uiKey still differs from shown_, so a later frame draws it.
bool SdlBackend::DrawNow(const Engine& engine, const GlRenderer::FramePlan& plan) {
    const bool wanted = std::exchange(redrawWanted_, false);
    if (wanted || !plan.covered || !shown_.covered || engine.endOfFrameWaiting()) return true;
    if (plan.uiKey == shown_.uiKey) return false;  // nothing on screen moved
    if (engine.targetFrameRate <= 0) return true;  // unpaced: every change as it comes
    // With a target of 60, the period is 50 ms and the slack 0.5/60 s, about 8.3 ms, so a change
    // is drawn from about 41.7 ms after the last one: the third game frame passes even if a little
    // early, the second at 33 ms does not.
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / kMovingMenuFrameRate));
    // Half a game frame early still counts: the pacing wakes a little late or early.
    const auto slack = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(0.5 / std::max(engine.targetFrameRate, kMovingMenuFrameRate)));
    return Clock::now() - shownAt_ >= period - slack;
}

float SdlBackend::EndFrame(Engine& engine) {
    FinishWarmUp();
    if (drawn_) SDL_GL_SwapWindow(window_);
    if (engine.targetFrameRate > 0) {
        const auto period = std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(1.0 / engine.targetFrameRate));
        // The deadline advances from the previous deadline, not from now, so small oversleeps do
        // not add up. At 60 frames a second, being 10 ms late is made up by shorter waits, while
        // being 40 ms late exceeds the 16.7 ms period and resets it.
        nextDeadline_ += period;
        const auto now = Clock::now();
        // Behind by more than a frame: start counting afresh instead of rushing to catch up.
        if (nextDeadline_ < now - period) nextDeadline_ = now;
        std::this_thread::sleep_until(nextDeadline_);
    }
    const auto end = Clock::now();
    const float frame = std::chrono::duration<float>(end - lastFrameEnd_).count();
    lastFrameEnd_ = end;
    // While unpaced, the deadline follows the clock, so pacing switched on later counts from the
    // latest frame.
    if (engine.targetFrameRate <= 0) nextDeadline_ = end;
    // The fixed time is returned as it stands, without the limits below. A real frame is kept
    // above zero and under the maximum: a 2 s stall reports a third of a second.
    if (fixedFrameTime_ > 0.0f) return fixedFrameTime_;
    return std::clamp(frame, 1e-4f, kMaxFrameTime);
}

}  // namespace engine

namespace engine {

// The `engine::` prefix picks the free function; the bare name would find this member instead.
ImageData SdlBackend::ReadScreen(Engine& engine, CaptureRect rect) {
    FinishWarmUp();
    return engine::ReadScreen(engine, rect);
}

bool SdlBackend::SaveOwnPng(const ImageData& image, const std::string& path, std::string* error) {
    return engine::SaveOwnPng(image, path, error);
}

// Gives "en-GB" for language "en" with country "GB", "en" without a country, and an empty string
// when SDL has no list or its first entry has no language. The text is copied into `code` before
// the list is freed.
std::string SdlBackend::PreferredLanguageCode() const {
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return {};
    std::string code;
    if (locales[0].language) {
        code = locales[0].language;
        if (locales[0].country) code += std::string("-") + locales[0].country;
    }
    SDL_free(locales);
    return code;
}

}  // namespace engine
