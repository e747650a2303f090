#pragma once
// Something other than a regular file put where code expects one: a symbolic link, a
// folder or a fifo, with the words the game's messages use for it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

enum class OddFile { Link, Folder, Fifo };

// "it is a symbolic link", as a refusal says.
inline const char* Described(OddFile kind) {
    switch (kind) {
        case OddFile::Link: return "it is a symbolic link";
        case OddFile::Folder: return "it is a folder";
        case OddFile::Fifo: return "it is a fifo";
    }
    return "";
}

// Makes `kind` at `at` (a link points at `target`); false, with a failure, when it cannot.
inline bool MakeOddFile(const std::filesystem::path& at, OddFile kind, const std::filesystem::path& target = {}) {
    std::error_code ec;
    std::filesystem::remove_all(at, ec);
    switch (kind) {
        case OddFile::Link: std::filesystem::create_symlink(target, at, ec); break;
        case OddFile::Folder: std::filesystem::create_directory(at, ec); break;
        case OddFile::Fifo:
            if (::mkfifo(at.c_str(), 0600) != 0) ec = std::error_code(errno, std::generic_category());
            break;
    }
    EXPECT_FALSE(ec) << at << ": " << ec.message();
    return !ec;
}

// Whether `at` still holds what MakeOddFile put there.
inline bool IsOddFile(const std::filesystem::path& at, OddFile kind) {
    const auto type = std::filesystem::symlink_status(at).type();
    return type == (kind == OddFile::Link     ? std::filesystem::file_type::symlink
                    : kind == OddFile::Folder ? std::filesystem::file_type::directory
                                              : std::filesystem::file_type::fifo);
}
