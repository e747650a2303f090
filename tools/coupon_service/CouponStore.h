#pragma once
// The studio's coupons in one SQLite file. Safe to share between threads, and between
// processes on the same file (a redemption in one is seen by the others at once). The
// misses of each client are counted in this process's memory only.
#include "tools/coupon_service/CouponDatabase.h"

#include <deque>
#include <filesystem>
#include <map>
#include <mutex>

struct sqlite3;
struct sqlite3_stmt;

namespace coupons {

class CouponStore : public CouponDatabase {
public:
    // Opens the file, making it when missing, and brings an older service's table up to
    // date. Throws CouponStoreError when it is no database, another program's database,
    // a newer service's, read-only, or cannot be opened.
    explicit CouponStore(std::filesystem::path file);
    ~CouponStore() override;
    CouponStore(const CouponStore&) = delete;
    CouponStore& operator=(const CouponStore&) = delete;

    void Add(const Coupon& coupon) override;
    void AddAll(const std::vector<Coupon>& coupons) override;
    std::vector<Coupon> AddNew(int count, int levels, const std::string& campaign,
                               const std::function<std::int32_t()>& draw) override;
    std::vector<Coupon> List(const std::optional<std::string>& campaign = std::nullopt) const override;
    std::vector<CampaignStats> Stats() const override;
    int Redeem(std::int32_t number) override;
    MissCount Misses(const std::string& client, std::chrono::seconds window) override;
    void RecordMiss(const std::string& client, std::chrono::seconds window) override;
    int Concurrency() const override { return 1; }
    std::string Name() const override { return file_.string(); }

    const std::filesystem::path& file() const { return file_; }

private:
    [[noreturn]] void Fail(const std::string& what) const;
    void Close() noexcept;
    void Exec(const char* sql);
    void Migrate();
    void Insert(const Coupon& coupon);
    void Transaction(const std::function<void()>& body);

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
    sqlite3_stmt* insertNew_ = nullptr;
    sqlite3_stmt* list_ = nullptr;
    sqlite3_stmt* redeem_ = nullptr;
    mutable std::mutex mutex_;  // one connection, one statement at a time

    using Clock = std::chrono::steady_clock;
    std::mutex missMutex_;
    std::map<std::string, std::deque<Clock::time_point>> misses_;
    Clock::time_point lastSweep_{};
};

}  // namespace coupons
