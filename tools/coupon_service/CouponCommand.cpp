/*
 * Implements the command line of the coupon tool, from arguments to exit status. RunCouponCommand
 * parses the options, checks their values, settles which database to use and then hands over to
 * one function per subcommand. Those functions reach the coupons through Open, which picks SQLite
 * or PostgreSQL from the form of the database name; Migrate alone names both stores itself. Faults
 * travel as exceptions: UsageFault for a wrong command, CouponStoreError for work that failed,
 * each turned into one line on err and its own exit status. Serve is the long-running case and
 * adds a signal watcher thread beside the server.
 */
#include "tools/coupon_service/CouponCommand.h"

#include "tools/coupon_service/CouponNumber.h"
#include "tools/coupon_service/CouponServer.h"
#include "tools/coupon_service/CouponStore.h"
#include "tools/coupon_service/CouponStoreError.h"
#include "tools/coupon_service/PgCouponStore.h"

#include "engine/core/EchoedValue.h"

#include <CLI/CLI.hpp>
#include <pthread.h>
#include <sys/random.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <ctime>
#include <mutex>
#include <ostream>
#include <thread>

namespace coupons {
namespace fs = std::filesystem;
using engine::EchoedValue;
namespace {

constexpr const char* kName = "quillmere-coupons";
// One campaign at a time: a million numbers is a tenth of a percent of the nine-digit ones.
constexpr int kMaxGenerated = 1'000'000;

// A fault of the command line, reported with exit status 2.
struct UsageFault {
    std::string what;
};

// An unset, an empty and a relative value all count as absent, so a relative XDG_DATA_HOME falls
// through to HOME instead of placing the database under the current folder.
std::optional<fs::path> AbsoluteVariable(const Environment& environment, const char* name) {
    const std::optional<std::string> value = environment(name);
    if (!value || value->empty() || !fs::path(*value).is_absolute()) return std::nullopt;
    return fs::path(*value);
}

// The database named by --db as it stands (a file, or a PostgreSQL URI), else the
// default file, whose folder is made on first use.
std::string Database(const std::optional<std::string>& given, const Environment& environment) {
    // A given name is returned unchanged and no folder is made for it, because it may be a URI
    // rather than a path.
    if (given) {
        if (given->empty()) throw UsageFault{"--db: needs a file name"};
        return *given;
    }
    const std::optional<fs::path> file = DefaultDatabase(environment);
    if (!file) throw CouponStoreError("(no data folder)", "neither XDG_DATA_HOME nor HOME is an absolute folder; give --db FILE");
    std::error_code ec;
    // A folder that is already there is no error; ec is set only when the path cannot be made.
    fs::create_directories(file->parent_path(), ec);
    if (ec) throw CouponStoreError(file->parent_path(), "cannot make the folder: " + ec.message());
    return file->string();
}

// The connection count matters to PostgreSQL alone; a SQLite file ignores it. One connection is
// enough for the commands that do a single piece of work, and Serve passes its own number.
std::unique_ptr<CouponDatabase> Open(const std::string& db, int connections = 1) {
    if (IsPostgresUri(db)) {
        PgOptions options;
        options.connections = connections;
        return std::make_unique<PgCouponStore>(db, options);
    }
    return std::make_unique<CouponStore>(db);
}

// A campaign's name goes into CSV files and command lines: plain characters only.
std::string CampaignName(const std::string& name) {
    // The allowed set has no comma, quote, space or line break, which is what lets Generate write
    // the name into its CSV without quoting.
    const bool plain = !name.empty() && name.size() <= 64 &&
                       name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._-") == std::string::npos;
    if (!plain) throw UsageFault{"--campaign: " + EchoedValue(name) + " is not 1 to 64 letters, digits, '.', '_' or '-'"};
    return name;
}

// A nine-digit number, 100000000 to 999999999, from the kernel's random source: uniform,
// by drawing again past the last whole multiple of the range.
std::int32_t DrawCouponNumber() {
    constexpr std::uint32_t kLow = 100'000'000, kSpan = 900'000'000;
    // UINT32_MAX % kSpan is 694,967,295, so kLimit is 3,600,000,000, exactly four spans. Draws
    // from there up are thrown away; keeping them would make the lower numbers come up more often.
    // The largest draw kept, 3,599,999,999, gives 999,999,999, which fits in 32 signed bits.
    constexpr std::uint32_t kLimit = UINT32_MAX - UINT32_MAX % kSpan;
    for (;;) {
        std::uint32_t r = 0;
        if (::getrandom(&r, sizeof r, 0) != static_cast<ssize_t>(sizeof r)) {
            // A signal may interrupt the call before it has filled r, so the draw is simply
            // repeated.
            if (errno == EINTR) continue;
            throw CouponStoreError("(random source)", std::string("cannot read: ") + std::strerror(errno));
        }
        if (r < kLimit) return static_cast<std::int32_t>(kLow + r % kSpan);
    }
}

// Turns both texts into a coupon that is unused and belongs to no campaign. The number may be
// negative, unlike the ports and counts parsed elsewhere with the same ParseCouponNumber, which
// refuse a leading minus first.
Coupon CouponArguments(const std::string& numberText, const std::string& levelsText) {
    const std::optional<std::int32_t> number = ParseCouponNumber(numberText);
    if (!number) throw UsageFault{"NUMBER: " + EchoedValue(numberText) + " is not a 32-bit integer (an optional minus sign and digits)"};
    const std::optional<int> levels = ParseLevels(levelsText);
    if (!levels) throw UsageFault{"LEVELS: " + EchoedValue(levelsText) + " is not a number from 1 to " + std::to_string(kMaxLevels)};
    return Coupon{*number, *levels, std::nullopt};
}

int Add(const std::string& db, const Coupon& coupon, std::ostream& out) {
    Open(db)->Add(coupon);
    out << "added coupon " << coupon.number << " for " << coupon.levels << (coupon.levels == 1 ? " level\n" : " levels\n");
    return 0;
}

int List(const std::string& db, const std::optional<std::string>& campaign, std::ostream& out) {
    for (const Coupon& c : Open(db)->List(campaign)) {
        // Fields are separated by tabs, and the campaign is a fourth field only when there is one,
        // so a reader of this output must accept three or four fields per line.
        out << c.number << '\t' << c.levels << '\t' << (c.usedAt ? "used " + *c.usedAt : std::string("unused"));
        if (!c.campaign.empty()) out << '\t' << c.campaign;
        out << '\n';
    }
    return 0;
}

int Stats(const std::string& db, std::ostream& out) {
    out << "campaign\tmade\tused\tunused\tlast use\n";
    for (const CampaignStats& s : Open(db)->Stats())
        out << (s.campaign.empty() ? "-" : s.campaign) << '\t' << s.made << '\t' << s.used << '\t' << s.made - s.used << '\t'
            << s.lastUse.value_or("-") << '\n';
    return 0;
}

// The file is made before the coupons, so that a file that cannot be written costs
// nothing; an existing one is never overwritten.
int Generate(const std::string& db, int count, int levels, const std::string& campaign,
             const std::optional<std::string>& outFile, std::ostream& out) {
    std::FILE* file = nullptr;
    if (outFile) {
        // The "x" makes fopen fail when the file exists, in one step with creating it, so no other
        // process can slip a file in between a check and the opening.
        file = std::fopen(outFile->c_str(), "wx");
        if (!file) throw CouponStoreError(*outFile, std::string("cannot make the file: ") + std::strerror(errno));
    }
    // Closes the file on each way out, including an exception from the store; without --out the
    // pointer is null and nothing is closed.
    struct Closer {
        std::FILE* f;
        ~Closer() {
            if (f) std::fclose(f);
        }
    } closer{file};
    // Needs a campaign name already passed by CampaignName and a count and levels already in
    // range; RunCouponCommand checks all three. DrawCouponNumber is handed over as the source of
    // candidate numbers.
    const std::vector<Coupon> made = Open(db)->AddNew(count, levels, campaign, DrawCouponNumber);
    std::string csv = "number,levels,campaign\n";
    for (const Coupon& c : made) csv += std::to_string(c.number) + ',' + std::to_string(c.levels) + ',' + campaign + '\n';
    if (!file) {
        out << csv << std::flush;
        return 0;
    }
    // The order matters: fwrite may only fill the buffer, fflush hands it to the system and fsync
    // waits for the disk. A full disk may show up at any of the three. By now the coupons are in
    // the database, so the message tells how to get them back rather than suggesting another run,
    // which would make more.
    if (std::fwrite(csv.data(), 1, csv.size(), file) != csv.size() || std::fflush(file) != 0 || ::fsync(fileno(file)) != 0)
        throw CouponStoreError(*outFile, "cannot write the coupons made (they are stored: list --campaign " + campaign + ")");
    return 0;
}

int Migrate(const std::string& from, const std::string& to, std::ostream& out) {
    // Opening a missing file would make an empty database: say so instead.
    std::error_code ec;
    // With an error code the test gives false, and does not throw, for a missing path, a folder or
    // a path that cannot be looked up.
    if (!fs::is_regular_file(from, ec)) throw CouponStoreError(from, "no such database file");
    // The source is read completely before the target is opened, so an unreadable file ends the
    // command without a connection to PostgreSQL.
    const std::vector<Coupon> coupons = CouponStore(from).List();
    PgCouponStore target(to);
    target.AddAll(coupons);
    // Counted from the source list, whose coupons are passed on with their usedAt and campaign, so
    // a redeemed coupon is handed over as redeemed.
    const auto used = std::count_if(coupons.begin(), coupons.end(), [](const Coupon& c) { return c.usedAt.has_value(); });
    out << "copied " << coupons.size() << " coupons (" << used << " used) to " << target.Name() << '\n';
    return 0;
}

// Each connection takes a file descriptor; the usual soft limit of 1024 would let 128
// clients at 8 connections each take them all, so take what the hard limit allows.
void RaiseOpenFileLimit() {
    // Raising the soft limit up to the hard one needs no privilege. If either call fails, the
    // server goes on with the limit it has.
    rlimit files{};
    if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &files);
    }
}

// Serves until SIGINT or SIGTERM. The signals are blocked in every thread of the server
// and taken by one watcher, which stops the server; requests under way are answered.
int Serve(const std::string& db, int connections, const std::string& listen, const ServerLimits& limits, std::ostream& err) {
    // Dereferenced below without a test: RunCouponCommand has already refused a listen text that
    // does not parse.
    const std::optional<ListenAddress> address = ParseListenAddress(listen);
    const std::unique_ptr<CouponDatabase> store = Open(db, connections);
    // Guards err, which the server's log callback, this thread and the watcher all write to. It is
    // declared before the server, so it is destroyed after it and outlives the callback that
    // refers to it.
    std::mutex logMutex;
    CouponServer server(*store, [&err, &logMutex](const std::string& line) {
        std::lock_guard lock(logMutex);
        err << line << '\n' << std::flush;
    }, limits);
    RaiseOpenFileLimit();

    sigset_t stopSignals, previous;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // A new thread inherits the mask of the thread that makes it, so this must come before the
    // watcher and server.Run(). A thread with the signals unblocked could be given SIGINT and end
    // the process by the default action, with requests cut off.
    pthread_sigmask(SIG_BLOCK, &stopSignals, &previous);
    // Puts the caller's mask back on every return, so a program that calls this function in its
    // own process can be interrupted again afterwards.
    struct Restore {
        sigset_t mask;
        ~Restore() { pthread_sigmask(SIG_SETMASK, &mask, nullptr); }
    } restore{previous};

    const int port = server.Bind(address->host, address->port);
    if (port < 0) {
        // No lock is needed for the message to make sense here, but the return matters: it comes
        // before the watcher exists, so there is no thread to join.
        err << kName << ": cannot listen on " << EchoedValue(listen) << ": " << server.BindError() << '\n';
        return kExitFailed;
    }
    {
        std::lock_guard lock(logMutex);
        // ParseListenAddress took the brackets off an IPv6 host; a URL needs them again to tell
        // the address from the port. The port shown is the one Bind returned, not the one asked
        // for.
        const bool v6 = address->host.find(':') != std::string::npos;
        err << kName << ": serving " << store->Name() << " at http://" << (v6 ? "[" : "") << address->host
            << (v6 ? "]" : "") << ':' << port << kRedeemPath << '\n' << std::flush;
    }
    std::atomic<bool> done{false};
    std::thread watcher([&] {
        // The wait ends every 100 ms even without a signal, so that the watcher looks at done.
        // Waiting without a limit would leave join() hanging if the server ended by itself.
        const timespec tick{0, 100'000'000};
        while (!done) {
            const int signal = sigtimedwait(&stopSignals, nullptr, &tick);
            if (signal == SIGINT || signal == SIGTERM) {
                {
                    std::lock_guard lock(logMutex);
                    err << kName << ": stopping on " << (signal == SIGINT ? "SIGINT" : "SIGTERM") << '\n' << std::flush;
                }
                // Called after the log lock is released, so requests still being answered can
                // write their log lines while the server stops.
                server.Stop();
                return;
            }
        }
    });
    const bool served = server.Run();
    // Run has returned, either through Stop or by itself. In the second case this flag is what
    // ends the watcher; the join must follow in both, as destroying a thread that was not joined
    // terminates the process.
    done = true;
    watcher.join();
    if (!served) {
        err << kName << ": the server stopped unexpectedly\n";
        return kExitFailed;
    }
    return 0;
}

}  // namespace

// XDG_DATA_HOME wins over HOME. With only HOME=/srv/app set, the result is
// /srv/app/.local/share/quillmere-coupons/coupons.db. This only works out the path; Database makes
// the folder.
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
    // The last colon separates the port, so "[::1]:8080" splits into "[::1]" and "8080", and the
    // host is returned as "::1". Without brackets "::1:8080" could be read two ways and is
    // refused.
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos) return std::nullopt;
    std::string host = text.substr(0, colon);
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    else if (host.find(':') != std::string::npos) return std::nullopt;  // IPv6 needs its brackets
    const std::string portText = text.substr(colon + 1);
    const std::optional<std::int32_t> port = portText.empty() || portText[0] == '-' ? std::nullopt : ParseCouponNumber(portText);
    // Port 0 passes. The host is checked only for being non-empty; whether it can be listened on
    // shows when the server binds.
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
    // Starting at the closing bracket skips the colons inside an IPv6 address: in "[::1]:8443" the
    // search begins at index 4 and finds the colon at 5.
    const size_t colon = authority.find(':', bracket == std::string::npos ? 0 : bracket);
    const std::string host = authority.substr(0, colon);
    if (colon != std::string::npos) {
        const std::string port = authority.substr(colon + 1);
        // A leading zero is refused, which rules out port 0 as well as spellings such as "080"
        // that no browser sends.
        const std::optional<std::int32_t> n = port.empty() || port[0] == '-' || port[0] == '0' ? std::nullopt : ParseCouponNumber(port);
        if (!n || *n > 65535) return std::nullopt;
    }
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        // The first character outside the address set must be the final bracket itself; in "[::1]"
        // that is index 4 of 5 characters. Another bracket or a stray letter would be found
        // earlier.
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
    CLI::App cli("The studio's coupons: add, generate and list them, and serve the endpoint the game redeems them at.", kName);
    cli.require_subcommand(1);
    // Several subcommands write to the same variables. That works because exactly one subcommand
    // is accepted per run. Numbers arrive as text so that the parsers below can refuse them with a
    // message that shows the value.
    std::optional<std::string> db, campaign, outFile;
    std::string number, levels, count, from, listen = "127.0.0.1:" + std::to_string(kDefaultPort);
    const std::string dbHelp = "the coupon database: a file, or a PostgreSQL URI postgresql://... "
                               "(default $XDG_DATA_HOME/quillmere-coupons/coupons.db)";
    CLI::App* add = cli.add_subcommand("add", "add a coupon: NUMBER as the game sends it (leading zeros dropped), LEVELS 1-89");
    add->add_option("NUMBER", number, "the coupon number, a 32-bit integer")->required();
    add->add_option("LEVELS", levels, "levels it unlocks, 1 to 89")->required();
    CLI::App* generate = cli.add_subcommand("generate", "make COUNT new random nine-digit coupons of LEVELS for a campaign, as CSV");
    generate->add_option("COUNT", count, "how many, 1 to " + std::to_string(kMaxGenerated))->required();
    generate->add_option("LEVELS", levels, "levels each unlocks, 1 to 89")->required();
    generate->add_option("--campaign", campaign, "the campaign's name: letters, digits, '.', '_', '-'")->required();
    generate->add_option("--out", outFile, "write the CSV to this new file (default standard output)");
    CLI::App* list = cli.add_subcommand("list", "list the coupons: number, levels, unused or when used, campaign");
    list->add_option("--campaign", campaign, "only this campaign's");
    CLI::App* stats = cli.add_subcommand("stats", "per campaign: made, used, unused, last use");
    CLI::App* migrate = cli.add_subcommand("migrate", "copy a SQLite database into PostgreSQL (--db postgresql://...)");
    migrate->add_option("--from", from, "the SQLite file")->required();
    CLI::App* serve = cli.add_subcommand("serve", "answer the game's redemptions until SIGINT or SIGTERM");
    serve->add_option("--listen", listen, "ADDR:PORT to listen on (default 127.0.0.1:" + std::to_string(kDefaultPort) + ")");
    // The parser writes some options straight into this struct; the origin, the window and the
    // proxy ranges go through locals first, as they need converting after the parse.
    ServerLimits limits;
    serve->add_option("--max-connections-per-client", limits.maxConnectionsPerClient,
                      "open connections one client address may hold (default " +
                          std::to_string(kDefaultMaxConnectionsPerClient) +
                          "); 0 for no limit, for a service that only a local proxy talks to")
        ->check(CLI::Range(0, 1'000'000));
    std::string allowOrigin;
    serve->add_option("--allow-origin", allowOrigin,
                      "the web origin (scheme://host[:port]) whose pages may redeem from a browser; default none");
    int connections = PgOptions{}.connections;
    serve->add_option("--connections", connections, "connections to PostgreSQL this process keeps (default 4)")
        ->check(CLI::Range(1, 64));
    serve->add_option("--max-misses", limits.maxMisses,
                      "failed redemptions a client may make per window before it is answered 429 (default " +
                          std::to_string(kDefaultMaxMisses) + "); 0 for no limit")
        ->check(CLI::Range(0, 1'000'000));
    int window = static_cast<int>(kDefaultMissWindow.count());
    serve->add_option("--per", window, "the window of --max-misses in seconds (default " + std::to_string(window) + ")")
        ->check(CLI::Range(1, 7 * 86400));
    std::vector<std::string> trusted;
    serve->add_option("--trust-forwarded-for", trusted,
                      "a proxy's address range (CIDR) whose X-Forwarded-For names the client; may be given again");
    // Registered on each subcommand rather than on the program, so --db is written after the
    // subcommand's name.
    for (CLI::App* sub : {add, generate, list, stats, migrate, serve}) sub->add_option("--db", db, dbHelp);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        // CallForHelp derives from ParseError, so it must be caught first; otherwise asking for
        // help would be reported as a usage fault.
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
        // Counting the option tells one given with an empty value, which is refused, from one left
        // out, which allows no origin.
        if (serve->parsed() && serve->count("--allow-origin") > 0) {
            const std::optional<std::string> origin = ParseOrigin(allowOrigin);
            if (!origin) throw UsageFault{"--allow-origin: " + EchoedValue(allowOrigin) + " is not scheme://host[:port] (http or https)"};
            limits.allowOrigin = *origin;
        }
        limits.missWindow = std::chrono::seconds(window);
        for (const std::string& t : trusted) {
            const std::optional<AddressRange> range = ParseAddressRange(t);
            if (!range) throw UsageFault{"--trust-forwarded-for: " + EchoedValue(t) + " is not an address or ADDRESS/PREFIX"};
            limits.trustForwardedFor.push_back(*range);
        }
        // Called for its exception only. It covers both generate, where the name is required, and
        // the filter of list.
        if (campaign) CampaignName(*campaign);
        std::optional<int> generated;
        if (generate->parsed()) {
            const std::optional<std::int32_t> n = count.empty() || count[0] == '-' ? std::nullopt : ParseCouponNumber(count);
            if (!n || *n < 1 || *n > kMaxGenerated)
                throw UsageFault{"COUNT: " + EchoedValue(count) + " is not a number from 1 to " + std::to_string(kMaxGenerated)};
            generated = *n;
            // Checked here so that the ParseLevels result can be dereferenced without a test when
            // Generate is called.
            if (!ParseLevels(levels))
                throw UsageFault{"LEVELS: " + EchoedValue(levels) + " is not a number from 1 to " + std::to_string(kMaxLevels)};
        }
        if (migrate->parsed() && (!db || !IsPostgresUri(*db)))
            throw UsageFault{"migrate: --db must be a PostgreSQL URI (postgresql://...)"};
        // This may create the default folder, so it stays below the checks above. It can still
        // raise UsageFault itself, for an empty --db.
        const std::string database = Database(db, environment);
        if (coupon) return Add(database, *coupon, out);
        if (generated) return Generate(database, *generated, *ParseLevels(levels), *campaign, outFile, out);
        if (list->parsed()) return List(database, campaign, out);
        if (stats->parsed()) return Stats(database, out);
        if (migrate->parsed()) return Migrate(from, database, out);
        // Serve is what remains: the parser insists on one subcommand, and the other five have
        // returned by now.
        return Serve(database, connections, listen, limits, err);
    } catch (const UsageFault& f) {
        err << kName << ": " << f.what << " (see " << kName << " --help)\n";
        return kExitUsage;
    } catch (const CouponStoreError& e) {
        err << kName << ": " << e.what() << '\n';
        return kExitFailed;
    }
}

}  // namespace coupons
