/*
 * Gives render tests a display, a window and simple scene pieces, and turns what was drawn into
 * pixels they can check. WindowTest::SetUp first secures an X display through EnsureDisplay, which
 * tries to start a private server at most once per process, then builds an engine and attaches an
 * SDL backend to it. Tests add cameras and boxes, call Frame to step once and get the image, and
 * judge it with PixelAt, Near and CountDifferent. TearDown detaches the backend before destroying
 * it, and the engine goes last because the backend was built on a reference to it.
 */
#include "tests/render/RenderFixture.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace render_test {

namespace {

// The Xvfb this process started, stopped when the process ends.
struct PrivateXServer {
    // Positive only while a started server is ours to stop; a failed start leaves it at -1.
    pid_t pid = -1;
    pid_t owner = -1;  // a forked child (a death test) must not stop its parent's server
    std::string error;
    // Set before the first attempt, so a failed start, which can take 15 seconds, is not repeated
    // for every test.
    bool tried = false;
    ~PrivateXServer() {
        if (pid > 0 && owner == getpid()) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }

    bool Start() {
        int fds[2];
        if (pipe(fds) != 0) return Fail("no pipe for Xvfb");
        owner = getpid();
        pid = fork();
        if (pid < 0) return Fail("cannot fork for Xvfb");
        // The child keeps the pipe's write end open across exec and passes its number to Xvfb
        // through -displayfd.
        if (pid == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            if (FILE* null = std::fopen("/dev/null", "w")) dup2(fileno(null), STDERR_FILENO);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            // Reached only when exec fails. _exit skips the static destructors and stdio buffers
            // copied from the parent.
            _exit(127);
        }
        // With the parent's copy closed, a server that dies gives end of file at once instead of a
        // wait for the timeout.
        close(fds[1]);
        // Xvfb writes its display number once it accepts clients.
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        // The 15 seconds apply to each wait for a byte. Reading "99" and a newline gives DISPLAY
        // the value ":99".
        while (poll(&p, 1, 15000) > 0) {
            char c;
            if (read(fds[0], &c, 1) != 1 || c == '\n') break;
            number += c;
        }
        close(fds[0]);
        if (number.empty()) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
            pid = -1;
            return Fail("Xvfb did not start (is the xvfb package installed?)");
        }
        setenv("DISPLAY", (":" + number).c_str(), 1);
        return true;
    }

    bool Fail(const char* why) {
        error = why;
        return false;
    }
};

PrivateXServer g_server;

}  // namespace

bool EnsureDisplay(std::string* why) {
    const char* display = std::getenv("DISPLAY");
    // A DISPLAY that is set but empty counts as none.
    if (display && *display) return true;
    if (!g_server.tried) {
        g_server.tried = true;
        g_server.Start();
    }
    if (g_server.pid > 0) return true;
    const std::string reason = "no X display (DISPLAY unset) and " + g_server.error;
    if (why) *why = reason;
    // CI must draw: there a missing display fails the test instead of skipping it.
    const char* ci = std::getenv("CI");
    // A fatal failure, so the test body after the caller's skip does not run either.
    if (ci && std::string(ci) == "true") [&reason] { FAIL() << reason; }();
    return false;
}

engine::MeshPtr BoxMesh(glm::vec3 size, glm::vec4 color) {
    auto mesh = std::make_shared<engine::Mesh>();
    engine::MeshData& d = mesh->data;
    const glm::vec3 h = size * 0.5f;
    // Each face: its normal and two in-plane axes.
    const glm::vec3 faces[6][3] = {{{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
                                   {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
                                   {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}};
    // Each face gets four vertices of its own, since neighbours need different normals: 24
    // vertices and 36 indices in all.
    for (const auto& f : faces) {
        const auto base = static_cast<std::uint32_t>(d.vertices.size());
        const glm::vec3 n = f[0], u = f[1], v = f[2];
        // The corners run round the face as (-1,-1), (1,-1), (1,1), (-1,1), so triangles 0-1-2 and
        // 0-2-3 share a diagonal.
        for (int k = 0; k < 4; ++k) {
            const float su = (k == 1 || k == 2) ? 1.0f : -1.0f;
            const float sv = (k >= 2) ? 1.0f : -1.0f;
            d.vertices.push_back(engine::Vertex{(n + u * su + v * sv) * h, n, color});
        }
        d.indices.insert(d.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    d.boundsMin = -h;
    d.boundsMax = h;
    return mesh;
}

Rgb PixelAt(const engine::ImageData& image, int x, int y) {
    const std::uint8_t* p = image.at(x, y);
    return Rgb{p[0], p[1], p[2]};
}

bool Near(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

Rgb ToRgb(const glm::vec4& c) {
    return Rgb{static_cast<int>(std::lround(c.x * 255.0f)), static_cast<int>(std::lround(c.y * 255.0f)),
               static_cast<int>(std::lround(c.z * 255.0f))};
}

// The far edges are exclusive and the rectangle is clipped to the image; an empty one counts 0.
int CountDifferent(const engine::ImageData& image, int x0, int y0, int x1, int y1, Rgb background, int tolerance) {
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(image.height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(image.width, x1); ++x)
            if (!Near(PixelAt(image, x, y), background, tolerance)) ++n;
    return n;
}

void WindowTest::SetUp() {
    std::string why;
    // The skip returns with engine_ still null, and TearDown runs all the same, hence its null
    // check.
    if (!EnsureDisplay(&why)) GTEST_SKIP() << why;
    engine::EngineConfig config;
    config.seed = 7;
    config.screenWidth = kWidth;
    config.screenHeight = kHeight;
    engine_ = std::make_unique<engine::Engine>(config);
    engine::SdlWindowSettings settings;
    settings.width = kWidth;
    settings.height = kHeight;
    settings.title = "render test";
    settings.fixedFrameTime = 0.02f;  // the same scene draws the same pictures
    // Both flags are read here, so a derived fixture has to set them before SetUp, for instance in
    // its constructor.
    settings.pauseWhenAway = pauseWhenAway_;
    settings.gles = gles_;
    backend_ = std::make_unique<engine::SdlBackend>(*engine_, settings);
    engine_->SetBackend(backend_.get());
    engine_->targetFrameRate = -1;
    // Fatal, because tests work out pixel positions from kWidth and kHeight.
    ASSERT_EQ(engine_->screenWidth(), kWidth);
    ASSERT_EQ(engine_->screenHeight(), kHeight);
}

void WindowTest::TearDown() {
    if (engine_) engine_->SetBackend(nullptr);
    backend_.reset();
    engine_.reset();
}

engine::ImageData WindowTest::Frame(engine::CaptureRect rect) {
    engine::ImageData out;
    // The request must come before Step, which runs the callback that fills `out`.
    engine::CaptureAtEndOfFrame(*engine_, rect, [&](engine::ImageData& image) { out = std::move(image); });
    engine_->Step();
    return out;
}

engine::Camera& WindowTest::AddCamera(glm::vec3 position, glm::quat rotation, glm::vec4 clear) {
    engine::GameObject& o = engine_->CreateObject("Camera");
    o.transform().SetPositionAndRotation(position, rotation);
    auto& cam = o.AddComponent<engine::Camera>();
    cam.clearColor = clear;
    return cam;
}

engine::GameObject& WindowTest::AddBox(glm::vec3 position, glm::vec3 size, engine::MaterialPtr material, int layer) {
    engine::GameObject& o = engine_->CreateObject("Box");
    o.layer = layer;
    o.transform().SetPosition(position);
    auto& r = o.AddComponent<engine::MeshRenderer>();
    // A new mesh for each box, even at equal sizes, which the tests that count GPU meshes rely on.
    r.mesh = BoxMesh(size);
    r.material = std::move(material);
    return o;
}

engine::MaterialPtr WindowTest::Colour(glm::vec4 c, bool unlit) {
    auto m = std::make_shared<engine::Material>();
    m->color = c;
    m->unlit = unlit;
    return m;
}

}  // namespace render_test
