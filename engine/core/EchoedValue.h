#pragma once
// A value from outside (a command line, a stored record, a file name) as a one-line
// message shows it: at most kEchoedValueChars characters, cut with "..." and never
// inside a UTF-8 character, with control characters and stray bytes written as \n, \r,
// \t or \xNN. A hostile value can then neither flood a log nor start a line of its own.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

inline constexpr std::size_t kEchoedValueChars = 60;

inline std::string EchoedValue(std::string_view value) {
    static constexpr char kHex[] = "0123456789abcdef";
    // The shown form of the character starting at `at`, and how many bytes it took.
    auto piece = [&](std::size_t at, std::string& out) -> std::size_t {
        const auto c = static_cast<unsigned char>(value[at]);
        if (c == '\n') return out = "\\n", 1;
        if (c == '\r') return out = "\\r", 1;
        if (c == '\t') return out = "\\t", 1;
        if (c == '\\') return out = "\\\\", 1;
        if (c >= 0x20 && c < 0x7f) return out.assign(1, static_cast<char>(c)), 1;
        // A whole, well-formed UTF-8 sequence of a printable character stays as it is.
        const std::size_t length = c >= 0xf0 && c < 0xf5 ? 4 : c >= 0xe0 ? 3 : c >= 0xc2 && c < 0xe0 ? 2 : 0;
        bool whole = length > 0 && at + length <= value.size();
        for (std::size_t k = 1; whole && k < length; ++k)
            whole = (static_cast<unsigned char>(value[at + k]) & 0xc0) == 0x80;
        // C1 controls (U+0080 to U+009F) are control characters too.
        if (whole && length == 2 && c == 0xc2 && static_cast<unsigned char>(value[at + 1]) < 0xa0) whole = false;
        if (whole) return out.assign(value.substr(at, length)), length;
        out = {'\\', 'x', kHex[c >> 4], kHex[c & 15]};
        return 1;
    };
    auto characters = [](const std::string& s) {
        std::size_t n = 0;
        for (char ch : s) n += (static_cast<unsigned char>(ch) & 0xc0) != 0x80;
        return n;
    };

    std::string shown, p;
    std::size_t count = 0, at = 0;
    // First as much as fits with room for "..."; then, if the rest fits too, all of it.
    while (at < value.size()) {
        const std::size_t used = piece(at, p);
        const std::size_t n = characters(p);
        if (count + n > kEchoedValueChars - 3) break;
        shown += p;
        count += n;
        at += used;
    }
    if (at == value.size()) return shown;
    std::string tail;
    std::size_t tailCount = count, rest = at;
    while (rest < value.size() && tailCount <= kEchoedValueChars) {
        const std::size_t used = piece(rest, p);
        tail += p;
        tailCount += characters(p);
        rest += used;
    }
    if (rest == value.size() && tailCount <= kEchoedValueChars) return shown + tail;
    return shown + "...";
}

// "preferences.db in /home/me/.local/share/quillmere": the file's name and its folder each
// echoed apart, so that a long folder never cuts off which file is meant.
inline std::string EchoedFile(const std::filesystem::path& file) {
    const std::string name = EchoedValue(file.filename().string());
    if (!file.has_parent_path()) return name;
    return name + " in " + EchoedValue(file.parent_path().string());
}

}  // namespace engine
