#pragma once
// Coupon numbers in text: what the command line and the redemption form accept, and
// the masked form the request log shows.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace coupons {

// An optional minus sign, then one or more digits, within 32 bits. Leading zeros are
// dropped, as the game drops them ("012345678" is 12345678). Nothing else: no plus
// sign, no white space.
std::optional<std::int32_t> ParseCouponNumber(std::string_view text);

// The level count for the command line: a plain number from 1 to kMaxLevels.
inline constexpr int kMaxLevels = 89;
std::optional<int> ParseLevels(std::string_view text);

// The number of a redemption form body, which is exactly "num=" and a coupon number.
std::optional<std::int32_t> ParseRedeemBody(std::string_view body);

// "***78": the last two digits only, so a log line cannot be used to redeem a coupon
// and still lets an operator tell a player's two attempts apart roughly.
std::string MaskedCouponNumber(std::int32_t number);

}  // namespace coupons
