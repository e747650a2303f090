// Screenshots and sharing on the headless scene: the capture's size above the banner
// strip and the viewer's picture, the intents the shares start (as the desktop outbox
// records them), the outbox's limit, and the viewer on the back key.
#include "app/session/DesktopServices.h"
#include "app/session/TraceWriter.h"
#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "platform/share/desktop/DesktopShare.h"
#include "run/MainCamera.h"
#include "tests/game/MenuStaging.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "ui/Picture_Menu.h"
#include "ui/ShareNotice.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <sstream>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

namespace {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

// Presses the screenshot and share buttons of a headless scene and checks what they leave: the
// hub's texture and picture size, the viewer's state, and numbered folders in the outbox. A
// capture is finished by the next frame, while the link and the viewer's share reach the outbox
// within the click. The picture file at Data::screenShotFile joins the two halves, as it is what a
// share attaches. ReadAll gives an empty string for a file it cannot open, and Entry uses that to
// report a missing share.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class ScreenShotShareTest : public MenuStaging {
protected:
    Picture_Menu& viewer() { return *scene().pictureMenu; }
    platform::share::DesktopShare& share() { return app::DesktopShareOf(scene()); }
    fs::path Outbox() { return folders().app / "outbox"; }
    // Entries are numbered from 1. For a missing one the check fails here and a null value is
    // returned, because parsing empty text would throw and hide the clearer message.
    ordered_json Entry(int n) {
        const std::string text = ReadAll(Outbox() / std::to_string(n) / "intent.json");
        EXPECT_FALSE(text.empty()) << "no outbox entry " << n;
        return text.empty() ? ordered_json() : ordered_json::parse(text);
    }
    // A picture where the capture goes, as an earlier capture would have left it.
    void PutScreenShotFile(const std::string& bytes) {
        // The temporary stream closes at the end of the statement, so the bytes are on disk before
        // the test goes on.
        std::ofstream(Data::screenShotFile, std::ios::binary) << bytes;
    }
    // A phone screen; the banner strip follows from its density, or is none without adverts.
    void PhoneScreen(int width, int height, float dpi, bool adverts) {
        // The advert flag and the screen are set before ViewSetting runs, and the strip's height
        // is read only after it.
        Data::AD_ViewRemove = adverts ? 0 : 1;
        engine().SetScreen(width, height, dpi);
        main().ViewSetting();
    }
};

struct CaptureCase {
    const char* name;
    float dpi;
    bool adverts;
    // The strip and pngHeight are in screen pixels and add up to the screen's 1920; pictureHeight
    // is the viewer's, in its own units.
    int strip;
    int pngHeight;
    float pictureHeight;
};
std::ostream& operator<<(std::ostream& os, const CaptureCase& c) { return os << c.name; }

class CaptureSizeTest : public ScreenShotShareTest, public ::testing::WithParamInterface<CaptureCase> {};

// Checks the capture on both sides of a frame: right after the click there is no texture and no
// viewer, and one frame later both are there.
TEST_P(CaptureSizeTest, TheScreenShotButtonShowsTheScreenAboveTheStripInTheViewer) {
    const CaptureCase& c = GetParam();
    StartUp();
    PhoneScreen(1080, 1920, c.dpi, c.adverts);
    ASSERT_EQ(main().AdSmartBannerHeight_pixel, c.strip);
    Click("ScreenShot_Btn");
    EXPECT_FALSE(viewer().ActiveStateGet()) << "shown before the frame was drawn";
    EXPECT_EQ(hub().tex, nullptr);
    Frames(1);

    ASSERT_NE(hub().tex, nullptr);
    EXPECT_EQ(hub().tex->image.width, 1080);
    EXPECT_EQ(hub().tex->image.height, c.pngHeight);
    // The picture's width is fixed at 500 and its height follows the capture's proportions.
    EXPECT_FLOAT_EQ(hub().pictureImageSize.x, 500.0f);
    EXPECT_NEAR(hub().pictureImageSize.y, c.pictureHeight, 0.005f);
    const engine::Image& picture = *viewer().PictureImage;
    // The viewer's image must really have been resized, not just the size stored in the hub; its
    // extent is offsetMax minus offsetMin.
    EXPECT_NEAR(picture.offsetMax.x - picture.offsetMin.x, 500.0f, 1e-3f);
    EXPECT_NEAR(picture.offsetMax.y - picture.offsetMin.y, c.pictureHeight, 0.005f);
    EXPECT_EQ(picture.sprite, hub().tex);
    EXPECT_TRUE(viewer().ActiveStateGet());
    EXPECT_FALSE(MainMenuExpanded()) << "the main menu is in the picture";
    EXPECT_EQ(share().outbox().count(), 0u) << "the viewer's capture is not shared";
}

// With a strip of 150 the capture is 1920 - 150 = 1770 high, and the picture 500 * 1770 / 1080 =
// 819.4444. Without adverts it is the full 1920, which gives 500 * 1920 / 1080 = 888.8889.
INSTANTIATE_TEST_SUITE_P(Screens, CaptureSizeTest,
                         ::testing::Values(CaptureCase{"StripOf150", 480.0f, true, 150, 1770, 819.4444f},
                                           CaptureCase{"NoAdverts", 480.0f, false, 0, 1920, 888.8889f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Follows two captures in a row. The first must clear away the file an earlier one left, and the
// second must drop the first's texture as soon as it starts.
TEST_F(ScreenShotShareTest, EachCaptureReplacesTheLastAndAFailedWriteLeavesNoOlderPicture) {
    StartUp();
    PutScreenShotFile("an older capture");
    Click("ScreenShot_Btn");
    Frames(1);
    const engine::SpritePtr first = hub().tex;
    ASSERT_NE(first, nullptr);
    // Headless there is no encoder: the older file must not be shared as this capture.
    EXPECT_FALSE(fs::exists(Data::screenShotFile));

    viewer().Picture_Menu_Close();
    viewer().Picture_Menu_OpenWithScreenShot();  // its button is folded away with the menu
    EXPECT_EQ(hub().tex, nullptr) << "the previous capture outlives the new one's start";
    Frames(1);
    EXPECT_NE(hub().tex, first);
}

// The shares as the outbox records them: the intent's action, type and extras in order.
struct ShareCase {
    const char* name;
    const char* button;      // the viewer's share, or the main menu's link
    bool screenShotThere;    // a capture's file exists
    const char* type;
    // Whether the file is expected to go along. This differs from screenShotThere, since the link
    // shares no picture even when one exists.
    bool stream;
};
std::ostream& operator<<(std::ostream& os, const ShareCase& c) { return os << c.name; }

class ShareIntentTest : public ScreenShotShareTest, public ::testing::WithParamInterface<ShareCase> {};

TEST_P(ShareIntentTest, TheIntentCarriesTheStoreLinkAndTheFileWhenThereIsOne) {
    const ShareCase& c = GetParam();
    StartUp();
    if (c.screenShotThere) PutScreenShotFile("png bytes");
    // Compared as a string_view so that the characters count and not the pointers.
    const bool inViewer = std::string_view(c.button) == "BoastBtn";
    if (inViewer) viewer().Picture_Menu_ActiveTrue();  // showing what a capture left in the file
    // The new-car popup has a BoastBtn too, so the search is limited to the viewer; the link's
    // button is looked up without a parent.
    Click(c.button, inViewer ? &viewer().gameObject() : nullptr);
    ASSERT_EQ(share().outbox().count(), 1u);
    // The JSON library reads a brace list of pairs that each start with a string as an object and
    // other lists as an array, so extras becomes an array of three objects. The order of the
    // extras counts in the comparison.
    ordered_json expected = {
        {"action", "android.intent.action.SEND"},
        {"type", c.type},
        {"extras",
         {{{"name", "android.intent.extra.SUBJECT"}, {"value", ""}},
          {{"name", "android.intent.extra.TITLE"}, {"value", ""}},
          {{"name", "android.intent.extra.TEXT"},
           {"value", "https://play.google.com/store/apps/details?id=com.quillmere.twincars"}}}},
    };
    // The picture comes as the fourth extra, after the text. Its file field names the copy that
    // lies in the entry's own folder beside intent.json.
    if (c.stream)
        expected["extras"].push_back({{"name", "android.intent.extra.STREAM"},
                                      {"uri", "content://com.quillmere.twincars.fileprovider/app/ScreenShot.png"},
                                      {"file", "ScreenShot.png"}});
    EXPECT_EQ(Entry(1), expected);
    const fs::path copy = Outbox() / "1" / "ScreenShot.png";
    // Checked in both directions: a share without a stream must leave no copy, even when the
    // capture's file was there to take.
    EXPECT_EQ(fs::exists(copy), c.stream);
    if (c.stream) {
        EXPECT_EQ(ReadAll(copy), "png bytes");
    }
    EXPECT_FALSE(share().openedFileManager()) << "a test opened the file manager";
}

// The third case is the telling one: a capture's file exists, yet the link goes out as plain text
// without it.
INSTANTIATE_TEST_SUITE_P(
    Shares, ShareIntentTest,
    ::testing::Values(ShareCase{"ViewerWithFile", "BoastBtn", true, "image/*", true},
                      ShareCase{"ViewerFileMissing", "BoastBtn", false, "image/*", false},
                      ShareCase{"StoreLinkLeavesTheFile", "ShareUrl_Btn", true, "text/plain", false}),
    [](const auto& info) { return std::string(info.param.name); });

// The popup's button shares by way of a capture, so unlike the viewer's button it has nothing in
// the outbox until a frame has passed. The popup stays open and the main menu unfolded.
TEST_F(ScreenShotShareTest, ThePopupsShareCapturesAtTheEndOfTheFrameThenShares) {
    StartUp();
    scene().boastMenu->FishSetAndActive(5);
    Click("BoastBtn", &scene().boastMenu->gameObject());
    EXPECT_EQ(share().outbox().count(), 0u) << "shared before the frame was drawn";
    Frames(1);
    ASSERT_EQ(share().outbox().count(), 1u);
    EXPECT_EQ(Entry(1)["type"], "image/*");
    EXPECT_TRUE(scene().boastMenu->ActiveStateGet());
    EXPECT_FALSE(viewer().ActiveStateGet()) << "a shared capture opens no viewer";
    EXPECT_TRUE(MainMenuExpanded()) << "only the viewer's capture folds the main menu";
}

// ---- the notice that a share went out ---------------------------------------------------------

// Each way to share, by a real tap on its button.
enum class ShareRoute { Link, NewCarPopup, Viewer };
// The text serves both for printing a failing parameter and as the test's name, so it must stay
// free of spaces and punctuation.
std::ostream& operator<<(std::ostream& os, ShareRoute r) {
    return os << (r == ShareRoute::Link ? "Link" : r == ShareRoute::NewCarPopup ? "NewCarPopup" : "Viewer");
}

class ShareNoticeTest : public ScreenShotShareTest, public ::testing::WithParamInterface<ShareRoute> {
protected:
    ShareNotice& notice() { return *hub().ShareNotice; }
    static engine::UiElement* UiOf(engine::GameObject& o) { return engine::UiElement::On(o); }
    // Goes through the touch path instead of calling the button, and returns with the share
    // already made on each route. Only the popup needs an extra frame for that; the viewer is
    // opened directly and shares whatever the file holds, without a capture.
    void ShareByTap() {
        switch (GetParam()) {
            case ShareRoute::Link: TapOn(*UiOf(*engine().Find("ShareUrl_Btn"))); break;
            case ShareRoute::NewCarPopup:
                scene().boastMenu->FishSetAndActive(5);
                TapOn(*UiOf(*Child(scene().boastMenu->gameObject(), "BoastBtn")));
                Frames(1);  // the capture shares at the end of the next frame
                break;
            case ShareRoute::Viewer:
                viewer().Picture_Menu_ActiveTrue();
                TapOn(*UiOf(*Child(viewer().gameObject(), "BoastBtn")));
                break;
        }
    }
};

TEST_P(ShareNoticeTest, AShareThatWentOutSaysSoForTwoSecondsAndTakesNoTouches) {
    StartUp();
    hub().IntroPanel_OnClick();
    ShareByTap();
    ASSERT_EQ(share().outbox().count(), 1u) << "the tap did not share";
    ASSERT_TRUE(notice().ActiveStateGet());
    EXPECT_EQ(notice().NoticeText->text, "Shared");
    const engine::ScreenRect r = UiOf(notice().gameObject())->screenRect();
    // Aims at the centre of the notice, where its panel and text would be hit first if they took
    // touches. Whatever lies beneath may answer, or nothing at all.
    const engine::UiElement* under = engine::EventSystem::Raycast(engine(), {r.x + r.width / 2, r.y + r.height / 2});
    EXPECT_TRUE(under != UiOf(notice().gameObject()) && under != notice().NoticeText) << "the notice took the touch";
    // The two waits close in on the two seconds: at 1.9 the notice must still show, and at 1.9 +
    // 0.2 = 2.1 it must be gone.
    Seconds(1.9f);
    EXPECT_TRUE(notice().ActiveStateGet());
    Seconds(0.2f);
    EXPECT_FALSE(notice().ActiveStateGet());
}

// A share from the viewer over a run that the viewer holds still: the notice times out
// all the same, not when the run goes on.
TEST_P(ShareNoticeTest, TheNoticeTimesOutWhileTheGameIsHeld) {
    StartUp();
    hub().IntroPanel_OnClick();
    // Frozen before the tap, so the popup's capture and the notice's whole time both have to run
    // while the game is held.
    engine().SetFrozen(true);
    ShareByTap();
    ASSERT_TRUE(notice().ActiveStateGet());
    Seconds(2.1f);
    EXPECT_FALSE(notice().ActiveStateGet());
    engine().SetFrozen(false);
}

INSTANTIATE_TEST_SUITE_P(Shares, ShareNoticeTest,
                         ::testing::Values(ShareRoute::Link, ShareRoute::NewCarPopup, ShareRoute::Viewer),
                         [](const auto& info) {
                             std::ostringstream name;
                             name << info.param;
                             return name.str();
                         });

TEST_F(ScreenShotShareTest, AShareThatCouldNotGoOutSaysNothingAndTheNoticeSpeaksThePlayersLanguage) {
    StartUp();
    // A plain file at the outbox's path keeps a folder from being made there, so the share fails
    // and no notice may appear.
    std::ofstream(Outbox()) << "a file where the outbox goes";
    Click("ShareUrl_Btn");
    EXPECT_EQ(share().outbox().count(), 0u);
    EXPECT_FALSE(hub().ShareNotice->ActiveStateGet());

    // Set before Relaunch so that the new launch starts in this language.
    language = "ko";
    Relaunch();
    StartUp();
    // The blocking file outlives the relaunch, and this share could not go out either unless it
    // were removed.
    fs::remove(Outbox());
    Click("ShareUrl_Btn");
    ASSERT_TRUE(hub().ShareNotice->ActiveStateGet());
    EXPECT_EQ(hub().ShareNotice->NoticeText->text, "공유했습니다");
}

TEST_F(ScreenShotShareTest, TheOutboxKeepsTheLastTwentySharesAndTheTraceCountsThem) {
    StartUp();
    // Left-overs the outbox does not count: a half-written entry that a game stopped
    // writing an hour ago, and a stray file.
    fs::create_directories(Outbox() / ".7.part");
    fs::last_write_time(Outbox() / ".7.part", fs::file_time_type::clock::now() - std::chrono::hours(1));
    std::ofstream(Outbox() / "notes.txt") << "x";
    // 22 shares against a limit of 20: entries 1 and 2 are dropped, and 3 to 22 stay with their
    // numbers unchanged.
    for (int i = 0; i < 22; ++i) Click("ShareUrl_Btn");
    EXPECT_EQ(share().outbox().count(), 20u);
    EXPECT_FALSE(fs::exists(Outbox() / "1"));
    EXPECT_FALSE(fs::exists(Outbox() / "2"));
    for (int n = 3; n <= 22; ++n) EXPECT_TRUE(fs::exists(Outbox() / std::to_string(n) / "intent.json")) << n;

    // A later launch numbers on from the newest entry.
    platform::share::DesktopShare again(folders().app);
    EXPECT_EQ(again.outbox().count(), 20u);
    platform::share::Intent intent;
    intent.setAction(platform::share::Intent::ACTION_SEND);
    EXPECT_EQ(again.outbox().Add(intent), Outbox() / "23");
    // Adding 23 pushes out the oldest entry, 3, so the limit also holds for entries an earlier
    // launch wrote.
    EXPECT_FALSE(fs::exists(Outbox() / "3"));

    const fs::path file = folders().app / "trace.txt";
    {
        app::TraceWriter trace(file.string());
        trace.Write(engine().frameCount(), scene());
        // Closed before the file is read back, so that the line is complete on disk.
        trace.Close();
    }
    const std::string line = ReadAll(file);
    // The count is still 20, as one entry went when 23 came. The closing brace in the pattern
    // keeps a longer number such as 200 from matching and requires the count to be the line's last
    // field.
    EXPECT_NE(line.find(",\"outbox\":20}"), std::string::npos) << line;
}

TEST_F(ScreenShotShareTest, TheBackKeyClosesTheViewerAndTheSaveButtonChangesNothing) {
    StartUp();
    hub().IntroPanel_OnClick();
    // The start menu is put away so that it cannot get between the test and the viewer.
    if (scene().startMenu) scene().startMenu->SetActiveFalse();
    Click("ScreenShot_Btn");
    Frames(1);
    ASSERT_TRUE(viewer().ActiveStateGet());
    Click("SaveBtn", &viewer().gameObject());
    // A frame is given after the click because a capture or a popup's share would show its effect
    // only then.
    Frames(1);
    EXPECT_TRUE(viewer().ActiveStateGet());
    EXPECT_EQ(share().outbox().count(), 0u);
    // The capture has already folded the main menu, so the viewer is what this press has to close.
    BackKey();
    EXPECT_FALSE(viewer().ActiveStateGet());
    EXPECT_FALSE(engine().quitRequested()) << "the back key quit instead of closing the viewer";
}

}  // namespace
