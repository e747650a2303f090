#include "tools/coupon_service/CouponCommand.h"

#include "tools/coupon_service/CouponNumber.h"
#include "tools/coupon_service/CouponServer.h"
#include "tools/coupon_service/CouponStore.h"
#include "tools/coupon_service/CouponStoreError.h"

#include "engine/core/EchoedValue.h"

#include <CLI/CLI.hpp>
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <ctime>
#include <mutex>
#include <ostream>
#include <thread>

namespace coupons {
namespace fs = std::filesystem;
using engine::EchoedValue;
namespace {

constexpr const char* kName = "quillmere-coupons";

// A fault of the command line, reported with exit status 2.
struct UsageFault {
    std::string what;
};

std::optional<fs::path> AbsoluteVariable(const Environment& environment, const char* name) {
    const std::optional<std::string> value = environment(name);
    if (!value || value->empty() || !fs::path(*value).is_absolute()) return std::nullopt;
    return fs::path(*value);
}

// The database named by --db as it stands, else the default one, whose folder is made
// on first use.
fs::path Database(const std::optional<std::string>& given, const Environment& environment) {
    if (given) {
        if (given->empty()) throw UsageFault{"--db: needs a file name"};
        return *given;
    }
    const std::optional<fs::path> file = DefaultDatabase(environment);
    if (!file) throw CouponStoreError("(no data folder)", "neither XDG_DATA_HOME nor HOME is an absolute folder; give --db FILE");
    std::error_code ec;
    fs::create_directories(file->parent_path(), ec);
    if (ec) throw CouponStoreError(file->parent_path(), "cannot make the folder: " + ec.message());
    return *file;
}

Coupon CouponArguments(const std::string& numberText, const std::string& levelsText) {
    const std::optional<std::int32_t> number = ParseCouponNumber(numberText);
    if (!number) throw UsageFault{"NUMBER: " + EchoedValue(numberText) + " is not a 32-bit integer (an optional minus sign and digits)"};
    const std::optional<int> levels = ParseLevels(levelsText);
    if (!levels) throw UsageFault{"LEVELS: " + EchoedValue(levelsText) + " is not a number from 1 to " + std::to_string(kMaxLevels)};
    return Coupon{*number, *levels, std::nullopt};
}

int Add(const fs::path& db, const Coupon& coupon, std::ostream& out) {
    CouponStore store(db);
    store.Add(coupon);
    out << "added coupon " << coupon.number << " for " << coupon.levels << (coupon.levels == 1 ? " level\n" : " levels\n");
    return 0;
}

int List(const fs::path& db, std::ostream& out) {
    CouponStore store(db);
    for (const Coupon& c : store.List())
        out << c.number << '\t' << c.levels << '\t' << (c.usedAt ? "used " + *c.usedAt : std::string("unused")) << '\n';
    return 0;
}

// Each connection takes a file descriptor; the usual soft limit of 1024 would let 128
// clients at 8 connections each take them all, so take what the hard limit allows.
void RaiseOpenFileLimit() {
    rlimit files{};
    if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &files);
    }
}

// Serves until SIGINT or SIGTERM. The signals are blocked in every thread of the server
// and taken by one watcher, which stops the server; requests under way are answered.
int Serve(const fs::path& db, const std::string& listen, const ServerLimits& limits, std::ostream& err) {
    const std::optional<ListenAddress> address = ParseListenAddress(listen);
    CouponStore store(db);
    std::mutex logMutex;
    CouponServer server(store, [&err, &logMutex](const std::string& line) {
        std::lock_guard lock(logMutex);
        err << line << '\n' << std::flush;
    }, limits);
    RaiseOpenFileLimit();

    sigset_t stopSignals, previous;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, &previous);
    struct Restore {
        sigset_t mask;
        ~Restore() { pthread_sigmask(SIG_SETMASK, &mask, nullptr); }
    } restore{previous};

    const int port = server.Bind(address->host, address->port);
    if (port < 0) {
        err << kName << ": cannot listen on " << EchoedValue(listen) << ": " << server.BindError() << '\n';
        return kExitFailed;
    }
    {
        std::lock_guard lock(logMutex);
        const bool v6 = address->host.find(':') != std::string::npos;
        err << kName << ": serving " << db.string() << " at http://" << (v6 ? "[" : "") << address->host
            << (v6 ? "]" : "") << ':' << port << kRedeemPath << '\n' << std::flush;
    }
    std::atomic<bool> done{false};
    std::thread watcher([&] {
        const timespec tick{0, 100'000'000};
        while (!done) {
            const int signal = sigtimedwait(&stopSignals, nullptr, &tick);
            if (signal == SIGINT || signal == SIGTERM) {
                {
                    std::lock_guard lock(logMutex);
                    err << kName << ": stopping on " << (signal == SIGINT ? "SIGINT" : "SIGTERM") << '\n' << std::flush;
                }
                server.Stop();
                return;
            }
        }
    });
    const bool served = server.Run();
    done = true;
    watcher.join();
    if (!served) {
        err << kName << ": the server stopped unexpectedly\n";
        return kExitFailed;
    }
    return 0;
}

}  // namespace

std::optional<fs::path> DefaultDatabase(const Environment& environment) {
    fs::path base;
    if (const auto xdg = AbsoluteVariable(environment, "XDG_DATA_HOME"))
        base = *xdg;
    else if (const auto home = AbsoluteVariable(environment, "HOME"))
        base = *home / ".local" / "share";
    else
        return std::nullopt;
    return (base / kName / "coupons.db").lexically_normal();
}

std::optional<ListenAddress> ParseListenAddress(const std::string& text) {
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos) return std::nullopt;
    std::string host = text.substr(0, colon);
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    else if (host.find(':') != std::string::npos) return std::nullopt;  // IPv6 needs its brackets
    const std::string portText = text.substr(colon + 1);
    const std::optional<std::int32_t> port = portText.empty() || portText[0] == '-' ? std::nullopt : ParseCouponNumber(portText);
    if (host.empty() || !port || *port > 65535) return std::nullopt;
    return ListenAddress{host, *port};
}

std::optional<std::string> ParseOrigin(const std::string& text) {
    std::string origin = text;
    std::transform(origin.begin(), origin.end(), origin.begin(), [](unsigned char c) { return std::tolower(c); });
    const size_t schemeEnd = origin.find("://");
    if (schemeEnd == std::string::npos) return std::nullopt;
    const std::string scheme = origin.substr(0, schemeEnd);
    if (scheme != "http" && scheme != "https") return std::nullopt;
    const std::string authority = origin.substr(schemeEnd + 3);
    // The port follows the last colon after any bracketed address.
    const size_t bracket = authority.rfind(']');
    const size_t colon = authority.find(':', bracket == std::string::npos ? 0 : bracket);
    const std::string host = authority.substr(0, colon);
    if (colon != std::string::npos) {
        const std::string port = authority.substr(colon + 1);
        const std::optional<std::int32_t> n = port.empty() || port[0] == '-' || port[0] == '0' ? std::nullopt : ParseCouponNumber(port);
        if (!n || *n > 65535) return std::nullopt;
    }
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        if (host.find_first_not_of("0123456789abcdef:.", 1) != host.size() - 1) return std::nullopt;
        return origin;
    }
    // Labels of letters, digits and hyphens between single dots.
    if (host.empty() || host.size() > 253 || host.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789.-") != std::string::npos ||
        host.front() == '.' || host.back() == '.' || host.front() == '-' || host.find("..") != std::string::npos)
        return std::nullopt;
    return origin;
}

int RunCouponCommand(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
                     const Environment& environment) {
    CLI::App cli("The studio's coupons: add them, list them and serve the endpoint the game redeems them at.", kName);
    cli.require_subcommand(1);
    std::optional<std::string> db;
    std::string number, levels, listen = "127.0.0.1:" + std::to_string(kDefaultPort);
    const std::string dbHelp = "the coupon database (default $XDG_DATA_HOME/quillmere-coupons/coupons.db)";
    CLI::App* add = cli.add_subcommand("add", "add a coupon: NUMBER as the game sends it (leading zeros dropped), LEVELS 1-89");
    add->add_option("NUMBER", number, "the coupon number, a 32-bit integer")->required();
    add->add_option("LEVELS", levels, "levels it unlocks, 1 to 89")->required();
    CLI::App* list = cli.add_subcommand("list", "list the coupons: number, levels, unused or when used");
    CLI::App* serve = cli.add_subcommand("serve", "answer the game's redemptions until SIGINT or SIGTERM");
    serve->add_option("--listen", listen, "ADDR:PORT to listen on (default 127.0.0.1:" + std::to_string(kDefaultPort) + ")");
    ServerLimits limits;
    serve->add_option("--max-connections-per-client", limits.maxConnectionsPerClient,
                      "open connections one client address may hold (default " +
                          std::to_string(kDefaultMaxConnectionsPerClient) +
                          "); 0 for no limit, for a service that only a local proxy talks to")
        ->check(CLI::Range(0, 1'000'000));
    std::string allowOrigin;
    serve->add_option("--allow-origin", allowOrigin,
                      "the web origin (scheme://host[:port]) whose pages may redeem from a browser; default none");
    for (CLI::App* sub : {add, list, serve}) sub->add_option("--db", db, dbHelp);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e, out, err);
    } catch (const CLI::ParseError& e) {
        err << kName << ": " << e.what() << " (see " << kName << " --help)\n";
        return kExitUsage;
    }
    try {
        // Usage first, so a wrong command makes no folder or file.
        const std::optional<Coupon> coupon = add->parsed() ? std::optional(CouponArguments(number, levels)) : std::nullopt;
        if (serve->parsed() && !ParseListenAddress(listen))
            throw UsageFault{"--listen: " + EchoedValue(listen) + " is not ADDR:PORT (port 0 to 65535)"};
        if (serve->parsed() && serve->count("--allow-origin") > 0) {
            const std::optional<std::string> origin = ParseOrigin(allowOrigin);
            if (!origin) throw UsageFault{"--allow-origin: " + EchoedValue(allowOrigin) + " is not scheme://host[:port] (http or https)"};
            limits.allowOrigin = *origin;
        }
        const fs::path file = Database(db, environment);
        if (coupon) return Add(file, *coupon, out);
        if (list->parsed()) return List(file, out);
        return Serve(file, listen, limits, err);
    } catch (const UsageFault& f) {
        err << kName << ": " << f.what << " (see " << kName << " --help)\n";
        return kExitUsage;
    } catch (const CouponStoreError& e) {
        err << kName << ": " << e.what() << '\n';
        return kExitFailed;
    }
}

}  // namespace coupons
