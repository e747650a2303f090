#pragma once
// The preference store on one SQLite file: one table of (key, kind, int value,
// text value). With OwnDatabaseFile, the only code of the engine that talks to SQLite.
#include "engine/prefs/PreferenceStore.h"

#include <filesystem>
#include <map>
#include <set>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqlitePreferenceStore final : public PreferenceStore {
public:
    // How far a save reaches before Save returns. The file is always in WAL mode,
    // where a committed save survives the process being killed at any point. The
    // default also survives a power cut (a phone whose battery dies): the game saves
    // only on pause, quit and menu moments, where one fsync is not seen.
    enum class Durability {
        // synchronous=NORMAL: a commit is a write to the page cache, no fsync;
        // a power cut can drop the latest saves (never corrupts the file).
        SurvivesProcessKill,
        // synchronous=FULL: each commit also syncs the WAL, so a save survives
        // a power cut too, at the cost of one fsync per save.
        SurvivesPowerLoss,
    };

    // Opens or creates the database file in an existing folder and reads every
    // entry. Throws PreferenceError naming the file when it cannot be opened for
    // writing, is not a database, is locked by another process, holds a table of
    // another program (left unchanged) or entries this store did not write, or when
    // it or its -wal, -shm or -journal file is a link or anything but a regular file.
    explicit SqlitePreferenceStore(std::filesystem::path file,
                                   Durability durability = Durability::SurvivesPowerLoss);
    // Closes without saving: unsaved changes are dropped, saved ones stay.
    ~SqlitePreferenceStore() override;

    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const override;
    void SetInt(std::string_view key, std::int32_t value) override;
    std::string GetString(std::string_view key, std::string_view defaultValue) const override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void Save() override;
    bool HasUnsavedChanges() const override;

    const std::filesystem::path& file() const { return file_; }

private:
    using Value = std::variant<std::int32_t, std::string>;
    struct Entry {
        Value value;
        bool dirty = false;
    };

    void Set(std::string_view key, Value value);
    void Load();
    void Prepare();
    void Close() noexcept;
    void Exec(sqlite3_stmt* statement, const char* what);
    [[noreturn]] void Fail(const char* what) const;

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;

    std::map<std::string, Entry, std::less<>> entries_;
    // Keys removed since the last save; they may still be on disk.
    std::set<std::string, std::less<>> deleted_;
};

}  // namespace engine
