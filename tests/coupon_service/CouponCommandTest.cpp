// The quillmere-coupons executable, run as a studio runs it: add and list on the default
// database under XDG_DATA_HOME, one line and exit status 2 for bad usage and 1 for an
// unusable database, and serve answering until SIGINT or SIGTERM stops it cleanly.
#include "tests/coupon_service/PgServer.h"
#include "tests/coupon_service/ServedCoupons.h"
#include "tests/engine/TempFolder.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// A child running the executable with XDG_DATA_HOME set, its output read from pipes.
class Child {
public:
    // Starts the executable with both output streams led into pipes. It throws if a pipe or the
    // process cannot be made, so a constructed Child has a running or finished process behind it.
    Child(const std::vector<std::string>& args, const fs::path& dataHome) {
        int out[2], err[2];
        if (::pipe(out) != 0 || ::pipe(err) != 0) throw std::runtime_error("pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
        // Spawn actions run in the order they were added, so the pipe ends are closed only after
        // they have been duplicated onto standard output and error.
        for (int fd : {out[0], out[1], err[0], err[1]}) posix_spawn_file_actions_addclose(&actions, fd);
        // These two variables are the child's whole environment. HOME points to the test folder as
        // well, so the tool cannot fall back on the real user's data.
        std::vector<std::string> env = {"XDG_DATA_HOME=" + dataHome.string(), "HOME=" + dataHome.string()};
        std::vector<char*> argv = {const_cast<char*>(QUILLMERE_COUPONS_EXE)}, envp;
        // argv and envp hold bare pointers into args and env, which both outlive the spawn call.
        // Each list must end with a null pointer.
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        if (posix_spawn(&pid_, QUILLMERE_COUPONS_EXE, &actions, nullptr, argv.data(), envp.data()) != 0)
            throw std::runtime_error("cannot start " QUILLMERE_COUPONS_EXE);
        // The parent's copies of the write ends are closed next. While it held one open, reading
        // would never reach end of file and Wait would hang.
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        ::close(err[1]);
        out_ = out[0];
        err_ = err[0];
    }
    ~Child() {
        // A negative status means nobody has waited yet, as when a failed ASSERT leaves a test
        // early. The child is then killed and reaped, so no server outlives its test.
        if (pid_ > 0 && status_ < 0) {
            ::kill(pid_, SIGKILL);
            Wait();
        }
        ::close(out_);
        ::close(err_);
    }

    // Reads standard error until a line matches, or 10 seconds pass.
    std::optional<std::smatch> ErrorLineMatching(const std::regex& pattern) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < until) {
            size_t start = 0;
            // Moves each complete line from errText_ to lines_, where err() can still find it. An
            // unfinished last line stays behind until more text arrives.
            for (size_t end; (end = errText_.find('\n', start)) != std::string::npos; start = end + 1) {
                lines_.push_back(errText_.substr(start, end - start));
                std::smatch m;
                if (std::regex_search(lines_.back(), m, pattern)) {
                    // Drops the text up to and including the matched line, so later lines wait for
                    // the next call. The match points into the string stored in lines_, so its
                    // groups must be read before another call adds lines there.
                    errText_.erase(0, end + 1);
                    return m;
                }
            }
            errText_.erase(0, start);
            pollfd p{err_, POLLIN, 0};
            // Waits at most 100 ms at a time so that the deadline is checked regularly. Readable
            // without any data means the child has closed the pipe, and no further line can come.
            if (::poll(&p, 1, 100) > 0 && !ReadSome(err_, errText_)) break;
        }
        return std::nullopt;
    }

    void Signal(int signal) { ::kill(pid_, signal); }

    // Waits for the exit and collects what is left of the output.
    int Wait() {
        // Each loop runs until its pipe reports end of file, with no time limit. A serving child
        // must therefore be signalled before this is called.
        while (ReadSome(out_, outText_)) {
        }
        while (ReadSome(err_, errText_)) {
        }
        int status = 0;
        ::waitpid(pid_, &status, 0);
        // Death by a signal becomes 128 plus its number, such as 137 for SIGKILL, so it cannot be
        // mistaken for a normal exit with 0.
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return status_;
    }
    const std::string& out() const { return outText_; }
    // Joins the lines already taken out by ErrorLineMatching, with their newlines put back, and
    // the text not yet split.
    std::string err() const {
        std::string all;
        for (const std::string& l : lines_) all += l + "\n";
        return all + errText_;
    }

private:
    // Returns false at end of file and on a read error alike, which ends the callers' loops in
    // both cases.
    static bool ReadSome(int fd, std::string& into) {
        char buf[4096];
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0) into.append(buf, static_cast<size_t>(n));
        return n > 0;
    }
    pid_t pid_ = -1;
    int out_ = -1, err_ = -1, status_ = -1;
    std::string outText_, errText_;
    std::vector<std::string> lines_;
};

struct Ran {
    int status;
    std::string out, err;
};
// Suits only commands that end by themselves, since it waits for the exit before it returns.
Ran RunTool(const std::vector<std::string>& args, const fs::path& dataHome) {
    Child child(args, dataHome);
    const int status = child.Wait();
    return {status, child.out(), child.err()};
}

// Counts newline characters, so a message without a final newline counts as no line at all.
size_t LineCount(const std::string& text) { return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')); }

TEST(CouponCommand, AddsAndListsOnTheDefaultDatabase) {
    enginetest::TempFolder home;
    // The leading zero must vanish, because codes are numbers. That is why adding 12345678 further
    // down meets a coupon that exists already.
    const Ran first = RunTool({"add", "012345678", "5"}, home.path());
    EXPECT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.out, "added coupon 12345678 for 5 levels\n");
    EXPECT_EQ(RunTool({"add", "-3", "1"}, home.path()).status, 0);
    EXPECT_TRUE(fs::is_regular_file(home / "quillmere-coupons" / "coupons.db"));

    const Ran taken = RunTool({"add", "12345678", "9"}, home.path());
    EXPECT_EQ(taken.status, 1);
    EXPECT_EQ(LineCount(taken.err), 1u) << taken.err;
    EXPECT_NE(taken.err.find("exists already"), std::string::npos) << taken.err;

    const Ran list = RunTool({"list"}, home.path());
    EXPECT_EQ(list.status, 0) << list.err;
    // The code -3 was added second but is listed first, and 12345678 still shows 5 levels, so the
    // refused add with 9 changed nothing.
    EXPECT_EQ(list.out, "-3\t1\tunused\n12345678\t5\tunused\n");

    // --db names another file; the default one is not touched.
    const Ran elsewhere = RunTool({"list", "--db", (home / "other.db").string()}, home.path());
    EXPECT_EQ(elsewhere.status, 0) << elsewhere.err;
    EXPECT_EQ(elsewhere.out, "");
}

// The last good value on each side of every limit goes in through the command users call;
// the first bad one beyond it is refused in BadUsageExits2WithOneLineAndMakesNothing.
TEST(CouponCommand, AddTakesEveryLimitItself) {
    enginetest::TempFolder home;
    const struct {
        const char* number;
        const char* levels;
        const char* listed;
    } cases[] = {
        {"1", "1", "1\t1\tunused\n"},
        {"2", "89", "2\t89\tunused\n"},
        {"2147483647", "5", "2147483647\t5\tunused\n"},
        {"-2147483648", "5", "-2147483648\t5\tunused\n"},
    };
    std::string listed;
    for (const auto& c : cases) {
        const Ran added = RunTool({"add", c.number, c.levels}, home.path());
        EXPECT_EQ(added.status, 0) << c.number << " " << c.levels << ": " << added.err;
        listed += c.listed;
    }
    // The list's order is the store's own; compare the lines as a set.
    auto sortedLines = [](const std::string& text) {
        std::vector<std::string> lines;
        for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            lines.push_back(text.substr(start, end - start));
        std::sort(lines.begin(), lines.end());
        return lines;
    };
    const Ran list = RunTool({"list"}, home.path());
    EXPECT_EQ(list.status, 0) << list.err;
    EXPECT_EQ(sortedLines(list.out), sortedLines(listed));
}

TEST(CouponCommand, BadUsageExits2WithOneLineAndMakesNothing) {
    const std::vector<std::vector<std::string>> cases = {
        {}, {"frob"}, {"add"}, {"add", "1"}, {"add", "1", "5", "6"}, {"add", "+1", "5"}, {"add", "x", "5"},
        {"add", "2147483648", "5"}, {"add", "1", "0"}, {"add", "1", "90"}, {"add", "1", "-5"}, {"add", "1", "5x"},
        {"list", "extra"}, {"list", "--db"}, {"list", "--db", ""}, {"list", "--nope"},
        {"serve", "--listen", "localhost"}, {"serve", "--listen", "127.0.0.1:65536"}, {"serve", "--listen", ":8642"},
        {"serve", "--listen", "127.0.0.1:-1"}, {"serve", "--listen", "::1:8642"},
        {"serve", "--max-connections-per-client", "-1"}, {"serve", "--max-connections-per-client", "8x"},
        {"serve", "--max-connections-per-client"}, {"serve", "--allow-origin", "https://x.example/"},
        {"serve", "--allow-origin", ""}, {"serve", "--allow-origin"},
        {"generate", "0", "5", "--campaign", "x"}, {"generate", "1000001", "5", "--campaign", "x"},
        {"generate", "10", "90", "--campaign", "x"}, {"generate", "10", "5"}, {"generate", "10", "5", "--campaign", ""},
        {"generate", "10", "5", "--campaign", "a,b"}, {"generate", "10", "5", "--campaign", std::string(65, 'a')},
        {"list", "--campaign", "a b"}, {"migrate", "--from", "x.db"}, {"migrate", "--from", "x.db", "--db", "y.db"},
        {"serve", "--connections", "0"}, {"serve", "--max-misses", "-1"}, {"serve", "--per", "0"},
        {"serve", "--trust-forwarded-for", "10.0.0.1/8"}, {"serve", "--trust-forwarded-for", "proxy.local"},
    };
    for (const std::vector<std::string>& args : cases) {
        std::string shown;
        for (const std::string& a : args) shown += "[" + a + "]";
        SCOPED_TRACE(shown);
        enginetest::TempFolder home;
        const Ran r = RunTool(args, home.path());
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(LineCount(r.err), 1u) << r.err;
        EXPECT_EQ(r.err.rfind("quillmere-coupons: ", 0), 0u) << r.err;
        EXPECT_TRUE(fs::is_empty(home.path())) << "a wrong command made the database";
    }
}

TEST(CouponCommand, AnUnusableDatabaseExits1WithOneLine) {
    enginetest::TempFolder home;
    const fs::path bad = home / "bad.db";
    const std::string text = "not a database, only a line of text that is long enough\n";
    std::ofstream(bad) << text;
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"list", "--db", bad.string()},
             {"add", "1", "5", "--db", bad.string()},
             {"serve", "--db", bad.string(), "--listen", "127.0.0.1:0"},
             {"list", "--db", (home / "missing" / "c.db").string()}}) {
        SCOPED_TRACE(args.front());
        const Ran r = RunTool(args, home.path());
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(LineCount(r.err), 1u) << r.err;
        // The path is the fifth argument of add, after the code and the levels, and the third of
        // the other commands.
        EXPECT_NE(r.err.find(args[args[0] == "add" ? 4 : 2]), std::string::npos) << "names the file: " << r.err;
    }
    std::ifstream in(bad);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text) << "the file was changed";
    // No data folder at all.
    Child orphan({"list"}, "relative/folder");
    // Child gives HOME the same relative path, so there is no absolute folder to fall back on, and
    // the message has to point to --db.
    EXPECT_EQ(orphan.Wait(), 1);
    EXPECT_NE(orphan.err().find("--db"), std::string::npos) << orphan.err();
}

// The parameter is the number of the signal that stops the server.
class CouponCommandServe : public ::testing::TestWithParam<int> {};

TEST_P(CouponCommandServe, AnswersUntilTheSignalThenExits0) {
    enginetest::TempFolder home;
    ASSERT_EQ(RunTool({"add", "12345678", "5"}, home.path()).status, 0);
    Child server({"serve", "--listen", "127.0.0.1:0"}, home.path());
    // Port 0 lets the system choose a free port, so the real one is captured from this line.
    // Waiting for it also keeps the client from connecting before the server is ready.
    const auto serving = server.ErrorLineMatching(std::regex("serving .*coupons\\.db at http://127\\.0\\.0\\.1:(\\d+)/Vorlance/SpendCoupon\\.php$"));
    ASSERT_TRUE(serving) << server.err();
    httplib::Client client("127.0.0.1", std::stoi((*serving)[1]));
    // The first request redeems the coupon and is answered with its 5 levels. The second finds it
    // used and gets 0.
    for (const char* reply : {"5", "0"}) {
        httplib::Result r = client.Post(coupons::kRedeemPath, "num=12345678", coupontest::kFormType);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->body, reply);
    }
    // The log may show only the last two digits of a code.
    ASSERT_TRUE(server.ErrorLineMatching(std::regex("coupon \\*\\*\\*78 unknown or used"))) << server.err();
    server.Signal(GetParam());
    EXPECT_EQ(server.Wait(), 0) << server.err();
    EXPECT_NE(server.err().find(GetParam() == SIGINT ? "stopping on SIGINT" : "stopping on SIGTERM"), std::string::npos)
        << server.err();
    // Listing from a new process after the server has gone shows that the redemption was stored in
    // the database file.
    const Ran list = RunTool({"list"}, home.path());
    EXPECT_TRUE(std::regex_match(list.out, std::regex("12345678\t5\tused \\d{4}-\\d\\d-\\d\\dT[0-9:.]+Z\n"))) << list.out;
}

// A second service on an address in use fails instead of sharing its connections.
TEST(CouponCommand, ASecondServeOnTheSameAddressExits1) {
    enginetest::TempFolder home;
    Child first({"serve", "--listen", "127.0.0.1:0"}, home.path());
    const auto serving = first.ErrorLineMatching(std::regex("at http://127\\.0\\.0\\.1:(\\d+)/"));
    ASSERT_TRUE(serving) << first.err();
    const std::string address = "127.0.0.1:" + (*serving)[1].str();
    Child second({"serve", "--listen", address, "--db", (home / "other.db").string()}, home.path());
    const auto said = second.ErrorLineMatching(std::regex("cannot listen|serving"));
    ASSERT_TRUE(said) << second.err();
    if ((*said)[0] == "serving") second.Signal(SIGTERM);
    EXPECT_EQ(second.Wait(), 1);
    EXPECT_EQ(LineCount(second.err()), 1u) << second.err();
    EXPECT_NE(second.err().find("cannot listen on " + address + ": address in use"), std::string::npos) << second.err();
    first.Signal(SIGTERM);
    EXPECT_EQ(first.Wait(), 0) << first.err();
}

INSTANTIATE_TEST_SUITE_P(Signals, CouponCommandServe, ::testing::Values(SIGINT, SIGTERM),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // Gives the two runs readable names in place of the default index.
                             return std::string(info.param == SIGINT ? "Interrupt" : "Terminate");
                         });

// The lines of a CSV or list output, without its first `skip` lines.
std::vector<std::string> Lines(const std::string& text, size_t skip = 0) {
    std::vector<std::string> lines;
    for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(std::min(skip, lines.size())));
    return lines;
}

TEST(CouponCommandCampaign, GeneratesAHundredThousandUniqueNumbersOnPostgres) {
    coupontest::PgServer pg;
    enginetest::TempFolder home;
    ASSERT_EQ(RunTool({"add", "123456789", "5", "--db", pg.Uri()}, home.path()).status, 0);
    const fs::path csv = home / "spring.csv";
    const Ran made = RunTool({"generate", "100000", "4", "--campaign", "spring-2027", "--db", pg.Uri(), "--out", csv.string()}, home.path());
    ASSERT_EQ(made.status, 0) << made.err;
    std::ifstream in(csv);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    ASSERT_EQ(text.rfind("number,levels,campaign\n", 0), 0u);
    const std::vector<std::string> rows = Lines(text, 1);
    EXPECT_EQ(rows.size(), 100000u);
    std::set<std::string> numbers;
    const std::regex row("([1-9]\\d{8}),4,spring-2027");
    for (const std::string& r : rows) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(r, m, row)) << r;
        numbers.insert(m[1]);
    }
    EXPECT_EQ(numbers.size(), rows.size()) << "a number made twice";
    EXPECT_EQ(numbers.count("123456789"), 0u) << "an existing number made again";
    const Ran stats = RunTool({"stats", "--db", pg.Uri()}, home.path());
    EXPECT_EQ(stats.out, "campaign\tmade\tused\tunused\tlast use\n-\t1\t0\t1\t-\nspring-2027\t100000\t0\t100000\t-\n") << stats.err;
    // Handed out as made: the file and the campaign's list hold the same coupons.
    const Ran list = RunTool({"list", "--campaign", "spring-2027", "--db", pg.Uri()}, home.path());
    EXPECT_EQ(Lines(list.out).size(), 100000u);
    // The file is never overwritten, and then nothing is made.
    const Ran again = RunTool({"generate", "5", "4", "--campaign", "more", "--db", pg.Uri(), "--out", csv.string()}, home.path());
    EXPECT_EQ(again.status, 1);
    EXPECT_EQ(LineCount(again.err), 1u) << again.err;
    EXPECT_EQ(RunTool({"list", "--campaign", "more", "--db", pg.Uri()}, home.path()).out, "");
}

TEST(CouponCommandCampaign, GeneratesToStandardOutputAndCountsUses) {
    enginetest::TempFolder home;
    const Ran made = RunTool({"generate", "3", "2", "--campaign", "launch"}, home.path());
    ASSERT_EQ(made.status, 0) << made.err;
    const std::vector<std::string> rows = Lines(made.out, 1);
    ASSERT_EQ(rows.size(), 3u) << made.out;
    {
        coupons::CouponStore store(home / "quillmere-coupons" / "coupons.db");
        EXPECT_EQ(store.Redeem(std::stoi(rows[1].substr(0, 9))), 2);
    }
    const Ran stats = RunTool({"stats"}, home.path());
    EXPECT_TRUE(std::regex_match(stats.out, std::regex("campaign\tmade\tused\tunused\tlast use\nlaunch\t3\t1\t2\t\\d{4}-\\d\\d-\\d\\dT[0-9:.]+Z\n")))
        << stats.out;
    EXPECT_EQ(Lines(RunTool({"list", "--campaign", "launch"}, home.path()).out).size(), 3u);
    EXPECT_EQ(RunTool({"list", "--campaign", "other"}, home.path()).out, "");
}

TEST(CouponCommandMigrate, CopiesUsedStateAndRefusesATargetHoldingAnyNumber) {
    coupontest::PgServer pg;
    enginetest::TempFolder home;
    const fs::path file = home / "old.db";
    {
        coupons::CouponStore store(file);
        store.AddAll({{11, 1, std::nullopt}, {12, 2, std::nullopt}, {-13, 3, std::nullopt}});
        EXPECT_EQ(store.Redeem(12), 2);
    }
    pg.Sql("CREATE DATABASE fresh; CREATE DATABASE holding;");
    const Ran copied = RunTool({"migrate", "--from", file.string(), "--db", pg.Uri("fresh")}, home.path());
    ASSERT_EQ(copied.status, 0) << copied.err;
    EXPECT_NE(copied.out.find("copied 3 coupons (1 used)"), std::string::npos) << copied.out;
    const Ran before = RunTool({"list", "--db", file.string()}, home.path());
    const Ran after = RunTool({"list", "--db", pg.Uri("fresh")}, home.path());
    EXPECT_EQ(after.out, before.out) << "numbers, levels and used times as they were";
    EXPECT_NE(after.out.find("12\t2\tused "), std::string::npos) << after.out;
    EXPECT_EQ(RunTool({"add", "12", "2", "--db", pg.Uri("fresh")}, home.path()).status, 1);

    // A target holding one of the numbers gets none of them.
    ASSERT_EQ(RunTool({"add", "-13", "9", "--db", pg.Uri("holding")}, home.path()).status, 0);
    for (const std::string& target : {pg.Uri("holding"), pg.Uri("fresh")}) {
        const Ran refused = RunTool({"migrate", "--from", file.string(), "--db", target}, home.path());
        EXPECT_EQ(refused.status, 1) << target;
        EXPECT_EQ(LineCount(refused.err), 1u) << refused.err;
        EXPECT_NE(refused.err.find("exists already"), std::string::npos) << refused.err;
    }
    EXPECT_EQ(RunTool({"list", "--db", pg.Uri("holding")}, home.path()).out, "-13\t9\tunused\n");
    const Ran missing = RunTool({"migrate", "--from", (home / "none.db").string(), "--db", pg.Uri("fresh")}, home.path());
    EXPECT_EQ(missing.status, 1) << missing.err;
    EXPECT_FALSE(fs::exists(home / "none.db"));
}

// The password of a connection URI is a secret: never on standard error.
TEST(CouponCommandPostgres, NeverShowsThePassword) {
    coupontest::PgServer pg;  // trusts local connections, whatever the password
    enginetest::TempFolder home;
    const std::string uri = "postgresql://quillmere:s3cr%40t-word@127.0.0.1:" + std::to_string(pg.port()) + "/postgres";
    Child server({"serve", "--db", uri, "--listen", "127.0.0.1:0"}, home.path());
    const auto serving = server.ErrorLineMatching(std::regex("serving (\\S+) at http://127\\.0\\.0\\.1:(\\d+)/"));
    ASSERT_TRUE(serving) << server.err();
    EXPECT_EQ((*serving)[1], "postgresql://quillmere:***@127.0.0.1:" + std::to_string(pg.port()) + "/postgres");
    server.Signal(SIGTERM);
    EXPECT_EQ(server.Wait(), 0) << server.err();
    pg.Stop();
    const Ran down = RunTool({"list", "--db", uri + "?password=other-secret&connect_timeout=1"}, home.path());
    EXPECT_EQ(down.status, 1);
    EXPECT_EQ(LineCount(down.err), 1u) << down.err;
    for (const Ran& r : {Ran{0, "", server.err()}, down}) {
        EXPECT_EQ(r.err.find("s3cr"), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("other-secret"), std::string::npos) << r.err;
    }
}

TEST(CouponDatabaseUri, MasksEveryPassword) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"postgresql://u:pw@h/db", "postgresql://u:***@h/db"},
        {"postgresql://u@h/db", "postgresql://u@h/db"},
        {"postgresql://u:p@w@h:5432/db", "postgresql://u:***@h:5432/db"},
        {"postgres://u:pw@h", "postgres://u:***@h"},
        {"postgresql://h/db?password=pw&sslmode=require", "postgresql://h/db?password=***&sslmode=require"},
        {"postgresql://u:a@h/db?x=1&password=b", "postgresql://u:***@h/db?x=1&password=***"},
        {"postgresql://h/db?sslmode=require", "postgresql://h/db?sslmode=require"},
    };
    for (const auto& [uri, masked] : cases) EXPECT_EQ(coupons::MaskedUri(uri), masked) << uri;
}

}  // namespace
