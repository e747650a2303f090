// The desktop share's file-manager opener: found on PATH only in absolute folders, started
// with the folder as one argument (no shell reads it), and never waited for.
#include "platform/share/desktop/FolderOpener.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

class FolderOpenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("quillmere_opener_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_ / "bin");
    }
    void TearDown() override { fs::remove_all(root_); }

    // A stand-in opener that writes its arguments, one per line, beside itself.
    void FakeOpener() {
        const fs::path script = root_ / "bin" / "xdg-open";
        std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" +
                                     (root_ / "args.txt").string() + ".tmp\"\nmv \"" + (root_ / "args.txt").string() +
                                     ".tmp\" \"" + (root_ / "args.txt").string() + "\"\n";
        ::chmod(script.c_str(), 0755);
    }

    fs::path root_;
};

TEST_F(FolderOpenerTest, TheFolderReachesTheOpenerAsOneArgumentUntouched) {
    FakeOpener();
    const fs::path folder = root_ / "out box; $(touch pwned) `id` 'q'";
    fs::create_directories(folder);
    const platform::share::FolderOpener opener("/nonexistent:" + (root_ / "bin").string());
    ASSERT_EQ(opener.program(), (root_ / "bin" / "xdg-open").string());
    ASSERT_TRUE(opener.Open(folder));
    const fs::path args = root_ / "args.txt";
    for (int i = 0; i < 500 && !fs::exists(args); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(args);
    const std::string got((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(got, folder.string() + "\n");
    EXPECT_FALSE(fs::exists("pwned"));
    EXPECT_FALSE(fs::exists(root_ / "pwned"));
}

TEST_F(FolderOpenerTest, NoOpenerOnPathOpensNothing) {
    FakeOpener();
    // Relative and empty PATH entries are the current folder's programs; never run.
    const fs::path here = fs::current_path();
    fs::current_path(root_);
    const platform::share::FolderOpener relative("bin::.");
    fs::current_path(here);
    EXPECT_EQ(relative.program(), "");
    EXPECT_FALSE(relative.Open(root_));
    EXPECT_FALSE(platform::share::FolderOpener("").Open(root_));
}

}  // namespace
