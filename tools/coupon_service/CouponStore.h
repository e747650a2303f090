#pragma once
// The studio's coupons in one SQLite file. Safe to share between threads, and between
// processes on the same file (a redemption in one is seen by the others at once).
#include "tools/coupon_service/Coupon.h"

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace coupons {

class CouponStore {
public:
    // Opens the file, making it when missing. Throws CouponStoreError when it is no
    // database, another program's database, read-only, or cannot be opened.
    explicit CouponStore(std::filesystem::path file);
    ~CouponStore();
    CouponStore(const CouponStore&) = delete;
    CouponStore& operator=(const CouponStore&) = delete;

    // Throws CouponStoreError when the number is taken already.
    void Add(const Coupon& coupon);
    void AddAll(const std::vector<Coupon>& coupons);  // all or none, in one transaction

    std::vector<Coupon> List() const;  // by number

    // Marks an unused coupon used and returns its levels; 0 when it is unknown or used.
    // The read and the mark are one statement, so of two redemptions at once exactly
    // one gets the levels. Throws CouponStoreError when the mark cannot be committed:
    // levels are only granted for a use on record.
    int Redeem(std::int32_t number);

    const std::filesystem::path& file() const { return file_; }

private:
    [[noreturn]] void Fail(const std::string& what) const;
    void Close() noexcept;
    void Exec(const char* sql);
    void Insert(const Coupon& coupon);

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
    sqlite3_stmt* list_ = nullptr;
    sqlite3_stmt* redeem_ = nullptr;
    mutable std::mutex mutex_;  // one connection, one statement at a time
};

}  // namespace coupons
