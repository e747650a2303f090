#pragma once
// A folder the game keeps its own things in, held open by descriptor. Everything in it is
// reached by name relative to that descriptor with O_NOFOLLOW, so a symbolic link planted
// where a file or folder of ours should be is refused, never followed, and a path swapped
// for a link between a check and a write cannot send the write elsewhere.
//
// Failures come back as false, -1 or a closed folder, with one line in *error naming the
// thing and the reason of the call that failed (errno is left as that call set it).
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

class OwnFolder {
public:
    // What a name in the folder is, looked at without following a link.
    enum class Kind { Missing, File, Folder, Link, Other };

    OwnFolder() = default;
    ~OwnFolder();
    OwnFolder(OwnFolder&& other) noexcept;
    OwnFolder& operator=(OwnFolder&& other) noexcept;
    OwnFolder(const OwnFolder&) = delete;
    OwnFolder& operator=(const OwnFolder&) = delete;

    // The folder at `path` as the player placed it: links on the way there are theirs to
    // make (a --data-dir that is a link, a home folder on another disc).
    static OwnFolder Open(const std::filesystem::path& path, std::string* error);
    // The folder `name` in this one, made first when `make` and missing. A link there, or
    // anything but a folder, is refused.
    OwnFolder Folder(const std::string& name, bool make, std::string* error) const;

    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    const std::filesystem::path& path() const { return path_; }

    Kind KindOf(const std::string& name) const;
    // Seconds since `name` (not what a link names) last changed; negative when missing.
    double AgeSeconds(const std::string& name) const;
    // Every name in the folder but "." and "..".
    std::vector<std::string> Names() const;
    // A new file for writing that nothing was at (O_CREAT | O_EXCL | O_NOFOLLOW): never one
    // that exists, nor a link or device under its name. -1 with the reason on failure.
    int CreateFile(const std::string& name, std::string* error) const;
    // The plain file `name` opened for reading; a link, a folder or a device is refused.
    int OpenFile(const std::string& name, std::string* error) const;
    // Makes the folder `name`, failing when anything is there already (the name is claimed).
    bool MakeFolder(const std::string& name, std::string* error) const;
    // Renames `from` to `to` only when nothing is at `to`; false with errno EEXIST when
    // something is.
    bool RenameNoReplace(const std::string& from, const std::string& to, std::string* error) const;
    // Removes `name` and, for a folder, what it holds; a link anywhere inside is unlinked,
    // never followed. Something already gone counts as removed.
    bool RemoveTree(const std::string& name, std::string* error) const;

    // A name in this folder as messages show it, "NAME in FOLDER", each through
    // EchoedValue, so a long folder path cut short still leaves the name in view.
    std::string Shown(const std::string& name) const;

private:
    OwnFolder(int fd, std::filesystem::path path) : fd_(fd), path_(std::move(path)) {}

    int fd_ = -1;
    std::filesystem::path path_;  // for messages only; every call goes through fd_
};

// Writes all of `bytes` to `fd`, retrying short writes; false with errno set on failure.
bool WriteAll(int fd, const void* bytes, std::size_t size);

}  // namespace engine
