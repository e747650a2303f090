// The screenshot replaces only a regular file (or makes a missing one); any other kind of
// target is refused before anything is written, and its kind is left as it was. The player's
// file is written through a link to a regular file; the game's own never is.
#include "engine/gl/ScreenCapture.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

// GoogleTest builds a new fixture object for each test, and the process id in the folder name
// keeps test processes running at the same time out of each other's files. Tests create their own
// entries in the folder, so the exact counts they check depend on starting from an empty one.
class ScreenshotTarget : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("quillmere_shot_" + std::to_string(getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // The error_code overload reports a failed removal instead of throwing out of the
        // teardown. Symlinks are removed as links, not followed.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string At(const char* name) const { return (dir_ / name).string(); }
    // Every entry of the folder: no temporary file is left behind.
    std::size_t Entries() const {
        // Counts direct children only, and a symlink is one entry even when it points to nothing.
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()));
    }
    static engine::ImageData Pixel() {
        engine::ImageData image;
        image.width = image.height = 1;
        image.channels = 3;
        image.pixels = {10, 20, 30};
        return image;
    }
    fs::path dir_;
};

// Leaves a socket file at the path. The ASSERT_ macros return from the enclosing function without
// a value, so this has to be a void function.
void MakeSocket(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // Strictly less, because copy() adds no terminator: the zeroed address must keep at least one
    // zero byte after the path.
    ASSERT_LT(path.size(), sizeof addr.sun_path);
    path.copy(addr.sun_path, path.size());
    // bind creates the file, which stays on disk after the descriptor is closed.
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0);
    ::close(fd);
}

TEST_F(ScreenshotTarget, OnlyRegularOrMissingFilesAreReplaced) {
    // The temporary stream closes at the end of the statement, so the file is complete before
    // anything looks at it.
    std::ofstream(At("old.png")) << "old";
    fs::create_directory(At("folder"));
    ASSERT_EQ(::mkfifo(At("fifo").c_str(), 0600), 0);
    MakeSocket(At("socket"));
    fs::create_symlink(At("old.png"), At("to_old"));
    fs::create_symlink(At("fifo"), At("to_fifo"));
    fs::create_symlink(At("gone"), At("dangling"));
    const struct {
        const char* name;
        const char* writesTo;  // empty when refused
        const char* reason;
    } cases[] = {
        {"new.png", "new.png", ""},
        {"old.png", "old.png", ""},
        {"to_old", "old.png", ""},  // through the link, which stays a link
        {"folder", "", "is a folder"},
        {"fifo", "", "is a fifo"},
        {"socket", "", "is a socket"},
        {"to_fifo", "", "is a fifo"},
        {"dangling", "", "link to nothing"},
        {"no/such/folder.png", "", "cannot write"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const std::string target = engine::ReplaceableFile(At(c.name), &error);
        if (*c.writesTo) {
            // weakly_canonical resolves links, as to_old needs, and also accepts a path whose last
            // part doesn't exist, as new.png needs.
            EXPECT_EQ(target, fs::weakly_canonical(At(c.writesTo)).string()) << error;
        } else {
            EXPECT_EQ(target, "");
            EXPECT_NE(error.find(c.reason), std::string::npos) << error;
            EXPECT_NE(error.find(c.name), std::string::npos) << error;
        }
    }
    // The seven are old.png, folder, fifo, socket and the three links; new.png is not among them,
    // since asking for a target must not create it.
    EXPECT_EQ(Entries(), 7u);  // the probes left nothing behind
}

TEST_F(ScreenshotTarget, SavingRefusesAFifoAndWritesThroughALinkToAFile) {
    const engine::ImageData image = Pixel();
    ASSERT_EQ(::mkfifo(At("fifo").c_str(), 0600), 0);
    std::string error;
    EXPECT_FALSE(engine::SavePng(image, At("fifo"), &error));
    EXPECT_NE(error.find("is a fifo"), std::string::npos) << error;
    // symlink_status looks at the entry itself, so a regular file put in the fifo's place would
    // fail here.
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(At("fifo"))));

    std::ofstream(At("shot.png")) << "old";
    fs::create_symlink(At("shot.png"), At("link.png"));
    ASSERT_TRUE(engine::SavePng(image, At("link.png"), &error)) << error;
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(At("link.png"))));
    engine::ImageData back;
    // Reads the file behind the link rather than the link, which proves that the pixels reached
    // the old file's path.
    ASSERT_TRUE(engine::LoadPng(At("shot.png"), back, &error)) << error;
    EXPECT_EQ(back.pixels, image.pixels);
    EXPECT_EQ(Entries(), 3u);  // fifo, file, link: no temporary file left

    ASSERT_TRUE(engine::SavePng(image, At("fresh.png"), &error)) << error;
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(At("fresh.png"))));
    EXPECT_EQ(Entries(), 4u);
}

// The game's own file in its own folder is never written through a link, whatever the
// link points to; what is there otherwise is replaced whole.
TEST_F(ScreenshotTarget, TheGamesOwnFileIsNeverWrittenThroughALink) {
    const engine::ImageData image = Pixel();
    std::ofstream(At("target")) << "not the game's";
    fs::create_directory(At("folder"));
    const struct {
        const char* name;
        std::function<void(const std::string&)> plant;
        const char* refusal;  // empty: written
    } cases[] = {
        {"Missing", [](const std::string&) {}, ""},
        {"OlderCapture", [](const std::string& at) { std::ofstream(at) << "old"; }, ""},
        {"LinkToAFile", [&](const std::string& at) { fs::create_symlink(At("target"), at); }, "is a link; refusing to follow it"},
        {"DanglingLink", [&](const std::string& at) { fs::create_symlink(At("gone"), at); }, "is a link; refusing to follow it"},
        {"LinkToAFolder", [&](const std::string& at) { fs::create_directory_symlink(At("folder"), at); },
         "is a link; refusing to follow it"},
        {"AFolder", [](const std::string& at) { fs::create_directory(at); }, "is not a plain file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string own = At(c.name);
        c.plant(own);
        const fs::file_status planted = fs::symlink_status(own);
        std::string error;
        const bool saved = engine::SaveOwnPng(image, own, &error);
        if (*c.refusal) {
            EXPECT_FALSE(saved);
            EXPECT_NE(error.find(std::string(c.name) + " in "), std::string::npos) << error;
            EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
            EXPECT_EQ(fs::symlink_status(own).type(), planted.type()) << "what was there changed";
        } else {
            ASSERT_TRUE(saved) << error;
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(own)));
            engine::ImageData back;
            ASSERT_TRUE(engine::LoadPng(own, back, &error)) << error;
            EXPECT_EQ(back.pixels, image.pixels);
        }
    }
    std::ifstream in(At("target"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not the game's");
    EXPECT_FALSE(fs::exists(At("gone")));
    EXPECT_TRUE(fs::is_empty(At("folder")));
    EXPECT_EQ(Entries(), 8u);  // target, folder and the six cases: no temporary file left
}

}  // namespace
