// The quillmere-coupons executable under attack for half a minute: 500 connections from
// 100 loopback addresses (127.0.0.2 to 127.0.0.101, five each, under the per-client
// limit) drip a byte a second of headers that never end, and 8 clients send headers
// without end. Meanwhile a player redeems a coupon every 20 ms on a fresh connection, as
// the game does: 99 of 100 are answered within 100 ms. Afterwards the server's memory is
// back under 64 MB.
#include "tests/coupon_service/RawHttp.h"
#include "tests/engine/TempFolder.h"
#include "tools/coupon_service/CouponServer.h"
#include "tools/coupon_service/CouponStore.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using coupontest::ParseReplies;
using coupontest::RawConnection;

constexpr auto kAttack = std::chrono::seconds(30);
constexpr int kDrippers = 500;
constexpr int kDripAddresses = 100;
constexpr int kOversized = 8;
constexpr auto kProbeEvery = std::chrono::milliseconds(20);
constexpr int kCoupons = 2500;
constexpr auto kWithin = std::chrono::milliseconds(100);
constexpr long kMemoryAfterKiB = 64 * 1024;

// The server as a process of its own, so that its memory is its own; what it logs goes
// to a file, which never holds it up.
class ServerProcess {
public:
    ServerProcess(const fs::path& db, const fs::path& log) : log_(log) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const std::string dbText = db.string();
        std::vector<char*> argv = {const_cast<char*>(QUILLMERE_COUPONS_EXE), const_cast<char*>("serve"),
                                   const_cast<char*>("--db"), const_cast<char*>(dbText.c_str()),
                                   const_cast<char*>("--listen"), const_cast<char*>("127.0.0.1:0"), nullptr};
        char* envp[] = {nullptr};
        if (posix_spawn(&pid_, QUILLMERE_COUPONS_EXE, &actions, nullptr, argv.data(), envp) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~ServerProcess() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }

    // The port from the "serving" line, once it is written; -1 after 10 s without it.
    int Port() const {
        const std::regex serving("at http://127\\.0\\.0\\.1:(\\d+)/");
        for (int i = 0; i < 200; ++i) {
            std::ifstream in(log_);
            const std::string text((std::istreambuf_iterator<char>(in)), {});
            std::smatch m;
            if (std::regex_search(text, m, serving)) return std::stoi(m[1]);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return -1;
    }

    long StatusKiB(const char* field) const {
        std::ifstream in("/proc/" + std::to_string(pid_) + "/status");
        for (std::string line; std::getline(in, line);)
            if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::strlen(field)));
        return -1;
    }
    size_t OpenFiles() const {
        const fs::path fds = "/proc/" + std::to_string(pid_) + "/fd";
        std::error_code ec;
        return static_cast<size_t>(std::distance(fs::directory_iterator(fds, ec), fs::directory_iterator()));
    }

    // SIGTERM, then the exit status.
    int Stop() {
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

private:
    fs::path log_;
    pid_t pid_ = -1;
};

// A connection that sends a byte a second of a header that never ends, reconnecting
// whenever the server closes it; non-blocking, so one thread keeps all of them.
class Dripper {
public:
    Dripper(int port, std::string from) : port_(port), from_(std::move(from)) {}
    ~Dripper() { Close(); }

    // Sends the next byte when it is due; counts the connections the server ended and
    // the 408 replies among them.
    void Step(Clock::time_point now, int& closed, int& timeouts) {
        if (fd_ < 0) Connect();
        if (fd_ < 0 || now < due_) return;
        char buf[512];
        const ssize_t got = ::recv(fd_, buf, sizeof buf, 0);
        if (got > 0) received_.append(buf, static_cast<size_t>(got));
        if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) {
            ++closed;
            if (received_.rfind("HTTP/1.1 408", 0) == 0) ++timeouts;
            Close();
            return;
        }
        static const std::string kStart = "POST /Vorlance/SpendCoupon.php HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Drip: ";
        const char next = sent_ < kStart.size() ? kStart[sent_] : 'd';
        if (::send(fd_, &next, 1, MSG_NOSIGNAL) == 1) ++sent_;
        due_ = now + std::chrono::seconds(1);
    }

    void Close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    void Connect() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_in source{}, server{};
        source.sin_family = server.sin_family = AF_INET;
        ::inet_pton(AF_INET, from_.c_str(), &source.sin_addr);
        ::inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
        server.sin_port = htons(static_cast<std::uint16_t>(port_));
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&source), sizeof source) != 0 ||
            (::connect(fd_, reinterpret_cast<sockaddr*>(&server), sizeof server) != 0 && errno != EINPROGRESS)) {
            Close();
            return;
        }
        sent_ = 0;
        received_.clear();
        due_ = Clock::now() + std::chrono::milliseconds(100);  // once the connection is up
    }

    int port_;
    std::string from_;
    int fd_ = -1;
    size_t sent_ = 0;
    std::string received_;
    Clock::time_point due_;
};

// Headers without end, 4 KiB at a time, until the server stops taking them (1 MiB at
// most); then its reply.
int OversizedHeaders(int port, const std::string& from) {
    RawConnection raw(port, from);
    if (!raw.connected()) return 0;
    std::string chunk;
    for (int i = 0; chunk.size() < 4096; ++i) chunk += "X-Header-" + std::to_string(i) + ": " + std::string(40, 'h') + "\r\n";
    bool open = raw.Send("POST /Vorlance/SpendCoupon.php HTTP/1.1\r\nHost: 127.0.0.1\r\n");
    for (size_t sent = 0; open && sent < (1u << 20); sent += chunk.size()) open = raw.Send(chunk);
    raw.Read(1, std::chrono::seconds(2));
    const auto replies = ParseReplies(raw.received());
    return replies.empty() ? 0 : replies[0].status;
}

double Percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size())))];
}

TEST(CouponSoak, RedemptionsStayQuickUnderSlowClientsAndOversizedHeaders) {
    rlimit files{};
    ::getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = files.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &files);
    ASSERT_GE(files.rlim_cur, static_cast<rlim_t>(kDrippers + 200)) << "too few file descriptors for the test";

    enginetest::TempFolder folder;
    std::vector<coupons::Coupon> batch;
    for (int i = 0; i < kCoupons; ++i) batch.push_back({200000000 + i, 1 + i % 89, std::nullopt});
    coupons::CouponStore(folder / "coupons.db").AddAll(batch);
    ServerProcess server(folder / "coupons.db", folder / "server.log");
    const int port = server.Port();
    ASSERT_GT(port, 0) << "the server did not start";

    std::atomic<bool> attacking{true};
    int dripsClosed = 0, dripTimeouts = 0;
    std::thread drip([&] {
        std::vector<std::unique_ptr<Dripper>> drippers;
        for (int i = 0; i < kDrippers; ++i)
            drippers.push_back(std::make_unique<Dripper>(port, "127.0.0." + std::to_string(2 + i % kDripAddresses)));
        while (attacking) {
            const auto now = Clock::now();
            for (auto& d : drippers) d->Step(now, dripsClosed, dripTimeouts);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    std::atomic<int> oversizedSent{0}, refused431{0};
    std::vector<std::thread> oversized;
    for (int i = 0; i < kOversized; ++i)
        oversized.emplace_back([&, from = "127.0.0." + std::to_string(102 + i)] {
            while (attacking) {
                ++oversizedSent;
                if (OversizedHeaders(port, from) == 431) ++refused431;
            }
        });

    // Let the drippers connect before the player comes.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    std::vector<double> tookMs;
    int wrong = 0;
    const auto end = Clock::now() + kAttack;
    for (int i = 0; i < kCoupons && Clock::now() < end; ++i) {
        const auto start = Clock::now();
        httplib::Client client("127.0.0.1", port);
        client.set_connection_timeout(std::chrono::seconds(5));
        client.set_read_timeout(std::chrono::seconds(5));
        httplib::Result r = client.Post(coupons::kRedeemPath, "num=" + std::to_string(batch[i].number),
                                        "application/x-www-form-urlencoded");
        tookMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        if (!r || r->status != 200 || r->body != std::to_string(batch[i].levels)) ++wrong;
        std::this_thread::sleep_until(start + kProbeEvery);
    }
    attacking = false;
    drip.join();
    for (std::thread& t : oversized) t.join();

    // Every attacking connection is closed now; the server sees them go.
    for (int i = 0; i < 100 && server.OpenFiles() > 20; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const long rssKiB = server.StatusKiB("VmRSS:");
    const double p99 = Percentile(tookMs, 0.99);
    std::cout << "redemptions " << tookMs.size() << ", median " << Percentile(tookMs, 0.5) << " ms, 99th percentile "
              << p99 << " ms, slowest " << Percentile(tookMs, 1.0) << " ms; slow connections closed " << dripsClosed
              << " (" << dripTimeouts << " with 408), oversized headers " << oversizedSent << " (" << refused431
              << " refused with 431); server memory " << rssKiB / 1024 << " MB after, " << server.StatusKiB("VmHWM:") / 1024
              << " MB at most\n";

    EXPECT_EQ(wrong, 0) << "redemptions without the right answer";
    EXPECT_LT(p99, static_cast<double>(kWithin.count()));
    EXPECT_GT(dripTimeouts, 0) << "no slow connection was cut off: the attack did not happen";
    EXPECT_GT(refused431, 0) << "no oversized header was refused: the attack did not happen";
    EXPECT_GT(rssKiB, 0);
    EXPECT_LT(rssKiB, kMemoryAfterKiB);
    EXPECT_EQ(server.Stop(), 0);
}

}  // namespace
