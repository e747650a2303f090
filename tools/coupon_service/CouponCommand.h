#pragma once
// The quillmere-coupons command line: add, generate, list, stats, migrate and serve, each
// with --db FILE or --db postgresql://URI.
// Exit statuses: 0 done, 1 the command failed (an unusable database, a coupon that
// exists already, an address that cannot be bound), 2 bad usage.
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

namespace coupons {

inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kDefaultPort = 8642;

// Looks up an environment variable; nullopt when unset.
using Environment = std::function<std::optional<std::string>(const char* name)>;

// $XDG_DATA_HOME/quillmere-coupons/coupons.db, else ~/.local/share/quillmere-coupons/coupons.db
// (an empty or relative XDG_DATA_HOME counts as unset); nullopt when neither is usable.
std::optional<std::filesystem::path> DefaultDatabase(const Environment& environment);

struct ListenAddress {
    std::string host;
    int port = 0;
};
// "HOST:PORT" or "[IPv6]:PORT", the port 0 to 65535 (0: any free port).
std::optional<ListenAddress> ParseListenAddress(const std::string& text);

// A web origin as browsers send it: "http" or "https", "://", a host name or an IPv4 or
// bracketed IPv6 address, and an optional ":PORT" (1 to 65535); nothing after it, no
// slash. Returned in lower case, as a browser writes its Origin header.
std::optional<std::string> ParseOrigin(const std::string& text);

// Runs one command; serve returns when SIGINT or SIGTERM arrives.
int RunCouponCommand(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
                     const Environment& environment);

}  // namespace coupons
