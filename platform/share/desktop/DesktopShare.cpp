#include "platform/share/desktop/DesktopShare.h"

#include "engine/core/EchoedValue.h"

#include <cstdio>
#include <stdexcept>
#include <system_error>

namespace platform::share {

namespace fs = std::filesystem;

namespace {
// Percent-encodes a path for a URI, keeping the separators.
std::string EncodePath(const std::string& path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Unsigned, so that the shift below gives an index of 0 to 15 for bytes from 0x80 up: 0xC3
    // becomes "%C3".
    for (const unsigned char c : path) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '_' || c == '.' || c == '~' || c == '/';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}
}  // namespace

// The outbox path is built from appFolder_, which must therefore stay declared before outbox_.
DesktopShare::DesktopShare(const fs::path& appFolder, DesktopShareSettings settings)
    : appFolder_(fs::weakly_canonical(appFolder)), settings_(settings), outbox_(appFolder_ / "outbox") {}

Uri DesktopShare::getUriForFile(Activity&, const std::string& authority, const File& file) {
    // The folders on the way are resolved; the file itself is not, so a link in its place
    // is named as it is and refused when the share reads it.
    const fs::path given = fs::absolute(file.getPath()).lexically_normal();
    const fs::path full = given.has_filename() ? fs::weakly_canonical(given.parent_path()) / given.filename() : given;
    const fs::path inside = full.lexically_relative(appFolder_);
    if (inside.empty() || *inside.begin() == ".." || !given.has_filename())
        throw std::invalid_argument(engine::EchoedValue(full.string()) +
                                    " is outside the app's folder, which the file provider serves");
    return Uri{"content://" + authority + "/app/" + EncodePath(inside.generic_string()), full.string()};
}

void DesktopShare::startActivity(const Intent& intent) {
    std::string error;
    lastEntry_ = outbox_.Add(intent, &error);
    opened_ = false;
    if (lastEntry_.empty()) {
        // As a share sheet that failed to open: the game plays on.
        std::fprintf(stderr, "quillmere: the share was not recorded: %s\n", error.c_str());
        return;
    }
    if (!settings_.openFileManager) return;
    // The lookup is kept even when it finds no program.
    if (!opener_) opener_ = FolderOpener::FromEnvironment();
    opened_ = opener_->Open(lastEntry_);
}

}  // namespace platform::share
