#pragma once
// The studio's coupons on a PostgreSQL server, shared by any number of serving
// processes: each keeps a small pool of connections, and every call to the server has
// a deadline, so a server that is down or stuck costs a request at most that long and
// grants nothing. The misses of each client are counted in the database, so the limit
// holds across every process on it.
#include "tools/coupon_service/CouponDatabase.h"

#include <condition_variable>
#include <mutex>

typedef struct pg_conn PGconn;

namespace coupons {

struct PgOptions {
    int connections = 4;                        // the pool's size
    std::chrono::milliseconds deadline{1500};   // of one redemption, from the wait for a connection to its answer
    std::chrono::milliseconds setupDeadline{10'000};  // of opening, migrating and the commands' bulk work
};

class PgCouponStore : public CouponDatabase {
public:
    // Connects, makes the schema or migrates an older one. Throws CouponStoreError
    // (the URI shown with its password masked) when the server cannot be reached in
    // time, or holds a newer service's schema.
    PgCouponStore(std::string uri, PgOptions options = {});
    ~PgCouponStore() override;
    PgCouponStore(const PgCouponStore&) = delete;
    PgCouponStore& operator=(const PgCouponStore&) = delete;

    void Add(const Coupon& coupon) override;
    void AddAll(const std::vector<Coupon>& coupons) override;
    std::vector<Coupon> AddNew(int count, int levels, const std::string& campaign,
                               const std::function<std::int32_t()>& draw) override;
    std::vector<Coupon> List(const std::optional<std::string>& campaign = std::nullopt) const override;
    std::vector<CampaignStats> Stats() const override;
    int Redeem(std::int32_t number) override;
    MissCount Misses(const std::string& client, std::chrono::seconds window) override;
    void RecordMiss(const std::string& client, std::chrono::seconds window) override;
    int Concurrency() const override { return options_.connections; }
    std::string Name() const override { return masked_; }

private:
    using Clock = std::chrono::steady_clock;
    // Runs `work` on a pooled connection; a connection that broke before the work
    // could start (the server restarted since it was last used) is replaced once.
    template <class Work>
    auto OnConnection(Clock::time_point deadline, const char* what, Work&& work) const;
    PGconn* Acquire(Clock::time_point deadline, bool& reused) const;
    void Release(PGconn* conn, bool healthy) const;
    void Migrate();
    void CloseIdle() noexcept;

    std::string uri_;
    std::string masked_;
    PgOptions options_;
    mutable std::mutex mutex_;
    mutable std::condition_variable freed_;
    mutable std::vector<PGconn*> idle_;
    mutable int open_ = 0;
    mutable unsigned missesSinceSweep_ = 0;
};

}  // namespace coupons
