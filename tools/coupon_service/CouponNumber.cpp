/*
 * Parses coupon numbers and level counts strictly, giving nullopt unless the whole text fits, and
 * masks numbers for the log. The level and form parsers hand their digits to ParseCouponNumber and
 * add their own checks.
 */
#include "tools/coupon_service/CouponNumber.h"

#include <cstdlib>
#include <limits>

namespace coupons {

std::optional<std::int32_t> ParseCouponNumber(std::string_view text) {
    const bool negative = !text.empty() && text.front() == '-';
    if (negative) text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    // Gathered as a negative value, which reaches the 32-bit minimum.
    std::int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 - (c - '0');
        // Checking after every digit keeps the 64-bit value from overflowing on long input.
        if (value < std::numeric_limits<std::int32_t>::min()) return std::nullopt;
    }
    if (!negative) {
        value = -value;
        // 2147483648 passes the loop, but only its negative fits 32 bits.
        if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

std::optional<int> ParseLevels(std::string_view text) {
    if (text.empty() || text.front() == '-') return std::nullopt;
    const std::optional<std::int32_t> n = ParseCouponNumber(text);
    if (!n || *n < 1 || *n > kMaxLevels) return std::nullopt;
    return *n;
}

std::optional<std::int32_t> ParseRedeemBody(std::string_view body) {
    constexpr std::string_view kField = "num=";
    if (!body.starts_with(kField)) return std::nullopt;
    return ParseCouponNumber(body.substr(kField.size()));
}

std::string MaskedCouponNumber(std::int32_t number) {
    // Widened first because the 32-bit minimum has no positive counterpart; 5 gives ***05.
    const std::int64_t last = std::llabs(static_cast<std::int64_t>(number)) % 100;
    return std::string("***") + static_cast<char>('0' + last / 10) + static_cast<char>('0' + last % 10);
}

}  // namespace coupons
