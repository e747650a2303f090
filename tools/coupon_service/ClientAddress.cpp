/*
 * Turns address text into comparable values and uses them to decide which client a request belongs
 * to. ParseIpAddress gives each address one form, with IPv4 in the first four bytes and the rest
 * zero, so that plain equality works everywhere else. Masked cuts an address down to its network;
 * range parsing, range matching and the client key all rest on it. ForwardedClient starts at the
 * peer and walks the forwarded list from right to left for as long as the entries are in trusted
 * ranges.
 */
#include "tools/coupon_service/ClientAddress.h"

#include "tools/coupon_service/CouponNumber.h"

#include <arpa/inet.h>

#include <algorithm>

namespace coupons {
namespace {

// Zeroes the bits past the prefix. With prefix 20, bytes 0 and 1 keep 8 bits (0xff), byte 2 keeps
// 4 (0xff00 >> 4 cast to a byte is 0xf0) and the others keep none.
IpAddress Masked(IpAddress a, int prefix) {
    for (size_t i = 0; i < a.bytes.size(); ++i) {
        const int keep = std::clamp(prefix - static_cast<int>(i) * 8, 0, 8);
        a.bytes[i] &= static_cast<unsigned char>(0xff00 >> keep);
    }
    return a;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

}  // namespace

std::string IpAddress::ToString() const {
    char text[INET6_ADDRSTRLEN] = {};
    ::inet_ntop(v4 ? AF_INET : AF_INET6, bytes.data(), text, sizeof text);
    return text;
}

std::optional<IpAddress> ParseIpAddress(std::string_view text) {
    // Only digits, hex, dots and colons: no zone ids, ports or brackets.
    if (text.empty() || text.size() >= INET6_ADDRSTRLEN ||
        text.find_first_not_of("0123456789abcdefABCDEF.:") != std::string_view::npos)
        return std::nullopt;
    const std::string s(text);
    IpAddress a;
    if (::inet_pton(AF_INET, s.c_str(), a.bytes.data()) == 1) {
        a.v4 = true;
        return a;
    }
    if (::inet_pton(AF_INET6, s.c_str(), a.bytes.data()) != 1) return std::nullopt;
    static constexpr unsigned char kMapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
    if (std::equal(std::begin(kMapped), std::end(kMapped), a.bytes.begin())) {
        std::copy(a.bytes.begin() + 12, a.bytes.end(), a.bytes.begin());
        // Without clearing the rest, a mapped address would not equal the same address written as
        // dotted IPv4.
        std::fill(a.bytes.begin() + 4, a.bytes.end(), 0);
        a.v4 = true;
    }
    return a;
}

bool AddressRange::Contains(const IpAddress& a) const {
    return a.v4 == base.v4 && Masked(a, prefix) == base;
}

std::optional<AddressRange> ParseAddressRange(const std::string& text) {
    const size_t slash = text.find('/');
    const std::optional<IpAddress> base = ParseIpAddress(std::string_view(text).substr(0, slash));
    if (!base) return std::nullopt;
    const int bits = base->v4 ? 32 : 128;
    int prefix = bits;
    if (slash != std::string::npos) {
        const std::string digits = text.substr(slash + 1);
        const std::optional<std::int32_t> n =
            digits.empty() || digits.size() > 3 || digits[0] == '-' ? std::nullopt : ParseCouponNumber(digits);
        if (!n || *n > bits) return std::nullopt;
        prefix = *n;
    }
    if (Masked(*base, prefix) != *base) return std::nullopt;
    return AddressRange{*base, prefix};
}

IpAddress ForwardedClient(const IpAddress& peer, std::string_view forwarded, const std::vector<AddressRange>& trusted) {
    const auto isTrusted = [&](const IpAddress& a) {
        return std::any_of(trusted.begin(), trusted.end(), [&](const AddressRange& r) { return r.Contains(a); });
    };
    IpAddress nearest = peer;
    if (!isTrusted(nearest) || forwarded.empty() || forwarded.size() > kMaxForwardedForBytes) return nearest;
    for (size_t end = forwarded.size();;) {
        if (end == 0) return nearest;  // an empty entry before a comma
        // Searching from end - 1 steps over the comma found last time.
        const size_t comma = forwarded.rfind(',', end - 1);
        const size_t start = comma == std::string_view::npos ? 0 : comma + 1;
        const std::optional<IpAddress> entry = ParseIpAddress(Trim(forwarded.substr(start, end - start)));
        if (!entry) return nearest;
        if (!isTrusted(*entry)) return *entry;
        nearest = *entry;
        if (comma == std::string_view::npos) return nearest;
        end = comma;
    }
}

std::string ClientKey(const IpAddress& client) {
    if (client.v4) return client.ToString();
    // 2001:db8:1:2:3::9 gives "2001:db8:1:2::/64".
    return Masked(client, 64).ToString() + "/64";
}

}  // namespace coupons
