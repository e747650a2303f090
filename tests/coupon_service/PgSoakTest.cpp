// Four serving processes on one PostgreSQL database, 64 clients redeeming the same 5,000
// coupons through all four at once: each coupon granted exactly once, every other
// answer 0. Then the same while one service is killed (SIGKILL) and while the database
// stops as in a crash and starts again: no coupon granted twice, and every coupon any
// service answered as granted is marked used afterwards.
#include "tests/coupon_service/PgServer.h"
#include "tests/engine/TempFolder.h"
#include "tools/coupon_service/CouponServer.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <atomic>
#include <fstream>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using coupontest::ReadFile;

constexpr int kInstances = 4;
constexpr int kClients = 64;
constexpr int kCoupons = 5000;
// Clients that try each coupon (all of them), each through another service at about the
// same time.
constexpr int kTriesPerCoupon = kClients;

// One `serve` process with its log in a file (a pipe nobody reads would stall it).
class ServeProcess {
public:
    ServeProcess(const std::string& uri, const fs::path& log) : log_(log) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::vector<std::string> args = {QUILLMERE_COUPONS_EXE, "serve", "--db", uri, "--listen", "127.0.0.1:0",
                                         "--max-misses", "0", "--max-connections-per-client", "0"};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, QUILLMERE_COUPONS_EXE, &actions, nullptr, argv.data(), environ) != 0)
            throw std::runtime_error("cannot start " QUILLMERE_COUPONS_EXE);
        posix_spawn_file_actions_destroy(&actions);
        const std::regex serving("at http://127\\.0\\.0\\.1:(\\d+)/");
        for (const auto until = Clock::now() + std::chrono::seconds(10); Clock::now() < until && port_ < 0;) {
            std::smatch m;
            const std::string text = ReadFile(log_);
            if (std::regex_search(text, m, serving)) port_ = std::stoi(m[1]);
            else std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    ~ServeProcess() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    void Kill() {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    int port() const { return port_; }
    std::string log() const { return ReadFile(log_); }

private:
    fs::path log_;
    pid_t pid_ = -1;
    int port_ = -1;
};

struct Counts {
    std::vector<std::atomic<int>> grants = std::vector<std::atomic<int>>(kCoupons);
    std::atomic<int> answered{0}, zeros{0}, wrong{0}, unavailable{0}, failed{0};
};

enum class Fault { None, KillOneService, StopTheDatabase };

class PgSoak : public ::testing::TestWithParam<Fault> {};

TEST_P(PgSoak, GrantsEachCouponOnceThroughFourServices) {
    coupontest::PgServer pg;
    enginetest::TempFolder folder;
    const int firstNumber = 100'000'000;
    {
        std::string values;
        for (int i = 0; i < kCoupons; ++i)
            values.append(i ? ",(" : "(").append(std::to_string(firstNumber + i)).append(",").append(std::to_string(1 + i % 89)).append(")");
        // The services make the schema; the coupons go in once the first is up.
        ServeProcess first(pg.Uri(), folder / "setup.log");
        ASSERT_GT(first.port(), 0) << first.log();
        pg.Sql("INSERT INTO coupons (number, levels) VALUES " + values + ";");
    }
    std::vector<std::unique_ptr<ServeProcess>> services;
    for (int s = 0; s < kInstances; ++s) {
        services.push_back(std::make_unique<ServeProcess>(pg.Uri(), folder / ("serve" + std::to_string(s) + ".log")));
        ASSERT_GT(services.back()->port(), 0) << services.back()->log();
    }

    Counts counts;
    const auto giveUp = Clock::now() + std::chrono::seconds(60);
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c) {
        clients.emplace_back([&, c] {
            // The clients of one group try the same coupons in the same order, each
            // through another service: their tries of one coupon come at once.
            const int group = c % (kClients / kTriesPerCoupon);
            const int member = c / (kClients / kTriesPerCoupon);
            std::vector<int> order;
            for (int i = group; i < kCoupons; i += kClients / kTriesPerCoupon) order.push_back(i);
            std::shuffle(order.begin(), order.end(), std::mt19937(static_cast<unsigned>(group + 1)));
            std::vector<std::unique_ptr<httplib::Client>> through;
            for (const auto& s : services) {
                through.push_back(std::make_unique<httplib::Client>("127.0.0.1", s->port()));
                through.back()->set_keep_alive(true);
                through.back()->set_tcp_nodelay(true);
                through.back()->set_connection_timeout(std::chrono::seconds(2));
                through.back()->set_read_timeout(std::chrono::seconds(5));
            }
            int next = member;
            for (const int i : order) {
                // A failed or unavailable answer is tried again through the next service,
                // as a player taps again.
                for (;;) {
                    httplib::Client& client = *through[static_cast<size_t>(next++ % kInstances)];
                    httplib::Result r = client.Post(coupons::kRedeemPath, "num=" + std::to_string(firstNumber + i),
                                                    "application/x-www-form-urlencoded");
                    if (r && r->status == 200) {
                        ++counts.answered;
                        if (r->body == "0") ++counts.zeros;
                        else if (r->body == std::to_string(1 + i % 89)) ++counts.grants[static_cast<size_t>(i)];
                        else ++counts.wrong;
                        break;
                    }
                    if (Clock::now() > giveUp) return;
                    if (!r) {
                        ++counts.failed;  // that service is gone: the next one at once
                        continue;
                    }
                    ++counts.unavailable;  // the database is: wait a moment
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                }
            }
        });
    }
    // The fault comes a third of the way in.
    while (counts.answered < kCoupons * kTriesPerCoupon / 3 && Clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (GetParam() == Fault::KillOneService) services[1]->Kill();
    if (GetParam() == Fault::StopTheDatabase) {
        pg.Stop("immediate");
        std::this_thread::sleep_for(std::chrono::seconds(1));
        pg.Start();
    }
    for (std::thread& t : clients) t.join();

    std::set<int> used;
    std::istringstream rows(pg.Sql("SELECT number FROM coupons WHERE used_at IS NOT NULL;"));
    for (std::string line; std::getline(rows, line);)
        if (!line.empty()) used.insert(std::stoi(line) - firstNumber);
    int granted = 0, twice = 0, grantedUnused = 0;
    for (int i = 0; i < kCoupons; ++i) {
        const int g = counts.grants[static_cast<size_t>(i)];
        granted += g > 0;
        twice += g > 1;
        grantedUnused += g > 0 && !used.count(i);
    }
    const int lost = static_cast<int>(used.size()) - granted;  // spent while their answer was lost
    std::cout << "answers " << counts.answered << ": granted " << granted << ", 0 " << counts.zeros << "; 503 "
              << counts.unavailable << ", no reply " << counts.failed << "; used in the database " << used.size()
              << ", spent without a grant answered " << lost << "\n";
    EXPECT_EQ(twice, 0) << "coupons granted twice";
    EXPECT_EQ(grantedUnused, 0) << "coupons answered as granted but not marked used";
    EXPECT_EQ(counts.wrong, 0);
    EXPECT_EQ(counts.answered, kCoupons * kTriesPerCoupon) << "every try answered in the end";
    EXPECT_EQ(used.size(), static_cast<size_t>(kCoupons));
    if (GetParam() == Fault::None) {
        EXPECT_EQ(granted, kCoupons);
        EXPECT_EQ(counts.zeros, kCoupons * (kTriesPerCoupon - 1));
        EXPECT_EQ(counts.unavailable + counts.failed, 0);
    } else {
        EXPECT_GT(counts.unavailable + counts.failed, 0) << "the fault was not felt";
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, PgSoak, ::testing::Values(Fault::None, Fault::KillOneService, Fault::StopTheDatabase),
                         [](const ::testing::TestParamInfo<Fault>& info) {
                             return std::string(info.param == Fault::None ? "NoFault"
                                                : info.param == Fault::KillOneService ? "OneServiceKilled"
                                                                                      : "DatabaseStoppedImmediately");
                         });

}  // namespace
