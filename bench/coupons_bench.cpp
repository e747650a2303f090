// Redemptions per second of the coupon service, measured over HTTP on 127.0.0.1 as the
// game redeems: one connection per request, the form post, the reply read back. The
// database is a real file (WAL, synchronous=FULL) in a temp folder, so a granted coupon
// costs a commit that waits for the disk; a spent one costs only the lookup. The last
// benchmark keeps one connection for all its requests, as a proxy in front would.
// Each benchmark runs 5 times; the median's items_per_second is redemptions per second.
//   build/bench/coupons_bench
#include "tools/coupon_service/CouponServer.h"
#include "tools/coupon_service/CouponStore.h"

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

namespace {

// One served store for the whole run, in a folder removed at exit.
struct Served {
    std::filesystem::path folder;
    std::unique_ptr<coupons::CouponStore> store;
    std::unique_ptr<coupons::CouponServer> server;
    std::thread thread;
    int port = -1;
    std::int32_t nextNumber = 1;

    Served() {
        char name[] = "/tmp/quillmere_coupons_bench_XXXXXX";
        folder = ::mkdtemp(name);
        store = std::make_unique<coupons::CouponStore>(folder / "coupons.db");
        server = std::make_unique<coupons::CouponServer>(*store, [](const std::string&) {});
        port = server->Bind("127.0.0.1", 0);
        thread = std::thread([this] { server->Run(); });
    }
    ~Served() {
        server->Stop();
        thread.join();
        server.reset();
        store.reset();
        std::filesystem::remove_all(folder);
    }
    // `count` fresh coupons, numbered from the returned one on.
    std::int32_t AddFresh(std::int64_t count) {
        std::vector<coupons::Coupon> batch;
        for (std::int64_t i = 0; i < count; ++i) batch.push_back({nextNumber + static_cast<std::int32_t>(i), 3, std::nullopt});
        store->AddAll(batch);
        const std::int32_t first = nextNumber;
        nextNumber += static_cast<std::int32_t>(count);
        return first;
    }
};

Served& Service() {
    static Served served;
    return served;
}

void Redeem(benchmark::State& state, bool fresh, bool keepAlive = false) {
    Served& s = Service();
    const std::int32_t first = s.AddFresh(static_cast<std::int64_t>(state.max_iterations));
    if (!fresh)
        for (std::int64_t i = 0; i < static_cast<std::int64_t>(state.max_iterations); ++i)
            s.store->Redeem(first + static_cast<std::int32_t>(i));
    const std::string expected = fresh ? "3" : "0";
    std::int32_t number = first;
    // Without Nagle's wait on the client's side too, as curl (the game's client) sends.
    httplib::Client kept("127.0.0.1", s.port);
    kept.set_keep_alive(true);
    kept.set_tcp_nodelay(true);
    for (auto _ : state) {
        httplib::Client perRequest("127.0.0.1", s.port);
        perRequest.set_tcp_nodelay(true);
        httplib::Client& client = keepAlive ? kept : perRequest;
        httplib::Result r = client.Post(coupons::kRedeemPath, "num=" + std::to_string(number++),
                                        "application/x-www-form-urlencoded");
        if (!r || r->body != expected) {
            state.SkipWithError("unexpected reply");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_RedeemUnusedCoupon(benchmark::State& state) { Redeem(state, true); }
void BM_RedeemSpentCoupon(benchmark::State& state) { Redeem(state, false); }
void BM_RedeemSpentCouponKeptAlive(benchmark::State& state) { Redeem(state, false, true); }

BENCHMARK(BM_RedeemUnusedCoupon)->Iterations(2000)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();
BENCHMARK(BM_RedeemSpentCoupon)->Iterations(2000)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();
BENCHMARK(BM_RedeemSpentCouponKeptAlive)->Iterations(200)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
