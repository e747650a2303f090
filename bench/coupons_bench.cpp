// Redemptions per second of the coupon service, measured over HTTP on 127.0.0.1 as the
// game redeems: one connection per request, the form post, the reply read back. The
// database is a real file (WAL, synchronous=FULL) in a temp folder, so a granted coupon
// costs a commit that waits for the disk; a spent one costs only the lookup. The last
// benchmark keeps one connection for all its requests, as a proxy in front would.
// The Concurrent benchmarks put 32 clients at once on unused coupons, each request on a
// connection of its own, against the SQLite file and against a PostgreSQL server (fsync
// on) behind 1, 2 and 4 service instances, each with its own pool; p50_ms and p99_ms are
// the latencies of single redemptions. DiskSyncCommit writes 512 bytes and fdatasyncs
// them in a loop in the same temp folder: the disk's own limit for commits one after
// another, which a single SQLite writer cannot pass.
// Each benchmark runs 5 times; the median's items_per_second is redemptions per second.
//   build/bench/coupons_bench
#include "tools/coupon_service/CouponServer.h"
#include "tools/coupon_service/CouponStore.h"
#include "tools/coupon_service/PgCouponStore.h"
#include "tests/coupon_service/PgServer.h"

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <map>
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

constexpr int kConcurrency = 32;
constexpr int kPerClient = 100;

// Service instances on one database, each on its own port, for the whole run.
struct Instances {
    std::vector<std::unique_ptr<coupons::CouponDatabase>> stores;
    std::vector<std::unique_ptr<coupons::CouponServer>> servers;
    std::vector<std::thread> threads;
    std::vector<int> ports;
    std::int32_t nextNumber = 1;

    // Numbered from `firstNumber` on: instances sharing a database take their own ranges.
    Instances(const std::function<std::unique_ptr<coupons::CouponDatabase>()>& open, int count, std::int32_t firstNumber)
        : nextNumber(firstNumber) {
        coupons::ServerLimits limits;
        limits.maxConnectionsPerClient = 0;  // every client comes from 127.0.0.1
        for (int i = 0; i < count; ++i) {
            stores.push_back(open());
            servers.push_back(std::make_unique<coupons::CouponServer>(*stores.back(), [](const std::string&) {}, limits));
            ports.push_back(servers.back()->Bind("127.0.0.1", 0));
            threads.emplace_back([s = servers.back().get()] { s->Run(); });
        }
    }
    ~Instances() {
        for (auto& s : servers) s->Stop();
        for (auto& t : threads) t.join();
    }
};

struct Pg {
    coupontest::PgServer server{true};
    std::map<int, std::unique_ptr<Instances>> byCount;
    Instances& With(int count) {
        auto& i = byCount[count];
        if (!i) i = std::make_unique<Instances>([this] { return std::make_unique<coupons::PgCouponStore>(server.Uri()); }, count,
                                         count * 10'000'000);
        return *i;
    }
};
Pg& Postgres() {
    static Pg pg;
    return pg;
}

Instances& SqliteInstance() {
    static Instances one([] { return std::make_unique<coupons::CouponStore>(Service().folder / "concurrent.db"); }, 1, 1);
    return one;
}

// 32 clients at once, each request on its own connection through the instances in turn;
// one benchmark iteration is one whole round.
void Concurrent(benchmark::State& state, Instances& instances) {
    std::vector<double> latencies;
    std::int64_t done = 0;
    double seconds = 0;
    for (auto _ : state) {
        const std::int64_t count = kConcurrency * kPerClient;
        std::vector<coupons::Coupon> batch;
        for (std::int64_t i = 0; i < count; ++i) batch.push_back({instances.nextNumber + static_cast<std::int32_t>(i), 3, std::nullopt});
        instances.stores.front()->AddAll(batch);
        const std::int32_t first = instances.nextNumber;
        instances.nextNumber += static_cast<std::int32_t>(count);
        std::vector<std::vector<double>> perClient(kConcurrency);
        std::atomic<int> wrong{0};
        const auto start = std::chrono::steady_clock::now();
        std::vector<std::thread> clients;
        for (int c = 0; c < kConcurrency; ++c)
            clients.emplace_back([&, c] {
                for (int k = 0; k < kPerClient; ++k) {
                    const int port = instances.ports[static_cast<size_t>((c + k) % static_cast<int>(instances.ports.size()))];
                    httplib::Client client("127.0.0.1", port);
                    client.set_tcp_nodelay(true);
                    const auto sent = std::chrono::steady_clock::now();
                    httplib::Result r = client.Post(coupons::kRedeemPath, "num=" + std::to_string(first + c * kPerClient + k),
                                                    "application/x-www-form-urlencoded");
                    perClient[static_cast<size_t>(c)].push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - sent).count());
                    if (!r || r->body != "3") ++wrong;
                }
            });
        for (std::thread& t : clients) t.join();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (wrong > 0) {
            state.SkipWithError("unexpected reply");
            break;
        }
        for (const auto& l : perClient) latencies.insert(latencies.end(), l.begin(), l.end());
        done += count;
        state.SetIterationTime(seconds);
    }
    if (latencies.empty()) return;
    std::sort(latencies.begin(), latencies.end());
    state.counters["redemptions_per_s"] = static_cast<double>(done) / seconds;
    state.counters["p50_ms"] = latencies[latencies.size() / 2];
    state.counters["p99_ms"] = latencies[latencies.size() * 99 / 100];
}

void BM_ConcurrentSqlite(benchmark::State& state) { Concurrent(state, SqliteInstance()); }
void BM_ConcurrentPostgres(benchmark::State& state) { Concurrent(state, Postgres().With(static_cast<int>(state.range(0)))); }

// One small synchronous write after another, in the folder PostgreSQL keeps its data in.
void BM_DiskSyncCommit(benchmark::State& state) {
    const std::filesystem::path file = Postgres().server.folder() / "sync_probe";
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    char block[512] = {};
    for (auto _ : state) {
        if (::pwrite(fd, block, sizeof block, 0) != static_cast<ssize_t>(sizeof block) || ::fdatasync(fd) != 0) {
            state.SkipWithError("write or fdatasync failed");
            break;
        }
        ++block[0];
    }
    ::close(fd);
    std::filesystem::remove(file);
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_RedeemUnusedCoupon)->Iterations(2000)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();
BENCHMARK(BM_RedeemSpentCoupon)->Iterations(2000)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();
BENCHMARK(BM_RedeemSpentCouponKeptAlive)->Iterations(200)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();
BENCHMARK(BM_ConcurrentSqlite)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)->UseManualTime();
BENCHMARK(BM_ConcurrentPostgres)->Arg(1)->Arg(2)->Arg(4)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)->UseManualTime();
BENCHMARK(BM_DiskSyncCommit)->Iterations(1000)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
