// Where the app's folders are on the desktop, and making them on first use.
#include "engine/app/AppFolderError.h"
#include "engine/app/AppFolders.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "tests/engine/TempFolder.h"
#include "tests/support/ParamNames.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <map>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Stands in for the process environment, so the cases need not change it. The map is moved into
// the returned lambda and lives as long as that does. An absent name gives nullopt and a name set
// to "" gives an empty string, a difference the XdgUnset and XdgEmpty cases are there to cover.
EnvironmentLookup Env(std::map<std::string, std::string> vars) {
    return [vars = std::move(vars)](const char* name) -> std::optional<std::string> {
        const auto it = vars.find(name);
        return it == vars.end() ? std::nullopt : std::optional<std::string>(it->second);
    };
}

struct Resolution {
    const char* name;
    // The explicit override of the app folder; nullopt leaves the choice to the environment.
    std::optional<fs::path> dataDir;
    std::map<std::string, std::string> env;
    fs::path app;
};

// googletest finds this by argument lookup and prints the case's name instead of the bytes of the
// struct.
void PrintTo(const Resolution& c, std::ostream* os) { *os << c.name; }

class AppFoldersResolve : public ::testing::TestWithParam<Resolution> {};

// Sets or clears one environment variable for a test, then puts it back.
class ScopedEnv {
public:
    // A null value clears the variable. The old value is copied into a string before the change,
    // since the pointer from getenv may not survive setenv. The name is kept as a pointer and has
    // to outlive the object, as the string literals used here do.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = ::getenv(name)) old_ = old;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    // An empty old_ means the variable was not set before, so it is removed again. One that was
    // set to "" holds an empty string and gets that back.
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
    // For "/srv/q/files" the cut at the last slash leaves "/srv/q". A trailing slash on the data
    // folder would leave "/srv/q/files" instead.
    EXPECT_EQ(data.substr(0, data.rfind('/')), c.app.string());
}

// An override is used as the app folder itself, tidied of its trailing slash and "..", while the
// other sources get "quillmere" appended. XDG_DATA_HOME counts only when it is an absolute path:
// empty or relative, it gives way to .local/share under HOME. XdgTrailingSlash sets no HOME, so a
// usable XDG_DATA_HOME is enough alone.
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
    // Nothing set, an empty HOME, and both variables relative: each leaves no absolute folder to
    // build on.
    const std::map<std::string, std::string> noHome[] = {{}, {{"HOME", ""}}, {{"HOME", "p"}, {"XDG_DATA_HOME", "d"}}};
    for (const auto& env : noHome) EXPECT_THROW(ResolveAppFolders(std::nullopt, Env(env)), AppFolderError);
    // An override that is present but empty does not fall back to the usable HOME.
    EXPECT_THROW(ResolveAppFolders(fs::path(), Env({{"HOME", "/home/p"}})), AppFolderError);
}

TEST(AppFoldersTest, ReadsTheProcessEnvironment) {
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    ScopedEnv home("HOME", "/home/someone");
    EXPECT_EQ(ResolveAppFolders(std::nullopt).app, "/home/someone/.local/share/quillmere");
    // A second guard on the same variable. Locals are destroyed in reverse, so this one first puts
    // back the unset state it found, and `xdg` then restores the value from before the test.
    ScopedEnv xdgSet("XDG_DATA_HOME", "/var/data");
    EXPECT_EQ(ResolveAppFolders(std::nullopt).app, "/var/data/quillmere");
}

TEST(AppFoldersTest, EnsureCreatedMakesTheFoldersAndKeepsWhatIsThere) {
    enginetest::TempFolder tmp;
    // Neither "deep" nor "app" exists yet, so EnsureCreated has to make the whole chain down to
    // "files".
    const AppFolders f = ResolveAppFolders(tmp / "deep" / "app", Env({}));
    f.EnsureCreated();
    EXPECT_TRUE(fs::is_directory(f.persistentData));
    std::ofstream(f.persistentData / "kept.txt") << "x";
    f.EnsureCreated();
    EXPECT_TRUE(fs::exists(f.persistentData / "kept.txt"));

    // The preference database opens where the folders say.
    {
        // The store is closed at the end of this scope, before the file is looked for.
        SqlitePreferenceStore store(f.preferences);
        store.SetInt("MusicOn", 0);
        store.Save();
    }
    EXPECT_TRUE(fs::is_regular_file(f.preferences));
}

TEST(AppFoldersTest, AFileInTheWayIsAClearError) {
    enginetest::TempFolder tmp;
    // The file lies once where the app folder should be and once where "files" should be inside a
    // proper app folder.
    const fs::path inTheWay[] = {tmp / "app", tmp / "app2" / "files"};
    for (const fs::path& file : inTheWay) {
        SCOPED_TRACE(file.string());
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "not a folder";
        const AppFolders f = ResolveAppFolders(file == inTheWay[0] ? tmp / "app" : tmp / "app2", Env({}));
        try {
            f.EnsureCreated();
            ADD_FAILURE() << "made folders through a file";
        } catch (const AppFolderError& e) {
            // The error names the data folder that could not be made, even in the first case,
            // where the obstacle is the app folder above it.
            EXPECT_NE(std::string(e.what()).find(f.persistentData.string()), std::string::npos) << e.what();
        }
    }
}

TEST(AppFoldersTest, AFolderWithoutWritePermissionIsAClearError) {
    // Root can write to a folder whatever its permission bits say, so no error would come.
    if (::geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
    enginetest::TempFolder tmp;
    fs::create_directories(tmp / "sealed");
    // Read and execute let the owner list and enter the folder, but without write nothing can be
    // created in it.
    fs::permissions(tmp / "sealed", fs::perms::owner_read | fs::perms::owner_exec);
    const AppFolders f = ResolveAppFolders(tmp / "sealed" / "app", Env({}));
    EXPECT_THROW(f.EnsureCreated(), AppFolderError);
    // EXPECT_THROW lets the test go on after a failure, so the permissions are put back either way
    // before the temporary folder goes.
    fs::permissions(tmp / "sealed", fs::perms::owner_all);
}
