#pragma once
// Opening one of the game's own SQLite files (the preferences, the desktop game services)
// as outside input: whatever else writes into the app folder may have left a link, a fifo
// or a folder where the file or one that SQLite keeps beside it (-wal, -shm, -journal)
// belongs, or another program's database in its place. Each store refuses those at start
// with one line naming the file, rather than failing every save later or changing a file
// that is not the game's.
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;

namespace engine {

struct OwnDatabaseProblem {
    std::filesystem::path file;  // the database, or the file beside it that is wrong
    std::string what;            // "it is a fifo, not a regular file"
};

// Looks at the database file and the files SQLite keeps beside it, without following a
// link: each must be missing or a regular file.
std::optional<OwnDatabaseProblem> CheckOwnDatabaseFiles(const std::filesystem::path& file);

// Opens (or creates) the file for reading and writing, refusing a link at the file itself
// even if one appears after the check. SQLite opens its -wal and -shm files without
// following links on its own. Returns SQLite's result code; *db is set either way, as
// sqlite3_open_v2 does, and is the caller's to close.
int OpenOwnDatabase(const std::filesystem::path& file, sqlite3** db);

// Sets *foreign to the first table that is neither one of `own` nor SQLite's own, if any.
// Returns SQLite's result code of reading the schema.
int FindForeignTable(sqlite3* db, std::initializer_list<std::string_view> own, std::optional<std::string>* foreign);

}  // namespace engine
