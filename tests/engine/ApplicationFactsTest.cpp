// What the engine tells the game about the application: the preference store, the
// persistent data folder and the quit event, with and without an app around it.
#include "engine/app/UrlLauncher.h"
#include "engine/core/Engine.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "tests/engine/Recorder.h"
#include "tests/engine/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using engine::Engine;
using enginetest::Log;
using enginetest::Recorder;
namespace fs = std::filesystem;

TEST(ApplicationFacts, GivenStoreAndFolderAreTheOnesTheGameSees) {
    enginetest::TempFolder folder;
    auto store = std::make_shared<engine::MemoryPreferenceStore>();
    store->SetInt("kept", 4);
    // The folder goes in as "app/files/" and must come out as "app/files".
    Engine e({.seed = 1, .preferences = store, .persistentDataPath = folder / "app" / "files/"});
    // Addresses are compared because a copy of the store would pass the value check below and
    // still miss whatever is written later.
    EXPECT_EQ(&e.preferences(), store.get());
    EXPECT_EQ(e.preferences().GetInt("kept", 0), 4);
    // No trailing separator: the game cuts at the last one to find the app folder.
    EXPECT_EQ(e.persistentDataPath(), (folder / "app" / "files").string());
    // The options above name no platform, so this pins the default.
    EXPECT_EQ(e.platform(), engine::Platform::Android);
}

TEST(ApplicationFacts, WithoutAnAppEachEngineHasItsOwnTemporaryFolderGoneWithIt) {
    // Declared outside the block so the path can still be checked once both engines are gone.
    fs::path first;
    {
        Engine a({.seed = 1});
        Engine b({.seed = 2});
        first = a.persistentDataPath();
        EXPECT_TRUE(fs::is_directory(first));
        EXPECT_EQ(fs::path(first).filename(), "files");
        // Both engines are alive here. With a shared folder, the end of one would take away the
        // other's data.
        EXPECT_NE(first, fs::path(b.persistentDataPath()));
        EXPECT_EQ(a.persistentDataPath(), first.string());  // stable for the engine's life
    }
    // The parent is checked, not "files" itself: the engine must remove the whole tree it made,
    // leaving no empty folder behind.
    EXPECT_FALSE(fs::exists(first.parent_path()));
}

TEST(ApplicationFacts, QuitEventGoesOutOnce) {
    Engine e({.seed = 1});
    Log log;
    e.CreateObject("A").AddComponent<Recorder>(&log, "a");
    // This call delivers the event. The Quit and the second send below must add nothing, and since
    // the whole log is compared, a second "a:Quit" would fail the test.
    e.SendApplicationQuit();  // the window closed
    e.Quit();
    e.SendApplicationQuit();  // the app winds down after the loop
    EXPECT_EQ(log, (Log{"a:Quit"}));
}

TEST(ApplicationFacts, OpenedUrlsAreKeptAndOnlyAGivenLauncherOpensThem) {
    Engine e({.seed = 1});
    e.OpenURL("market://details?id=a.b");  // no launcher: kept, nothing started
    std::vector<std::string> launched;
    e.urlLauncher = [&](const std::string& url) { launched.push_back(url); };
    // The space, the semicolon and the tilde must reach the launcher as one unchanged string, not
    // split or interpreted on the way.
    e.OpenURL("https://example.org/?q=1;rm -rf ~");
    // Both addresses are listed in call order, the one sent before a launcher was set included.
    // The launcher is not called for that earlier one afterwards.
    EXPECT_EQ(e.openedUrls(), (std::vector<std::string>{"market://details?id=a.b", "https://example.org/?q=1;rm -rf ~"}));
    EXPECT_EQ(launched, (std::vector<std::string>{"https://example.org/?q=1;rm -rf ~"}));
}

TEST(ApplicationFacts, TheLauncherIsTheFirstExecutableOnThePathNeverTheCurrentFolder) {
    enginetest::TempFolder folder;
    fs::create_directories(folder / "a");
    fs::create_directories(folder / "b");
    // The stream is a temporary, so the file is written and closed by the end of the statement,
    // before the search looks at it.
    std::ofstream(folder / "a" / "xdg-open") << "#!/bin/sh\n";  // not executable
    std::ofstream(folder / "b" / "xdg-open") << "#!/bin/sh\n";
    fs::permissions(folder / "b" / "xdg-open", fs::perms::owner_all);
    const std::string a = (folder / "a").string(), b = (folder / "b").string();
    // The two leading colons make empty entries, which a shell would read as the current folder.
    // They are skipped, then "a" is passed over because its file has no execute permission, and
    // "b" gives the answer.
    EXPECT_EQ(engine::FindOnPath("xdg-open", "::" + a + ":" + b), (folder / "b" / "xdg-open").string());
    // A file that is found but cannot be executed counts as not found, which is reported as an
    // empty string.
    EXPECT_EQ(engine::FindOnPath("xdg-open", a), "");
    EXPECT_EQ(engine::FindOnPath("xdg-open", ""), "");
}

TEST(ApplicationFacts, ADesktopOpensAStoreLinkAsTheStoresWebPageAndWebAddressesAsTheyAre) {
    const std::string page = "https://play.google.com/store/apps/details?id=";
    // Each row pairs what the game asks for with what is opened, an empty string meaning refused.
    // A store id needs two or more parts joined by dots, none of them empty or starting with a
    // digit: "a.b_2.C3" passes, "onepart", "com..x" and "com.1x" do not. The last row is 20 + 2048
    // = 2068 characters long and is refused although its form is fine.
    const std::pair<std::string, std::string> table[] = {
        {"market://details?id=com.quillmere.twincars", page + "com.quillmere.twincars"},
        {"market://details?id=a.b_2.C3", page + "a.b_2.C3"},
        {"https://example.org/?q=1", "https://example.org/?q=1"},
        {"http://127.0.0.1:8642/x", "http://127.0.0.1:8642/x"},
        // Nothing a desktop would open otherwise than the game meant.
        {"market://details?id=com.x&referrer=y", ""},
        {"market://details?id=", ""},
        {"market://details?id=onepart", ""},
        {"market://details?id=com..x", ""},
        {"market://details?id=com.1x", ""},
        {"market://search?q=com.x", ""},
        {"market://details?id=com.x\n--help", ""},
        {"https://example.org/ -new-window", ""},
        {"file:///etc/passwd", ""},
        {"javascript:alert(1)", ""},
        {"--help", ""},
        {"", ""},
        {"https://example.org/" + std::string(2048, 'a'), ""},
    };
    for (const auto& [url, opened] : table) EXPECT_EQ(engine::DesktopUrlFor(url), opened) << url;
}

// Through the launcher a person at a window uses, to a stand-in xdg-open that writes down
// what it was given.
TEST(ApplicationFacts, TheLauncherHandsXdgOpenTheStoresWebPage) {
    enginetest::TempFolder folder;
    const fs::path got = folder / "args.txt";
    const fs::path script = folder / "xdg-open";
    // The script prints one line per argument, so an extra argument would show up as an extra
    // line. It writes to a ".tmp" file and renames it, so once the awaited file exists it is
    // complete.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" << got.string() << ".tmp\"\nmv \"" << got.string()
                          << ".tmp\" \"" << got.string() << "\"\n";
    fs::permissions(script, fs::perms::owner_all);
    const char* before = std::getenv("PATH");
    // Copied into a string because the pointer from getenv may no longer be valid after setenv. It
    // may also be null, when PATH is not set.
    const std::string saved = before ? before : "";
    ::setenv("PATH", (folder.path().string() + ":" + saved).c_str(), 1);  // the stand-in first
    ::testing::internal::CaptureStderr();
    // The "&" makes the id invalid, so this is turned down with one line on stderr. It runs inside
    // the same capture as the good link, so the comparison below also shows that a successful
    // launch prints nothing.
    const bool refused = engine::LaunchDesktopUrl("market://details?id=com.x&y");
    const bool started = engine::LaunchDesktopUrl("market://details?id=com.quillmere.lanternfish");
    const std::string errors = ::testing::internal::GetCapturedStderr();
    ::setenv("PATH", saved.c_str(), 1);
    // The checks start only after stderr and PATH are restored: a failing ASSERT leaves the test
    // at once and would otherwise pass the changed PATH on to later tests.
    EXPECT_FALSE(refused);
    EXPECT_EQ(errors, "quillmere: a desktop does not open market://details?id=com.x&y\n");
    ASSERT_TRUE(started);
    // The script runs on its own, so its file is polled for, at most 500 times 10 ms, or 5 s. If
    // it never appears, the read below gives an empty string and the comparison fails.
    for (int i = 0; i < 500 && !fs::exists(got); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(got);
    const std::string args((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(args, "https://play.google.com/store/apps/details?id=com.quillmere.lanternfish\n");
}

TEST(MemoryPreferenceStore, KeepsKindsAndTracksUnsavedChanges) {
    engine::MemoryPreferenceStore s;
    EXPECT_FALSE(s.HasUnsavedChanges());
    EXPECT_EQ(s.GetInt("n", 7), 7);
    s.SetInt("n", 3);
    s.SetString("t", "text");
    EXPECT_TRUE(s.HasKey("n"));
    EXPECT_EQ(s.GetInt("n", 0), 3);
    EXPECT_EQ(s.GetString("t", ""), "text");
    // "n" holds an int, so asking for a string gives the caller's default instead of "3". The next
    // line checks the same the other way round.
    EXPECT_EQ(s.GetString("n", "other kind"), "other kind");
    EXPECT_EQ(s.GetInt("t", -1), -1);
    EXPECT_TRUE(s.HasUnsavedChanges());
    s.Save();
    EXPECT_FALSE(s.HasUnsavedChanges());
    // Writing the value already held is no change, so the flag cleared by Save stays clear.
    // Deleting an absent key below follows the same rule.
    s.SetInt("n", 3);  // unchanged
    EXPECT_FALSE(s.HasUnsavedChanges());
    s.DeleteKey("absent");
    EXPECT_FALSE(s.HasUnsavedChanges());
    // "t" was there when Save ran, so removing it is a change that needs saving again.
    s.DeleteKey("t");
    EXPECT_FALSE(s.HasKey("t"));
    EXPECT_TRUE(s.HasUnsavedChanges());
}

}  // namespace
