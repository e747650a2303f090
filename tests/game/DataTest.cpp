// The game-data store on the whole headless scene and a real preference database:
// start-up, loading and its guards, the record's text, the save moments, damaged or
// out-of-range records, the folders, and a second launch reading what the first saved.
#include "data/Data.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/EchoedValue.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "run/GameRules.h"
#include "run/MainCamera.h"
#include "services/Sound_Control.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

// What a save writes while the three values are still 0. Tests compare records as whole strings,
// so member order and the absence of spaces are part of the expectation.
constexpr const char* kDefaultRecord = R"({"AD_ViewRemove":0,"fishLevel":0,"ChampionCar_Distance":0})";

// Gives the tests two views of the stored data: prefs() is the running game's own store, with
// changes it may not have saved yet, while ReadDisk() sees what has reached the file.
class DataTest : public SceneFixture {
protected:
    Data& data() { return *scene().data; }

    // What a fresh process would find in the database file right now.
    struct OnDisk {
        // Optional, because a missing key and an empty text are different results: an empty record
        // that was set aside must read back as "", not as absent.
        std::optional<std::string> record;
        std::optional<std::string> unreadable;
        std::optional<int> musicOn;
        std::optional<int> soundOn;
    };
    OnDisk ReadDisk() {
        // A second store opened on the same file, so values that the game's store still holds
        // unsaved do not show up here. It is closed again when the function returns.
        engine::SqlitePreferenceStore store(folders().preferences);
        OnDisk d;
        // HasKey decides whether a field is filled, so the fallback values passed to the getters
        // never stand for a missing entry.
        if (store.HasKey("Mellsko")) d.record = store.GetString("Mellsko", "");
        if (store.HasKey("Mellsko.unreadable")) d.unreadable = store.GetString("Mellsko.unreadable", "");
        if (store.HasKey("MusicOn")) d.musicOn = store.GetInt("MusicOn", -1);
        if (store.HasKey("SoundOn")) d.soundOn = store.GetInt("SoundOn", -1);
        return d;
    }

    // Writes entries to the database as an earlier launch would have, then launches anew.
    void LaunchWithStored(const std::function<void(engine::PreferenceStore&)>& fill) {
        // The entries must be saved before Relaunch, which writes nothing itself. StartUp is left
        // to the caller, so a test can also act in the time before loading.
        fill(prefs());
        prefs().Save();
        Relaunch();
    }

    bool MusicPlaying() { return sound().Music_Audio->isPlaying(); }

    // Start-up with standard error captured; returns what was printed.
    std::string StartUpCapturingErrors() {
        ::testing::internal::CaptureStderr();
        // GoogleTest allows one stderr capture at a time, and GetCapturedStderr ends it. Nothing
        // may leave this function between the two calls, or the next capture would abort.
        StartUp();
        return ::testing::internal::GetCapturedStderr();
    }
};

// Builds a record in the same layout as kDefaultRecord; Record(0, 0, 0) gives that very text. It
// serves both as stored input and as the exact text expected from a save.
std::string Record(int ad, int level, int distance) {
    return R"({"AD_ViewRemove":)" + std::to_string(ad) + R"(,"fishLevel":)" + std::to_string(level) +
           R"(,"ChampionCar_Distance":)" + std::to_string(distance) + "}";
}

// Counts newline characters, so a message without a final newline counts as 0 and one with a line
// break inside it counts as 2.
int Lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

// ---- start-up -----------------------------------------------------------------------------

TEST_F(DataTest, FirstLaunchStartsAtLevelZeroWithMusicAndLaysTheChampionshipRoad) {
    const std::string errors = StartUpCapturingErrors();
    // A missing record is the normal first launch, not a damaged one, so nothing is reported.
    EXPECT_EQ(errors, "");
    EXPECT_FALSE(engine().quitRequested());
    EXPECT_TRUE(Data::LoadedCheck);
    EXPECT_EQ(Data::MusicOn, 1);
    EXPECT_EQ(Data::SoundOn, 1);
    EXPECT_TRUE(MusicPlaying());
    EXPECT_EQ(Data::fishLevel, 0);
    EXPECT_EQ(Data::ChampionCar_Distance, 0);
    EXPECT_EQ(Data::AD_ViewRemove, 0);
    // The road laid at start-up is the championship one although the stored progress is level 0:
    // the two values are separate.
    EXPECT_EQ(MainCamera::game_Level, rules::kChampionshipLevel);
    EXPECT_FALSE(MainCamera::reGame_Check);
    // Loading alone writes nothing.
    EXPECT_FALSE(ReadDisk().record);
}

TEST_F(DataTest, StoreLinksComeFromTheBuildSettings) {
    const std::string& pkg = app::SharedContent().settings.packageId;
    // With an empty id the comparisons below would still pass on links that lead nowhere.
    ASSERT_FALSE(pkg.empty());
    EXPECT_EQ(Data::GooglePlayURL, "https://play.google.com/store/apps/details?id=" + pkg);
    EXPECT_EQ(Data::GooglePlayMarketURL, "market://details?id=" + pkg);
}

TEST_F(DataTest, PathsStayInsideTheAppFolder) {
    // A folder that is already there is left as it is.
    fs::create_directories(folders().app / "Mellsko");
    // The file inside shows that the folder itself was kept, not removed and made again.
    std::ofstream(folders().app / "Mellsko" / "kept.png") << "x";
    StartUp();
    ASSERT_FALSE(engine().quitRequested());
    EXPECT_EQ(fs::path(Data::dataFile), folders().app);
    EXPECT_EQ(fs::path(Data::screenShotFile), folders().app / "ScreenShot.png");
    EXPECT_EQ(fs::path(Data::saveImgFilePath), folders().app / "Mellsko");
    EXPECT_TRUE(fs::is_directory(folders().app / "Mellsko"));
    EXPECT_TRUE(fs::exists(folders().app / "Mellsko" / "kept.png"));
}

TEST_F(DataTest, PictureFolderIsMadeOnFirstStart) {
    // Checked beforehand, so that the folder found afterwards must come from start-up.
    ASSERT_FALSE(fs::exists(folders().app / "Mellsko"));
    StartUp();
    EXPECT_TRUE(fs::is_directory(folders().app / "Mellsko"));
}

// Something else where the picture folder should be: a file, or a link, which is never
// followed to a folder elsewhere, dangling or not.
enum class InTheWay { File, LinkToAFolder, DanglingLink };
// One obstacle and the words its message must contain. The name also becomes part of the test's
// name, so it must be unique and hold only letters, digits and underscores.
struct FolderInTheWay {
    const char* name;
    InTheWay plant;
    const char* reason;
};
// GoogleTest finds this by argument-dependent lookup; without it a failing case would be printed
// as raw bytes.
void PrintTo(const FolderInTheWay& c, std::ostream* os) { *os << c.name; }

class DataFolderTest : public DataTest, public ::testing::WithParamInterface<FolderInTheWay> {};

TEST_P(DataFolderTest, StartUpThatFailsQuitsWithOneLineNamingTheCause) {
    const FolderInTheWay& c = GetParam();
    const fs::path mellsko = folders().app / "Mellsko";
    // Both paths are made by adding a suffix to the app folder's own path, which puts them beside
    // it and not inside. The second is never created, which is what makes the link dangle.
    const fs::path elsewhere = folders().app.string() + "_elsewhere", gone = folders().app.string() + "_gone";
    fs::create_directories(elsewhere);
    std::ofstream(elsewhere / "note") << "not the game's";
    if (c.plant == InTheWay::File) std::ofstream(mellsko) << "in the way";
    if (c.plant == InTheWay::LinkToAFolder) fs::create_directory_symlink(elsewhere, mellsko);
    if (c.plant == InTheWay::DanglingLink) fs::create_directory_symlink(gone, mellsko);
    const std::string errors = StartUpCapturingErrors();
    EXPECT_TRUE(engine().quitRequested());
    EXPECT_TRUE(engine().quitFailed()) << "the process ends with a failure status";
    EXPECT_EQ(Lines(errors), 1) << errors;
    // The path is passed through the same EchoedValue as in the message, so the test does not
    // depend on how it quotes or escapes.
    EXPECT_NE(errors.find("Mellsko in " + engine::EchoedValue(folders().app.string())), std::string::npos) << errors;
    EXPECT_NE(errors.find(c.reason), std::string::npos) << errors;
    // Nothing was loaded, so nothing may be saved over the stored progress.
    EXPECT_FALSE(Data::LoadedCheck);
    // Quitting normally saves, so the event is sent by hand to show that the unset LoadedCheck
    // holds the save back.
    engine().SendApplicationQuit();
    EXPECT_FALSE(ReadDisk().record);
    // What a link points to is left as it was.
    EXPECT_EQ(std::distance(fs::directory_iterator(elsewhere), fs::directory_iterator()), 1);
    // Had start-up created the folder through the dangling link, it would have appeared here.
    EXPECT_FALSE(fs::exists(gone));
    // This folder lies outside the app folder and is removed here. The checks above are EXPECT,
    // not ASSERT, so this line is reached even when one of them fails.
    fs::remove_all(elsewhere);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, DataFolderTest,
    ::testing::Values(FolderInTheWay{"AFile", InTheWay::File, "is not a folder"},
                      FolderInTheWay{"ALinkToAFolder", InTheWay::LinkToAFolder, "is a link; refusing to follow it"},
                      FolderInTheWay{"ADanglingLink", InTheWay::DanglingLink, "is a link; refusing to follow it"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- loading --------------------------------------------------------------------------------

TEST_F(DataTest, StoredSwitchesAndProgressAreLoaded) {
    LaunchWithStored([](engine::PreferenceStore& p) {
        p.SetInt("MusicOn", 0);
        // A value other than 0 or 1 shows that the switch is loaded as stored, not reduced to on
        // or off.
        p.SetInt("SoundOn", 3);
        p.SetString("Mellsko", Record(1, 5, 4321));
    });
    StartUp();
    EXPECT_EQ(Data::MusicOn, 0);
    EXPECT_FALSE(MusicPlaying());
    EXPECT_EQ(Data::SoundOn, 3);
    EXPECT_EQ(Data::AD_ViewRemove, 1);
    EXPECT_EQ(Data::fishLevel, 5);
    EXPECT_EQ(Data::ChampionCar_Distance, 4321);
}

TEST_F(DataTest, LoadingNeverClearsASetAdFlag) {
    StartUp();
    Data::AD_ViewRemove = 1;
    // The record says 0 for the ad flag, yet the 1 in memory must survive, while level and
    // distance are replaced.
    data().JsonStrToData(Record(0, 3, 10));
    EXPECT_EQ(Data::AD_ViewRemove, 1);
    EXPECT_EQ(Data::fishLevel, 3);
    EXPECT_EQ(Data::ChampionCar_Distance, 10);
}

TEST_F(DataTest, RecordMembersAreReadByNameAndClampedToTheLadder) {
    // Levels are held to 0 to 89 and distances to 0 or more: 90 becomes 89, -5 becomes 0, and a
    // distance of -1 becomes 0. The values at the ends of the int range still count as readable
    // and are clamped too.
    struct Case {
        const char* text;
        int ad, level, distance;
    };
    const Case cases[] = {
        {R"({"AD_ViewRemove":0,"fishLevel":12,"ChampionCar_Distance":700})", 0, 12, 700},
        {R"({"fishLevel":4})", 0, 4, 0},                                             // missing members are 0
        {R"({"ChampionCar_Distance":9,"fishLevel":2,"coins":99,"x":"y"})", 0, 2, 9},  // any order, unknown ignored
        {R"({})", 0, 0, 0},
        {R"({"AD_ViewRemove":7,"fishLevel":89})", 7, 89, 0},  // the ad flag is taken as it is
        {R"({"fishLevel":90,"ChampionCar_Distance":-1})", 0, 89, 0},
        {R"({"fishLevel":-5,"ChampionCar_Distance":-2147483648})", 0, 0, 0},
        {R"({"fishLevel":2147483647})", 0, 89, 0},
    };
    StartUp();
    for (const Case& c : cases) {
        // Loading never lowers a set flag, so without this reset the 7 from one case would still
        // be there in the cases after it, which expect 0. Level and distance need no reset, since
        // a missing member sets them to 0.
        Data::AD_ViewRemove = 0;
        data().JsonStrToData(c.text);
        EXPECT_EQ(Data::AD_ViewRemove, c.ad) << c.text;
        EXPECT_EQ(Data::fishLevel, c.level) << c.text;
        EXPECT_EQ(Data::ChampionCar_Distance, c.distance) << c.text;
    }
}

TEST_F(DataTest, OutOfRangeStoredLevelStartsWithinTheLadder) {
    LaunchWithStored([](engine::PreferenceStore& p) { p.SetString("Mellsko", Record(0, 1000, -50)); });
    StartUp();
    EXPECT_FALSE(engine().quitRequested());
    EXPECT_EQ(Data::fishLevel, rules::kChampionshipLevel);
    EXPECT_EQ(Data::ChampionCar_Distance, 0);
    Frames(5);
}

TEST_F(DataTest, UnreadableRecordIsKeptAsideAndTheGameStartsFromTheFirstLevel) {
    std::string manyMembers = "{";
    // About 1.09 million characters of well-formed JSON once the last member closes it, so it is
    // not a syntax error that makes it unreadable.
    for (int i = 0; i < 100000; ++i) manyMembers += "\"m" + std::to_string(i) + "\":1,";
    // One unusable member spoils the whole record; nothing is taken over in part. The text without
    // its closing brace gives level 0, not 7. 4294967296 is 2^32, which would pass for level 0 if
    // it were cut to 32 bits, so the message and the copy set aside are checked as well.
    const std::string texts[] = {
        "not json",
        "",
        "[0,5,100]",
        R"({"fishLevel":2.5})",
        R"({"fishLevel":"7"})",
        R"({"fishLevel":4294967296})",
        R"({"fishLevel":7)",
        // What an attacker would leave in the file: nesting that would overflow a
        // recursive reader's stack, a number beyond a double, a record too large to be
        // one, and values that would make a long or broken message.
        R"({"x":)" + std::string(100000, '[') + std::string(100000, ']') + R"(,"fishLevel":5})",
        R"({"x":)" + std::string(30000, '[') + std::string(30000, ']') + R"(,"fishLevel":5})",
        R"({"AD_ViewRemove":0,"fishLevel":1e400,"ChampionCar_Distance":0})",
        manyMembers + R"("fishLevel":5})",
        R"({"fishLevel":")" + std::string(10'000'000, '7') + "\"}",
        R"({"fishLevel":"5\nquillmere: forged line"})",
    };
    for (const std::string& text : texts) {
        // Cut short because the longest text runs to ten million characters.
        SCOPED_TRACE(text.substr(0, 60));
        LaunchWithStored([&](engine::PreferenceStore& p) { p.SetString("Mellsko", text); });
        const std::string errors = StartUpCapturingErrors();
        EXPECT_FALSE(engine().quitRequested());
        EXPECT_TRUE(Data::LoadedCheck);
        EXPECT_EQ(MainCamera::game_Level, rules::kChampionshipLevel);
        EXPECT_EQ(Data::fishLevel, 0);
        EXPECT_EQ(Data::ChampionCar_Distance, 0);
        // The last text holds an escaped line break; printed unescaped, it would make a second
        // line here.
        EXPECT_EQ(Lines(errors), 1) << errors;
        EXPECT_LE(errors.size(), 400u) << errors;
        EXPECT_NE(errors.find("Mellsko.unreadable"), std::string::npos) << errors;
        // Compared inside EXPECT_TRUE, since EXPECT_EQ would print both texts in full on a
        // failure.
        EXPECT_TRUE(prefs().GetString("Mellsko.unreadable", "<absent>") == text) << "kept as it was";

        // The next save keeps the damaged text beside the new record.
        engine().SendApplicationPause(true);
        const OnDisk d = ReadDisk();
        EXPECT_EQ(d.record, kDefaultRecord);
        EXPECT_TRUE(d.unreadable == text);
        // Removed from the file as well, so the next text's checks cannot be met by this one's
        // copy.
        prefs().DeleteKey("Mellsko.unreadable");
        prefs().Save();
    }
}

// ---- saving ---------------------------------------------------------------------------------

TEST_F(DataTest, SaveWritesTheExactRecordThroughToTheFile) {
    StartUp();
    EXPECT_EQ(data().DataSave(), kDefaultRecord);
    Data::fishLevel = 17;
    Data::ChampionCar_Distance = 2600;
    Data::AD_ViewRemove = 1;
    // The music switch has its own key, so it changes the stored entries but not the record's
    // text.
    Data::MusicOn = 0;
    const std::string first = data().DataSave();
    EXPECT_EQ(first, R"({"AD_ViewRemove":1,"fishLevel":17,"ChampionCar_Distance":2600})");
    // Saving unchanged values again gives the same text.
    EXPECT_EQ(data().DataSave(), first);
    EXPECT_FALSE(prefs().HasUnsavedChanges());
    const OnDisk d = ReadDisk();
    EXPECT_EQ(d.record, first);
    EXPECT_EQ(d.musicOn, 0);
    EXPECT_EQ(d.soundOn, 1);
}

TEST_F(DataTest, PauseAndQuitSaveOnceLoaded) {
    struct Case {
        const char* name;
        std::function<void(engine::Engine&)> event;
        bool saves;
    };
    const Case cases[] = {
        {"back from the background", [](engine::Engine& e) { e.SendApplicationPause(false); }, false},
        {"to the background", [](engine::Engine& e) { e.SendApplicationPause(true); }, true},
        {"quit", [](engine::Engine& e) { e.SendApplicationQuit(); }, true},
    };
    // Raised before each event, to 6, 7 and 8, so a record left by an earlier case cannot pass for
    // a new save: the quit case finds level 7 on disk and must replace it with 8.
    int level = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Relaunch();
        StartUp();
        Data::fishLevel = ++level;
        const std::optional<std::string> before = ReadDisk().record;
        c.event(engine());
        const std::optional<std::string> after = ReadDisk().record;
        if (c.saves)
            EXPECT_EQ(after, Record(0, level, 0));
        else
            EXPECT_EQ(after, before);
    }
}

TEST_F(DataTest, PauseBeforeStartUpHasLoadedWritesNothing) {
    LaunchWithStored([](engine::PreferenceStore& p) { p.SetString("Mellsko", Record(0, 40, 900)); });
    engine().SendApplicationPause(true);  // defaults in memory: a save now would lose level 40
    EXPECT_EQ(ReadDisk().record, Record(0, 40, 900));
    StartUp();
    EXPECT_EQ(Data::fishLevel, 40);
    EXPECT_EQ(Data::ChampionCar_Distance, 900);
}

TEST_F(DataTest, GuardedSaveIsDroppedWhileAnotherRunsOrAfterTheQuitDialogSaved) {
    StartUp();
    Data::fishLevel = 3;
    // Stands for a save in progress. No record exists yet, so finding none afterwards proves that
    // the call was dropped.
    Data::dataSaveCheck = true;
    data().DataSaveCheckAndCommand();
    EXPECT_FALSE(ReadDisk().record);
    Data::dataSaveCheck = false;

    data().DataSaveCheckAndCommand();  // as the quit dialog does, then it closes the app
    Data::FinishSavedCheck = true;
    // The guard must be released after a completed save, or later guarded saves would be dropped.
    EXPECT_FALSE(Data::dataSaveCheck);
    // A value that must not reach the disk: both events below would store 8 if FinishSavedCheck
    // did not stop them.
    Data::fishLevel = 8;
    engine().SendApplicationPause(true);
    engine().SendApplicationQuit();
    EXPECT_EQ(ReadDisk().record, Record(0, 3, 0));
}

TEST_F(DataTest, FailedSaveKeepsPlayingAndTheNextSaveWritesTheValues) {
    StartUp();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(folders().preferences.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes SQLite's write lock at once, without waiting for a first write. One
    // connection can hold it at a time, so the game's save fails until the rollback.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);  // holds the lock

    Data::fishLevel = 11;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(data().DataSave(), Record(0, 11, 0));
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(Lines(errors), 1) << errors;
    EXPECT_NE(errors.find("preferences.db in " + engine::EchoedValue(folders().app.string())), std::string::npos)
        << errors;
    // The values stay pending in the store, so the next save can still write them.
    EXPECT_TRUE(prefs().HasUnsavedChanges());
    Frames(3);
    EXPECT_FALSE(engine().quitRequested());

    // The lock has to be released before the pause event, or that save would fail as well.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    engine().SendApplicationPause(true);
    EXPECT_EQ(ReadDisk().record, Record(0, 11, 0));
}

TEST_F(DataTest, SecondLaunchReadsWhatTheFirstSaved) {
    StartUp();
    Data::fishLevel = 23;
    Data::ChampionCar_Distance = 1500;
    Data::MusicOn = 0;
    Data::SoundOn = 0;
    engine().SendApplicationPause(true);
    Relaunch();  // killed after the pause: nothing more is written
    // The values in memory are back at their defaults, so the 23 read after StartUp can only come
    // from the file.
    EXPECT_EQ(Data::fishLevel, 0);
    StartUp();
    EXPECT_EQ(Data::fishLevel, 23);
    EXPECT_EQ(Data::ChampionCar_Distance, 1500);
    EXPECT_EQ(Data::MusicOn, 0);
    EXPECT_EQ(Data::SoundOn, 0);
    EXPECT_FALSE(MusicPlaying());
}

}  // namespace
