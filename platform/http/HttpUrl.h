#pragma once
// http and https addresses as the game accepts them from settings and the command line:
// scheme, host (a name, an IPv4 address or a bracketed IPv6 one), an optional port of 1 to
// 65535 and an optional path; no user part, spaces, control characters or fragment.
#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct HttpUrl {
    std::string scheme;  // "http" or "https"
    std::string host;
    int port = 0;        // 0: the scheme's own
    std::string path;    // "" or starting with '/', query included

    // Why `text` is no such address; empty when it is one.
    static std::string Problem(std::string_view text);
    static std::optional<HttpUrl> Parse(std::string_view text);
};

}  // namespace platform
