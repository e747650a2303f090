// quillmere-coupons: the studio's coupon store and the endpoint the game redeems at.
#include "tools/coupon_service/CouponCommand.h"

#include <cstdlib>
#include <iostream>

int main(int argc, char** argv) {
    return coupons::RunCouponCommand(argc, argv, std::cout, std::cerr, [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    });
}
