#include "engine/app/OwnFolder.h"

#include "engine/core/EchoedValue.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <utility>

namespace engine {
namespace {

// Deep enough for anything the game makes (an outbox entry holds plain files); a deeper
// tree was not ours, and is left rather than walked without end.
constexpr int kMaxRemoveDepth = 8;

// Sets the message, "DOING SHOWN: REASON" (or DOING alone when SHOWN is empty), with the
// reason of `err`, the errno of the call that failed, and leaves errno at it for callers
// that look at it after.
bool Fail(std::string* error, int err, const std::string& doing, const std::string& shown = {}) {
    if (error) *error = shown.empty() ? doing : doing + " " + shown + ": " + std::strerror(err);
    errno = err;
    return false;
}

// What stands at `name` explained, once opening it as ours failed with `err`.
std::string Refusal(int dirfd, const std::string& name, const std::string& shown, int err, const char* wanted) {
    struct stat st {};
    if (::fstatat(dirfd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISLNK(st.st_mode)) return shown + " is a link; refusing to follow it";
        if (err == ENOTDIR || err == ELOOP) return shown + " is not " + wanted;
    }
    return "cannot open " + shown + ": " + std::strerror(err);
}

// Every name in the open folder `fd` but "." and "..".
std::vector<std::string> NamesIn(int fd) {
    std::vector<std::string> names;
    const int own = ::dup(fd);  // closedir closes what fdopendir was given
    DIR* dir = own < 0 ? nullptr : ::fdopendir(own);
    if (!dir) {
        if (own >= 0) ::close(own);
        return names;
    }
    ::rewinddir(dir);
    while (const dirent* d = ::readdir(dir))
        if (std::strcmp(d->d_name, ".") != 0 && std::strcmp(d->d_name, "..") != 0) names.emplace_back(d->d_name);
    ::closedir(dir);
    return names;
}

std::string ShownIn(const std::filesystem::path& folder, const std::string& name) {
    return EchoedFile(folder / name);
}

// `folder` names the folder of `dirfd` in messages.
bool RemoveAt(int dirfd, const std::filesystem::path& folder, const std::string& name, int depth, std::string* error) {
    auto fail = [&](int err) { return Fail(error, err, "cannot remove", ShownIn(folder, name)); };
    if (::unlinkat(dirfd, name.c_str(), 0) == 0 || errno == ENOENT) return true;  // a file or a link
    if (errno != EISDIR && errno != EPERM) return fail(errno);
    if (depth >= kMaxRemoveDepth)
        return Fail(error, ELOOP, "cannot remove " + ShownIn(folder, name) + ": nested too deep to be ours");
    const int sub = ::openat(dirfd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (sub < 0) {
        if (errno == ENOENT) return true;
        // Swapped for a link or a file since: that is unlinked, not followed.
        if ((errno == ELOOP || errno == ENOTDIR) && ::unlinkat(dirfd, name.c_str(), 0) == 0) return true;
        return fail(errno);
    }
    // Names first, removals after: a folder changed while it is read may skip names.
    bool removed = true;
    for (const std::string& n : NamesIn(sub))
        if (!(removed = RemoveAt(sub, folder / name, n, depth + 1, error))) break;
    ::close(sub);
    if (!removed) return false;
    if (::unlinkat(dirfd, name.c_str(), AT_REMOVEDIR) == 0 || errno == ENOENT) return true;
    return fail(errno);
}

}  // namespace

OwnFolder::~OwnFolder() {
    if (fd_ >= 0) ::close(fd_);
}

OwnFolder::OwnFolder(OwnFolder&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}

OwnFolder& OwnFolder::operator=(OwnFolder&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
    }
    return *this;
}

OwnFolder OwnFolder::Open(const std::filesystem::path& path, std::string* error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) Fail(error, errno, "cannot open", EchoedValue(path.string()));
    return fd < 0 ? OwnFolder() : OwnFolder(fd, path);
}

OwnFolder OwnFolder::Folder(const std::string& name, bool make, std::string* error) const {
    if (make && ::mkdirat(fd_, name.c_str(), 0777) != 0 && errno != EEXIST) {
        Fail(error, errno, "cannot make", Shown(name));
        return OwnFolder();
    }
    const int fd = ::openat(fd_, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        Fail(error, err, Refusal(fd_, name, Shown(name), err, "a folder"));
        return OwnFolder();
    }
    return OwnFolder(fd, path_ / name);
}

OwnFolder::Kind OwnFolder::KindOf(const std::string& name) const {
    struct stat st {};
    if (::fstatat(fd_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT ? Kind::Missing : Kind::Other;
    if (S_ISLNK(st.st_mode)) return Kind::Link;
    if (S_ISREG(st.st_mode)) return Kind::File;
    if (S_ISDIR(st.st_mode)) return Kind::Folder;
    return Kind::Other;
}

double OwnFolder::AgeSeconds(const std::string& name) const {
    struct stat st {};
    timespec now {};
    if (::fstatat(fd_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || ::clock_gettime(CLOCK_REALTIME, &now) != 0)
        return -1.0;
    return static_cast<double>(now.tv_sec - st.st_mtim.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec - st.st_mtim.tv_nsec);
}

std::vector<std::string> OwnFolder::Names() const { return NamesIn(fd_); }

int OwnFolder::CreateFile(const std::string& name, std::string* error) const {
    const int fd = ::openat(fd_, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) Fail(error, errno, "cannot make", Shown(name));
    return fd;
}

int OwnFolder::OpenFile(const std::string& name, std::string* error) const {
    // Non-blocking, so a fifo in the file's place cannot hold the game until a writer comes.
    const int fd = ::openat(fd_, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        Fail(error, err, Refusal(fd_, name, Shown(name), err, "a plain file"));
        return -1;
    }
    struct stat st {};
    const bool looked = ::fstat(fd, &st) == 0;
    if (!looked || !S_ISREG(st.st_mode)) {
        const int err = looked ? EINVAL : errno;
        ::close(fd);
        looked ? Fail(error, err, Shown(name) + " is not a plain file") : Fail(error, err, "cannot read", Shown(name));
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

bool OwnFolder::MakeFolder(const std::string& name, std::string* error) const {
    if (::mkdirat(fd_, name.c_str(), 0777) == 0) return true;
    return Fail(error, errno, "cannot make", Shown(name));
}

bool OwnFolder::RenameNoReplace(const std::string& from, const std::string& to, std::string* error) const {
#ifdef RENAME_NOREPLACE
    if (::renameat2(fd_, from.c_str(), fd_, to.c_str(), RENAME_NOREPLACE) == 0) return true;
#else
    // A C library without renameat2 (the browser's, whose files no other process shares):
    // the same refusal, looked at first.
    struct stat st {};
    if (::fstatat(fd_, to.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) return Fail(error, EEXIST, "cannot place", Shown(to));
    if (::renameat(fd_, from.c_str(), fd_, to.c_str()) == 0) return true;
#endif
    return Fail(error, errno, "cannot place", Shown(to));
}

bool OwnFolder::RemoveTree(const std::string& name, std::string* error) const {
    return RemoveAt(fd_, path_, name, 0, error);
}

std::string OwnFolder::Shown(const std::string& name) const { return ShownIn(path_, name); }

bool WriteAll(int fd, const void* bytes, std::size_t size) {
    const char* p = static_cast<const char*>(bytes);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace engine
