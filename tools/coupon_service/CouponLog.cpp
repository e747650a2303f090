/*
 * Builds the text of one request log line: UTC time to the second, client, method, path, status,
 * outcome and, when known, the time taken.
 */
#include "tools/coupon_service/CouponLog.h"

#include "engine/core/EchoedValue.h"

#include <cstdio>
#include <ctime>

namespace coupons {

std::string FormatLogLine(std::chrono::system_clock::time_point when, const RequestRecord& r) {
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
    using engine::EchoedValue;
    // The outcome goes in as given, so its builder must mask the number beforehand.
    std::string line = std::string(stamp) + " " + EchoedValue(r.remoteAddress) + " " + EchoedValue(r.method) + " " +
                       EchoedValue(r.path) + " " + std::to_string(r.status) + " " + r.outcome;
    if (r.took) {
        char took[32];
        // Microseconds to milliseconds: 840 prints as 0.84.
        std::snprintf(took, sizeof took, " (%.2f ms)", static_cast<double>(r.took->count()) / 1000.0);
        line += took;
    }
    return line;
}

}  // namespace coupons
