// Reads every #include of the tracked sources and holds the layers to their rules:
// dependencies point down (engine <- platform <- game <- app), and each platform library's
// headers stay in the engine backend folder that owns it.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// One table of rules, matched purely on path prefixes, serves both tests at the end. The first
// test lists the files, pulls the include text out of each source line and asks Broken for the
// first rule that line violates. Broken turns the include into a root-relative path, then compares
// file and include with the table. The second test feeds Broken made-up pairs, so the table and
// the matching are checked without reading the tree. The table is built on first use and stays
// unchanged, so pointers to its rules remain valid.
struct Rule {
    const char* what;                  // printed with each violation
    std::vector<std::string> from;     // folders the rule applies to ("" = everywhere)
    std::vector<std::string> include;  // include paths it forbids there, by how they start...
    std::vector<std::string> allowed;  // ...except in these folders
};

// The trailing slashes keep a folder from matching a longer name: "run/" does not match
// "runner/x.h". The list serves both as the forbidden includes of lower layers and as the folders
// that game rules apply to.
const std::vector<std::string> kGame = {"run/", "pools/", "data/", "ui/", "services/", "scene/"};

// Takes the first list by value, so appending leaves the caller's list, such as kGame, as it was.
std::vector<std::string> Plus(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::vector<Rule>& Rules() {
    // Order matters only for the report: an include that breaks two rules is reported under the
    // earlier one.
    static const std::vector<Rule> rules = {
        {"the engine includes no game, platform or app code", {"engine/"}, Plus(kGame, {"platform/", "app/"}), {}},
        {"platform code includes no game or app code", {"platform/"}, Plus(kGame, {"app/"}), {}},
        {"game code includes no app code", kGame, {"app/"}, {}},
        {"game code sees the platform's interfaces, not the implementations behind them", kGame,
         {"platform/*/desktop/", "platform/http/Curl"}, {}},
        {"the scene's builders see the services' interfaces; whoever builds the scene makes the desktop stand-ins",
         {"app/scene/"}, {"platform/*/desktop/", "platform/http/Curl"}, {}},
        {"Bullet headers belong to engine/physics", {""}, {"btBullet", "Bullet", "LinearMath/", "bullet/"},
         {"engine/physics/", "tests/"}},
        {"SDL headers belong to engine/sdl and engine/gl", {""}, {"SDL"}, {"engine/sdl/", "engine/gl/", "tests/"}},
        {"GL and epoxy headers belong to engine/sdl and engine/gl", {""}, {"GL/", "GLES", "KHR/", "epoxy/"},
         {"engine/sdl/", "engine/gl/", "tests/"}},
        {"fontconfig belongs to engine/sdl and engine/gl", {""}, {"fontconfig/"}, {"engine/sdl/", "engine/gl/", "tests/"}},
        {"OpenAL headers belong to engine/openal", {""}, {"AL/"}, {"engine/openal/", "tests/"}},
        {"sqlite3.h belongs to engine/prefs, the desktop game services and the coupon service", {""}, {"sqlite3.h"},
         {"engine/prefs/", "platform/gameservices/desktop/", "tools/coupon_service/", "tests/"}},
        {"curl headers belong to platform/http", {""}, {"curl/"}, {"platform/http/"}},
        {"Boost headers belong to the coupon service's server", {""}, {"boost/"},
         {"tools/coupon_service/CouponServer.cpp"}},
        {"httplib.h belongs to the tests and the coupon benchmark: the service serves on Beast", {""}, {"httplib.h"},
         {"bench/coupons_bench.cpp", "tests/"}},
    };
    return rules;
}

// Whether the path starts with the prefix, where a "*" in the prefix stands for one whole
// folder name ("platform/*/desktop/").
bool StartsWith(const std::string& path, const std::string& prefix) {
    size_t at = 0;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (prefix[i] == '*') {
            const size_t slash = path.find('/', at);
            // A "*" needs a non-empty folder name with a slash after it. "platform/desktop.h" has
            // no slash from position 9 on, so it does not match.
            if (slash == std::string::npos || slash == at) return false;
            // Stays on the slash rather than past it, because the prefix's own "/" after the "*"
            // still has to match it.
            at = slash;
        } else if (at >= path.size() || path[at++] != prefix[i]) {
            return false;
        }
    }
    // An empty prefix gets here without a comparison, which is what makes "" apply everywhere.
    return true;
}

// An empty list matches nothing, so a rule with no allowed folders has no exceptions.
bool StartsWithAny(const std::string& path, const std::vector<std::string>& prefixes) {
    for (const std::string& p : prefixes)
        if (StartsWith(path, p)) return true;
    return false;
}

// The include as a path from the repository root: "../x.h" from run/ is "x.h".
std::string Resolved(const std::string& file, const std::string& include) {
    // Other includes are taken as already relative to the root or to a library's include folder.
    if (include.compare(0, 2, "./") != 0 && include.compare(0, 3, "../") != 0) return include;
    // Works on the text alone, so the file need not exist: run/GameCar.cpp with
    // "../app/scene/GameScene.h" gives "run/../app/scene/GameScene.h", then
    // "app/scene/GameScene.h".
    return (fs::path(file).parent_path() / include).lexically_normal().generic_string();
}

// The rule an include breaks in a file (a repository-relative path), or nullptr.
const Rule* Broken(const std::string& file, const std::string& include) {
    const std::string path = Resolved(file, include);
    for (const Rule& rule : Rules()) {
        // The including file decides whether the rule applies and whether it is excepted; the
        // include only has to match a forbidden prefix. So "AL/alc.h" breaks a rule in engine/gl/
        // but not in engine/openal/.
        if (StartsWithAny(file, rule.from) && StartsWithAny(path, rule.include) &&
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
            // With -z the names come unquoted and end in a NUL, so spaces and odd characters
            // survive. The cast gives the variadic call a terminator of pointer type.
            execlp("git", "git", "-C", root.c_str(), "ls-files", "-z", static_cast<char*>(nullptr));
            // Reached only when git could not be started. _exit leaves without running the exit
            // handlers or flushing the buffers copied from the test process, and the non-zero
            // status sends the parent to the directory walk.
            _exit(127);
        }
        // The parent's write end must go before reading, or the read loop would never see the end
        // of the data.
        close(fds[1]);
        std::string out;
        char buf[4096];
        // Drained before waiting: a long list can fill the pipe, and git would then block while
        // the parent waited for it to exit.
        for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
        close(fds[0]);
        int status = 0;
        // The pid check keeps a failed fork, -1, from making waitpid wait for an arbitrary child.
        // Any outcome but a clean exit drops the output and falls through to the walk.
        if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
            // "a.h\0b.h\0" yields 0 to 3, then 4 to 7; the search from 8 finds nothing and ends
            // the loop.
            for (size_t start = 0, end; (end = out.find('\0', start)) != std::string::npos; start = end + 1)
                files.push_back(out.substr(start, end - start));
            return files;
        }
    }
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const std::string name = it->path().filename().string();
        if (it->is_directory() && (name.front() == '.' || name.rfind("build", 0) == 0)) {
            // Must be called before the iterator advances, which is when it would descend into the
            // folder.
            it.disable_recursion_pending();
            continue;
        }
        // Made relative to the root with forward slashes, the same form git gives and the rules'
        // prefixes expect.
        if (it->is_regular_file()) files.push_back(fs::relative(it->path(), root).generic_string());
    }
    return files;
}

bool IsSource(const std::string& file) {
    static const std::vector<std::string> kExtensions = {".h", ".hh", ".hpp", ".hxx", ".c", ".cc", ".cpp", ".cxx", ".inl", ".ipp"};
    const std::string ext = fs::path(file).extension().string();
    for (const std::string& e : kExtensions)
        if (ext == e) return true;
    return false;
}

// The text of an #include line from the opening < or " to the closing one; empty when
// the line is no include.
std::string IncludeOf(const std::string& line) {
    size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] != '#') return {};
    i = line.find_first_not_of(" \t", i + 1);
    // Spaces before and after the "#" are accepted, as the preprocessor does.
    if (i == std::string::npos || line.compare(i, 7, "include") != 0) return {};
    i = line.find_first_not_of(" \t", i + 7);
    // Also turns away "#include_next" and includes named by a macro, since neither has a delimiter
    // here.
    if (i == std::string::npos || (line[i] != '<' && line[i] != '"')) return {};
    const size_t end = line.find(line[i] == '<' ? '>' : '"', i + 1);
    // The delimiters stay in the result, so even an empty name differs from the empty string that
    // means no include.
    return end == std::string::npos ? std::string() : line.substr(i, end - i + 1);
}

TEST(IncludeRules, TheTreeKeepsTheLayers) {
    const fs::path root = QUILLMERE_SOURCE_DIR;
    int files = 0;
    for (const std::string& file : SourceFiles(root)) {
        if (!IsSource(file)) continue;
        std::ifstream in(root / file);
        // Git lists what is in its index, so a tracked file deleted from the working folder stops
        // the test here.
        ASSERT_TRUE(in) << "cannot read " << file;
        ++files;
        std::string line;
        // Lines are read as plain text without evaluating conditions, so an include inside an
        // inactive #if is checked too.
        for (int number = 1; std::getline(in, line); ++number) {
            const std::string include = IncludeOf(line);
            if (include.empty()) continue;
            // The substr strips the delimiters, so both include forms are judged alike. The
            // failure is non-fatal, so one run reports every violation.
            if (const Rule* rule = Broken(file, include.substr(1, include.size() - 2)))
                ADD_FAILURE() << file << ":" << number << ": #include " << include << ": " << rule->what;
        }
    }
    // Without this, an empty file list would pass with nothing checked.
    EXPECT_GT(files, 0) << "no sources found under " << root;
}

// The rules themselves, on includes the tree does not have.
TEST(IncludeRules, TableCatchesEachWrongWay) {
    struct Case {
        const char* file;
        const char* include;
        bool broken;
    };
    // Neighbouring rows pin both sides of a rule. The curl row under tests/ expects a violation
    // because that rule, unlike the SDL one, makes no exception for tests.
    const Case cases[] = {
        {"engine/core/Engine.cpp", "run/MainCamera.h", true},
        {"engine/core/Engine.cpp", "app/scene/GameScene.h", true},
        {"engine/gl/GlRenderer.cpp", "platform/http/HttpClient.h", true},
        {"engine/core/Engine.cpp", "engine/ui/Ui.h", false},
        {"run/GameCar.cpp", "app/scene/GameScene.h", true},
        {"run/GameCar.cpp", "../app/scene/GameScene.h", true},
        {"ui/UI_Control.cpp", "run/MainCamera.h", false},
        {"platform/ads/Ads.cpp", "data/Data.h", true},
        {"services/AdMob.cpp", "platform/ads/desktop/DesktopAds.h", true},
        {"services/AdMob.cpp", "platform/ads/AdvertisingClient.h", false},
        {"ui/UI_Control.cpp", "platform/share/desktop/DesktopShare.h", true},
        {"data/Data.cpp", "platform/gameservices/desktop/DesktopGameServices.h", true},
        {"services/Coupon.cpp", "platform/http/CurlHttpClient.h", true},
        {"services/Coupon.cpp", "platform/http/HttpClient.h", false},
        {"ui/UI_Control.cpp", "platform/share/ShareBridge.h", false},
        {"ui/UI_Control.cpp", "platform/desktop.h", false},
        {"app/main.cpp", "platform/share/desktop/DesktopShare.h", false},
        {"app/main.cpp", "platform/http/CurlHttpClient.h", false},
        {"app/scene/Adverts.cpp", "platform/ads/desktop/DesktopAds.h", true},
        {"app/scene/Adverts.cpp", "platform/ads/AdvertisingClient.h", false},
        {"app/scene/PictureMenu.cpp", "platform/share/desktop/DesktopShare.h", true},
        {"app/scene/GameScene.h", "platform/gameservices/desktop/DesktopGameServices.h", true},
        {"app/session/DesktopServices.cpp", "platform/ads/desktop/DesktopAds.h", false},
        {"app/main.cpp", "platform/gameservices/desktop/DesktopGameServices.h", false},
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
        {"platform/http/CurlHttpClient.cpp", "curl/curl.h", false},
        {"engine/core/Engine.cpp", "curl/curl.h", true},
        {"tests/game/CouponMenuTest.cpp", "curl/curl.h", true},
        {"engine/http/HttpServer.cpp", "httplib.h", true},
        {"tools/coupon_service/CouponServer.cpp", "httplib.h", true},
        {"tests/render/CaptureTest.cpp", "SDL.h", false},
        {"tests/platform/HttpTest.cpp", "httplib.h", false},
        {"tools/coupon_service/CouponServer.cpp", "boost/beast/http.hpp", false},
        {"tools/coupon_service/CouponStore.cpp", "boost/asio.hpp", true},
        {"engine/core/Engine.cpp", "boost/asio.hpp", true},
    };
    // Compares only whether some rule is broken, not which one.
    for (const Case& c : cases)
        EXPECT_EQ(Broken(c.file, c.include) != nullptr, c.broken) << c.file << " including " << c.include;
}

}  // namespace
