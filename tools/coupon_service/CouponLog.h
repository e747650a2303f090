#pragma once
// The server's request log: one line per request, never with a coupon number in the
// clear (see MaskedCouponNumber).
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace coupons {

// Receives whole lines without the line break; called from the server's io thread.
using LogSink = std::function<void(const std::string& line)>;

struct RequestRecord {
    std::string_view remoteAddress;
    std::string_view method;
    std::string_view path;  // these three shown as engine::EchoedValue shows outside values
    int status = 0;
    std::string outcome;  // "coupon ***78 granted 5", "no such path", ...
    std::optional<std::chrono::microseconds> took;  // unknown when the request was refused unread
};

// "2024-05-01T10:00:00Z 127.0.0.1 POST /Vorlance/SpendCoupon.php 200 coupon ***78 granted 5 (0.84 ms)"
std::string FormatLogLine(std::chrono::system_clock::time_point when, const RequestRecord& record);

}  // namespace coupons
