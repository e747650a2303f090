#pragma once
// A real window under X (Xvfb when there is no display), an engine that draws into it,
// and helpers to build scenes and read the captured frame.
#include "engine/core/Engine.h"
#include "engine/gl/ScreenCapture.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/sdl/SdlBackend.h"

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include <memory>
#include <string>

namespace render_test {

// Makes sure there is an X display: the one in DISPLAY, or a private Xvfb started for
// this process. False with the reason when neither can be had; under CI=true that also
// fails the test, so the caller's skip cannot hide it.
bool EnsureDisplay(std::string* why);

// An axis-aligned box of `size` centred on the origin, one colour, outward normals.
engine::MeshPtr BoxMesh(glm::vec3 size, glm::vec4 vertexColor = glm::vec4(1.0f));

struct Rgb {
    int r, g, b;
};
Rgb PixelAt(const engine::ImageData& image, int x, int y);
bool Near(Rgb a, Rgb b, int tolerance = 3);
Rgb ToRgb(const glm::vec4& color);
// Pixels in the rectangle (top-left origin) that differ from `background` by more than the tolerance.
int CountDifferent(const engine::ImageData& image, int x0, int y0, int x1, int y1, Rgb background, int tolerance = 24);

class WindowTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 540;
    static constexpr int kHeight = 960;

    void SetUp() override;
    void TearDown() override;

    // Steps one frame and returns what it drew (the whole screen unless a rect is given).
    engine::ImageData Frame(engine::CaptureRect rect = {});

    engine::Camera& AddCamera(glm::vec3 position, glm::quat rotation, glm::vec4 clear);
    engine::GameObject& AddBox(glm::vec3 position, glm::vec3 size, engine::MaterialPtr material, int layer = 8);
    static engine::MaterialPtr Colour(glm::vec4 c, bool unlit = false);

    bool gles_ = false;  // open an OpenGL ES 3.0 context instead
    bool pauseWhenAway_ = false;  // focus moves between the windows of tests side by side
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::SdlBackend> backend_;
};

}  // namespace render_test
