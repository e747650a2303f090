/*
 * Tells a PostgreSQL URI from a file path by its prefix, and rewrites a URI for messages with
 * password text replaced by ***.
 */
#include "tools/coupon_service/CouponDatabase.h"

#include <algorithm>
namespace coupons {

bool IsPostgresUri(const std::string& db) {
    return db.rfind("postgresql://", 0) == 0 || db.rfind("postgres://", 0) == 0;
}

std::string MaskedUri(const std::string& uri) {
    std::string out = uri;
    const size_t scheme = out.find("://");
    if (scheme == std::string::npos) return out;
    const size_t authorityStart = scheme + 3;
    const size_t authorityEnd = std::min(out.find_first_of("/?", authorityStart), out.size());
    // The last @ of the authority ends the user part: a password may hold @ unescaped.
    const size_t at = out.rfind('@', authorityEnd);
    // A colon counts only before the @: ann:s@x@host becomes ann:***@host, while in ann@host:5432
    // it belongs to the port and stays.
    if (at != std::string::npos && at >= authorityStart) {
        const size_t colon = out.find(':', authorityStart);
        if (colon != std::string::npos && colon < at) out.replace(colon + 1, at - colon - 1, "***");
    }
    // password=... among the query parameters.
    const size_t query = out.find('?');
    // at2 stands on the ? or & before a parameter; searching the rewritten text each round masks a
    // repeated password= as well.
    for (size_t at2 = query; at2 != std::string::npos && at2 < out.size(); at2 = out.find('&', at2 + 1)) {
        const size_t name = at2 + 1;
        if (out.compare(name, 9, "password=") == 0) {
            const size_t end = std::min(out.find('&', name), out.size());
            out.replace(name + 9, end - name - 9, "***");
        }
    }
    return out;
}

}  // namespace coupons
