#include "tools/coupon_service/CouponStore.h"

#include "tools/coupon_service/CouponStoreError.h"

#include <sqlite3.h>

#include <string>
#include <unordered_set>

namespace coupons {
namespace {

// PRAGMA user_version: 0 for a file of the first service (no campaigns), else the
// version of its table.
constexpr int kSchemaVersion = 2;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS coupons ("
    " number INTEGER PRIMARY KEY NOT NULL CHECK (number BETWEEN -2147483648 AND 2147483647),"
    " levels INTEGER NOT NULL CHECK (levels BETWEEN 1 AND 89),"
    " used_at TEXT)";
constexpr const char* kAddCampaign = "ALTER TABLE coupons ADD COLUMN campaign TEXT NOT NULL DEFAULT ''";

// Tables of anyone else: a file holding them is not ours to add a table to.
constexpr const char* kForeignTables =
    "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name <> 'coupons' AND name NOT LIKE 'sqlite_%'";
constexpr const char* kHasCampaign = "SELECT count(*) FROM pragma_table_info('coupons') WHERE name = 'campaign'";

constexpr const char* kInsert = "INSERT INTO coupons (number, levels, used_at, campaign) VALUES (?1, ?2, ?3, ?4)";
constexpr const char* kInsertNew =
    "INSERT INTO coupons (number, levels, campaign) VALUES (?1, ?2, ?3) ON CONFLICT (number) DO NOTHING";
constexpr const char* kList =
    "SELECT number, levels, used_at, campaign FROM coupons WHERE ?1 IS NULL OR campaign = ?1 ORDER BY number";
constexpr const char* kStats =
    "SELECT campaign, count(*), count(used_at), max(used_at) FROM coupons GROUP BY campaign ORDER BY campaign";
constexpr const char* kRedeem =
    "UPDATE coupons SET used_at = strftime('%Y-%m-%dT%H:%M:%fZ', 'now')"
    " WHERE number = ?1 AND used_at IS NULL RETURNING levels";

// Another process (an `add` beside the server, a second server) holds the write lock
// only for one short statement; waiting this long rides that out.
constexpr int kBusyTimeoutMs = 5000;

// Misses kept in memory: each client's latest only, and so many clients at most; past
// that, clients whose misses have all left the window go first, then any (an attacker
// with that many addresses has that many counts anyway).
constexpr size_t kMaxMissesPerClient = 1000;
constexpr size_t kMaxMissClients = 100'000;

// Resets a statement when the scope ends, whichever way it ends.
struct Reset {
    sqlite3_stmt* statement;
    ~Reset() {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
};

std::optional<std::string> TextColumn(sqlite3_stmt* s, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    if (!text) return std::nullopt;
    return std::string(text, static_cast<size_t>(sqlite3_column_bytes(s, column)));
}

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
        Migrate();
        for (auto [sql, into] : {std::pair{kInsert, &insert_}, {kInsertNew, &insertNew_}, {kList, &list_}, {kRedeem, &redeem_}})
            if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, into, nullptr) != SQLITE_OK)
                Fail("the coupon table is not as expected");
    } catch (...) {
        Close();
        throw;
    }
}

CouponStore::~CouponStore() { Close(); }

// One count from a query of one row.
static int CountOf(sqlite3* db, const char* sql, bool& ok) {
    sqlite3_stmt* s = nullptr;
    ok = sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW;
    const int n = ok ? sqlite3_column_int(s, 0) : 0;
    sqlite3_finalize(s);
    return n;
}

void CouponStore::Migrate() {
    bool ok = false;
    const int version = CountOf(db_, "PRAGMA user_version", ok);
    if (!ok) Fail("cannot read");
    if (version > kSchemaVersion)
        throw CouponStoreError(file_, "made by a newer quillmere-coupons (table version " + std::to_string(version) + ")");
    if (version == kSchemaVersion) return;
    if (CountOf(db_, kForeignTables, ok) > 0 || !ok) {
        if (!ok) Fail("cannot read");
        throw CouponStoreError(file_, "holds tables of another program, not coupons");
    }
    // The first service's table, or none: both end as the current one, in one step.
    Exec("BEGIN IMMEDIATE");
    try {
        Exec(kCreateTable);
        if (CountOf(db_, kHasCampaign, ok) == 0) {
            if (!ok) Fail("cannot read");
            Exec(kAddCampaign);
        }
        Exec(("PRAGMA user_version = " + std::to_string(kSchemaVersion)).c_str());
        Exec("COMMIT");
    } catch (...) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

void CouponStore::Close() noexcept {
    for (sqlite3_stmt* s : {insert_, insertNew_, list_, redeem_}) sqlite3_finalize(s);
    insert_ = insertNew_ = list_ = redeem_ = nullptr;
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
    if (coupon.usedAt) sqlite3_bind_text(insert_, 3, coupon.usedAt->data(), static_cast<int>(coupon.usedAt->size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(insert_, 4, coupon.campaign.data(), static_cast<int>(coupon.campaign.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(insert_);
    if (rc == SQLITE_CONSTRAINT_PRIMARYKEY)
        throw CouponStoreError(file_, "coupon " + std::to_string(coupon.number) + " exists already");
    if (rc != SQLITE_DONE) Fail("cannot add coupon " + std::to_string(coupon.number));
}

void CouponStore::Transaction(const std::function<void()>& body) {
    Exec("BEGIN IMMEDIATE");
    try {
        body();
        Exec("COMMIT");
    } catch (...) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

void CouponStore::Add(const Coupon& coupon) {
    std::lock_guard lock(mutex_);
    Insert(coupon);
}

void CouponStore::AddAll(const std::vector<Coupon>& coupons) {
    std::lock_guard lock(mutex_);
    Transaction([&] {
        for (const Coupon& c : coupons) Insert(c);
    });
}

std::vector<Coupon> CouponStore::AddNew(int count, int levels, const std::string& campaign,
                                        const std::function<std::int32_t()>& draw) {
    std::lock_guard lock(mutex_);
    std::vector<Coupon> made;
    made.reserve(static_cast<size_t>(std::max(count, 0)));
    Transaction([&] {
        while (static_cast<int>(made.size()) < count) {
            const std::int32_t number = draw();
            Reset reset{insertNew_};
            sqlite3_bind_int(insertNew_, 1, number);
            sqlite3_bind_int(insertNew_, 2, levels);
            sqlite3_bind_text(insertNew_, 3, campaign.data(), static_cast<int>(campaign.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(insertNew_) != SQLITE_DONE) Fail("cannot add the coupons");
            // Nothing inserted: the number was drawn before or is stored already.
            if (sqlite3_changes(db_) == 1) made.push_back(Coupon{number, levels, std::nullopt, campaign});
        }
    });
    return made;
}

std::vector<Coupon> CouponStore::List(const std::optional<std::string>& campaign) const {
    std::lock_guard lock(mutex_);
    Reset reset{list_};
    if (campaign) sqlite3_bind_text(list_, 1, campaign->data(), static_cast<int>(campaign->size()), SQLITE_TRANSIENT);
    std::vector<Coupon> out;
    int rc;
    while ((rc = sqlite3_step(list_)) == SQLITE_ROW)
        out.push_back(Coupon{sqlite3_column_int(list_, 0), sqlite3_column_int(list_, 1), TextColumn(list_, 2),
                             TextColumn(list_, 3).value_or("")});
    if (rc != SQLITE_DONE) Fail("cannot list the coupons");
    return out;
}

std::vector<CampaignStats> CouponStore::Stats() const {
    std::lock_guard lock(mutex_);
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db_, kStats, -1, &s, nullptr) != SQLITE_OK) Fail("cannot count the coupons");
    std::vector<CampaignStats> out;
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW)
        out.push_back({TextColumn(s, 0).value_or(""), sqlite3_column_int64(s, 1), sqlite3_column_int64(s, 2), TextColumn(s, 3)});
    sqlite3_finalize(s);
    if (rc != SQLITE_DONE) Fail("cannot count the coupons");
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

MissCount CouponStore::Misses(const std::string& client, std::chrono::seconds window) {
    std::lock_guard lock(missMutex_);
    const auto found = misses_.find(client);
    if (found == misses_.end()) return {};
    std::deque<Clock::time_point>& times = found->second;
    const Clock::time_point now = Clock::now();
    while (!times.empty() && times.front() <= now - window) times.pop_front();
    if (times.empty()) {
        misses_.erase(found);
        return {};
    }
    const auto left = std::chrono::ceil<std::chrono::seconds>(times.front() + window - now);
    return {static_cast<int>(times.size()), left};
}

void CouponStore::RecordMiss(const std::string& client, std::chrono::seconds window) {
    std::lock_guard lock(missMutex_);
    const Clock::time_point now = Clock::now();
    // Now and then, forget the clients whose misses have all left the window.
    if (now - lastSweep_ > window || misses_.size() >= kMaxMissClients) {
        for (auto it = misses_.begin(); it != misses_.end();)
            it = !it->second.empty() && it->second.back() > now - window ? std::next(it) : misses_.erase(it);
        while (misses_.size() >= kMaxMissClients) misses_.erase(misses_.begin());
        lastSweep_ = now;
    }
    std::deque<Clock::time_point>& times = misses_[client];
    times.push_back(now);
    if (times.size() > kMaxMissesPerClient) times.pop_front();
}

}  // namespace coupons
