// The coupon database on real SQLite files: what add and list keep, redemption once and
// only once (also across two connections, as two processes would have), and the files
// it refuses to use.
#include "tests/engine/TempFolder.h"
#include "tools/coupon_service/CouponStore.h"
#include "tools/coupon_service/CouponStoreError.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <limits>
#include <thread>

namespace {

using coupons::Coupon;
using coupons::CouponStore;
using coupons::CouponStoreError;
namespace fs = std::filesystem;

TEST(CouponStore, ListsCouponsByNumberWithTheirUse) {
    enginetest::TempFolder folder;
    {
        // The inner scope closes this store before the file is opened again, so the list below can
        // come from nowhere but the file.
        CouponStore store(folder / "coupons.db");
        store.Add({12345678, 5, std::nullopt});
        // The coupons go in out of order. List must return them by signed value: the minimum, then
        // -3, then 12345678.
        store.Add({std::numeric_limits<std::int32_t>::min(), 89, std::nullopt});
        store.Add({-3, 1, std::nullopt});
        EXPECT_EQ(store.Redeem(-3), 1);
    }
    // What one opening wrote, the next one reads.
    CouponStore store(folder / "coupons.db");
    const std::vector<Coupon> all = store.List();
    // The size is asserted because the lines below index the vector.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].number, std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(all[0].levels, 89);
    EXPECT_FALSE(all[0].usedAt);
    EXPECT_EQ(all[1].number, -3);
    // An assertion, because the next line dereferences the optional.
    ASSERT_TRUE(all[1].usedAt);
    // The trailing Z marks a UTC time in ISO 8601.
    EXPECT_TRUE(all[1].usedAt->ends_with("Z")) << *all[1].usedAt;
    EXPECT_EQ(all[2].number, 12345678);
    EXPECT_FALSE(all[2].usedAt);
}

TEST(CouponStore, RedeemsACouponOnceEvenAfterReopening) {
    enginetest::TempFolder folder;
    {
        CouponStore store(folder / "coupons.db");
        store.Add({42, 7, std::nullopt});
        // Redeem answers 0 both for a number that was never added and for one already used; the
        // caller cannot tell them apart.
        EXPECT_EQ(store.Redeem(41), 0) << "unknown";
        EXPECT_EQ(store.Redeem(42), 7);
        EXPECT_EQ(store.Redeem(42), 0) << "used";
    }
    CouponStore store(folder / "coupons.db");
    EXPECT_EQ(store.Redeem(42), 0) << "the use is on record in the file";
}

TEST(CouponStore, ATakenNumberIsRefusedAndABatchIsAllOrNone) {
    enginetest::TempFolder folder;
    CouponStore store(folder / "coupons.db");
    store.Add({1, 2, std::nullopt});
    EXPECT_THROW(store.Add({1, 9, std::nullopt}), CouponStoreError);
    // The new coupon 2 comes before the taken 1, so by the time the batch fails 2 may already have
    // been inserted. The list below has one entry only if that insert is undone along with the
    // rest.
    EXPECT_THROW(store.AddAll({{2, 3, std::nullopt}, {1, 4, std::nullopt}}), CouponStoreError);
    const std::vector<Coupon> all = store.List();
    ASSERT_EQ(all.size(), 1u) << "coupon 2 went in with the failed batch";
    EXPECT_EQ(all[0].levels, 2) << "the first coupon 1 was replaced";
    // Coupon 2 is accepted now, so the failed batch has neither kept its number nor left the
    // connection stuck in a broken transaction.
    store.AddAll({{2, 3, std::nullopt}, {3, 4, std::nullopt}});
    EXPECT_EQ(store.List().size(), 3u);
}

// Two connections on one file stand for two serving processes: of many redemptions of
// one coupon at once, exactly one gets the levels.
TEST(CouponStore, TwoConnectionsRedeemACouponOnce) {
    enginetest::TempFolder folder;
    CouponStore first(folder / "coupons.db");
    CouponStore second(folder / "coupons.db");
    std::vector<Coupon> batch;
    // The levels run from 1 to 89 and are never 0, so a grant cannot be taken for a refusal.
    // Coupon 88 has 89 levels and coupon 89 starts again at 1.
    for (int n = 0; n < 200; ++n) batch.push_back({n, 1 + n % 89, std::nullopt});
    first.AddAll(batch);
    std::atomic<int> granted{0}, wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        // Odd threads use `first` and even ones `second`, four each. Redemptions therefore race
        // both between the two connections and between threads sharing one store object.
        CouponStore& store = t % 2 ? first : second;
        threads.emplace_back([&store, &granted, &wrong] {
            for (int n = 0; n < 200; ++n) {
                const int levels = store.Redeem(n);
                // The 8 threads make 1600 attempts on 200 coupons. 200 of them must return the
                // coupon's own levels and the other 1400 must return 0; any other value counts as
                // wrong.
                if (levels == 1 + n % 89) ++granted;
                else if (levels != 0) ++wrong;
            }
        });
    }
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(granted.load(), 200);
    EXPECT_EQ(wrong.load(), 0);
}

// Each case makes what lies at the path given to the store, in a fresh folder.
struct UnusableFile {
    const char* name;
    // Returns the path to hand to the store. Nothing needs to exist there: the missing-folder case
    // creates nothing.
    std::function<fs::path(const fs::path& folder)> make;
    // A piece of the message the store's error must contain, which tells the kinds of refusal
    // apart.
    const char* says;
};

TEST(CouponStore, RefusesFilesItCannotUseAndLeavesThemAlone) {
    const std::vector<UnusableFile> cases = {
        {"text",
         [](const fs::path& d) {
             std::ofstream(d / "coupons.db") << "number,levels\n12345678,5\nthese lines fill a page of text\n";
             return d / "coupons.db";
         },
         "not a database"},
        {"another program's database",
         [](const fs::path& d) {
             sqlite3* db = nullptr;
             sqlite3_open((d / "coupons.db").c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE preferences (key TEXT, value TEXT)", nullptr, nullptr, nullptr);
             sqlite3_close(db);
             return d / "coupons.db";
         },
         "another program"},
        {"a folder",
         [](const fs::path& d) {
             fs::create_directory(d / "coupons.db");
             return d / "coupons.db";
         },
         "cannot open"},
        {"in a missing folder", [](const fs::path& d) { return d / "missing" / "coupons.db"; }, "cannot open"},
        {"a newer service's",
         [](const fs::path& d) {
             sqlite3* db = nullptr;
             sqlite3_open((d / "coupons.db").c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE coupons (number INTEGER PRIMARY KEY); PRAGMA user_version = 3", nullptr, nullptr, nullptr);
             sqlite3_close(db);
             return d / "coupons.db";
         },
         "newer"},
    };
    for (const UnusableFile& c : cases) {
        SCOPED_TRACE(c.name);
        enginetest::TempFolder folder;
        const fs::path file = c.make(folder.path());
        const bool regular = fs::is_regular_file(file);
        const auto before = regular ? fs::file_size(file) : 0;
        try {
            CouponStore store(file);
            ADD_FAILURE() << "opened";
        } catch (const CouponStoreError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
        }
        if (regular) {
            EXPECT_EQ(fs::file_size(file), before) << "the file was changed";
        }
        EXPECT_FALSE(fs::exists(folder / "missing"));
    }
}

// A file of the first service: its table without campaigns, its coupons and their use
// kept as they were.
TEST(CouponStore, BringsAnOlderFileUpToDate) {
    enginetest::TempFolder folder;
    sqlite3* db = nullptr;
    sqlite3_open((folder / "coupons.db").c_str(), &db);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE coupons (number INTEGER PRIMARY KEY NOT NULL, levels INTEGER NOT NULL, used_at TEXT);"
                           "INSERT INTO coupons VALUES (5, 2, NULL), (6, 3, '2026-01-01T00:00:00.000Z');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    {
        CouponStore store(folder / "coupons.db");
        const std::vector<Coupon> all = store.List();
        ASSERT_EQ(all.size(), 2u);
        EXPECT_EQ(all[1].usedAt, "2026-01-01T00:00:00.000Z");
        EXPECT_EQ(all[1].campaign, "");
        EXPECT_EQ(store.Redeem(5), 2);
        EXPECT_EQ(store.AddNew(1, 4, "new", [] { return 7; }).size(), 1u);
    }
    CouponStore again(folder / "coupons.db");  // once brought up to date, it stays so
    EXPECT_EQ(again.List(std::string("new")).size(), 1u);
}

}  // namespace
