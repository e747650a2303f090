/*
 * Splits an http or https address into scheme, host, port and path, refusing what it can't take
 * with a phrase that says why. One routine does the work for both public functions, so an address
 * has a problem exactly when it can't be parsed. An empty phrase means success.
 */
#include "platform/http/HttpUrl.h"

#include <charconv>

namespace platform {

namespace {
bool HostChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
}
bool PathChar(char c) {
    // Printable ASCII but space, '#' (a fragment is no part of a request) and the
    // characters that are never literal in a URL.
    return c > 0x20 && c < 0x7F && c != '#' && c != '"' && c != '<' && c != '>' && c != '\\' && c != '^' &&
           c != '`' && c != '{' && c != '|' && c != '}';
}

// Fills `out` as it goes, so after a refusal it may hold some of the parts; Parse then drops it
// whole. The scheme must be in lower case.
std::string Split(std::string_view text, HttpUrl& out) {
    const size_t sep = text.find("://");
    if (sep == std::string_view::npos) return "is not an http:// or https:// address";
    out.scheme.assign(text.substr(0, sep));
    if (out.scheme != "http" && out.scheme != "https") return "is not an http:// or https:// address";
    std::string_view rest = text.substr(sep + 3);
    const size_t slash = rest.find_first_of("/?");
    // With no '/' or '?' the count is npos and the authority is all the rest. An '@' is refused
    // here only, so a path may hold one.
    std::string_view authority = rest.substr(0, slash);
    std::string_view path = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash);
    if (authority.find('@') != std::string_view::npos) return "must not carry a user name";
    std::string_view host = authority, port;
    // The brackets stay in the host: "[::1]:8080" gives host "[::1]" and port "8080". They also
    // keep the address's own colons from being taken for the port's.
    if (authority.starts_with('[')) {
        const size_t close = authority.find(']');
        if (close == std::string_view::npos) return "has an unclosed [ in its host";
        host = authority.substr(0, close + 1);
        for (char c : host.substr(1, host.size() - 2))
            if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == ':' || c == '.'))
                return "has a bad IPv6 host";
        if (host.size() <= 2) return "has no host";
        std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after[0] != ':') return "has something after its host";
            port = after.substr(1);
            if (port.empty()) return "has an empty port";
        }
    } else {
        const size_t colon = authority.find(':');
        if (colon != std::string_view::npos) {
            host = authority.substr(0, colon);
            port = authority.substr(colon + 1);
            if (port.empty()) return "has an empty port";
        }
        if (host.empty()) return "has no host";
        for (char c : host)
            if (!HostChar(c)) return "has a bad character in its host";
        if (host.front() == '.' || host.front() == '-' || host.find("..") != std::string_view::npos)
            return "has a bad host";
    }
    out.host.assign(host);
    if (!port.empty()) {
        int n = 0;
        auto [p, ec] = std::from_chars(port.data(), port.data() + port.size(), n);
        // Comparing `p` with the end refuses "80x" and "1:2", where the number stops early; an
        // overflow comes back in `ec`. Without a port, out.port keeps its 0.
        if (ec != std::errc() || p != port.data() + port.size() || n < 1 || n > 65535 || port[0] == '+')
            return "has a port that is not 1 to 65535";
        out.port = n;
    }
    // Bytes from 0x80 up fail too, whether char is signed or not, so other text must come
    // percent-encoded.
    for (char c : path)
        if (!PathChar(c)) return "has a space, a control character, a fragment or another bad character";
    out.path.assign(path);
    return {};
}
}  // namespace

std::string HttpUrl::Problem(std::string_view text) {
    HttpUrl url;
    return Split(text, url);
}

std::optional<HttpUrl> HttpUrl::Parse(std::string_view text) {
    HttpUrl url;
    if (!Split(text, url).empty()) return std::nullopt;
    return url;
}

}  // namespace platform
