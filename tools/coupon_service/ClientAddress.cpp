#include "tools/coupon_service/ClientAddress.h"

#include "tools/coupon_service/CouponNumber.h"

#include <algorithm>
#include <array>

namespace coupons {
namespace ip = boost::asio::ip;
namespace {

// IPv4 addresses mapped into IPv6 count as the IPv4 address.
ip::address Plain(const ip::address& a) {
    if (a.is_v6() && a.to_v6().is_v4_mapped()) return ip::make_address_v4(ip::v4_mapped, a.to_v6());
    return a;
}

std::optional<ip::address> ParseAddress(std::string_view text) {
    // Only digits, hex, dots and colons: no zone ids, ports or brackets.
    if (text.empty() || text.size() > 45 ||
        text.find_first_not_of("0123456789abcdefABCDEF.:") != std::string_view::npos)
        return std::nullopt;
    boost::system::error_code ec;
    const ip::address a = ip::make_address(std::string(text), ec);
    if (ec) return std::nullopt;
    return Plain(a);
}

template <size_t N>
std::array<unsigned char, N> Masked(std::array<unsigned char, N> bytes, int prefix) {
    for (size_t i = 0; i < N; ++i) {
        const int keep = std::clamp(prefix - static_cast<int>(i) * 8, 0, 8);
        bytes[i] &= static_cast<unsigned char>(0xff00 >> keep);
    }
    return bytes;
}

ip::address MaskedAddress(const ip::address& a, int prefix) {
    if (a.is_v4()) return ip::address_v4(Masked(a.to_v4().to_bytes(), prefix));
    return ip::address_v6(Masked(a.to_v6().to_bytes(), prefix));
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

}  // namespace

bool AddressRange::Contains(const ip::address& a) const {
    const ip::address plain = Plain(a);
    return plain.is_v4() == base.is_v4() && MaskedAddress(plain, prefix) == base;
}

std::optional<AddressRange> ParseAddressRange(const std::string& text) {
    const size_t slash = text.find('/');
    const std::optional<ip::address> base = ParseAddress(std::string_view(text).substr(0, slash));
    if (!base) return std::nullopt;
    const int bits = base->is_v4() ? 32 : 128;
    int prefix = bits;
    if (slash != std::string::npos) {
        const std::string digits = text.substr(slash + 1);
        const std::optional<std::int32_t> n =
            digits.empty() || digits.size() > 3 || digits[0] == '-' ? std::nullopt : ParseCouponNumber(digits);
        if (!n || *n > bits) return std::nullopt;
        prefix = *n;
    }
    if (MaskedAddress(*base, prefix) != *base) return std::nullopt;
    return AddressRange{*base, prefix};
}

ip::address ForwardedClient(const ip::address& peer, std::string_view forwarded, const std::vector<AddressRange>& trusted) {
    const auto isTrusted = [&](const ip::address& a) {
        return std::any_of(trusted.begin(), trusted.end(), [&](const AddressRange& r) { return r.Contains(a); });
    };
    ip::address nearest = Plain(peer);
    if (!isTrusted(nearest) || forwarded.empty() || forwarded.size() > kMaxForwardedForBytes) return nearest;
    for (size_t end = forwarded.size();;) {
        if (end == 0) return nearest;  // an empty entry before a comma
        const size_t comma = forwarded.rfind(',', end - 1);
        const size_t start = comma == std::string_view::npos ? 0 : comma + 1;
        const std::optional<ip::address> entry = ParseAddress(Trim(forwarded.substr(start, end - start)));
        if (!entry) return nearest;
        if (!isTrusted(*entry)) return *entry;
        nearest = *entry;
        if (comma == std::string_view::npos) return nearest;
        end = comma;
    }
}

std::string ClientKey(const ip::address& client) {
    const ip::address plain = Plain(client);
    if (plain.is_v4()) return plain.to_string();
    return MaskedAddress(plain, 64).to_string() + "/64";
}

}  // namespace coupons
