// The game killed at random moments of headless autoplay, again and again on one app
// folder: every start reads back a record at least as far on as the one before, and over
// the restarts the progress rises.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr int kKills = 50;
constexpr auto kFirstLineTimeout = std::chrono::seconds(30);

namespace fs = std::filesystem;

pid_t Spawn(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int error = posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    EXPECT_EQ(error, 0) << "cannot start " << args[0];
    return error == 0 ? pid : -1;
}

// The first trace line, written once start-up has read the stored record; empty while
// the game has not got that far.
std::string FirstLine(const fs::path& trace) {
    std::ifstream in(trace);
    std::string line;
    if (!std::getline(in, line) || in.eof()) return {};  // no line, or one still being written
    return line;
}

std::vector<std::string> Game(const fs::path& dir, const fs::path& trace, std::uint64_t seed) {
    return {QUILLMERE_EXE, "--headless", "--autoplay", "--runs", "1000000", "--seed", std::to_string(seed),
            "--data-dir", dir.string(), "--trace", trace.string()};
}

TEST(KillSoak, ProgressSurvivesSigkillAndNeverGoesBack) {
    const fs::path dir = fs::temp_directory_path() / ("quillmere_kill_soak_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path trace = dir / "trace.jsonl";
    std::mt19937 random(20240611u);
    std::uniform_int_distribution<int> playMs(200, 1500);

    std::vector<int> read;  // the progress each start read
    for (int k = 0; k <= kKills; ++k) {
        fs::remove(trace);
        const pid_t pid = Spawn(Game(dir, trace, static_cast<std::uint64_t>(k) + 1));
        ASSERT_GT(pid, 0);
        std::string line;
        const auto deadline = std::chrono::steady_clock::now() + kFirstLineTimeout;
        while ((line = FirstLine(trace)).empty() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // The last start only reads the record; the others play and are killed mid-play.
        if (k < kKills && !line.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(playMs(random)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_FALSE(line.empty()) << "start " << k << " wrote no trace line";
        ASSERT_TRUE(WIFSIGNALED(status)) << "start " << k << " ended by itself with status " << WEXITSTATUS(status);
        const int fishLevel = nlohmann::json::parse(line).at("fishLevel").get<int>();
        if (!read.empty()) {
            ASSERT_GE(fishLevel, read.back()) << "start " << k << " read less progress than the start before";
        }
        read.push_back(fishLevel);
    }
    EXPECT_EQ(read.front(), 0);
    EXPECT_GT(read.back(), read.front() + 5) << "progress hardly rose over " << kKills << " kills";
    std::printf("[ soak     ] %d kills, progress %d to %d\n", kKills, read.front(), read.back());
    fs::remove_all(dir);
}

}  // namespace
