// Reads every #include of the tracked sources and holds the layers to their rules:
// dependencies point down (engine <- platform <- game <- app), and each platform library's
// headers stay in the engine backend folder that owns it.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Rule {
    const char* what;                  // printed with each violation
    std::vector<std::string> from;     // folders the rule applies to ("" = everywhere)
    std::regex include;                // the include path it forbids there...
    std::vector<std::string> allowed;  // ...except in these folders
};

const std::vector<Rule>& Rules() {
    static const std::vector<Rule> rules = {
        {"the engine includes no game, platform or app code", {"engine/"},
         std::regex("^(run|pools|data|ui|services|scene|platform|app)/"), {}},
        {"platform code includes no game or app code", {"platform/"},
         std::regex("^(run|pools|data|ui|services|scene|app)/"), {}},
        {"game code includes no app code", {"run/", "pools/", "data/", "ui/", "services/", "scene/"},
         std::regex("^app/"), {}},
        {"Bullet headers belong to engine/physics", {""},
         std::regex("^(btBullet[A-Za-z]*\\.h|Bullet[A-Za-z]*/|LinearMath/|bullet/)"), {"engine/physics/", "tests/"}},
        {"SDL headers belong to engine/sdl and engine/gl", {""}, std::regex("^SDL"),
         {"engine/sdl/", "engine/gl/", "tests/"}},
        {"GL and epoxy headers belong to engine/sdl and engine/gl", {""}, std::regex("^(GL|GLES[0-9]*|KHR|epoxy)/"),
         {"engine/sdl/", "engine/gl/", "tests/"}},
        {"fontconfig belongs to engine/sdl and engine/gl", {""}, std::regex("^fontconfig/"),
         {"engine/sdl/", "engine/gl/", "tests/"}},
        {"OpenAL headers belong to engine/openal", {""}, std::regex("^AL/"), {"engine/openal/", "tests/"}},
        {"sqlite3.h belongs to engine/prefs, the desktop game services and the coupon service", {""},
         std::regex("^sqlite3\\.h$"), {"engine/prefs/", "platform/gameservices/", "tools/coupon_service/", "tests/"}},
        {"curl headers belong to the HTTP backend", {""}, std::regex("^curl/"),
         {"engine/http/", "platform/http/", "tests/"}},
        {"httplib.h belongs to the coupon service and the tests", {""}, std::regex("^httplib\\.h$"),
         {"tools/coupon_service/", "tests/"}},
    };
    return rules;
}

bool StartsWithAny(const std::string& path, const std::vector<std::string>& prefixes) {
    for (const std::string& p : prefixes)
        if (path.compare(0, p.size(), p) == 0) return true;
    return false;
}

// The include as a path from the repository root: "../x.h" from run/ is "x.h".
std::string Resolved(const std::string& file, const std::string& include) {
    if (include.compare(0, 2, "./") != 0 && include.compare(0, 3, "../") != 0) return include;
    return (fs::path(file).parent_path() / include).lexically_normal().generic_string();
}

// The rule an include breaks in a file (a repository-relative path), or nullptr.
const Rule* Broken(const std::string& file, const std::string& include) {
    const std::string path = Resolved(file, include);
    for (const Rule& rule : Rules()) {
        if (StartsWithAny(file, rule.from) && std::regex_search(path, rule.include) &&
            !StartsWithAny(file, rule.allowed))
            return &rule;
    }
    return nullptr;
}

// `git ls-files` of the checkout (run without a shell), or every file under it when it
// is no git checkout.
std::vector<std::string> SourceFiles(const fs::path& root) {
    std::vector<std::string> files;
    int fds[2];
    if (pipe(fds) == 0) {
        const pid_t pid = fork();
        if (pid == 0) {
            dup2(fds[1], STDOUT_FILENO);
            close(fds[0]);
            close(fds[1]);
            execlp("git", "git", "-C", root.c_str(), "ls-files", "-z", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string out;
        char buf[4096];
        for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
        close(fds[0]);
        int status = 0;
        if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
            for (size_t start = 0, end; (end = out.find('\0', start)) != std::string::npos; start = end + 1)
                files.push_back(out.substr(start, end - start));
            return files;
        }
    }
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const std::string name = it->path().filename().string();
        if (it->is_directory() && (name.front() == '.' || name.rfind("build", 0) == 0)) {
            it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file()) files.push_back(fs::relative(it->path(), root).generic_string());
    }
    return files;
}

bool IsSource(const std::string& file) {
    static const std::regex kSource(R"(\.(h|hh|hpp|hxx|c|cc|cpp|cxx|inl|ipp|mm)$)");
    return std::regex_search(file, kSource);
}

TEST(IncludeRules, TheTreeKeepsTheLayers) {
    const fs::path root = QUILLMERE_SOURCE_DIR;
    static const std::regex kInclude(R"(^\s*#\s*include\s*([<"]([^>"]+)[>"]))");
    int files = 0;
    for (const std::string& file : SourceFiles(root)) {
        if (!IsSource(file)) continue;
        std::ifstream in(root / file);
        ASSERT_TRUE(in) << "cannot read " << file;
        ++files;
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch m;
            if (!std::regex_search(line, m, kInclude)) continue;
            if (const Rule* rule = Broken(file, m[2].str()))
                ADD_FAILURE() << file << ":" << number << ": #include " << m[1].str() << ": " << rule->what;
        }
    }
    EXPECT_GT(files, 0) << "no sources found under " << root;
}

// The rules themselves, on includes the tree does not have.
TEST(IncludeRules, TableCatchesEachWrongWay) {
    struct Case {
        const char* file;
        const char* include;
        bool broken;
    };
    const Case cases[] = {
        {"engine/core/Engine.cpp", "run/MainCamera.h", true},
        {"engine/core/Engine.cpp", "app/scene/GameScene.h", true},
        {"engine/gl/GlRenderer.cpp", "platform/http/HttpClient.h", true},
        {"engine/core/Engine.cpp", "engine/ui/Ui.h", false},
        {"run/GameCar.cpp", "app/scene/GameScene.h", true},
        {"run/GameCar.cpp", "../app/scene/GameScene.h", true},
        {"ui/UI_Control.cpp", "run/MainCamera.h", false},
        {"platform/ads/Ads.cpp", "data/Data.h", true},
        {"app/scene/GameScene.cpp", "run/MainCamera.h", false},
        {"run/GameCar.cpp", "btBulletDynamicsCommon.h", true},
        {"run/GameCar.cpp", "LinearMath/btVector3.h", true},
        {"engine/physics/PhysicsWorld.cpp", "btBulletDynamicsCommon.h", false},
        {"engine/core/Engine.cpp", "SDL.h", true},
        {"engine/gl/TextRenderer.cpp", "SDL_ttf.h", false},
        {"app/window/Window.cpp", "epoxy/gl.h", true},
        {"engine/openal/OpenAlDevice.cpp", "AL/al.h", false},
        {"engine/gl/GlRenderer.cpp", "AL/alc.h", true},
        {"data/Data.cpp", "sqlite3.h", true},
        {"engine/prefs/PrefStore.cpp", "sqlite3.h", false},
        {"services/Coupon.cpp", "curl/curl.h", true},
        {"platform/http/CurlClient.cpp", "curl/curl.h", false},
        {"engine/http/HttpServer.cpp", "httplib.h", true},
        {"tests/render/CaptureTest.cpp", "SDL.h", false},
        {"tests/platform/HttpTest.cpp", "httplib.h", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Broken(c.file, c.include) != nullptr, c.broken) << c.file << " including " << c.include;
}

}  // namespace
