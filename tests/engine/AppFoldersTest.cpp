// Where the app's folders are on the desktop, and making them on first use.
#include "engine/app/AppFolderError.h"
#include "engine/app/AppFolders.h"
#include "engine/core/EchoedValue.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "tests/engine/TempFolder.h"
#include "tests/support/ParamNames.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <map>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The returned lookup owns its copy of the map, so it stays valid after the temporary passed in is
// gone. An absent name gives nullopt while a name mapped to "" gives an empty string, which lets a
// case tell an unset variable from an empty one.
EnvironmentLookup Env(std::map<std::string, std::string> vars) {
    return [vars = std::move(vars)](const char* name) -> std::optional<std::string> {
        const auto it = vars.find(name);
        return it == vars.end() ? std::nullopt : std::optional<std::string>(it->second);
    };
}

// One case of the resolution table: `dataDir` is the override, nullopt for none, `env` holds the
// only variables the resolver can look up, and `app` is the folder expected. The other two paths
// are derived from `app` in the test.
struct Resolution {
    const char* name;
    std::optional<fs::path> dataDir;
    std::map<std::string, std::string> env;
    fs::path app;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure
// instead of the struct's raw bytes.
void PrintTo(const Resolution& c, std::ostream* os) { *os << c.name; }

class AppFoldersResolve : public ::testing::TestWithParam<Resolution> {};

// Sets or clears one environment variable for a test, then puts it back.
class ScopedEnv {
public:
    // Keeps the pointer `name`, so the string must outlive the guard; the tests pass literals. The
    // old value is copied before the change because setenv or unsetenv may invalidate what getenv
    // returned. A null `value` clears the variable.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = ::getenv(name)) old_ = old;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    // A variable that was unset before is unset again rather than left empty.
    ~ScopedEnv() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace

TEST_P(AppFoldersResolve, PicksTheAppFolderAndLaysItOutAsOnAPhone) {
    const Resolution& c = GetParam();
    const AppFolders f = ResolveAppFolders(c.dataDir, Env(c.env));
    EXPECT_EQ(f.app, c.app);
    EXPECT_EQ(f.persistentData, c.app / "files");
    EXPECT_EQ(f.preferences, c.app / "preferences.db");
    // The game cuts the data folder at its last separator to find where to put
    // things beside it: that must be the app folder itself.
    const std::string data = f.persistentData.string();
    // For "/srv/q/files" the cut leaves "/srv/q". A trailing slash on the data folder would leave
    // "/srv/q/files" instead and fail here.
    EXPECT_EQ(data.substr(0, data.rfind('/')), c.app.string());
}

// An override is the app folder itself, with nothing appended; the other two sources get
// "quillmere" below them. An empty or relative XDG_DATA_HOME counts as unset, so HOME decides.
// Paths compare element by element, so "/srv/q/" differs from "/srv/q" and the trailing slash
// cases do check that it is dropped.
INSTANTIATE_TEST_SUITE_P(
    Cases, AppFoldersResolve,
    ::testing::Values(
        Resolution{"OverrideWins", fs::path("/srv/q"), {{"XDG_DATA_HOME", "/x"}, {"HOME", "/home/p"}}, "/srv/q"},
        Resolution{"OverrideTrailingSlash", fs::path("/srv/q/"), {}, "/srv/q"},
        Resolution{"OverrideDotDot", fs::path("/srv/a/../q"), {}, "/srv/q"},
        Resolution{"XdgSet", std::nullopt, {{"XDG_DATA_HOME", "/x/data"}, {"HOME", "/home/p"}}, "/x/data/quillmere"},
        Resolution{"XdgTrailingSlash", std::nullopt, {{"XDG_DATA_HOME", "/x/data/"}}, "/x/data/quillmere"},
        Resolution{"XdgEmpty", std::nullopt, {{"XDG_DATA_HOME", ""}, {"HOME", "/home/p"}},
                   "/home/p/.local/share/quillmere"},
        Resolution{"XdgRelative", std::nullopt, {{"XDG_DATA_HOME", "data"}, {"HOME", "/home/p"}},
                   "/home/p/.local/share/quillmere"},
        Resolution{"XdgUnset", std::nullopt, {{"HOME", "/home/p"}}, "/home/p/.local/share/quillmere"}),
    ParamNames());

TEST(AppFoldersTest, ARelativeOverrideIsTakenFromTheCurrentFolder) {
    const AppFolders f = ResolveAppFolders(fs::path("saves/q"), Env({}));
    EXPECT_EQ(f.app, fs::current_path() / "saves" / "q");
}

TEST(AppFoldersTest, NoUsableHomeOrAnEmptyOverrideIsAnError) {
    // Nothing set, HOME empty, and both variables set but relative: none of them yields an
    // absolute base.
    const std::map<std::string, std::string> noHome[] = {{}, {{"HOME", ""}}, {{"HOME", "p"}, {"XDG_DATA_HOME", "d"}}};
    for (const auto& env : noHome) EXPECT_THROW(ResolveAppFolders(std::nullopt, Env(env)), AppFolderError);
    // An override that is present but empty is refused even though HOME alone would have resolved.
    EXPECT_THROW(ResolveAppFolders(fs::path(), Env({{"HOME", "/home/p"}})), AppFolderError);
}

TEST(AppFoldersTest, ReadsTheProcessEnvironment) {
    // Cleared first, since a value from the machine running the test would win over HOME.
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    ScopedEnv home("HOME", "/home/someone");
    EXPECT_EQ(ResolveAppFolders(std::nullopt).app, "/home/someone/.local/share/quillmere");
    // A second guard on the same variable: it is destroyed before `xdg`, so it puts back "unset"
    // and `xdg` then restores the original value.
    ScopedEnv xdgSet("XDG_DATA_HOME", "/var/data");
    EXPECT_EQ(ResolveAppFolders(std::nullopt).app, "/var/data/quillmere");
}

TEST(AppFoldersTest, EnsureCreatedMakesTheFoldersAndKeepsWhatIsThere) {
    enginetest::TempFolder tmp;
    // Neither "deep" nor "app" exists yet, so missing parents have to be made as well.
    const AppFolders f = ResolveAppFolders(tmp / "deep" / "app", Env({}));
    f.EnsureCreated();
    EXPECT_TRUE(fs::is_directory(f.persistentData));
    std::ofstream(f.persistentData / "kept.txt") << "x";
    // The app may call this on every start, so a second call must accept existing folders and
    // leave their contents alone.
    f.EnsureCreated();
    EXPECT_TRUE(fs::exists(f.persistentData / "kept.txt"));

    // The preference database opens where the folders say.
    {
        SqlitePreferenceStore store(f.preferences);
        store.SetInt("MusicOn", 0);
        store.Save();
    }
    EXPECT_TRUE(fs::is_regular_file(f.preferences));
}

// Something of another kind where the app folder or its "files" should be: a clear error
// naming what is in the way, and what a link points to stays as it was.
TEST(AppFoldersTest, AnythingButAFolderInTheWayIsAClearError) {
    enginetest::TempFolder tmp;
    // "elsewhere" starts with the single entry "kept"; the count at the end of the test relies on
    // that.
    fs::create_directories(tmp / "elsewhere" / "kept");
    std::ofstream(tmp / "elsewhere" / "kept" / "note") << "not the game's";
    const struct {
        const char* name;
        // Empty when the obstacle stands at the app folder's own path.
        const char* inTheWay;  // inside the case's folder
        std::function<void(const fs::path&)> plant;
        const char* reason;
    } cases[] = {
        {"AppIsAFile", "", [](const fs::path& at) { std::ofstream(at) << "not a folder"; }, "Not a directory"},
        {"FilesIsAFile", "files", [](const fs::path& at) { std::ofstream(at) << "not a folder"; }, "is not a folder"},
        {"FilesIsALinkToAFolder", "files", [&](const fs::path& at) { fs::create_directory_symlink(tmp / "elsewhere", at); },
         "is a link; refusing to follow it"},
        {"FilesIsADanglingLink", "files", [&](const fs::path& at) { fs::create_symlink(tmp / "gone", at); },
         "is a link; refusing to follow it"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path app = tmp / c.name;
        const fs::path at = *c.inTheWay ? app / c.inTheWay : app;
        // Makes only the parent, leaving `at` itself free for `plant`: the app folder for the
        // "files" cases, and the temp folder, already there, for "AppIsAFile".
        fs::create_directories(at.parent_path());
        c.plant(at);
        const AppFolders f = ResolveAppFolders(app, Env({}));
        try {
            f.EnsureCreated();
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "made folders through " << at;
        } catch (const AppFolderError& e) {
            const std::string what = e.what();
            // With "files" in the way the message must contain "files in " followed by the echoed
            // app path; otherwise the echoed app path alone is enough.
            const std::string named = *c.inTheWay ? std::string(c.inTheWay) + " in " + EchoedValue(app.string())
                                                  : EchoedValue(app.string());
            EXPECT_NE(what.find(named), std::string::npos) << what;
            EXPECT_NE(what.find(c.reason), std::string::npos) << what;
            EXPECT_EQ(what.find('\n'), std::string::npos) << what;
        }
    }
    EXPECT_FALSE(fs::exists(tmp / "gone")) << "a dangling link was followed";
    // Still one entry: a "files" link that was followed must not have left anything beside "kept".
    EXPECT_EQ(std::distance(fs::directory_iterator(tmp / "elsewhere"), fs::directory_iterator()), 1);
}

TEST(AppFoldersTest, AFolderWithoutWritePermissionIsAClearError) {
    if (::geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
    enginetest::TempFolder tmp;
    fs::create_directories(tmp / "sealed");
    // Without the write bit the folder can be listed and entered, but "app" cannot be created in
    // it.
    fs::permissions(tmp / "sealed", fs::perms::owner_read | fs::perms::owner_exec);
    const AppFolders f = ResolveAppFolders(tmp / "sealed" / "app", Env({}));
    EXPECT_THROW(f.EnsureCreated(), AppFolderError);
    // Reached even when the expectation above fails, because EXPECT_THROW does not end the test.
    fs::permissions(tmp / "sealed", fs::perms::owner_all);
}
