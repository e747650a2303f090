#pragma once
// What the service keeps, whichever database keeps it: the coupons, their campaigns,
// and the recent misses of each client. The HTTP side and the commands see only this;
// a SQLite file (CouponStore) and a PostgreSQL server (PgCouponStore) implement it.
#include "tools/coupon_service/Coupon.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace coupons {

struct CampaignStats {
    std::string campaign;  // empty: the coupons added one by one
    long made = 0;
    long used = 0;
    std::optional<std::string> lastUse;  // UTC time of the latest redemption
};

struct MissCount {
    int misses = 0;                     // within the window, up to now
    std::chrono::seconds clearsIn{0};   // until the oldest of them leaves the window
};

class CouponDatabase {
public:
    virtual ~CouponDatabase() = default;

    // Throws CouponStoreError when the number is taken already.
    virtual void Add(const Coupon& coupon) = 0;
    // All or none, in one transaction, used times and campaigns as given; throws
    // CouponStoreError naming a number that is taken already.
    virtual void AddAll(const std::vector<Coupon>& coupons) = 0;
    // Makes `count` coupons of numbers from `draw`, skipping any number drawn twice or
    // stored already, in one transaction; returns them in the order made.
    virtual std::vector<Coupon> AddNew(int count, int levels, const std::string& campaign,
                                       const std::function<std::int32_t()>& draw) = 0;

    // By number; only one campaign's when given.
    virtual std::vector<Coupon> List(const std::optional<std::string>& campaign = std::nullopt) const = 0;
    virtual std::vector<CampaignStats> Stats() const = 0;  // by campaign name

    // Marks an unused coupon used and returns its levels; 0 when it is unknown or used.
    // The read and the mark are one statement, so of two redemptions at once, in this
    // process or another, exactly one gets the levels. Throws CouponStoreError when the
    // mark cannot be committed: levels are only granted for a use on record.
    virtual int Redeem(std::int32_t number) = 0;

    // Failed redemptions of one client (an address, see ClientKey) in the last `window`.
    virtual MissCount Misses(const std::string& client, std::chrono::seconds window) = 0;
    virtual void RecordMiss(const std::string& client, std::chrono::seconds window) = 0;

    // Redemptions it can carry at once: the server runs this many store threads at least.
    virtual int Concurrency() const = 0;
    // For messages: the file, or the connection URI with its password masked.
    virtual std::string Name() const = 0;
};

// Whether --db names a PostgreSQL server (a libpq connection URI) rather than a file.
bool IsPostgresUri(const std::string& db);

// The URI with any password replaced by "***", in the user part and in the query.
std::string MaskedUri(const std::string& uri);

}  // namespace coupons
