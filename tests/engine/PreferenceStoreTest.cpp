// The SQLite preference store on real files: what a save makes durable and what it
// does not, one transaction per save, surviving SIGKILL, and clear errors for files
// it cannot use.
#include "engine/core/EchoedValue.h"
#include "engine/prefs/PreferenceError.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "tests/engine/TempFolder.h"
#include "tests/support/OddFile.h"
#include "tests/support/ParamNames.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <vector>

using namespace engine;
namespace fs = std::filesystem;
using Durability = SqlitePreferenceStore::Durability;

// Beside the type, so the test framework finds it; also names the cases.
namespace engine {
static void PrintTo(SqlitePreferenceStore::Durability d, std::ostream* os) {
    switch (d) {
        // Through PrintToStringParamName this text becomes the end of a test's name, so it must
        // differ between levels and hold nothing but letters, digits and underscores.
        case SqlitePreferenceStore::Durability::SurvivesPowerLoss: *os << "PowerLoss"; break;
        case SqlitePreferenceStore::Durability::SurvivesProcessKill: *os << "ProcessKill"; break;
    }
}
}  // namespace engine

namespace {

// How a message names a file: its name, then its folder cut as any outside value is.
std::string Named(const fs::path& f) { return f.filename().string() + " in " + EchoedValue(f.parent_path().string()); }

// A second connection to the same file, for looking at what is really on disk.
class Peer {
public:
    // sqlite3_open creates a file that does not exist, so tests also use Peer to make a database
    // before the store ever sees it. A failure is recorded but does not stop the test, since a
    // constructor cannot return from it.
    explicit Peer(const fs::path& file) {
        if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) ADD_FAILURE() << sqlite3_errmsg(db_);
    }
    ~Peer() { sqlite3_close(db_); }

    // Runs one or several statements parted by semicolons. SQLite allocates the error text, which
    // must go back through sqlite3_free; after a success it is null and freeing it does nothing.
    void Exec(const std::string& sql) {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) ADD_FAILURE() << sql << ": " << error;
        sqlite3_free(error);
    }
    // Every key on disk, in key order.
    std::vector<std::string> Keys() {
        // The key is taken by pointer and byte count, so one with a NUL inside, such as the four
        // bytes of "k\0ey", comes back whole. If the prepare fails, s stays null, the first step
        // returns an error and the list is empty, so a caller comparing with expected keys still
        // fails.
        std::vector<std::string> keys;
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db_, "SELECT key FROM preferences ORDER BY key", -1, &s, nullptr);
        while (sqlite3_step(s) == SQLITE_ROW)
            keys.emplace_back(reinterpret_cast<const char*>(sqlite3_column_blob(s, 0)),
                              static_cast<size_t>(sqlite3_column_bytes(s, 0)));
        sqlite3_finalize(s);
        return keys;
    }
    // The number changes when a different connection commits to the file. It has a meaning only
    // against an earlier reading from the same connection, so a test must keep one Peer open
    // across both readings.
    sqlite3_int64 DataVersion() {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db_, "PRAGMA data_version", -1, &s, nullptr);
        sqlite3_step(s);
        const sqlite3_int64 v = sqlite3_column_int64(s, 0);
        sqlite3_finalize(s);
        return v;
    }

private:
    sqlite3* db_ = nullptr;
};

class PreferenceStoreTest : public ::testing::Test {
protected:
    enginetest::TempFolder dir;
    // Built from dir, so it has to be declared after it: members are initialised in the order of
    // their declaration.
    fs::path file = dir / "preferences.db";

    // Returns a pointer so that a test can close the store with reset() and open the same file
    // again. A file that cannot be used makes the constructor throw PreferenceError out of this
    // call.
    std::unique_ptr<SqlitePreferenceStore> Open(Durability d = Durability::SurvivesPowerLoss) {
        return std::make_unique<SqlitePreferenceStore>(file, d);
    }
};

// Each TEST_P on this fixture runs once per durability level, with the level in GetParam().
class PreferenceStoreDurability : public PreferenceStoreTest, public ::testing::WithParamInterface<Durability> {};

INSTANTIATE_TEST_SUITE_P(Levels, PreferenceStoreDurability,
                         ::testing::Values(Durability::SurvivesPowerLoss, Durability::SurvivesProcessKill),
                         ::testing::PrintToStringParamName());

}  // namespace

TEST_P(PreferenceStoreDurability, SavedValuesComeBackAfterReopenWithTheirKind) {
    const std::string record = R"({"AD_ViewRemove":0,"fishLevel":12,"ChampionCar_Distance":4031})";
    // The length is given because construction from a plain literal would stop at the NUL and
    // leave only "a".
    const std::string withNul("a\0b", 3);
    // Longer than the largest SQLite page (65536 bytes), so this value must spill over several
    // pages.
    const std::string big(200000, 'x');
    {
        auto store = Open(GetParam());
        EXPECT_FALSE(store->HasKey("MusicOn"));
        store->SetInt("MusicOn", 0);
        // The smallest int is written as a difference because 2147483648 does not fit an int
        // before the minus is applied to it.
        store->SetInt("SoundOn", -2147483647 - 1);
        store->SetInt("Max", 2147483647);
        store->SetString("Mellsko", record);
        store->SetString("Empty", "");
        store->SetString("Nul", withNul);
        store->SetString("Big", big);
        store->SetString("Hangul", "\xED\x95\x9C\xEA\xB8\x80");
        store->Save();
    }
    // The first store went out of scope above, so these values can come only from the file. Each
    // default differs from the saved value: MusicOn is 0 and its default 1, so a lost key cannot
    // pass as a match.
    auto store = Open(GetParam());
    EXPECT_EQ(store->GetInt("MusicOn", 1), 0);
    EXPECT_EQ(store->GetInt("SoundOn", 1), -2147483647 - 1);
    EXPECT_EQ(store->GetInt("Max", 1), 2147483647);
    EXPECT_EQ(store->GetString("Mellsko", ""), record);
    // An empty string is a stored value and not a missing one: the key exists and the default is
    // not handed out.
    EXPECT_TRUE(store->HasKey("Empty"));
    EXPECT_EQ(store->GetString("Empty", "default"), "");
    EXPECT_EQ(store->GetString("Nul", ""), withNul);
    EXPECT_EQ(store->GetString("Big", ""), big);
    EXPECT_EQ(store->GetString("Hangul", ""), "\xED\x95\x9C\xEA\xB8\x80");
    // Loading a file does not itself count as a change.
    EXPECT_FALSE(store->HasUnsavedChanges());
}

TEST_F(PreferenceStoreTest, OnlyWhatWasSavedIsOnDiskAfterReopen) {
    {
        auto store = Open();
        store->SetInt("kept", 1);
        store->SetInt("deleted", 1);
        store->SetInt("deletedUnsaved", 1);
        store->Save();
        store->SetInt("kept", 2);         // changed, not saved
        store->SetInt("neverSaved", 3);   // new, not saved
        store->DeleteKey("deleted");
        // This save carries kept = 2, neverSaved = 3 and the removal of "deleted". Whatever
        // follows in this block stays in memory.
        store->Save();
        store->DeleteKey("deletedUnsaved");  // not saved
        EXPECT_FALSE(store->HasKey("deletedUnsaved"));
        store->SetInt("neverSaved", 4);
        store->SetInt("kept", 5);
        // The store is destroyed here with changes pending. The values read below show that
        // closing does not save: kept is 2 and not 5, neverSaved is 3 and not 4, and
        // deletedUnsaved is back with its 1.
        EXPECT_TRUE(store->HasUnsavedChanges());
    }
    auto store = Open();
    EXPECT_EQ(store->GetInt("kept", 0), 2);
    EXPECT_EQ(store->GetInt("neverSaved", 0), 3);
    EXPECT_FALSE(store->HasKey("deleted"));
    EXPECT_EQ(store->GetInt("deletedUnsaved", 0), 1);
}

TEST_F(PreferenceStoreTest, GetterOfTheOtherKindGivesTheDefault) {
    auto store = Open();
    store->SetInt("n", 7);
    store->SetString("s", "7");
    // No conversion happens between kinds, even where one would be easy: the text "7" is not read
    // as the number 7. The key still counts as present, so HasKey cannot tell which getter will
    // work.
    EXPECT_EQ(store->GetString("n", "dflt"), "dflt");
    EXPECT_EQ(store->GetInt("s", -1), -1);
    EXPECT_TRUE(store->HasKey("n"));
    EXPECT_TRUE(store->HasKey("s"));
    // Setting the other kind replaces the entry, also on disk.
    store->SetString("n", "now text");
    store->Save();
    // Closes the old store first. The assignment alone would run Open() while the old connection
    // was still there, as the right side is evaluated before the old pointer is dropped.
    store.reset();
    store = Open();
    EXPECT_EQ(store->GetInt("n", -1), -1);
    EXPECT_EQ(store->GetString("n", ""), "now text");
}

// A trigger that refuses one key makes the second write of a save fail: the first
// write must not land either, and the changes stay for the next save.
TEST_F(PreferenceStoreTest, ASaveLandsWholeOrNotAtAll) {
    auto store = Open();
    store->SetInt("before", 1);
    store->Save();

    Peer peer(file);
    // The trigger is stored in the database file, so it also acts on writes from the store's own
    // connection. RAISE(ABORT) undoes just the failing statement and leaves the transaction open,
    // so it takes the store's own rollback to remove the earlier writes.
    peer.Exec("CREATE TRIGGER refuse BEFORE INSERT ON preferences WHEN NEW.key = 'zz' "
              "BEGIN SELECT RAISE(ABORT, 'refused by test'); END");
    store.reset();
    store = Open();
    store->SetInt("aa", 1);  // written first: keys go in order
    store->DeleteKey("before");
    store->SetInt("zz", 2);
    try {
        store->Save();
        FAIL() << "the save should have failed";
    } catch (const PreferenceError& e) {
        // The text of SQLite's error has to reach the message, together with the file it concerns.
        EXPECT_NE(std::string(e.what()).find("refused by test"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(Named(file)), std::string::npos) << e.what();
    }
    // Neither half landed: the insert of "aa" was undone and "before", deleted in the same save,
    // is still on disk.
    EXPECT_EQ(peer.Keys(), std::vector<std::string>{"before"});
    EXPECT_TRUE(store->HasUnsavedChanges());

    // Dropping the trigger needs the write lock, so this also shows that the failed save did not
    // leave its transaction open. The next Save() then writes the same pending changes without
    // their being set again.
    peer.Exec("DROP TRIGGER refuse");
    store->Save();
    EXPECT_EQ(peer.Keys(), (std::vector<std::string>{"aa", "zz"}));
    EXPECT_FALSE(store->HasUnsavedChanges());
}

TEST_F(PreferenceStoreTest, ASaveWithoutChangesWritesNothing) {
    auto store = Open();
    store->SetInt("MusicOn", 1);
    store->SetString("Mellsko", "{}");
    store->Save();
    Peer peer(file);
    const auto version = peer.DataVersion();
    // Setting a value equal to the current one leaves the store unchanged, which is what lets the
    // next Save() do without a commit.
    store->SetInt("MusicOn", 1);       // same value
    store->SetString("Mellsko", "{}");  // same text
    EXPECT_FALSE(store->HasUnsavedChanges());
    store->Save();
    EXPECT_EQ(peer.DataVersion(), version);
    // The counter-check: a real change does move the number, so the equality above was not due to
    // a reading that never changes.
    store->SetInt("MusicOn", 0);
    store->Save();
    EXPECT_NE(peer.DataVersion(), version);
}

TEST_F(PreferenceStoreTest, KeysAndValuesAreStoredVerbatim) {
    // Each key would do harm if pasted into SQL or treated as more than text: quotes end a
    // literal, % and _ are wildcards of LIKE, ?1 is a parameter. The empty key and the one with a
    // NUL test the length handling, so that one is built with an explicit length.
    const std::vector<std::string> keys = {
        "'); DROP TABLE preferences; --", "a\"b", "it's", "%", "a%", "ab", "_", "?1", "", std::string("k\0ey", 4),
        "\xEC\x84\xA0\xED\x83\x9D",
    };
    {
        auto store = Open();
        // The index makes each value unique, so two keys mixed up with one another would show.
        for (size_t i = 0; i < keys.size(); ++i) store->SetString(keys[i], keys[i] + " value " + std::to_string(i));
        store->Save();
        store->DeleteKey("%");  // must not act as a pattern
        store->Save();
    }
    auto store = Open();
    for (size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(keys[i]);
        if (keys[i] == "%") {
            EXPECT_FALSE(store->HasKey(keys[i]));
        } else {
            EXPECT_EQ(store->GetString(keys[i], "missing"), keys[i] + " value " + std::to_string(i));
        }
    }
    // Counted on disk as well: eleven keys were saved and only "%" was deleted, which leaves ten.
    // As a pattern, "%" would have removed them all.
    EXPECT_EQ(Peer(file).Keys().size(), keys.size() - 1);
}

// A child process saves ever larger values and reports each finished save through a
// pipe; it is killed at a random moment. The reopened file must hold at least the
// last reported value, and both keys of one save must agree.
TEST_P(PreferenceStoreDurability, ACommittedSaveSurvivesSigkill) {
    // A new seed each run varies the waits before the kill. The trace prints it on failure; it
    // repeats the waits, though not the exact point the child had reached.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::int32_t lastReported = 0;

    // The rounds share one file, so each child carries on from the counter the killed one before
    // it left behind, and each open also has to recover from that kill.
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            // The child leaves only by _exit or by the kill. Returning or throwing past this point
            // would run the rest of the test program a second time. Exit status 3 means the store
            // threw, 4 that the pipe failed.
            try {
                SqlitePreferenceStore store(file, GetParam());
                for (std::int32_t v = store.GetInt("counter", 0) + 1;; ++v) {
                    store.SetInt("counter", v);
                    store.SetString("echo", std::to_string(v));
                    store.Save();
                    // Reported only after Save() has returned, so any number in the pipe stands
                    // for a save the store called finished.
                    if (::write(fds[1], &v, sizeof v) != sizeof v) ::_exit(4);
                }
            } catch (...) {
                ::_exit(3);
            }
        }
        ::close(fds[1]);
        std::vector<std::int32_t> reports;
        const auto readReport = [&] {
            std::int32_t v;
            size_t got = 0;
            // A read may return fewer bytes than asked for, so the number is gathered until all
            // four are there.
            while (got < sizeof v) {
                const ssize_t n = ::read(fds[0], reinterpret_cast<char*>(&v) + got, sizeof v - got);
                // Zero means the end of the pipe, which comes once no process holds its write end.
                // The parent closed its own copy above; had it not, draining the pipe after the
                // kill would wait forever.
                if (n <= 0) return false;
                got += static_cast<size_t>(n);
            }
            reports.push_back(v);
            return true;
        };
        // The kill falls after at least one save, somewhere in the next few.
        const bool first = readReport();
        ::usleep(std::uniform_int_distribution<useconds_t>(0, 15000)(rng));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // What the child wrote before its death is still in the pipe. Without reading it all,
        // lastReported would be too low and the check below too weak.
        while (readReport()) {
        }
        ::close(fds[0]);
        // Checked only after the child is reaped and the pipe closed, so a failure leaves neither
        // behind. It also guards reports.back(), which needs at least one report.
        ASSERT_TRUE(first) << "the child saved nothing; exit status " << status;
        // The child must have died by the kill. An exit with 3 or 4 would mean it had stopped
        // saving by itself, and the round would prove nothing.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
        lastReported = reports.back();

        auto store = Open(GetParam());
        const std::int32_t onDisk = store->GetInt("counter", -1);
        // If 57 was the last report, the file holds 57, or 58 when the kill fell between that save
        // and its report. It cannot hold 59, as the child reports 58 before it saves 59.
        EXPECT_GE(onDisk, lastReported);
        EXPECT_LE(onDisk, lastReported + 1);  // the one saved but not yet reported
        EXPECT_EQ(store->GetString("echo", ""), std::to_string(onDisk));
    }
    // Each round adds at least one, so twenty rounds reach 20 by themselves. More than that shows
    // that some child got past its first save before it was killed.
    EXPECT_GT(lastReported, 20);
}

// Files that are not ours to read: each gives PreferenceError naming the file.
struct HostileFile {
    // One way to spoil the file. Either sql or contents is set and the other is null, which skips
    // its step in the test.
    const char* name;
    const char* sql;       // run on a fresh database to make the file, or
    const char* contents;  // raw bytes written over the file
    const char* message;   // part of the error text
};

void PrintTo(const HostileFile& c, std::ostream* os) { *os << c.name; }

class PreferenceStoreHostile : public PreferenceStoreTest, public ::testing::WithParamInterface<HostileFile> {};

TEST_P(PreferenceStoreHostile, GivesAClearError) {
    const HostileFile& c = GetParam();
    if (c.sql) {
        // The temporary Peer closes its connection at the end of this statement, so the store
        // opens a file nobody else holds.
        Peer(file).Exec(c.sql);
    }
    if (c.contents) {
        std::ofstream out(file, std::ios::binary);
        out << c.contents;
    }
    try {
        Open();
        FAIL() << "opened " << c.name;
    } catch (const PreferenceError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find(Named(file)), std::string::npos) << what;
        EXPECT_NE(what.find(c.message), std::string::npos) << what;
        // The exception carries the full path, while the message shows only a name and a folder
        // that may be cut short.
        EXPECT_EQ(e.file(), file);
    }
}

// In the row cases the table has the expected columns, so it is the content that must be refused.
// 4294967296 is 2 to the power 32: cut to 32 bits it would quietly become 0. The key column of
// BlobKey has no type, and the missing text of StringWithoutText is NULL although a number stands
// beside it.
INSTANTIATE_TEST_SUITE_P(
    Files, PreferenceStoreHostile,
    ::testing::Values(
        HostileFile{"Garbage", nullptr, "this is not a database, only some text that is long enough\n",
                    "not a database"},
        HostileFile{"SqliteHeaderThenGarbage", nullptr,
                    "SQLite format 3\0garbage garbage garbage garbage garbage garbage garbage garbage garbage "
                    "garbage garbage garbage garbage garbage",
                    "not a database"},
        HostileFile{"OtherTableShape", "CREATE TABLE preferences (name TEXT, value BLOB)", nullptr,
                    "no such column"},
        HostileFile{"UnknownKind",
                    "CREATE TABLE preferences (key TEXT PRIMARY KEY, kind TEXT, int_value INTEGER, text_value TEXT);"
                    "INSERT INTO preferences VALUES ('k', 'float', 1, NULL)",
                    nullptr, "unknown kind"},
        HostileFile{"IntBeyond32Bits",
                    "CREATE TABLE preferences (key TEXT PRIMARY KEY, kind TEXT, int_value INTEGER, text_value TEXT);"
                    "INSERT INTO preferences VALUES ('MusicOn', 'int', 4294967296, NULL)",
                    nullptr, "\"MusicOn\" is not a 32-bit integer"},
        HostileFile{"IntStoredAsText",
                    "CREATE TABLE preferences (key TEXT PRIMARY KEY, kind TEXT, int_value, text_value TEXT);"
                    "INSERT INTO preferences VALUES ('MusicOn', 'int', 'one', NULL)",
                    nullptr, "\"MusicOn\" is not a 32-bit integer"},
        HostileFile{"StringWithoutText",
                    "CREATE TABLE preferences (key TEXT PRIMARY KEY, kind TEXT, int_value INTEGER, text_value TEXT);"
                    "INSERT INTO preferences VALUES ('Mellsko', 'string', 5, NULL)",
                    nullptr, "\"Mellsko\" is not text"},
        HostileFile{"BlobKey",
                    "CREATE TABLE preferences (key PRIMARY KEY, kind TEXT, int_value INTEGER, text_value TEXT);"
                    "INSERT INTO preferences VALUES (x'00ff', 'int', 1, NULL)",
                    nullptr, "key that is not text"}),
    ParamNames());

namespace {

struct Place {
    const char* name;
    fs::path file;
    const char* message;
};

// A wrong outcome is recorded without stopping, so the places after it are still tried. An
// exception of another type is not caught here and fails the whole test.
void ExpectOpenFails(const Place& p) {
    SCOPED_TRACE(p.name);
    try {
        SqlitePreferenceStore store(p.file);
        ADD_FAILURE() << "opened";
    } catch (const PreferenceError& e) {
        EXPECT_NE(std::string(e.what()).find(Named(p.file)), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(p.message), std::string::npos) << e.what();
    }
}

}  // namespace

TEST_F(PreferenceStoreTest, AMissingFolderOrAFolderInPlaceOfTheFileIsAClearError) {
    fs::create_directories(dir / "folder.db");
    // The folders on the way are not created for the caller; a path through missing ones is an
    // error.
    ExpectOpenFails({"missing folder", dir / "no" / "such" / "preferences.db", "cannot open"});
    ExpectOpenFails({"a folder in the way", dir / "folder.db", "cannot open"});
}

TEST_F(PreferenceStoreTest, AReadOnlyFileOrFolderIsAClearError) {
    if (::geteuid() == 0) GTEST_SKIP() << "root ignores file modes";
    // Saving an empty store is enough to create the file. The temporary is closed at once, before
    // the permissions change.
    SqlitePreferenceStore(file).Save();
    fs::permissions(file, fs::perms::owner_read);
    const fs::path sealed = dir / "sealed";
    fs::create_directories(sealed);
    // Read and execute let the folder be entered but nothing be created in it. The two cases fail
    // differently: the existing file is found to be read-only, while the one in the sealed folder
    // cannot come into being at all.
    fs::permissions(sealed, fs::perms::owner_read | fs::perms::owner_exec);
    ExpectOpenFails({"read-only file", file, "read-only"});
    ExpectOpenFails({"read-only folder", sealed / "preferences.db", "cannot open"});
    fs::permissions(sealed, fs::perms::owner_all);
}

TEST_F(PreferenceStoreTest, ALockedDatabaseFailsClearlyAndTheSaveCanBeRetried) {
    auto store = Open();
    store->SetInt("n", 1);

    {
        Peer writer(file);
        // IMMEDIATE takes the write lock at once, without waiting for a first write.
        writer.Exec("BEGIN IMMEDIATE");  // holds the write lock
        try {
            store->Save();
            FAIL() << "saved under another writer's lock";
        } catch (const PreferenceError& e) {
            EXPECT_NE(std::string(e.what()).find("locked"), std::string::npos) << e.what();
        }
        // With the lock gone, the same store saves the value it still holds; the failed attempt
        // neither lost it nor made the store unusable.
        writer.Exec("ROLLBACK");
        store->Save();
    }
    EXPECT_EQ(Peer(file).Keys(), std::vector<std::string>{"n"});

    store.reset();
    Peer holder(file);
    // In WAL mode BEGIN EXCLUSIVE by itself still lets readers in. The exclusive locking mode
    // shuts them out too, so that even opening the store fails. The store had to be closed before
    // this, or the holder could not get its lock.
    holder.Exec("PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE");
    try {
        Open();
        FAIL() << "opened a database held by another process";
    } catch (const PreferenceError& e) {
        EXPECT_NE(std::string(e.what()).find(Named(file)), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("locked"), std::string::npos) << e.what();
    }
}

// ---- files that are not the game's to use -----------------------------------------------------

namespace {

// A file that cannot be opened gives an empty string, just as an empty file does.
std::string Contents(const fs::path& f) {
    std::ifstream in(f, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The schema as SQLite lists it, one "type name sql" line per object.
std::string Schema(const fs::path& f) {
    sqlite3* db = nullptr;
    std::string out;
    // Opened read-only, so that looking at a file can neither create it nor alter its content.
    if (sqlite3_open_v2(f.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, "SELECT type, name, sql FROM sqlite_schema ORDER BY name", -1, &s, nullptr);
        while (sqlite3_step(s) == SQLITE_ROW)
            for (int c = 0; c < 3; ++c) {
                // The sql column is NULL for the indexes SQLite makes by itself, as for a TEXT
                // primary key; it is written as empty text.
                const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, c));
                out += (t ? t : "") + std::string(c < 2 ? " " : "\n");
            }
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return out;
}

}  // namespace

TEST_F(PreferenceStoreTest, AnotherProgramsDatabaseIsRefusedAndLeftAsItIs) {
    struct Case {
        const char* name;
        const char* sql;
    };
    // The second case holds a table just like the store's own, so finding that one must not be
    // enough to accept the file. Its other table has a line break in the name, which must not
    // reach the message.
    const Case cases[] = {
        {"their tables only", "CREATE TABLE accounts (id INTEGER, secret TEXT); INSERT INTO accounts VALUES (1, 'x')"},
        {"theirs beside one named as ours",
         "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, int_value INTEGER,"
         " text_value TEXT);"
         "CREATE TABLE \"evil\nname\" (x)"},
        {"theirs in WAL mode", "PRAGMA journal_mode = WAL; CREATE TABLE history (at TEXT)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(file);
        Peer(file).Exec(c.sql);
        const std::string bytes = Contents(file), schema = Schema(file);
        // Guards the comparison below: two failed readings would both be empty and count as equal.
        ASSERT_FALSE(schema.empty());
        try {
            Open();
            ADD_FAILURE() << "opened";
        } catch (const PreferenceError& e) {
            const std::string what = e.what();
            // rfind with position 0 looks only at the start, so this asks whether the message
            // begins with the text.
            EXPECT_EQ(what.rfind(Named(file) + ": holds the table \"", 0), 0u) << what;
            EXPECT_NE(what.find("of another program"), std::string::npos) << what;
            EXPECT_EQ(what.find('\n'), std::string::npos) << what;
        }
        EXPECT_EQ(Schema(file), schema);
        // The bytes catch what the schema does not show, such as a changed journal mode, which is
        // kept in the file's header. EXPECT_TRUE keeps two binary files out of the failure output.
        EXPECT_TRUE(Contents(file) == bytes) << "the file was changed";
    }
}

// Where SQLite keeps the database, its log (-wal), its index (-shm) and its rollback
// journal: a link there is not followed, and a folder or fifo would fail every save.
TEST_F(PreferenceStoreTest, ALinkFolderOrFifoForTheFileOrBesideItIsRefusedByName) {
    using enum OddFile;
    // The suffix is added to the database's name, so an empty one means the database file itself.
    const std::pair<const char*, OddFile> cases[] = {
        {"", Link},     {"-wal", Link},   {"-shm", Link}, {"-journal", Link},   {"-shm", Folder},
        {"-wal", Fifo}, {"-wal", Folder}, {"-shm", Fifo}, {"-journal", Folder}, {"", Fifo},
    };
    // A link points at a file that must come through untouched: a database of ours, so
    // that a store that followed it would open it happily.
    const fs::path target = dir / "elsewhere.db";
    {
        SqlitePreferenceStore other(target);
        other.SetInt("fishLevel", 40);
        other.Save();
    }
    const std::string targetBytes = Contents(target);
    for (const auto& [suffix, kind] : cases) {
        fs::path at = file;
        // += appends to the name without a separator, giving "preferences.db-wal"; / would have
        // made a path inside the database file.
        at += suffix;
        SCOPED_TRACE(at.filename().string() + ": " + Described(kind));
        // Clears what the case before left. remove_all deletes a link and not what it points to,
        // so the target outlives each round.
        for (const char* each : {"", "-wal", "-shm", "-journal"}) fs::remove_all(fs::path(file.string() + each));
        SqlitePreferenceStore(file).Save();  // a database of the game's own, then the fault beside it
        // When the odd file could not be made, the case is passed over without a failure.
        if (!MakeOddFile(at, kind, target)) continue;
        try {
            Open();
            ADD_FAILURE() << "opened";
        } catch (const PreferenceError& e) {
            const std::string what = e.what();
            // The message and the exception name the odd file itself, for example the -wal one,
            // and not the database it lies beside.
            EXPECT_EQ(what.rfind(Named(at) + ": cannot open: " + Described(kind), 0), 0u) << what;
            EXPECT_EQ(e.file(), at);
        }
        EXPECT_TRUE(IsOddFile(at, kind)) << "left in place";
        EXPECT_TRUE(Contents(target) == targetBytes) << "written through the link";
        // A log beside the target would show that SQLite had opened it through the link, even if
        // its bytes stayed the same.
        EXPECT_FALSE(fs::exists(target.string() + "-wal")) << "opened through the link";
    }
}

TEST_F(PreferenceStoreTest, AFolderReachedThroughALinkIsUsable) {
    fs::create_directory(dir / "real");
    fs::create_directory_symlink(dir / "real", dir / "linked");
    {
        SqlitePreferenceStore store(dir / "linked" / "preferences.db");
        store.SetInt("n", 3);
        store.Save();
    }
    // Written through the link and read by the real path: only a link in the last part of the path
    // is refused, not one among its folders.
    EXPECT_EQ(SqlitePreferenceStore(dir / "real" / "preferences.db").GetInt("n", 0), 3);
}

TEST_F(PreferenceStoreTest, AnEntryNamedByAnAttackerGivesOneShortLine) {
    // A key of a newline, a forged message and 100,000 more characters.
    Peer(file).Exec(
        "CREATE TABLE preferences (key TEXT PRIMARY KEY, kind TEXT, int_value INTEGER, text_value TEXT);"
        "INSERT INTO preferences VALUES ('line' || char(10) || 'quillmere: forged ' ||"
        " replace(hex(zeroblob(50000)), '0', 'k'), 'int', 4294967296, NULL)");
    // The number in the entry is too big for 32 bits, which forces an error that quotes the key.
    // The key must be cut, and its line break shown as a backslash and an n, so that the forged
    // text cannot begin a line of its own.
    try {
        Open();
        FAIL() << "opened";
    } catch (const PreferenceError& e) {
        const std::string what = e.what();
        EXPECT_EQ(what.find('\n'), std::string::npos) << what;
        EXPECT_LE(what.size(), 300u) << what;
        EXPECT_NE(what.find("entry \"line\\nquillmere: forged kkk"), std::string::npos) << what;
    }
}
