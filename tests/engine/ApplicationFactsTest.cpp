// What the engine tells the game about the application: the preference store, the
// persistent data folder and the quit event, with and without an app around it.
#include "engine/app/UrlLauncher.h"
#include "engine/core/Engine.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "tests/engine/Recorder.h"
#include "tests/engine/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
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
    // The path is given with a trailing slash on purpose; the check below expects it without one.
    Engine e({.seed = 1, .preferences = store, .persistentDataPath = folder / "app" / "files/"});
    // The addresses are compared: the engine has to use the very store it was given, since a copy
    // would miss what either side writes later.
    EXPECT_EQ(&e.preferences(), store.get());
    EXPECT_EQ(e.preferences().GetInt("kept", 0), 4);
    // No trailing separator: the game cuts at the last one to find the app folder.
    EXPECT_EQ(e.persistentDataPath(), (folder / "app" / "files").string());
    // The game is told it runs on Android, whatever system runs the test.
    EXPECT_EQ(e.platform(), engine::Platform::Android);
}

TEST(ApplicationFacts, WithoutAnAppEachEngineHasItsOwnTemporaryFolderGoneWithIt) {
    fs::path first;
    {
        Engine a({.seed = 1});
        Engine b({.seed = 2});
        first = a.persistentDataPath();
        EXPECT_TRUE(fs::is_directory(first));
        EXPECT_EQ(fs::path(first).filename(), "files");
        EXPECT_NE(first, fs::path(b.persistentDataPath()));
        EXPECT_EQ(a.persistentDataPath(), first.string());  // stable for the engine's life
    }
    // The parent is checked because the temporary folder is the one above "files"; removing
    // "files" alone would leave it behind.
    EXPECT_FALSE(fs::exists(first.parent_path()));
}

TEST(ApplicationFacts, QuitEventGoesOutOnce) {
    Engine e({.seed = 1});
    Log log;
    e.CreateObject("A").AddComponent<Recorder>(&log, "a");
    // The three calls follow the way an app can end: the window closes, the game asks to quit, the
    // app winds down. The object must hear of it once, so the log holds a single entry.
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
    // Spaces and shell characters must reach the launcher as one unchanged string. Only this URL
    // is launched, because the launcher was set after the first; openedUrls keeps both.
    e.OpenURL("https://example.org/?q=1;rm -rf ~");
    EXPECT_EQ(e.openedUrls(), (std::vector<std::string>{"market://details?id=a.b", "https://example.org/?q=1;rm -rf ~"}));
    EXPECT_EQ(launched, (std::vector<std::string>{"https://example.org/?q=1;rm -rf ~"}));
}

TEST(ApplicationFacts, TheLauncherIsTheFirstExecutableOnThePathNeverTheCurrentFolder) {
    enginetest::TempFolder folder;
    fs::create_directories(folder / "a");
    fs::create_directories(folder / "b");
    // This one comes first on the path but cannot be run, so the search has to pass over it and go
    // on to b.
    std::ofstream(folder / "a" / "xdg-open") << "#!/bin/sh\n";  // not executable
    std::ofstream(folder / "b" / "xdg-open") << "#!/bin/sh\n";
    fs::permissions(folder / "b" / "xdg-open", fs::perms::owner_all);
    const std::string a = (folder / "a").string(), b = (folder / "b").string();
    // The two leading colons make empty entries, which POSIX shells read as the current folder.
    // They must yield nothing, and the result is the file in b.
    EXPECT_EQ(engine::FindOnPath("xdg-open", "::" + a + ":" + b), (folder / "b" / "xdg-open").string());
    // With no executable to be found the result is an empty string, not an error.
    EXPECT_EQ(engine::FindOnPath("xdg-open", a), "");
    EXPECT_EQ(engine::FindOnPath("xdg-open", ""), "");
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
    // Asking for a key as the other kind gives the caller's default; the stored 3 is not turned
    // into text.
    EXPECT_EQ(s.GetString("n", "other kind"), "other kind");
    EXPECT_EQ(s.GetInt("t", -1), -1);
    EXPECT_TRUE(s.HasUnsavedChanges());
    s.Save();
    EXPECT_FALSE(s.HasUnsavedChanges());
    // Writing the value already stored leaves nothing to save, and neither does deleting a key
    // that is not there. Each check starts from the clean state left by Save.
    s.SetInt("n", 3);  // unchanged
    EXPECT_FALSE(s.HasUnsavedChanges());
    s.DeleteKey("absent");
    EXPECT_FALSE(s.HasUnsavedChanges());
    s.DeleteKey("t");
    EXPECT_FALSE(s.HasKey("t"));
    EXPECT_TRUE(s.HasUnsavedChanges());
}

}  // namespace
