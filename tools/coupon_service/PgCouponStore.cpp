// libpq without blocking: each connection is non-blocking and every wait is a poll with
// the caller's deadline, so nothing here waits on the server longer than it was given.
// Every statement is a constant with bound parameters.
#include "tools/coupon_service/PgCouponStore.h"

#include "tools/coupon_service/CouponStoreError.h"

#include <libpq-fe.h>
#include <poll.h>

#include <cerrno>
#include <cstring>
#include <set>
#include <utility>
#include <stdexcept>

namespace coupons {
namespace {

using Clock = std::chrono::steady_clock;

// Must equal the number of entries in kMigrations, since Migrate uses the stored version as the
// index of the next entry to run. A new version goes at the end; databases already past an entry
// skip it, so changing an old one would not reach them.
constexpr int kSchemaVersion = 2;
// Taken for the migration, so that services starting together migrate one at a time.
constexpr const char* kMigrationLock = "SELECT pg_advisory_xact_lock(4242017)";

// What each version adds to the one before it.
const std::vector<std::vector<const char*>> kMigrations = {
    {"CREATE TABLE coupons (number integer PRIMARY KEY, levels integer NOT NULL CHECK (levels BETWEEN 1 AND 89),"
     " used_at timestamptz)"},
    {"ALTER TABLE coupons ADD COLUMN campaign text NOT NULL DEFAULT ''",
     "CREATE INDEX coupons_by_campaign ON coupons (campaign)",
     "CREATE TABLE misses (client text NOT NULL, at timestamptz NOT NULL DEFAULT now())",
     "CREATE INDEX misses_by_client ON misses (client, at)"},
};

// Pasted into the statements below as adjacent string literals, so the column must itself be a
// literal. The result is UTC text with milliseconds, the shape the SQLite store writes, and a null
// time stays null.
#define QM_UTC(column) "to_char(" column " AT TIME ZONE 'UTC', 'YYYY-MM-DD\"T\"HH24:MI:SS.MS\"Z\"')"
// Test and change are one statement, so two redemptions of the same number cannot both get a row:
// the second waits for the first one's row lock, then finds used_at set and matches nothing.
constexpr const char* kRedeem =
    "UPDATE coupons SET used_at = now() WHERE number = $1 AND used_at IS NULL RETURNING levels";
// A null $3 stores an unused coupon. The cast lets the time travel as text like the other
// parameters.
constexpr const char* kInsert =
    "INSERT INTO coupons (number, levels, used_at, campaign) VALUES ($1, $2, $3::timestamptz, $4)";
// Numbers drawn in a batch (an array of our own integers); those stored already are
// skipped and the rest come back.
constexpr const char* kInsertNew =
    "INSERT INTO coupons (number, levels, campaign) SELECT unnest($1::integer[]), $2, $3"
    " ON CONFLICT (number) DO NOTHING RETURNING number";
// A null $1 lists every campaign. An empty string is a value like any other and lists the coupons
// whose campaign is empty.
constexpr const char* kList = "SELECT number, levels, " QM_UTC("used_at") ", campaign FROM coupons"
                              " WHERE $1::text IS NULL OR campaign = $1 ORDER BY number";
// count(used_at) skips nulls, so it gives the redeemed coupons beside the total from count(*).
constexpr const char* kStats = "SELECT campaign, count(*), count(used_at), " QM_UTC("max(used_at)")
                               " FROM coupons GROUP BY campaign ORDER BY campaign";
// Gives the misses still in the window and the whole seconds until the oldest leaves it, rounded
// up. With a window of 600 and the oldest miss 200.4 seconds ago, 399.6 becomes 400. Without
// misses min(at) is null and coalesce makes it 0, which Long can parse.
constexpr const char* kMisses =
    "SELECT count(*), coalesce(ceil(extract(epoch FROM min(at) + make_interval(secs => $2::float8) - now())), 0)::integer"
    " FROM misses WHERE client = $1 AND at > now() - make_interval(secs => $2::float8)";
constexpr const char* kRecordMiss = "INSERT INTO misses (client) VALUES ($1)";
constexpr const char* kSweepMisses = "DELETE FROM misses WHERE at <= now() - make_interval(secs => $1::float8)";
#undef QM_UTC
// Every so many misses one process clears the old ones of every client.
constexpr unsigned kSweepEvery = 256;
// Most numbers AddNew sends in one statement, which bounds the array text and the work done under
// one deadline.
constexpr size_t kBatch = 1000;

// The server ends what a vanished client left: a statement past this, a transaction
// idle past that.
constexpr const char* kSessionOptions =
    "-c statement_timeout=5000 -c idle_in_transaction_session_timeout=10000 -c client_min_messages=warning";

// A failed call: `lost` when the connection cannot be used again.
struct PgFault : std::runtime_error {
    PgFault(const std::string& what, bool lostConnection, std::string state = {})
        : std::runtime_error(what), lost(lostConnection), sqlState(std::move(state)) {}
    // Decides two things in OnConnection: a lost connection is closed instead of pooled, and if it
    // came from the pool the work may be tried once more.
    bool lost;
    // The server's five-character error code, empty when the failure arose on this side.
    std::string sqlState;
};

// libpq's messages run over several lines (DETAIL, HINT); the first says what failed.
std::string FirstLine(const char* message) {
    std::string s = message ? message : "";
    s = s.substr(0, s.find('\n'));
    return s.empty() ? "unknown error" : s;
}

// Returns when the socket is ready for one of the events or has an error, which the next libpq
// call then reports. A timeout counts as a lost connection, because the statement may still be
// running and its late answer would be taken for the next one's.
void Wait(PGconn* c, short events, Clock::time_point deadline) {
    const int fd = PQsocket(c);
    if (fd < 0) throw PgFault("no connection", true);
    for (;;) {
        // Rounded up, so 0.3 ms left polls for 1 ms instead of counting as expired. It is worked
        // out anew on each pass, so a signal that interrupts poll does not extend the wait.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) throw PgFault("no answer in time", true);
        pollfd p{fd, events, 0};
        const int n = ::poll(&p, 1, static_cast<int>(left));
        if (n > 0) return;
        if (n < 0 && errno != EINTR) throw PgFault(std::string("poll: ") + std::strerror(errno), true);
    }
}

// Opens a connection within the deadline; the caller owns it and must PQfinish it. On any failure
// it is finished here, as libpq needs even for a connection that did not succeed.
PGconn* Connect(const std::string& uri, Clock::time_point deadline) {
    const char* keys[] = {"dbname", "application_name", "options", nullptr};
    const char* values[] = {uri.c_str(), "quillmere-coupons", kSessionOptions, nullptr};
    // The last argument lets dbname hold a whole connection URI. Later keywords win over earlier
    // ones, so the application name and session options here replace any given in the URI.
    PGconn* c = PQconnectStartParams(keys, values, 1);
    if (!c) throw PgFault("out of memory", true);
    try {
        if (PQstatus(c) == CONNECTION_BAD) throw PgFault(FirstLine(PQerrorMessage(c)), true);
        // libpq asks that a fresh connection be treated as if PQconnectPoll had just returned
        // PGRES_POLLING_WRITING, so the first step waits for the socket to be writable. Wait
        // fetches the socket each time because it can change between steps.
        for (PostgresPollingStatusType state = PGRES_POLLING_WRITING; state != PGRES_POLLING_OK; state = PQconnectPoll(c)) {
            if (state == PGRES_POLLING_FAILED) throw PgFault(FirstLine(PQerrorMessage(c)), true);
            Wait(c, state == PGRES_POLLING_READING ? POLLIN : POLLOUT, deadline);
        }
        // Without this, sending a large statement could block inside libpq, beyond the reach of
        // the deadline.
        if (PQsetnonblocking(c, 1) != 0) throw PgFault(FirstLine(PQerrorMessage(c)), true);
    } catch (...) {
        PQfinish(c);
        throw;
    }
    return c;
}

// A result, cleared at the end of its scope.
class Result {
public:
    explicit Result(PGresult* r = nullptr) : r_(r) {}
    Result(Result&& o) noexcept : r_(std::exchange(o.r_, nullptr)) {}
    // The swap hands the old result to the temporary, whose destructor clears it. Exec relies on
    // this when it replaces one kept result with the next.
    Result& operator=(Result&& o) noexcept {
        std::swap(r_, o.r_);
        return *this;
    }
    ~Result() { PQclear(r_); }
    int Rows() const { return PQntuples(r_); }
    bool Null(int row, int column) const { return PQgetisnull(r_, row, column) == 1; }
    std::string Text(int row, int column) const { return PQgetvalue(r_, row, column); }
    // A null column reads as empty text, on which stol throws, so callers check Null first or use
    // a query that cannot return null there.
    long Long(int row, int column) const { return std::stol(Text(row, column)); }
    std::optional<std::string> Optional(int row, int column) const {
        return Null(row, column) ? std::nullopt : std::optional(Text(row, column));
    }

private:
    PGresult* r_;
};

using Params = std::vector<std::optional<std::string>>;

// One statement with text parameters, by the deadline. Throws PgFault when it fails.
Result Exec(PGconn* c, const char* sql, const Params& params, Clock::time_point deadline) {
    std::vector<const char*> values;
    // These pointers refer into params, which must stay unchanged until the send below. An empty
    // optional becomes a null pointer, which libpq sends as SQL NULL.
    for (const auto& p : params) values.push_back(p ? p->c_str() : nullptr);
    if (!PQsendQueryParams(c, sql, static_cast<int>(values.size()), nullptr, values.data(), nullptr, nullptr, 0))
        throw PgFault(FirstLine(PQerrorMessage(c)), PQstatus(c) != CONNECTION_OK);
    // PQflush returns 1 while data is left to send. Input is read as well, since a server blocked
    // on sending to us would stop reading and neither side would move on.
    for (int flushed; (flushed = PQflush(c)) != 0;) {
        if (flushed < 0) throw PgFault(FirstLine(PQerrorMessage(c)), true);
        Wait(c, POLLIN | POLLOUT, deadline);
        if (!PQconsumeInput(c)) throw PgFault(FirstLine(PQerrorMessage(c)), true);
    }
    Result kept;
    std::optional<PgFault> fault;
    // Results are read until PQgetResult returns null, even after an error, because libpq accepts
    // no new statement on the connection before that. The first fault is kept and thrown after the
    // loop.
    for (;;) {
        while (PQisBusy(c)) {
            Wait(c, POLLIN, deadline);
            if (!PQconsumeInput(c)) throw PgFault(FirstLine(PQerrorMessage(c)), true);
        }
        PGresult* r = PQgetResult(c);
        if (!r) break;
        const ExecStatusType status = PQresultStatus(r);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK && !fault) {
            const char* state = PQresultErrorField(r, PG_DIAG_SQLSTATE);
            fault.emplace(FirstLine(PQresultErrorMessage(r)), PQstatus(c) != CONNECTION_OK, state ? state : "");
        }
        kept = Result(r);
    }
    if (fault) throw *fault;
    if (PQstatus(c) != CONNECTION_OK) throw PgFault(FirstLine(PQerrorMessage(c)), true);
    return kept;
}

constexpr const char* kUniqueViolation = "23505";

}  // namespace

// Runs work on a pooled connection, hands the connection back and turns a PgFault into
// CouponStoreError. A pooled connection may have died while idle, so a loss there gets one more
// attempt; a new one gets none. Work can therefore run twice and must build its state afresh each
// time. It must also return a value, hence the "return 0" in callers with nothing to give.
template <class Work>
auto PgCouponStore::OnConnection(Clock::time_point deadline, const char* what, Work&& work) const {
    for (int attempt = 0;; ++attempt) {
        bool reused = false;
        PGconn* c = nullptr;
        try {
            c = Acquire(deadline, reused);
            auto result = work(c);
            Release(c, true);
            return result;
        } catch (const PgFault& f) {
            // A connection stays pooled only when it is as a new one would be.
            if (c) Release(c, !f.lost && PQtransactionStatus(c) == PQTRANS_IDLE);
            // A redemption sent again on a new connection cannot grant twice: if the
            // first went through, the second finds the coupon used.
            if (f.lost && reused && attempt == 0 && Clock::now() < deadline) continue;
            // The message goes out without the "cannot ..." prefix, so a duplicate reads "coupon 7
            // exists already" after the database's name.
            if (f.sqlState == kUniqueViolation) throw CouponStoreError(masked_, f.what());
            throw CouponStoreError(masked_, std::string(what) + ": " + f.what());
        } catch (...) {
            // The work's own failure (its draw of numbers) may leave a transaction open.
            if (c) Release(c, false);
            throw;
        }
    }
}

// masked_ is made from uri_, so uri_ must stay declared before it in the class. Migrate already
// borrows a connection, so everything Acquire uses must be initialized by then.
PgCouponStore::PgCouponStore(std::string uri, PgOptions options)
    : uri_(std::move(uri)), masked_(MaskedUri(uri_)), options_(options) {
    // With a limit of 0 Acquire could open nothing, and every call would wait out its deadline.
    if (options_.connections < 1) options_.connections = 1;
    try {
        Migrate();
    } catch (...) {
        CloseIdle();  // no destructor runs for a store not made
        throw;
    }
}

PgCouponStore::~PgCouponStore() { CloseIdle(); }

// Closes the connections in the pool, not those lent out, and leaves open_ unchanged, so it suits
// only the end of the store's life.
void PgCouponStore::CloseIdle() noexcept {
    std::lock_guard lock(mutex_);
    for (PGconn* c : idle_) PQfinish(c);
    idle_.clear();
}

// Takes an idle connection, else opens one while under the limit, else waits for Release. open_
// counts idle, lent and still-connecting ones alike.
PGconn* PgCouponStore::Acquire(Clock::time_point deadline, bool& reused) const {
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            if (!idle_.empty()) {
                PGconn* c = idle_.back();
                idle_.pop_back();
                reused = true;
                return c;
            }
            if (open_ < options_.connections) {
                // The place is reserved before the lock is dropped, so threads connecting at the
                // same time cannot exceed the limit, and a slow connect does not hold up the
                // others. If it fails, the place is given back and a waiter woken.
                ++open_;
                break;
            }
            if (freed_.wait_until(lock, deadline) == std::cv_status::timeout)
                throw PgFault("no free connection in time", false);
        }
    }
    reused = false;
    try {
        return Connect(uri_, deadline);
    } catch (...) {
        std::lock_guard lock(mutex_);
        --open_;
        freed_.notify_one();
        throw;
    }
}

// Either outcome frees something for one waiter: an idle connection or a place to open a new one.
void PgCouponStore::Release(PGconn* c, bool healthy) const {
    std::lock_guard lock(mutex_);
    if (healthy) {
        idle_.push_back(c);
    } else {
        PQfinish(c);
        --open_;
    }
    freed_.notify_one();
}

void PgCouponStore::Migrate() {
    // Each statement gets a fresh setupDeadline, so a long series is limited per statement and not
    // as a whole.
    const auto until = [this] { return Clock::now() + options_.setupDeadline; };
    OnConnection(until(), "cannot make the schema", [&](PGconn* c) {
        Exec(c, "BEGIN", {}, until());
        // Taken before the version is read and held until the transaction ends. A service that
        // waited here then finds the current version, and the loop below has nothing to do.
        Exec(c, kMigrationLock, {}, until());
        Exec(c, "CREATE TABLE IF NOT EXISTS schema_version (version integer NOT NULL)", {}, until());
        const Result r = Exec(c, "SELECT max(version) FROM schema_version", {}, until());
        // max over an empty table is one row holding null, which stands for version 0, a new
        // database.
        const int version = r.Null(0, 0) ? 0 : static_cast<int>(r.Long(0, 0));
        if (version > kSchemaVersion) {
            // Ends the transaction, so that the connection is idle again when OnConnection decides
            // whether to pool it.
            Exec(c, "ROLLBACK", {}, until());
            throw PgFault("made by a newer quillmere-coupons (schema version " + std::to_string(version) + ")", false);
        }
        // From version 0 both entries run, from 1 only the second, from 2 none. PostgreSQL can
        // roll back schema changes, so a failure halfway leaves the old schema and version.
        for (int v = version; v < kSchemaVersion; ++v)
            for (const char* sql : kMigrations[static_cast<size_t>(v)]) Exec(c, sql, {}, until());
        Exec(c, "DELETE FROM schema_version", {}, until());
        Exec(c, "INSERT INTO schema_version (version) VALUES ($1)", {std::to_string(kSchemaVersion)}, until());
        Exec(c, "COMMIT", {}, until());
        return 0;
    });
}

void PgCouponStore::Add(const Coupon& coupon) { AddAll({coupon}); }

// All coupons are stored or none. On a failure the transaction is still open, so OnConnection
// closes the connection and the server rolls it back.
void PgCouponStore::AddAll(const std::vector<Coupon>& coupons) {
    const auto until = [this] { return Clock::now() + options_.setupDeadline; };
    OnConnection(until(), "cannot add the coupons", [&](PGconn* c) {
        Exec(c, "BEGIN", {}, until());
        for (const Coupon& k : coupons) {
            try {
                Exec(c, kInsert, {std::to_string(k.number), std::to_string(k.levels), k.usedAt, k.campaign}, until());
            } catch (const PgFault& f) {
                // The duplicate is named here, where the number is known. Passing the code on lets
                // OnConnection recognize it.
                if (f.sqlState == kUniqueViolation)
                    throw PgFault("coupon " + std::to_string(k.number) + " exists already", false, f.sqlState);
                throw;
            }
        }
        Exec(c, "COMMIT", {}, until());
        return 0;
    });
}

std::vector<Coupon> PgCouponStore::AddNew(int count, int levels, const std::string& campaign,
                                          const std::function<std::int32_t()>& draw) {
    const auto until = [this] { return Clock::now() + options_.setupDeadline; };
    return OnConnection(until(), "cannot add the coupons", [&](PGconn* c) {
        std::vector<Coupon> made;
        // Kept across batches, so a number already tried is not sent again, whether it was
        // inserted or found stored. draw must be able to supply enough fresh numbers, since
        // repeats are skipped without a limit on tries.
        std::set<std::int32_t> drawn;
        Exec(c, "BEGIN", {}, until());
        while (static_cast<int>(made.size()) < count) {
            std::string batch = "{";
            // Asks for what is still missing. For 2500 coupons the first batch is 1000; if 3 of
            // those were stored already, 997 are made, then 1000, and the third batch asks for
            // 503.
            const size_t want = std::min(kBatch, static_cast<size_t>(count) - made.size());
            for (size_t n = 0; n < want;) {
                const std::int32_t number = draw();
                if (!drawn.insert(number).second) continue;
                if (n++ > 0) batch += ',';
                batch += std::to_string(number);
            }
            batch += "}";
            // batch is a PostgreSQL array literal such as {5,-7}. A row comes back for each number
            // inserted, so the loop below counts just those.
            const Result r = Exec(c, kInsertNew, {batch, std::to_string(levels), campaign}, until());
            for (int row = 0; row < r.Rows(); ++row)
                made.push_back(Coupon{static_cast<std::int32_t>(r.Long(row, 0)), levels, std::nullopt, campaign});
        }
        Exec(c, "COMMIT", {}, until());
        return made;
    });
}

std::vector<Coupon> PgCouponStore::List(const std::optional<std::string>& campaign) const {
    const auto deadline = Clock::now() + options_.setupDeadline;
    return OnConnection(deadline, "cannot list the coupons", [&](PGconn* c) {
        const Result r = Exec(c, kList, {campaign}, deadline);
        std::vector<Coupon> out;
        for (int row = 0; row < r.Rows(); ++row)
            out.push_back(Coupon{static_cast<std::int32_t>(r.Long(row, 0)), static_cast<int>(r.Long(row, 1)), r.Optional(row, 2), r.Text(row, 3)});
        return out;
    });
}

std::vector<CampaignStats> PgCouponStore::Stats() const {
    const auto deadline = Clock::now() + options_.setupDeadline;
    return OnConnection(deadline, "cannot count the coupons", [&](PGconn* c) {
        const Result r = Exec(c, kStats, {}, deadline);
        std::vector<CampaignStats> out;
        // Columns are matched to fields by position, so the order in kStats must follow that of
        // CampaignStats.
        for (int row = 0; row < r.Rows(); ++row) out.push_back({r.Text(row, 0), r.Long(row, 1), r.Long(row, 2), r.Optional(row, 3)});
        return out;
    });
}

// Returns the levels granted, or 0 when the number is unknown or used; the primary key allows at
// most one row. Outside a transaction block the update commits by itself, before its success is
// reported.
int PgCouponStore::Redeem(std::int32_t number) {
    const auto deadline = Clock::now() + options_.deadline;
    return OnConnection(deadline, "cannot redeem a coupon", [&](PGconn* c) {
        const Result r = Exec(c, kRedeem, {std::to_string(number)}, deadline);
        return r.Rows() == 1 ? static_cast<int>(r.Long(0, 0)) : 0;
    });
}

MissCount PgCouponStore::Misses(const std::string& client, std::chrono::seconds window) {
    const auto deadline = Clock::now() + options_.deadline;
    return OnConnection(deadline, "cannot count the misses", [&](PGconn* c) {
        // The server's clock sets both the recorded times and the window, so services sharing the
        // database count alike even when their own clocks differ.
        const Result r = Exec(c, kMisses, {client, std::to_string(window.count())}, deadline);
        return MissCount{static_cast<int>(r.Long(0, 0)), std::chrono::seconds(r.Long(0, 1))};
    });
}

void PgCouponStore::RecordMiss(const std::string& client, std::chrono::seconds window) {
    const auto deadline = Clock::now() + options_.deadline;
    bool sweep;
    {
        // The lock covers just the counter. OnConnection takes the same mutex in Acquire and
        // Release, so holding it any longer would deadlock.
        std::lock_guard lock(mutex_);
        sweep = ++missesSinceSweep_ % kSweepEvery == 0;
    }
    OnConnection(deadline, "cannot count the misses", [&](PGconn* c) {
        Exec(c, kRecordMiss, {client}, deadline);
        // Clears old misses of all clients by this call's window, on the 256th call, the 512th and
        // so on.
        if (sweep) Exec(c, kSweepMisses, {std::to_string(window.count())}, deadline);
        return 0;
    });
}

}  // namespace coupons
