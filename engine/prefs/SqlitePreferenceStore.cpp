#include "engine/prefs/SqlitePreferenceStore.h"

#include "engine/core/EchoedValue.h"
#include "engine/prefs/OwnDatabaseFile.h"
#include "engine/prefs/PreferenceError.h"

#include <sqlite3.h>

#include <limits>
#include <optional>

namespace engine {
namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS preferences ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind TEXT NOT NULL CHECK (kind IN ('int', 'string')),"
    " int_value INTEGER,"
    " text_value TEXT)";

// Long enough to ride out another connection's short read or checkpoint,
// short enough that a database held by another process fails fast.
constexpr int kBusyTimeoutMs = 200;

std::string_view ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    if (text == nullptr) return {};
    return {text, static_cast<size_t>(sqlite3_column_bytes(statement, column))};
}

void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

}  // namespace

SqlitePreferenceStore::SqlitePreferenceStore(std::filesystem::path file, Durability durability)
    : file_(std::move(file)) {
    // A link is not followed, and a folder or fifo where SQLite keeps its log or index
    // would make every save fail; either is refused before anything is opened.
    if (const auto problem = CheckOwnDatabaseFiles(file_))
        throw PreferenceError(problem->file, "cannot open: " + problem->what);
    const int rc = OpenOwnDatabase(file_, &db_);
    if (rc != SQLITE_OK) {
        const std::string message = db_ ? EchoedValue(sqlite3_errmsg(db_)) : sqlite3_errstr(rc);
        Close();
        throw PreferenceError(file_, "cannot open: " + message);
    }
    try {
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
        // SQLite quietly opens a write-protected file read-only; the first save
        // would fail much later, so say so now.
        if (sqlite3_db_readonly(db_, "main") == 1) throw PreferenceError(file_, "the file is read-only");
        // Another program's database is not ours to add a table to or to switch to WAL:
        // it is looked at before anything is written, and left as it is.
        std::optional<std::string> foreign;
        if (FindForeignTable(db_, {"preferences"}, &foreign) != SQLITE_OK) Fail("cannot read the file");
        if (foreign)
            throw PreferenceError(file_, "holds the table \"" + EchoedValue(*foreign) +
                                             "\" of another program; the game leaves the file as it is");

        // WAL: a commit appends to the log and is final once written, so a save
        // survives the process being killed mid-write or right after, and a torn
        // write is rolled back on the next open. The sync level chooses whether
        // a commit also waits for the disk (see Durability).
        sqlite3_stmt* mode = nullptr;
        if (sqlite3_prepare_v2(db_, "PRAGMA journal_mode = WAL", -1, &mode, nullptr) != SQLITE_OK)
            Fail("cannot read the file");
        const int step = sqlite3_step(mode);
        const std::string journal(step == SQLITE_ROW ? ColumnText(mode, 0) : std::string_view{});
        sqlite3_finalize(mode);
        if (step != SQLITE_ROW) Fail("cannot read the file");
        if (journal != "wal") throw PreferenceError(file_, "the file cannot be kept in WAL mode (" + journal + ")");

        const char* sync = durability == Durability::SurvivesPowerLoss ? "PRAGMA synchronous = FULL"
                                                                        : "PRAGMA synchronous = NORMAL";
        if (sqlite3_exec(db_, sync, nullptr, nullptr, nullptr) != SQLITE_OK) Fail("cannot set the sync level");
        if (sqlite3_exec(db_, kCreateTable, nullptr, nullptr, nullptr) != SQLITE_OK)
            Fail("cannot create the preference table");
        Load();
        Prepare();
    } catch (...) {
        Close();
        throw;
    }
}

SqlitePreferenceStore::~SqlitePreferenceStore() { Close(); }

void SqlitePreferenceStore::Close() noexcept {
    for (sqlite3_stmt* s : {begin_, commit_, rollback_, upsert_, delete_}) sqlite3_finalize(s);
    begin_ = commit_ = rollback_ = upsert_ = delete_ = nullptr;
    // Every save has committed or rolled back by now, so closing only folds the
    // log into the main file; nothing saved can be lost here.
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

void SqlitePreferenceStore::Fail(const char* what) const {
    // SQLite's message can carry text from the file itself (a trigger's RAISE).
    throw PreferenceError(file_, std::string(what) + ": " + EchoedValue(sqlite3_errmsg(db_)));
}

void SqlitePreferenceStore::Load() {
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, kind, int_value, text_value FROM preferences", -1, &select,
                           nullptr) != SQLITE_OK)
        Fail("cannot read the preference table");
    struct Finalize {
        sqlite3_stmt* s;
        ~Finalize() { sqlite3_finalize(s); }
    } finalize{select};

    int rc;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        if (sqlite3_column_type(select, 0) != SQLITE_TEXT)
            throw PreferenceError(file_, "an entry has a key that is not text");
        std::string key(ColumnText(select, 0));
        const std::string_view kind = ColumnText(select, 1);
        if (kind == "int") {
            const sqlite3_int64 v = sqlite3_column_int64(select, 2);
            if (sqlite3_column_type(select, 2) != SQLITE_INTEGER || v < std::numeric_limits<std::int32_t>::min() ||
                v > std::numeric_limits<std::int32_t>::max())
                throw PreferenceError(file_, "entry \"" + EchoedValue(key) + "\" is not a 32-bit integer");
            entries_[std::move(key)] = Entry{static_cast<std::int32_t>(v)};
        } else if (kind == "string") {
            if (sqlite3_column_type(select, 3) != SQLITE_TEXT)
                throw PreferenceError(file_, "entry \"" + EchoedValue(key) + "\" is not text");
            entries_[std::move(key)] = Entry{std::string(ColumnText(select, 3))};
        } else {
            throw PreferenceError(file_, "entry \"" + EchoedValue(key) + "\" has an unknown kind");
        }
    }
    if (rc != SQLITE_DONE) Fail("cannot read the preference table");
}

void SqlitePreferenceStore::Prepare() {
    const auto prepare = [this](const char* sql, sqlite3_stmt*& out) {
        if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &out, nullptr) != SQLITE_OK)
            Fail("cannot prepare the save");
    };
    // IMMEDIATE takes the write lock up front, so a busy database fails at the
    // start of a save rather than halfway through it.
    prepare("BEGIN IMMEDIATE", begin_);
    prepare("COMMIT", commit_);
    prepare("ROLLBACK", rollback_);
    prepare("INSERT OR REPLACE INTO preferences (key, kind, int_value, text_value) VALUES (?1, ?2, ?3, ?4)",
            upsert_);
    prepare("DELETE FROM preferences WHERE key = ?1", delete_);
}

void SqlitePreferenceStore::Exec(sqlite3_stmt* statement, const char* what) {
    const int rc = sqlite3_step(statement);
    const std::string message = rc == SQLITE_DONE ? std::string() : EchoedValue(sqlite3_errmsg(db_));
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (rc != SQLITE_DONE) throw PreferenceError(file_, std::string(what) + ": " + message);
}

std::int32_t SqlitePreferenceStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
    const auto it = entries_.find(key);
    if (it == entries_.end()) return defaultValue;
    const auto* v = std::get_if<std::int32_t>(&it->second.value);
    return v ? *v : defaultValue;
}

std::string SqlitePreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto it = entries_.find(key);
    if (it == entries_.end()) return std::string(defaultValue);
    const auto* v = std::get_if<std::string>(&it->second.value);
    return v ? *v : std::string(defaultValue);
}

bool SqlitePreferenceStore::HasKey(std::string_view key) const { return entries_.find(key) != entries_.end(); }

void SqlitePreferenceStore::SetInt(std::string_view key, std::int32_t value) { Set(key, value); }

void SqlitePreferenceStore::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}

void SqlitePreferenceStore::Set(std::string_view key, Value value) {
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        entries_.emplace(std::string(key), Entry{std::move(value), true});
        if (const auto d = deleted_.find(key); d != deleted_.end()) deleted_.erase(d);
        return;
    }
    // The game saves the same values over and over; an unchanged value costs no write.
    if (it->second.value == value) return;
    it->second.value = std::move(value);
    it->second.dirty = true;
}

void SqlitePreferenceStore::DeleteKey(std::string_view key) {
    const auto it = entries_.find(key);
    if (it == entries_.end()) return;
    deleted_.insert(it->first);
    entries_.erase(it);
}

bool SqlitePreferenceStore::HasUnsavedChanges() const {
    if (!deleted_.empty()) return true;
    for (const auto& [key, entry] : entries_)
        if (entry.dirty) return true;
    return false;
}

void SqlitePreferenceStore::Save() {
    if (!HasUnsavedChanges()) return;
    Exec(begin_, "cannot start the save");
    try {
        for (const std::string& key : deleted_) {
            BindText(delete_, 1, key);
            Exec(delete_, "cannot delete an entry");
        }
        for (const auto& [key, entry] : entries_) {
            if (!entry.dirty) continue;
            BindText(upsert_, 1, key);
            if (const auto* i = std::get_if<std::int32_t>(&entry.value)) {
                BindText(upsert_, 2, "int");
                sqlite3_bind_int64(upsert_, 3, *i);
                sqlite3_bind_null(upsert_, 4);
            } else {
                BindText(upsert_, 2, "string");
                sqlite3_bind_null(upsert_, 3);
                BindText(upsert_, 4, std::get<std::string>(entry.value));
            }
            Exec(upsert_, "cannot write an entry");
        }
        Exec(commit_, "cannot commit the save");
    } catch (...) {
        // A failed COMMIT may leave the transaction open; roll back so nothing
        // of this save lands and the next one starts clean.
        if (!sqlite3_get_autocommit(db_)) {
            sqlite3_step(rollback_);
            sqlite3_reset(rollback_);
        }
        throw;
    }
    deleted_.clear();
    for (auto& [key, entry] : entries_) entry.dirty = false;
}

}  // namespace engine
