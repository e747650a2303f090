#pragma once
// One coupon as the studio stores it.
#include <cstdint>
#include <optional>
#include <string>

namespace coupons {

struct Coupon {
    std::int32_t number = 0;          // as the game sends it: no leading zeros
    int levels = 0;                   // levels it unlocks, 1 to 89
    std::optional<std::string> usedAt;  // UTC time of its redemption; empty while unused
    std::string campaign = {};        // the campaign it was made for; empty when added alone
};

}  // namespace coupons
