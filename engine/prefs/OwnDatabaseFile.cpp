#include "engine/prefs/OwnDatabaseFile.h"

#include "engine/core/EchoedValue.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <system_error>

namespace engine {
namespace {

namespace fs = std::filesystem;

const char* KindOf(fs::file_type type) {
    switch (type) {
        case fs::file_type::symlink: return "a symbolic link";
        case fs::file_type::directory: return "a folder";
        case fs::file_type::fifo: return "a fifo";
        case fs::file_type::socket: return "a socket";
        case fs::file_type::block:
        case fs::file_type::character: return "a device";
        default: return "not a regular file";
    }
}

bool IsSqliteTable(std::string_view name) {
    constexpr std::string_view kPrefix = "sqlite_";  // reserved by SQLite, in any case
    return name.size() >= kPrefix.size() &&
           std::equal(kPrefix.begin(), kPrefix.end(), name.begin(), [](char a, char b) {
               return a == std::tolower(static_cast<unsigned char>(b));
           });
}

}  // namespace

std::optional<OwnDatabaseProblem> CheckOwnDatabaseFiles(const fs::path& file) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        fs::path each = file;
        each += suffix;
        std::error_code ec;
        const fs::file_type type = fs::symlink_status(each, ec).type();
        // A file that cannot be looked at is left to SQLite, which says why it cannot open it.
        if (ec || type == fs::file_type::not_found || type == fs::file_type::regular) continue;
        if (type == fs::file_type::symlink)
            return OwnDatabaseProblem{each, "it is a symbolic link, and the game follows no link to its own files"};
        return OwnDatabaseProblem{each, std::string("it is ") + KindOf(type) + ", not a regular file"};
    }
    return std::nullopt;
}

int OpenOwnDatabase(const fs::path& file, sqlite3** db) {
    // SQLITE_OPEN_NOFOLLOW refuses a link anywhere in the path, so the folder goes in as
    // its real path: a data folder reached through a link (a home on another disk) stays
    // usable, and only a link at the file itself is refused.
    fs::path open = file;
    std::error_code ec;
    const fs::path folder = fs::canonical(file.has_parent_path() ? file.parent_path() : fs::path("."), ec);
    if (!ec) open = folder / file.filename();
    return sqlite3_open_v2(open.c_str(), db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW,
                           nullptr);
}

int FindForeignTable(sqlite3* db, std::initializer_list<std::string_view> own, std::optional<std::string>* foreign) {
    foreign->reset();
    sqlite3_stmt* tables = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT name FROM sqlite_schema WHERE type = 'table'", -1, &tables, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(tables)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(tables, 0));
        const auto size = static_cast<size_t>(sqlite3_column_bytes(tables, 0));
        const std::string_view name = text ? std::string_view(text, size) : std::string_view();
        if (IsSqliteTable(name) || std::find(own.begin(), own.end(), name) != own.end()) continue;
        *foreign = std::string(name);
        rc = SQLITE_DONE;
        break;
    }
    sqlite3_finalize(tables);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

}  // namespace engine
