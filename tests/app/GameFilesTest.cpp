// The built game started on an app folder whose SQLite files someone else has been at: a
// record that would crash a recursive reader is kept aside, and another program's
// database, a link, or a folder or fifo where SQLite keeps its log or index stops the
// start with one line naming the file, leaving what was there as it was.
#include "engine/core/EchoedValue.h"
#include "tests/support/OddFile.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

// POSIX leaves this for the program to declare; the spawned game gets the test's own environment
// through it.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// A spawn that fails leaves status at -1, which matches neither the 0 nor the 1 the tests expect.
struct Outcome {
    int status = -1;  // the exit status, or 128 + the signal that ended it
    std::string errors;
};

std::string Contents(const fs::path& f) {
    std::ifstream in(f, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A short headless run of the game on `app`, standard error kept.
Outcome Start(const fs::path& app) {
    // Kept beside the app folder, not in it, so the game meets no extra file there and a snapshot
    // of the folder stays free of it. Each start overwrites it.
    const fs::path errors = app.parent_path() / "stderr.txt";
    std::vector<std::string> args = {QUILLMERE_EXE, "--headless", "--frames", "5", "--seed", "1",
                                     "--data-dir",  app.string()};
    std::vector<char*> argv;
    // These pointers look into the strings of args, so args must not grow or go away before the
    // spawn. The call wants a null pointer at the end.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    Outcome run;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        // A crash stays apart from a refusal: ending on signal 11 gives 139, while a start the
        // game itself turns down gives 1.
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    } else {
        ADD_FAILURE() << "cannot start " << args[0];
    }
    posix_spawn_file_actions_destroy(&actions);
    run.errors = Contents(errors);
    return run;
}

// Creates the database when the file is missing, as sqlite3_open does; the foreign database below
// is made this way. The ASSERT leaves only this helper, not the test that called it.
void Exec(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// The schema as SQLite lists it, one "type name sql" line per object.
std::string Schema(const fs::path& file) {
    sqlite3* db = nullptr;
    std::string out;
    // Read-only, so looking at the schema never creates a missing database; a failed open gives an
    // empty string.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        // Automatic indexes have a null sql, and joining a null would make the whole line null,
        // hence ifnull.
        sqlite3_prepare_v2(db, "SELECT type || ' ' || name || ' ' || ifnull(sql, '') FROM sqlite_schema ORDER BY name",
                           -1, &s, nullptr);
        while (sqlite3_step(s) == SQLITE_ROW)
            out += reinterpret_cast<const char*>(sqlite3_column_text(s, 0)) + std::string("\n");
        sqlite3_finalize(s);
    }
    // Outside the if, because a failed open can hand back a handle too, and closing null does
    // nothing.
    sqlite3_close(db);
    return out;
}

// Each entry of a folder by name, with a regular file's bytes.
std::vector<std::string> Snapshot(const fs::path& folder) {
    std::vector<std::string> entries;
    for (const auto& e : fs::directory_iterator(folder))
        entries.push_back(e.path().filename().string() + (e.is_regular_file() ? "=" + Contents(e.path()) : "/"));
    // A directory is listed in no promised order; sorted, two snapshots can be compared directly.
    std::sort(entries.begin(), entries.end());
    return entries;
}

class GameFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(app);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // How the game's line names a file of the app folder.
    std::string Named(const std::string& name) const { return name + " in " + engine::EchoedValue(app.string()); }

    // The process id keeps test processes running side by side apart; app is built from dir, so
    // dir has to be declared first.
    const fs::path dir = fs::temp_directory_path() / ("quillmere_game_files_" + std::to_string(::getpid()));
    const fs::path app = dir / "app";
};

// Counts line ends, so a last line without its newline is not counted.
int Lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

}  // namespace

TEST_F(GameFilesTest, ARecordBuiltToOverflowTheStackIsKeptAsideAndTheGameStarts) {
    // Valid JSON, 100,000 arrays deep and 200,020 bytes long, so well past the 64 KiB (65,536
    // bytes) named in the error. It holds no single quote and can go into the SQL as it is.
    const std::string record = R"({"x":)" + std::string(100000, '[') + std::string(100000, ']') + R"(,"fishLevel":5})";
    ASSERT_EQ(Start(app).status, 0) << "a first start makes the database";
    // An UPDATE that matches no row succeeds as well; the error line expected below is what shows
    // that the record was really replaced.
    Exec(app / "preferences.db", "UPDATE preferences SET text_value = '" + record + "' WHERE key = 'Mellsko'");
    const Outcome run = Start(app);
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(Lines(run.errors), 1) << run.errors;
    EXPECT_EQ(run.errors.rfind("quillmere: the saved progress could not be read (", 0), 0u) << run.errors;
    EXPECT_NE(run.errors.find("larger than 64 KiB"), std::string::npos) << run.errors;

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((app / "preferences.db").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    // The plain key sorts before the longer one that starts with it, so rows[0] is the live record
    // and rows[1] the one kept aside.
    sqlite3_prepare_v2(db, "SELECT key, text_value FROM preferences WHERE key LIKE 'Mellsko%' ORDER BY key", -1, &s,
                       nullptr);
    std::vector<std::pair<std::string, std::string>> rows;
    while (sqlite3_step(s) == SQLITE_ROW)
        rows.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)),
                          reinterpret_cast<const char*>(sqlite3_column_text(s, 1)));
    sqlite3_finalize(s);
    sqlite3_close(db);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].second, R"({"AD_ViewRemove":0,"fishLevel":0,"ChampionCar_Distance":0})")
        << "level 0, saved at exit";
    EXPECT_EQ(rows[1].first, "Mellsko.unreadable");
    // Compared inside EXPECT_TRUE so that a failure does not print 200,020 bytes twice.
    EXPECT_TRUE(rows[1].second == record) << "kept as it was";
}

TEST_F(GameFilesTest, AnotherProgramsDatabaseStopsTheStartAndIsLeftAsItIs) {
    for (const char* name : {"preferences.db", "gameservices.db"}) {
        SCOPED_TRACE(name);
        fs::remove_all(app);
        fs::create_directories(app);
        Exec(app / name, "CREATE TABLE contacts (name TEXT, phone TEXT); INSERT INTO contacts VALUES ('a', '1')");
        // A changed schema shows readably in a failure; the bytes catch any other change to the
        // file.
        const std::string bytes = Contents(app / name), schema = Schema(app / name);
        const Outcome run = Start(app);
        EXPECT_EQ(run.status, 1) << run.errors;
        EXPECT_EQ(Lines(run.errors), 1) << run.errors;
        EXPECT_NE(run.errors.find(Named(name) + ": "), std::string::npos) << run.errors;
        EXPECT_NE(run.errors.find("the table \"contacts\" of another program"), std::string::npos) << run.errors;
        EXPECT_EQ(Schema(app / name), schema);
        EXPECT_TRUE(Contents(app / name) == bytes) << "the file was changed";
    }
}

TEST_F(GameFilesTest, ALinkFolderOrFifoAmongTheDatabaseFilesStopsTheStartNamingIt) {
    using enum OddFile;
    const std::pair<const char*, OddFile> cases[] = {
        {"preferences.db", Link},          {"preferences.db-wal", Link},   {"preferences.db-shm", Link},
        {"preferences.db-journal", Link},  {"preferences.db-shm", Folder}, {"preferences.db-wal", Fifo},
        {"gameservices.db", Link},         {"gameservices.db-wal", Link},  {"gameservices.db-shm", Link},
        {"gameservices.db-journal", Link}, {"gameservices.db-shm", Folder}, {"gameservices.db-wal", Fifo},
    };
    // Links point into a folder the game itself has used, at files it would open happily.
    const fs::path other = dir / "other";
    // The game's own databases stand behind the links, so a start that followed one would find
    // nothing wrong with the database itself.
    ASSERT_EQ(Start(other).status, 0);
    // Links in place of -wal, -shm and -journal point at these: preferences.db-wal is cut at its
    // dash and becomes preferences.db-x.
    for (const char* side : {"preferences.db-x", "gameservices.db-x"})
        std::ofstream(other / side) << "not to be touched";
    const std::vector<std::string> before = Snapshot(other);

    for (const auto& [file, kind] : cases) {
        const std::string name(file);
        SCOPED_TRACE(name + ": " + Described(kind));
        fs::remove_all(app);
        ASSERT_EQ(Start(app).status, 0) << "the game's own files first";
        const bool database = name.ends_with(".db");
        // A kind of file that cannot be made here is passed over, not failed.
        if (!MakeOddFile(app / name, kind, other / (database ? name : name.substr(0, name.find('-')) + "-x"))) continue;
        const Outcome run = Start(app);
        EXPECT_EQ(run.status, 1) << run.errors;
        EXPECT_EQ(Lines(run.errors), 1) << run.errors;
        EXPECT_NE(run.errors.find(Named(name) + ": "), std::string::npos) << run.errors;
        EXPECT_NE(run.errors.find(Described(kind)), std::string::npos) << run.errors;
        EXPECT_TRUE(IsOddFile(app / name, kind)) << "left in place";
    }
    EXPECT_TRUE(Snapshot(other) == before) << "a file behind a link was opened or changed";
}
