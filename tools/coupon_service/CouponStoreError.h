#pragma once
// A coupon database that cannot be opened or used, or a change it refuses.
#include <filesystem>
#include <stdexcept>
#include <string>

namespace coupons {

class CouponStoreError : public std::runtime_error {
public:
    CouponStoreError(const std::filesystem::path& file, const std::string& what)
        : std::runtime_error(file.string() + ": " + what) {}
};

}  // namespace coupons
