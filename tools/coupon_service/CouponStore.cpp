#include "tools/coupon_service/CouponStore.h"

#include "tools/coupon_service/CouponStoreError.h"

#include <sqlite3.h>

#include <string>

namespace coupons {
namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS coupons ("
    " number INTEGER PRIMARY KEY NOT NULL CHECK (number BETWEEN -2147483648 AND 2147483647),"
    " levels INTEGER NOT NULL CHECK (levels BETWEEN 1 AND 89),"
    " used_at TEXT)";

// Tables of anyone else: a file holding them is not ours to add a table to.
constexpr const char* kForeignTables =
    "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name <> 'coupons' AND name NOT LIKE 'sqlite_%'";

constexpr const char* kInsert = "INSERT INTO coupons (number, levels) VALUES (?1, ?2)";
constexpr const char* kList = "SELECT number, levels, used_at FROM coupons ORDER BY number";
constexpr const char* kRedeem =
    "UPDATE coupons SET used_at = strftime('%Y-%m-%dT%H:%M:%fZ', 'now')"
    " WHERE number = ?1 AND used_at IS NULL RETURNING levels";

// Another process (an `add` beside the server, a second server) holds the write lock
// only for one short statement; waiting this long rides that out.
constexpr int kBusyTimeoutMs = 5000;

// Resets a statement when the scope ends, whichever way it ends.
struct Reset {
    sqlite3_stmt* statement;
    ~Reset() {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
};

}  // namespace

CouponStore::CouponStore(std::filesystem::path file) : file_(std::move(file)) {
    const int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        const std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        Close();
        throw CouponStoreError(file_, "cannot open: " + message);
    }
    try {
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
        // SQLite quietly opens a write-protected file read-only; every redemption
        // would fail, so refuse it now.
        if (sqlite3_db_readonly(db_, "main") == 1) throw CouponStoreError(file_, "the file is read-only");
        // WAL lets `list` and `add` run beside a serving process; FULL makes a
        // redemption survive power loss, so no coupon is granted twice.
        Exec("PRAGMA journal_mode = WAL");
        Exec("PRAGMA synchronous = FULL");
        sqlite3_stmt* foreign = nullptr;
        if (sqlite3_prepare_v2(db_, kForeignTables, -1, &foreign, nullptr) != SQLITE_OK) Fail("cannot read");
        const bool theirs = sqlite3_step(foreign) == SQLITE_ROW && sqlite3_column_int(foreign, 0) > 0;
        sqlite3_finalize(foreign);
        if (theirs) throw CouponStoreError(file_, "holds tables of another program, not coupons");
        Exec(kCreateTable);
        for (auto [sql, into] : {std::pair{kInsert, &insert_}, {kList, &list_}, {kRedeem, &redeem_}})
            if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, into, nullptr) != SQLITE_OK)
                Fail("the coupon table is not as expected");
    } catch (...) {
        Close();
        throw;
    }
}

CouponStore::~CouponStore() { Close(); }

void CouponStore::Close() noexcept {
    for (sqlite3_stmt* s : {insert_, list_, redeem_}) sqlite3_finalize(s);
    insert_ = list_ = redeem_ = nullptr;
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

void CouponStore::Fail(const std::string& what) const {
    throw CouponStoreError(file_, what + ": " + sqlite3_errmsg(db_));
}

void CouponStore::Exec(const char* sql) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail("cannot use the file");
}

void CouponStore::Insert(const Coupon& coupon) {
    Reset reset{insert_};
    sqlite3_bind_int(insert_, 1, coupon.number);
    sqlite3_bind_int(insert_, 2, coupon.levels);
    const int rc = sqlite3_step(insert_);
    if (rc == SQLITE_CONSTRAINT_PRIMARYKEY)
        throw CouponStoreError(file_, "coupon " + std::to_string(coupon.number) + " exists already");
    if (rc != SQLITE_DONE) Fail("cannot add coupon " + std::to_string(coupon.number));
}

void CouponStore::Add(const Coupon& coupon) {
    std::lock_guard lock(mutex_);
    Insert(coupon);
}

void CouponStore::AddAll(const std::vector<Coupon>& coupons) {
    std::lock_guard lock(mutex_);
    Exec("BEGIN IMMEDIATE");
    try {
        for (const Coupon& c : coupons) Insert(c);
        Exec("COMMIT");
    } catch (...) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

std::vector<Coupon> CouponStore::List() const {
    std::lock_guard lock(mutex_);
    Reset reset{list_};
    std::vector<Coupon> out;
    int rc;
    while ((rc = sqlite3_step(list_)) == SQLITE_ROW) {
        Coupon c{sqlite3_column_int(list_, 0), sqlite3_column_int(list_, 1), std::nullopt};
        if (const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(list_, 2)))
            c.usedAt = std::string(text, static_cast<size_t>(sqlite3_column_bytes(list_, 2)));
        out.push_back(std::move(c));
    }
    if (rc != SQLITE_DONE) Fail("cannot list the coupons");
    return out;
}

int CouponStore::Redeem(std::int32_t number) {
    std::lock_guard lock(mutex_);
    Reset reset{redeem_};
    sqlite3_bind_int(redeem_, 1, number);
    int rc = sqlite3_step(redeem_);
    int levels = 0;
    if (rc == SQLITE_ROW) {
        levels = sqlite3_column_int(redeem_, 0);
        // The change commits when the statement runs to its end; only then is the
        // coupon spent.
        rc = sqlite3_step(redeem_);
    }
    if (rc != SQLITE_DONE) Fail("cannot redeem a coupon");
    return levels;
}

}  // namespace coupons
