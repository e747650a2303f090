// The PostgreSQL store against a real server the test starts: the schema made and
// migrated, the redemption as one statement with bound parameters, exactly once across
// stores on one database, the pool's reconnect after a restart, 503 and nothing granted
// while the server is down or stuck, and campaigns of new numbers.
#include "tests/coupon_service/PgServer.h"
#include "tests/coupon_service/ServedCoupons.h"
#include "tests/engine/TempFolder.h"
#include "tools/coupon_service/CouponStoreError.h"
#include "tools/coupon_service/PgCouponStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

namespace {

using coupons::Coupon;
using coupons::PgCouponStore;
using coupontest::PgServer;
using coupontest::ReadFile;

TEST(PgCouponStore, MakesTheSchemaAndMigratesAnOlderOne) {
    PgServer pg;
    {
        PgCouponStore store(pg.Uri());
        EXPECT_EQ(pg.Sql("SELECT version FROM schema_version"), "2\n");
        PgCouponStore again(pg.Uri());  // a second service on a made schema changes nothing
        EXPECT_EQ(pg.Sql("SELECT count(*) FROM schema_version"), "1\n");
    }
    // The first version's schema, as a service of then left it, with one coupon spent.
    pg.Sql("CREATE DATABASE old");
    pg.Sql("CREATE TABLE schema_version (version integer NOT NULL); INSERT INTO schema_version VALUES (1);"
           "CREATE TABLE coupons (number integer PRIMARY KEY, levels integer NOT NULL CHECK (levels BETWEEN 1 AND 89),"
           " used_at timestamptz);"
           "INSERT INTO coupons VALUES (11, 2, NULL), (12, 3, '2026-05-01T10:00:00.250Z');",
           "old");
    PgCouponStore store(pg.Uri("old"));
    EXPECT_EQ(pg.Sql("SELECT version FROM schema_version", "old"), "2\n");
    const std::vector<Coupon> listed = store.List();
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].usedAt, std::nullopt);
    EXPECT_EQ(listed[1].usedAt, "2026-05-01T10:00:00.250Z");
    EXPECT_EQ(listed[1].campaign, "");
    EXPECT_EQ(store.Redeem(11), 2);
    EXPECT_EQ(store.Redeem(12), 0);
    // A newer service's schema is not ours to change.
    pg.Sql("UPDATE schema_version SET version = 3", "old");
    try {
        PgCouponStore newer(pg.Uri("old"));
        ADD_FAILURE() << "opened a newer schema";
    } catch (const coupons::CouponStoreError& e) {
        EXPECT_NE(std::string(e.what()).find("newer"), std::string::npos) << e.what();
    }
}

TEST(PgCouponStore, RedeemsInOneStatementWithTheNumberBound) {
    PgServer pg(false, "log_statement = 'all'\nlog_min_duration_statement = -1");
    PgCouponStore store(pg.Uri());
    store.Add({424242, 7, std::nullopt});
    const size_t before = ReadFile(pg.LogFile()).size();
    EXPECT_EQ(store.Redeem(424242), 7);
    // Let the server write its log line.
    std::string log;
    for (int i = 0; i < 50 && log.find("parameters") == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        log = ReadFile(pg.LogFile()).substr(before);
    }
    size_t statements = 0;
    for (size_t at = log.find("statement: "); at != std::string::npos; at = log.find("statement: ", at + 1)) ++statements;
    for (size_t at = log.find("execute "); at != std::string::npos; at = log.find("execute ", at + 1)) ++statements;
    EXPECT_EQ(statements, 1u) << log;
    EXPECT_NE(log.find("UPDATE coupons SET used_at = now() WHERE number = $1 AND used_at IS NULL RETURNING levels"), std::string::npos) << log;
    EXPECT_NE(log.find("$1 = '424242'"), std::string::npos) << "the number goes as a parameter: " << log;
    EXPECT_EQ(pg.Sql("SELECT used_at IS NOT NULL FROM coupons WHERE number = 424242"), "t\n");
}

TEST(PgCouponStore, GrantsEachCouponOnceAcrossStoresOnOneDatabase) {
    PgServer pg;
    PgCouponStore a(pg.Uri()), b(pg.Uri());
    std::vector<Coupon> batch;
    for (int i = 0; i < 300; ++i) batch.push_back({1000 + i, 1 + i % 89, std::nullopt});
    a.AddAll(batch);
    std::atomic<int> granted{0}, levels{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            PgCouponStore& store = t % 2 ? a : b;
            for (const Coupon& c : batch)
                if (const int l = store.Redeem(c.number); l > 0) {
                    ++granted;
                    levels += l;
                }
        });
    for (std::thread& t : threads) t.join();
    int expected = 0;
    for (const Coupon& c : batch) expected += c.levels;
    EXPECT_EQ(granted, 300);
    EXPECT_EQ(levels, expected);
}

TEST(PgCouponStore, ReconnectsAfterTheServerRestarts) {
    PgServer pg;
    PgCouponStore store(pg.Uri(), {2});
    store.AddAll({{1, 1, std::nullopt}, {2, 2, std::nullopt}, {3, 3, std::nullopt}});
    EXPECT_EQ(store.Redeem(1), 1);
    pg.Restart();
    // The pooled connection is gone; the redemption takes a new one and succeeds.
    EXPECT_EQ(store.Redeem(2), 2);
    pg.Restart();
    EXPECT_EQ(store.Redeem(3), 3);
    EXPECT_EQ(store.Redeem(3), 0);
}

// A client as the game's, that gives up after 2 seconds.
std::optional<int> StatusWithin2s(int port, std::int32_t number) {
    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(std::chrono::seconds(2));
    client.set_read_timeout(std::chrono::seconds(2));
    httplib::Result r = client.Post(coupons::kRedeemPath, "num=" + std::to_string(number), coupontest::kFormType);
    if (!r) return std::nullopt;
    return r->status;
}

// The server's main process and its children, by their ids in /proc.
std::vector<pid_t> ServerProcesses(pid_t postmaster) {
    std::vector<pid_t> pids{postmaster};
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        const std::string stat = ReadFile(entry.path() / "stat");
        const size_t close = stat.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(stat.substr(close + 2));
        char state;
        pid_t parent = 0;
        rest >> state >> parent;
        if (parent == postmaster) pids.push_back(std::stoi(name));
    }
    return pids;
}

TEST(PgCouponStore, AnswersUnavailableWhileTheServerIsDownOrStuckAndGrantsNothing) {
    PgServer pg;
    coupons::ServerLimits limits;
    limits.maxMisses = 0;  // only the redemption talks to the server
    coupontest::ServedCoupons served(std::make_unique<PgCouponStore>(pg.Uri(), coupons::PgOptions{1}), limits);
    served.store().AddAll({{5, 5, std::nullopt}, {6, 6, std::nullopt}, {7, 7, std::nullopt}});
    EXPECT_EQ(served.Redeem(7), "7");  // a connection in the pool
    pg.Stop("immediate");
    EXPECT_EQ(StatusWithin2s(served.port(), 5), 503) << "on the pooled connection";
    EXPECT_EQ(StatusWithin2s(served.port(), 5), 503) << "connecting anew";
    pg.Start();
    EXPECT_EQ(served.Redeem(7), "0");
    // Stuck: connections are taken and nothing answers, on the pooled one or a new one.
    {
        const std::vector<pid_t> pids = ServerProcesses(pg.Postmaster());
        ASSERT_GT(pids.size(), 1u);
        for (pid_t p : pids) ::kill(p, SIGSTOP);
        struct Resume {
            std::vector<pid_t> pids;
            ~Resume() {
                for (pid_t p : pids) ::kill(p, SIGCONT);
            }
        } resume{pids};
        EXPECT_EQ(StatusWithin2s(served.port(), 99), 503) << "on the pooled connection";
        EXPECT_EQ(StatusWithin2s(served.port(), 5), 503) << "connecting anew";
    }
    EXPECT_EQ(pg.Sql("SELECT number FROM coupons WHERE used_at IS NULL ORDER BY number"), "5\n6\n") << "nothing was spent";
    EXPECT_EQ(served.Redeem(5), "5");
    EXPECT_EQ(served.Redeem(6), "6");
}

// Numbers drawn twice, or stored already, are drawn again: both stores.
TEST(CouponStores, MakeNewNumbersOnlyInOneTransaction) {
    PgServer pg;
    enginetest::TempFolder folder;
    coupons::CouponStore sqlite(folder / "coupons.db");
    PgCouponStore postgres(pg.Uri());
    for (coupons::CouponDatabase* store : {static_cast<coupons::CouponDatabase*>(&sqlite), static_cast<coupons::CouponDatabase*>(&postgres)}) {
        SCOPED_TRACE(store->Name());
        store->Add({100000001, 5, std::nullopt});
        const std::vector<std::int32_t> draws = {100000001, 100000002, 100000002, 100000003, 100000001, 100000004};
        size_t next = 0;
        const std::vector<Coupon> made = store->AddNew(3, 7, "c1", [&] { return draws.at(next++ % draws.size()); });
        std::vector<std::int32_t> numbers;
        for (const Coupon& c : made) {
            numbers.push_back(c.number);
            EXPECT_EQ(c.levels, 7);
            EXPECT_EQ(c.campaign, "c1");
        }
        std::sort(numbers.begin(), numbers.end());
        EXPECT_EQ(numbers, (std::vector<std::int32_t>{100000002, 100000003, 100000004}));
        EXPECT_EQ(store->List(std::string("c1")).size(), 3u);
        ASSERT_EQ(store->Stats().size(), 2u);
        EXPECT_EQ(store->Stats()[1].made, 3);
        // A draw that fails leaves none of the campaign behind.
        int calls = 0;
        EXPECT_ANY_THROW(store->AddNew(2000, 7, "c2", [&]() -> std::int32_t {
            if (++calls > 1500) throw std::runtime_error("random source failed");
            return 200000000 + calls;
        }));
        EXPECT_TRUE(store->List(std::string("c2")).empty());
    }
}

}  // namespace
