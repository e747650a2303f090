#pragma once
// What differs between the headless run and a real window: the source of input
// events and frame times, and the drawing of the frame.
#include "engine/render/CaptureRect.h"
#include "engine/render/ImageData.h"

#include <string>

namespace engine {

class Engine;

class Backend {
public:
    virtual ~Backend() = default;
    // Feeds this frame's input events into engine.input() (after Input::BeginFrame).
    virtual void PollEvents(Engine& engine) = 0;
    // Draws the scene; called after the late step.
    virtual void Render(Engine& engine) = 0;
    // Duration of the frame that just ended, in seconds (may wait to hold the target rate).
    virtual float EndFrame(Engine& engine) = 0;
    virtual bool headless() const = 0;
    // The user's most preferred language as the platform reports it ("de-AT"); empty
    // when it reports none, and the engine asks the environment instead.
    virtual std::string PreferredLanguageCode() const { return {}; }
    // The drawn frame's pixels in `rect` (clipped to the screen; empty: the whole screen)
    // as an RGB image, top row first. Only valid in an end-of-frame routine.
    virtual ImageData ReadScreen(Engine& engine, CaptureRect rect) = 0;
    // Writes an RGB or RGBA image as the PNG file of the game's own at `path`, replacing it
    // whole and never through a link (a link there is refused); false with the reason in
    // *error when it cannot, or with no reason when the backend writes no files.
    virtual bool SaveOwnPng(const ImageData& image, const std::string& path, std::string* error) = 0;
};

}  // namespace engine
