// The desktop outbox on real folders with what an attacker would plant: links where the
// outbox, an entry or the attached file should be, files under entry numbers, and several
// games adding to one outbox at once. What a link points to is never written, read or
// removed.
#include "engine/core/EchoedValue.h"
#include "platform/share/desktop/DesktopShare.h"
#include "platform/share/desktop/Outbox.h"
#include "tests/engine/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using platform::share::DesktopShare;
using platform::share::Intent;
using platform::share::Outbox;

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every path under `root` with its bytes (a link: where it points), links not followed.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        const std::string key = fs::relative(e.path(), root).string();
        if (e.is_symlink()) out[key] = "-> " + fs::read_symlink(e.path()).string();
        else if (e.is_regular_file()) out[key] = ReadAll(e.path());
        else out[key] = "folder";
    }
    return out;
}

Intent TextShare(const std::string& text) {
    Intent intent;
    intent.setAction(Intent::ACTION_SEND);
    intent.setType("text/plain");
    intent.putExtra(Intent::EXTRA_TEXT, text);
    return intent;
}

Intent FileShare(const fs::path& file) {
    Intent intent = TextShare("with a file");
    intent.putExtra(Intent::EXTRA_STREAM, platform::share::Uri{"content://test/app/" + file.filename().string(), file});
    return intent;
}

// Entry numbers in order (shorter first), other names after them by the same rule.
bool ByNumber(const std::string& a, const std::string& b) { return a.size() != b.size() ? a.size() < b.size() : a < b; }

std::vector<std::string> Numbered(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end(), ByNumber);
    return names;
}

class OutboxTest : public ::testing::Test {
protected:
    fs::path App() const { return tmp_ / "app"; }
    fs::path Box() const { return App() / "outbox"; }
    // A folder that is not the game's, holding entries 1 to 30 of its own.
    fs::path Elsewhere() {
        const fs::path other = tmp_ / "other";
        for (int n = 1; n <= 30; ++n) {
            fs::create_directories(other / std::to_string(n));
            std::ofstream(other / std::to_string(n) / "intent.json") << "someone else's " << n;
        }
        return other;
    }
    // Shares through the desktop share sheet; what it printed.
    std::string ShareCapturingErrors(DesktopShare& share, const Intent& intent) {
        ::testing::internal::CaptureStderr();
        share.startActivity(intent);
        return ::testing::internal::GetCapturedStderr();
    }
    void SetUp() override { fs::create_directories(App()); }

    enginetest::TempFolder tmp_;
};

int Lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

TEST_F(OutboxTest, AnOutboxThatIsALinkIsRefusedAndWhatItPointsToIsUntouched) {
    const fs::path other = Elsewhere();
    const struct {
        const char* name;
        fs::path target;
    } cases[] = {{"ToAFolderOfEntries", other}, {"Dangling", tmp_ / "gone"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto before = Snapshot(other);
        fs::remove(Box());
        fs::create_directory_symlink(c.target, Box());
        for (int launch = 0; launch < 3; ++launch) {
            DesktopShare share(App());
            EXPECT_EQ(share.outbox().count(), 0u) << "counted the entries the link points to";
            const std::string errors = ShareCapturingErrors(share, TextShare("hello"));
            EXPECT_TRUE(share.lastEntry().empty());
            EXPECT_EQ(Lines(errors), 1) << errors;
            EXPECT_NE(errors.find("outbox in " + engine::EchoedValue(App().string()) + " is a link; refusing to follow it"),
                      std::string::npos)
                << errors;
        }
        EXPECT_EQ(Snapshot(other), before);
        EXPECT_FALSE(fs::exists(tmp_ / "gone"));
        EXPECT_TRUE(fs::is_symlink(Box()));
    }
}

TEST_F(OutboxTest, PruningRemovesOnlyOurEntriesAndUnlinksLinksInsideThem) {
    const fs::path other = Elsewhere();
    const auto before = Snapshot(other);
    Outbox box(Box(), 3);
    ASSERT_EQ(box.Add(TextShare("1")), Box() / "1");
    // Planted: a link inside our entry, and a link under a number the outbox would use.
    fs::create_directory_symlink(other, Box() / "1" / "inside");
    std::ofstream(Box() / "1" / "extra") << "x";
    fs::create_directory_symlink(other / "5", Box() / "2");
    for (int i = 0; i < 4; ++i) ASSERT_FALSE(box.Add(TextShare("more")).empty());
    EXPECT_EQ(Numbered(Box()), (std::vector<std::string>{"2", "4", "5", "6"}));
    EXPECT_TRUE(fs::is_symlink(Box() / "2")) << "a link not of ours was removed";
    EXPECT_EQ(box.count(), 3u);
    EXPECT_EQ(Snapshot(other), before);
}

TEST_F(OutboxTest, ANumberTakenByAnythingElseIsSkippedAndEveryLaterShareLands) {
    fs::create_directories(Box());
    std::ofstream(Box() / "1") << "a file named like an entry";
    fs::create_symlink(tmp_ / "gone", Box() / "3");
    // Another game writing entry 4 right now, and a part a stopped game left long ago.
    fs::create_directories(Box() / ".4.part");
    fs::create_directories(Box() / ".5.part" / "half");
    fs::last_write_time(Box() / ".5.part", fs::file_time_type::clock::now() - std::chrono::hours(2));
    Outbox box(Box());
    std::vector<fs::path> placed;
    std::string error;
    for (int i = 0; i < 3; ++i) placed.push_back(box.Add(TextShare("after"), &error));
    EXPECT_EQ(error, "");
    // Past the highest name there; 4 is another game's, the stopped game's 5 is taken over.
    EXPECT_EQ(placed, (std::vector<fs::path>{Box() / "5", Box() / "6", Box() / "7"}));
    EXPECT_EQ(ReadAll(Box() / "1"), "a file named like an entry");
    EXPECT_TRUE(fs::is_symlink(Box() / "3"));
    EXPECT_TRUE(fs::is_directory(Box() / ".4.part")) << "another game's part was removed";
    EXPECT_FALSE(fs::exists(Box() / "5" / "half"));
    EXPECT_EQ(box.count(), 3u);
}

TEST_F(OutboxTest, TheAttachmentIsReadWithoutFollowingALink) {
    std::ofstream(tmp_ / "secret") << "not for sharing";
    fs::create_symlink(tmp_ / "secret", App() / "ScreenShot.png");
    DesktopShare share(App());
    const platform::share::Uri uri =
        share.getUriForFile(share, "test", platform::share::File((App() / "ScreenShot.png").string()));
    EXPECT_EQ(uri.file, (fs::weakly_canonical(App()) / "ScreenShot.png").string()) << "the link was resolved";
    Intent intent = TextShare("boast");
    intent.putExtra(Intent::EXTRA_STREAM, uri);
    const std::string errors = ShareCapturingErrors(share, intent);
    EXPECT_EQ(Lines(errors), 1) << errors;
    EXPECT_NE(errors.find("ScreenShot.png in "), std::string::npos) << errors;
    EXPECT_NE(errors.find("is a link; refusing to follow it"), std::string::npos) << errors;
    EXPECT_TRUE(share.lastEntry().empty());
    EXPECT_EQ(share.outbox().count(), 0u);
    EXPECT_EQ(Numbered(Box()), std::vector<std::string>{}) << "a half-written entry was left";

    // The file itself, once it is one, goes out.
    fs::remove(App() / "ScreenShot.png");
    std::ofstream(App() / "ScreenShot.png") << "png bytes";
    EXPECT_EQ(ShareCapturingErrors(share, intent), "");
    EXPECT_EQ(ReadAll(share.lastEntry() / "ScreenShot.png"), "png bytes");
    EXPECT_EQ(ReadAll(tmp_ / "secret"), "not for sharing");
}

// Twelve games share at once into one outbox: every share lands under a number of its own,
// none is lost or mixed with another, and the newest twenty are what is kept.
TEST_F(OutboxTest, GamesAddingAtOnceEachGetANumberOfTheirOwn) {
    constexpr int kGames = 12;
    constexpr int kShares = 5;
    std::ofstream(App() / "ScreenShot.png", std::ios::binary) << std::string(256 * 1024, 'p');
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    struct Game {
        pid_t pid;
        int results;
    };
    std::vector<Game> games;
    for (int g = 0; g < kGames; ++g) {
        int results[2];
        ASSERT_EQ(::pipe(results), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(go[1]);
            ::close(results[0]);
            char start;
            (void)!::read(go[0], &start, 1);  // all begin together once the parent closes the pipe
            Outbox box(Box());
            std::string lines;
            bool ok = true;
            for (int i = 0; i < kShares; ++i) {
                std::string error;
                Intent intent = i % 2 ? FileShare(App() / "ScreenShot.png") : TextShare("");
                intent.putExtra(Intent::EXTRA_SUBJECT, std::to_string(g) + "/" + std::to_string(i));
                const fs::path entry = box.Add(intent, &error);
                ok = ok && !entry.empty();
                lines += (entry.empty() ? "error " + error : entry.filename().string() + " " + std::to_string(g) + "/" +
                                                                  std::to_string(i)) +
                         "\n";
            }
            (void)!::write(results[1], lines.data(), lines.size());
            ::_exit(ok ? 0 : 1);
        }
        ::close(results[1]);
        games.push_back({pid, results[0]});
    }
    ::close(go[0]);
    ::close(go[1]);

    std::map<std::string, std::string> shareOf;  // entry number -> which game's which share
    std::string errors;
    for (const Game& game : games) {
        std::string text;
        char buffer[4096];
        for (ssize_t n; (n = ::read(game.results, buffer, sizeof buffer)) > 0;) text.append(buffer, n);
        ::close(game.results);
        int status = 0;
        ::waitpid(game.pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << text;
        for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
            const std::string line = text.substr(at, end - at);
            if (line.rfind("error ", 0) == 0) {
                errors += line + "\n";
                continue;
            }
            const std::string number = line.substr(0, line.find(' '));
            EXPECT_TRUE(shareOf.emplace(number, line.substr(line.find(' ') + 1)).second) << "two shares under " << number;
        }
    }
    EXPECT_EQ(errors, "");
    ASSERT_EQ(shareOf.size(), static_cast<std::size_t>(kGames * kShares));

    // Kept: the twenty highest numbers handed out, each the share it was said to be.
    std::vector<std::string> numbers;
    for (const auto& [number, share] : shareOf) numbers.push_back(number);
    std::sort(numbers.begin(), numbers.end(), ByNumber);
    const std::vector<std::string> newest(numbers.end() - Outbox::kKept, numbers.end());
    const std::vector<std::string> there = Numbered(Box());
    EXPECT_EQ(there, newest) << "parts or other entries left over";
    for (const std::string& n : there) {
        const std::string record = ReadAll(Box() / n / "intent.json");
        EXPECT_NE(record.find("\"value\": \"" + shareOf[n] + "\""), std::string::npos) << n << ": " << record;
        const int share = std::stoi(shareOf[n].substr(shareOf[n].find('/') + 1));
        EXPECT_EQ(fs::exists(Box() / n / "ScreenShot.png"), share % 2 == 1) << n;
    }
    EXPECT_EQ(Outbox(Box()).count(), Outbox::kKept);
}

}  // namespace
