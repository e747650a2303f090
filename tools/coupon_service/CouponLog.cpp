#include "tools/coupon_service/CouponLog.h"

#include <cstdio>
#include <ctime>

namespace coupons {
namespace {

constexpr size_t kMaxPathShown = 80;

std::string Printable(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size() && i < kMaxPathShown; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c > ' ' && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        }
    }
    if (text.size() > kMaxPathShown) out += "...";
    return out;
}

}  // namespace

std::string FormatLogLine(std::chrono::system_clock::time_point when, const RequestRecord& r) {
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
    std::string line = std::string(stamp) + " " + Printable(r.remoteAddress) + " " + Printable(r.method) + " " +
                       Printable(r.path) + " " + std::to_string(r.status) + " " + r.outcome;
    if (r.took) {
        char took[32];
        std::snprintf(took, sizeof took, " (%.2f ms)", static_cast<double>(r.took->count()) / 1000.0);
        line += took;
    }
    return line;
}

}  // namespace coupons
