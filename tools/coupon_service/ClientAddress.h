#pragma once
// Whose request it is: the peer's address, or behind a trusted proxy the address the
// proxy names in X-Forwarded-For; and the key its misses are counted under.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace coupons {

// An IPv4 address (in the first four bytes) or an IPv6 one; IPv4 mapped into IPv6
// (::ffff:a.b.c.d) is taken as the IPv4 address.
struct IpAddress {
    std::array<unsigned char, 16> bytes{};
    bool v4 = false;
    std::string ToString() const;
    bool operator==(const IpAddress&) const = default;
};

// A plain address as written: dotted IPv4 or IPv6 without brackets, zone or port.
std::optional<IpAddress> ParseIpAddress(std::string_view text);

struct AddressRange {
    IpAddress base;  // its host bits zero
    int prefix = 0;
    bool Contains(const IpAddress& a) const;
};

// "10.0.0.0/8", "127.0.0.1" (one address), "fd00::/8"; nullopt for anything else,
// including host bits set past the prefix ("10.0.0.1/8").
std::optional<AddressRange> ParseAddressRange(const std::string& text);

// X-Forwarded-For fields above this length are not read: a proxy appends one address.
inline constexpr size_t kMaxForwardedForBytes = 1024;

// The client of a request from `peer` with the X-Forwarded-For value `forwarded` (the
// fields joined by commas, in order). Only a peer in `trusted` is believed; then the
// right-most address not in `trusted` is the client, as each trusted proxy appended
// the address it saw. An entry that is no plain address stops the walk, and the
// nearest trusted address is taken, since the client may write anything left of what
// the proxies appended.
IpAddress ForwardedClient(const IpAddress& peer, std::string_view forwarded, const std::vector<AddressRange>& trusted);

// IPv4 as written; IPv6 by its /64, which one subscriber usually holds whole.
std::string ClientKey(const IpAddress& client);

}  // namespace coupons
