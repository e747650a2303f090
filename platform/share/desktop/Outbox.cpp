#include "platform/share/desktop/Outbox.h"

#include "engine/app/OwnFolder.h"
#include "engine/core/EchoedValue.h"

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <vector>

namespace platform::share {

namespace fs = std::filesystem;
using engine::OwnFolder;

namespace {

// Numbers of at most 18 digits, so that the next one always parses.
constexpr unsigned long long kLastNumber = 999'999'999'999'999'999ULL;
// Games adding at once each take a number; past this many taken in a row something else
// fills the folder.
constexpr int kClaimAttempts = 1000;
// A half-written entry is seconds old at most; one older than this was left by a game that
// stopped mid-write, and goes. A younger one may be another game's, and is left alone.
constexpr double kStalePartSeconds = 600.0;

bool ParseNumber(std::string_view digits, unsigned long long& n) {
    if (digits.empty() || digits.size() > 18 || digits[0] == '0') return false;
    const auto [end, err] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    return err == std::errc() && end == digits.data() + digits.size();
}

std::string PartName(unsigned long long n) { return "." + std::to_string(n) + ".part"; }

bool IsPartName(const std::string& name) {
    unsigned long long n = 0;
    return name.size() > 6 && name[0] == '.' && name.ends_with(".part") &&
           ParseNumber(std::string_view(name).substr(1, name.size() - 6), n);
}

// The highest number of anything in the folder, entry or not.
unsigned long long Highest(const OwnFolder& box) {
    unsigned long long highest = 0, n = 0;
    for (const std::string& name : box.Names())
        if (ParseNumber(name, n)) highest = std::max(highest, n);
    return highest;
}

// Our numbered folders, oldest first. A link or a file under a number is not an entry of
// ours: never counted, never removed.
std::vector<unsigned long long> Entries(const OwnFolder& box) {
    std::vector<unsigned long long> entries;
    unsigned long long n = 0;
    for (const std::string& name : box.Names())
        if (ParseNumber(name, n) && box.KindOf(name) == OwnFolder::Kind::Folder) entries.push_back(n);
    std::sort(entries.begin(), entries.end());
    return entries;
}

std::string NoFreeNumber(const OwnFolder& box) { return "no free entry number in " + engine::EchoedValue(box.path().string()); }

bool IsStalePart(const OwnFolder& box, const std::string& name) {
    return box.KindOf(name) == OwnFolder::Kind::Folder && box.AgeSeconds(name) > kStalePartSeconds;
}

// Claims the first free number from `n` on by making its part folder: a folder made is
// this game's alone. False with the reason when none can be had.
bool ClaimPart(const OwnFolder& box, unsigned long long& n, std::string* why) {
    for (int attempt = 0; attempt < kClaimAttempts && n <= kLastNumber; ++attempt, ++n) {
        if (box.KindOf(std::to_string(n)) != OwnFolder::Kind::Missing) continue;
        const std::string part = PartName(n);
        if (IsStalePart(box, part)) box.RemoveTree(part, why);
        if (box.MakeFolder(part, why)) return true;
        if (errno != EEXIST) return false;
    }
    *why = NoFreeNumber(box);
    return false;
}

// Renames the written part to a number above everything there when it is placed: a number
// counted before the part was written may have been placed and pruned since by other games,
// and reusing it would put the newest share first in line to go.
bool Place(const OwnFolder& box, const std::string& part, unsigned long long& n, std::string* why) {
    for (int attempt = 0; attempt < kClaimAttempts; ++attempt) {
        n = std::max(n, Highest(box) + 1);
        if (n > kLastNumber) break;
        if (box.RenameNoReplace(part, std::to_string(n), why)) return true;
        if (errno != EEXIST && errno != ENOTEMPTY) return false;  // another game placed it first: count again
    }
    *why = NoFreeNumber(box);
    return false;
}

// The attachment's name in the entry: the file's own, never the record's.
std::string AttachmentName(const fs::path& file) {
    const std::string name = file.filename().string();
    return name.empty() || name == "intent.json" || name[0] == '.' ? "attachment" : name;
}

// Writes `size` bytes into the new file `name` of `dir`.
bool WriteNew(const OwnFolder& dir, const std::string& name, const char* bytes, std::size_t size, std::string* why) {
    const int out = dir.CreateFile(name, why);
    if (out < 0) return false;
    const bool written = engine::WriteAll(out, bytes, size);
    const int err = errno;
    if (::close(out) != 0 || !written) {
        const char* reason = std::strerror(written ? errno : err);
        *why = "cannot write " + dir.Shown(name) + ": " + reason;
        return false;
    }
    return true;
}

// Copies the open file `from` into the new file `name` of `dir`.
bool CopyNew(int from, const OwnFolder& dir, const std::string& name, std::string* why) {
    const int out = dir.CreateFile(name, why);
    if (out < 0) return false;
    char buffer[1 << 16];
    bool copied = true;
    for (;;) {
        const ssize_t n = ::read(from, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 || !engine::WriteAll(out, buffer, static_cast<std::size_t>(n))) {
            const char* reason = std::strerror(errno);
            *why = std::string(n < 0 ? "cannot read the file for " : "cannot write ") + dir.Shown(name) + ": " + reason;
            copied = false;
            break;
        }
    }
    if (::close(out) != 0 && copied) {
        const char* reason = std::strerror(errno);
        *why = "cannot write " + dir.Shown(name) + ": " + reason;
        copied = false;
    }
    return copied;
}

// An open file descriptor, closed when it goes.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

Outbox::Outbox(fs::path folder, std::size_t kept) : folder_(std::move(folder)), kept_(std::max<std::size_t>(kept, 1)) {
    std::string ignored;
    const OwnFolder box = Open(false, &ignored);
    if (box.isOpen()) count_ = Entries(box).size();
}

OwnFolder Outbox::Open(bool make, std::string* why) const {
    // The app's folder is the player's to place; the outbox in it is ours, never a link.
    const OwnFolder parent = OwnFolder::Open(folder_.parent_path(), why);
    return parent.isOpen() ? parent.Folder(folder_.filename().string(), make, why) : OwnFolder();
}

fs::path Outbox::Add(const Intent& intent, std::string* error) {
    std::string why;
    auto fail = [&] {
        if (error) *error = why;
        return fs::path();
    };
    const OwnFolder box = Open(true, &why);
    if (!box.isOpen()) return fail();

    nlohmann::ordered_json record;
    record["action"] = intent.action();
    record["type"] = intent.type();
    nlohmann::ordered_json extras = nlohmann::ordered_json::array();
    Descriptor attachment;  // the attached file, open for reading
    std::string attachmentName;
    for (const Intent::Extra& e : intent.extras()) {
        nlohmann::ordered_json x;
        x["name"] = e.name;
        if (e.uri) {
            x["uri"] = e.uri->text;
            // Only a plain file is copied, as the phone streams one. A link in its place is not
            // followed: the share fails rather than send what the link points to.
            const fs::path& file = e.uri->file;
            const OwnFolder from = attachment.fd < 0 && !file.empty() ? OwnFolder::Open(file.parent_path(), &why) : OwnFolder();
            const OwnFolder::Kind kind = from.isOpen() ? from.KindOf(file.filename().string()) : OwnFolder::Kind::Missing;
            if (kind == OwnFolder::Kind::File || kind == OwnFolder::Kind::Link) {
                attachment.fd = from.OpenFile(file.filename().string(), &why);
                if (attachment.fd < 0) return fail();
                attachmentName = AttachmentName(file);
                x["file"] = attachmentName;
            }
        } else {
            x["value"] = e.text;
        }
        extras.push_back(std::move(x));
    }
    record["extras"] = std::move(extras);
    const std::string text = record.dump(1) + '\n';

    // Written under a name no reader counts, then renamed into place. Several games may add
    // at once: the part's folder claims its number, and the rename never replaces anything.
    unsigned long long n = std::max(Highest(box), last_) + 1;
    if (!ClaimPart(box, n, &why)) return fail();
    const std::string part = PartName(n);
    auto abandon = [&] {
        std::string ignored;
        box.RemoveTree(part, &ignored);
        return fail();
    };
    const OwnFolder entry = box.Folder(part, false, &why);
    if (!entry.isOpen() || !WriteNew(entry, "intent.json", text.data(), text.size(), &why)) return abandon();
    if (attachment.fd >= 0 && !CopyNew(attachment.fd, entry, attachmentName, &why)) return abandon();
    if (!Place(box, part, n, &why)) return abandon();
    last_ = n;

    // Only numbered folders of ours go, oldest first, and whatever is in them without
    // following a link; another game pruning at once may have taken one already. Parts
    // left by a game that stopped mid-write go too.
    const std::vector<unsigned long long> entries = Entries(box);
    const std::size_t over = entries.size() > kept_ ? entries.size() - kept_ : 0;
    std::string ignored;
    for (std::size_t i = 0; i < over; ++i) box.RemoveTree(std::to_string(entries[i]), &ignored);
    for (const std::string& name : box.Names())
        if (IsPartName(name) && IsStalePart(box, name)) box.RemoveTree(name, &ignored);
    count_ = Entries(box).size();  // what is really left, should a removal have failed
    return box.path() / std::to_string(n);
}

}  // namespace platform::share
