/*
 * Stores saved-game slots and leaderboard scores through short-lived prepared statements on one
 * SQLite connection. The constructor checks the file, opens it, refuses another program's database
 * and only then creates its tables, so a constructed store is ready for use. Each later call
 * prepares, binds, steps and finalises its own statement, and a database error comes back as false
 * or an empty result rather than an exception. The `saved` column is a counter, not a time: each
 * write takes the highest value plus one, which gives the order of the slot list.
 */
#include "platform/gameservices/desktop/CloudStore.h"

#include "engine/core/EchoedValue.h"
#include "engine/prefs/OwnDatabaseFile.h"

#include <sqlite3.h>

#include <optional>
#include <stdexcept>

namespace platform {
namespace {

// A prepared statement that finalises itself.
class Statement {
public:
    // A failed prepare leaves the handle null, so callers test the statement before they bind or
    // step.
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &s_, nullptr) != SQLITE_OK) s_ = nullptr;
    }
    // Finalising a null handle does nothing, so a failed prepare needs no special case.
    ~Statement() { sqlite3_finalize(s_); }
    // A copy would finalise the same handle twice.
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    explicit operator bool() const { return s_ != nullptr; }
    sqlite3_stmt* get() const { return s_; }
    // Parameters count from 1, while the columns below count from 0. SQLITE_TRANSIENT makes SQLite
    // copy the bytes, so the view need not outlive the call, and the explicit length means it need
    // not end in a zero.
    void Text(int i, std::string_view t) { sqlite3_bind_text64(s_, i, t.data(), t.size(), SQLITE_TRANSIENT, SQLITE_UTF8); }
    void Int(int i, std::int64_t v) { sqlite3_bind_int64(s_, i, v); }
    void Blob(int i, const std::vector<std::uint8_t>& b) {
        // An empty vector has no data pointer; SQLite stores a zero-length blob for "".
        if (b.empty())
            sqlite3_bind_zeroblob(s_, i, 0);
        else
            sqlite3_bind_blob64(s_, i, b.data(), b.size(), SQLITE_TRANSIENT);
    }
    int Step() { return sqlite3_step(s_); }
    std::string ColumnText(int c) const {
        // The text is fetched before its length, so that the byte count belongs to the UTF-8 form
        // just returned. A NULL column becomes an empty string.
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s_, c));
        return t ? std::string(t, static_cast<size_t>(sqlite3_column_bytes(s_, c))) : std::string();
    }
    std::vector<std::uint8_t> ColumnBlob(int c) const {
        const auto* b = static_cast<const std::uint8_t*>(sqlite3_column_blob(s_, c));
        // SQLite returns a null pointer for a zero-length blob, which becomes an empty vector
        // here.
        return b ? std::vector<std::uint8_t>(b, b + sqlite3_column_bytes(s_, c)) : std::vector<std::uint8_t>();
    }

private:
    sqlite3_stmt* s_ = nullptr;
};

// Columns: name, description (cut), played_ms, data or an empty blob, whether it was too large.
CloudStore::Slot SlotRow(const Statement& s) {
    // Slots and Find must both select their columns in this order, as the fields are filled by
    // position.
    return {s.ColumnText(0), s.ColumnText(1), std::chrono::milliseconds(sqlite3_column_int64(s.get(), 2)),
            s.ColumnBlob(3), sqlite3_column_int64(s.get(), 4) != 0};
}

}  // namespace

CloudStore::CloudStore(std::filesystem::path file) : file_(std::move(file)) {
    // The store's own file, as the preferences' is: no link followed, no folder or fifo
    // beside it that would fail every save, and no other program's database changed.
    if (const auto problem = engine::CheckOwnDatabaseFiles(file_))
        throw std::runtime_error("cannot open the game services' store " + engine::EchoedFile(problem->file) + ": " +
                                 problem->what);
    // The destructor does not run when a constructor throws, so the connection is closed here.
    // Callers build `why` from sqlite3_errmsg before the call, while the handle is still open.
    const auto fail = [this](const char* what, const std::string& why) {
        sqlite3_close(db_);
        db_ = nullptr;
        throw std::runtime_error(std::string(what) + " " + engine::EchoedFile(file_) + ": " + why);
    };
    if (engine::OpenOwnDatabase(file_, &db_) != SQLITE_OK)
        fail("cannot open the game services' store", db_ ? engine::EchoedValue(sqlite3_errmsg(db_)) : "out of memory");
    // Waits up to 200 ms for another connection's lock before a statement fails as busy.
    sqlite3_busy_timeout(db_, 200);
    if (sqlite3_db_readonly(db_, "main") == 1) fail("cannot open the game services' store", "the file is read-only");
    std::optional<std::string> foreign;
    // This has to come before the statements below, which write to the file: a foreign database
    // must be recognised while it is still unchanged.
    if (engine::FindForeignTable(db_, {"slots", "scores"}, &foreign) != SQLITE_OK)
        fail("cannot read the game services' store", engine::EchoedValue(sqlite3_errmsg(db_)));
    if (foreign)
        fail("cannot use the game services' store", "it holds the table \"" + engine::EchoedValue(*foreign) +
                                                         "\" of another program; the game leaves it as it is");
    // The chain stops at the first failure. WAL with full synchronisation flushes the log at each
    // commit, so a finished save survives a power cut.
    const bool ok = Exec("PRAGMA journal_mode = WAL") && Exec("PRAGMA synchronous = FULL") &&
                    Exec("CREATE TABLE IF NOT EXISTS slots (name TEXT PRIMARY KEY NOT NULL, description TEXT NOT NULL,"
                         " played_ms INTEGER NOT NULL, data BLOB NOT NULL, saved INTEGER NOT NULL)") &&
                    Exec("CREATE TABLE IF NOT EXISTS scores (leaderboard TEXT NOT NULL, score INTEGER NOT NULL)");
    if (!ok) fail("cannot set up the game services' store", engine::EchoedValue(sqlite3_errmsg(db_)));
}

CloudStore::~CloudStore() { sqlite3_close(db_); }

bool CloudStore::Exec(const char* sql) const {
    Statement s(db_, sql);
    if (!s) return false;
    int rc;
    while ((rc = s.Step()) == SQLITE_ROW) {}
    return rc == SQLITE_DONE;
}

std::vector<CloudStore::Slot> CloudStore::Slots(int limit) const {
    std::vector<Slot> out;
    // The constants x'' and 0 stand in for the data columns, so listing does not load any saved
    // data. `rowid` settles equal `saved` values. A negative limit would mean no limit to SQLite.
    Statement s(db_,
                "SELECT name, substr(description, 1, ?2), played_ms, x'', 0 FROM slots"
                " ORDER BY saved DESC, rowid DESC LIMIT ?1");
    if (!s) return out;
    s.Int(1, limit);
    s.Int(2, kMaxDescriptionChars);
    while (s.Step() == SQLITE_ROW) out.push_back(SlotRow(s));
    return out;
}

std::optional<CloudStore::Slot> CloudStore::Find(std::string_view name) const {
    // The size test runs inside SQLite, so an oversized blob is not copied out. Data of exactly
    // 3,145,728 bytes is still returned; one byte more gives an empty blob and sets the flag.
    Statement s(db_,
                "SELECT name, substr(description, 1, ?2), played_ms,"
                " CASE WHEN length(data) <= ?3 THEN data ELSE x'' END, length(data) > ?3 FROM slots WHERE name = ?1");
    if (!s) return std::nullopt;
    s.Text(1, name);
    s.Int(2, kMaxDescriptionChars);
    s.Int(3, kMaxDataBytes);
    if (s.Step() != SQLITE_ROW) return std::nullopt;
    return SlotRow(s);
}

bool CloudStore::Ensure(std::string_view name) {
    // An existing slot keeps its contents and its place in the order, and the ignored insert still
    // ends in SQLITE_DONE. In an empty table the first slot gets `saved` 1.
    Statement s(db_,
                "INSERT OR IGNORE INTO slots (name, description, played_ms, data, saved)"
                " VALUES (?, '', 0, x'', (SELECT IFNULL(MAX(saved), 0) + 1 FROM slots))");
    if (!s) return false;
    s.Text(1, name);
    return s.Step() == SQLITE_DONE;
}

bool CloudStore::Write(const Slot& slot) {
    // Inserts the slot or replaces all its values, and moves it to the front of the list either
    // way. With A at 1 and B at 2, writing A again gives it 3.
    Statement s(db_,
                "INSERT INTO slots (name, description, played_ms, data, saved)"
                " VALUES (?1, ?2, ?3, ?4, (SELECT IFNULL(MAX(saved), 0) + 1 FROM slots))"
                " ON CONFLICT(name) DO UPDATE SET description = ?2, played_ms = ?3, data = ?4,"
                " saved = (SELECT IFNULL(MAX(saved), 0) + 1 FROM slots)");
    if (!s) return false;
    s.Text(1, slot.name);
    s.Text(2, slot.description);
    s.Int(3, slot.playedTime.count());
    s.Blob(4, slot.data);
    return s.Step() == SQLITE_DONE;
}

bool CloudStore::Remove(std::string_view name) {
    Statement s(db_, "DELETE FROM slots WHERE name = ?");
    if (!s) return false;
    s.Text(1, name);
    // Removing a name that is not there also counts as success.
    return s.Step() == SQLITE_DONE;
}

bool CloudStore::PostScore(std::string_view leaderboard, std::int64_t score) {
    // Each post adds a row, even for a score already there; BestScores folds the repeats.
    Statement s(db_, "INSERT INTO scores (leaderboard, score) VALUES (?, ?)");
    if (!s) return false;
    s.Text(1, leaderboard);
    s.Int(2, score);
    return s.Step() == SQLITE_DONE;
}

std::vector<std::int64_t> CloudStore::BestScores(std::string_view leaderboard, int limit) const {
    std::vector<std::int64_t> out;
    // Posts of 500, 500 and 300 come back as 500 and 300, so repeats do not use up the limit.
    Statement s(db_, "SELECT DISTINCT score FROM scores WHERE leaderboard = ? ORDER BY score DESC LIMIT ?");
    if (!s) return out;
    s.Text(1, leaderboard);
    s.Int(2, limit);
    while (s.Step() == SQLITE_ROW) out.push_back(sqlite3_column_int64(s.get(), 0));
    return out;
}

}  // namespace platform
