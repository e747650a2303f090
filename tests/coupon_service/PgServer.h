#pragma once
// A PostgreSQL 15 server of its own for a test or a benchmark: initdb into a fresh
// folder, started on 127.0.0.1 at a free port with its socket in that folder, stopped
// and removed at the end, also when the test fails. CI runs as root and the server
// refuses root, so then it runs as the Debian package's user "postgres", who owns the
// folder. No password is set: the server trusts local connections.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace coupontest {

inline std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class PgServer {
public:
    // `durable`: fsync as a real server does (benchmarks); tests run without it, which
    // loses nothing when only processes stop, not the machine.
    explicit PgServer(bool durable = false, const std::string& extraOptions = "") {
        bin_ = BinFolder();
        if (bin_.empty()) throw std::runtime_error("no PostgreSQL server binaries (apt-get install postgresql)");
        if (::geteuid() == 0) {
            if (!::getpwnam("postgres")) throw std::runtime_error("running as root and there is no user postgres to run the server as");
            asUser_ = "runuser -u postgres -- ";
        }
        StopAbandoned();
        char name[] = "/tmp/quillmere_pg_XXXXXX";
        if (!::mkdtemp(name)) throw std::runtime_error("mkdtemp");
        folder_ = name;
        std::ofstream(folder_ / "owner") << ::getpid();
        if (const passwd* pw = ::getpwnam("postgres"); pw && !asUser_.empty())
            if (::chown(folder_.c_str(), pw->pw_uid, pw->pw_gid) != 0) throw std::runtime_error("chown");
        port_ = FreePort();
        Run(asUser_ + bin_ + "/initdb -D " + Data() + " -A trust -U quillmere -E UTF8 --locale=C --no-sync > " + Folder() + "/initdb.log 2>&1");
        std::ofstream conf(folder_ / "data" / "postgresql.conf", std::ios::app);
        conf << "listen_addresses = '127.0.0.1'\nport = " << port_ << "\nunix_socket_directories = '" << Folder() << "'\n"
             << "max_connections = 200\nfsync = " << (durable ? "on" : "off") << "\n" << extraOptions << "\n";
        conf.close();
        Start();
    }
    ~PgServer() {
        Stop("immediate");
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    PgServer(const PgServer&) = delete;
    PgServer& operator=(const PgServer&) = delete;

    int port() const { return port_; }
    std::string Uri(const std::string& database = "postgres") const {
        return "postgresql://quillmere@127.0.0.1:" + std::to_string(port_) + "/" + database;
    }
    std::filesystem::path LogFile() const { return folder_ / "server.log"; }
    const std::filesystem::path& folder() const { return folder_; }

    void Start() {
        Run(asUser_ + bin_ + "/pg_ctl -D " + Data() + " -l " + Folder() + "/server.log -w -t 30 start > /dev/null");
        running_ = true;
    }
    // "fast" ends the sessions and checkpoints; "immediate" stops every process at once,
    // as a crash would, and the next start recovers from the log.
    void Stop(const std::string& mode = "fast") {
        if (!running_) return;
        running_ = false;
        std::system((asUser_ + bin_ + "/pg_ctl -D " + Data() + " -m " + mode + " -w -t 30 stop > /dev/null 2>&1").c_str());
    }
    void Restart() {
        Stop();
        Start();
    }
    // The server's main process, from its pid file.
    pid_t Postmaster() const {
        std::ifstream in(folder_ / "data" / "postmaster.pid");
        pid_t pid = -1;
        in >> pid;
        return pid;
    }
    // Runs SQL as the superuser through psql; what it prints, unaligned without headers.
    std::string Sql(const std::string& sql, const std::string& database = "postgres") const {
        const std::filesystem::path file = folder_ / "query.sql";
        std::ofstream(file) << sql;
        ::chmod(file.c_str(), 0644);
        const std::string out = Folder() + "/query.out";
        Run(bin_ + "/psql -X -q -A -t -v ON_ERROR_STOP=1 -h 127.0.0.1 -p " + std::to_string(port_) + " -U quillmere -d " +
            database + " -f " + file.string() + " > " + out + " 2>&1");
        return ReadFile(out);
    }

private:
    // A test process that crashed left its server running: the servers whose owner is
    // gone are stopped and removed. Those of processes still running are theirs.
    void StopAbandoned() const {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator("/tmp", ec)) {
            if (entry.path().filename().string().rfind("quillmere_pg_", 0) != 0) continue;
            pid_t owner = 0;
            std::ifstream(entry.path() / "owner") >> owner;
            if (owner <= 0 || ::kill(owner, 0) == 0 || errno != ESRCH) continue;
            std::system((asUser_ + bin_ + "/pg_ctl -D " + (entry.path() / "data").string() + " -m immediate -w -t 10 stop > /dev/null 2>&1").c_str());
            std::filesystem::remove_all(entry.path(), ec);
        }
    }
    static std::string BinFolder() {
        if (const char* given = std::getenv("QUILLMERE_PG_BIN")) return given;
        for (const char* v : {"17", "16", "15"}) {
            const std::string dir = std::string("/usr/lib/postgresql/") + v + "/bin";
            if (std::filesystem::exists(dir + "/pg_ctl")) return dir;
        }
        return "";
    }
    static int FreePort() {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        ::inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
        socklen_t length = sizeof a;
        if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length) != 0)
            throw std::runtime_error("no free port");
        ::close(fd);
        return ntohs(a.sin_port);
    }
    void Run(const std::string& command) const {
        if (std::system(command.c_str()) != 0)
            throw std::runtime_error("failed: " + command + "\n" + ReadFile(folder_ / "server.log"));
    }
    std::string Folder() const { return folder_.string(); }
    std::string Data() const { return (folder_ / "data").string(); }

    std::string bin_;
    std::filesystem::path folder_;
    std::string asUser_;
    int port_ = 0;
    bool running_ = false;
};

}  // namespace coupontest
