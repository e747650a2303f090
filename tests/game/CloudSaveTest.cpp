// The cloud save and load end to end through the desktop game services and their SQLite
// file: slot names, payload, applying a download, the status panel and its failures.
#include "ui/localization/Localizing.h"
#include "engine/core/Engine.h"
#include "tests/game/OnlineStaging.h"

#include <ctime>
#include <string>
#include <vector>

namespace {

// Drives cloud save and load from the option menu through sign-in, the slot selection screen and
// the slot store, then checks the status notice, the Data values and the local record. Tests
// either sign in beforehand or let the first request do it, and then act on the selection screen,
// which must be open before a slot is clicked. A load is accepted or refused as a whole: refused
// downloads leave both Data and the local record alone. The parameterised cases feed malformed,
// oversized and out-of-range payloads through that same path.
std::string LocalStamp(std::time_t t, const char* format) {
    std::tm local{};
    localtime_r(&t, &local);
    char buf[32];
    // strftime returns the number of characters written without the terminator, which becomes the
    // string's length. It returns 0 if the text does not fit, but the 13 characters of a slot name
    // are well within the buffer.
    return std::string(buf, std::strftime(buf, sizeof buf, format, &local));
}

// Copies the characters only, with no terminating zero, so payloads compare byte for byte with
// what a slot holds.
std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

class CloudSaveTest : public OnlineStaging {
protected:
    // A slot as another device would have left it.
    void PutSlot(const std::string& name, const std::vector<std::uint8_t>& data) {
        // The description and the nine hours of played time are fixed filler; tests vary only the
        // name and the data. The assertion is why this helper returns void.
        ASSERT_TRUE(cloud().Write({name, "Saved game at then", std::chrono::hours(9), data}));
    }
    // Runs a whole load up to its result. Slot0 is the most recent slot, so callers store just one
    // to be sure which is picked.
    void LoadSlot0() {
        Click("Option_Menu_Btn");
        options().LoadFromCloud();
        // Leaves time for a sign-in, which the request starts by itself when the player is not
        // signed in yet.
        Seconds(1.0f);
        ASSERT_EQ(services().screen(), platform::DesktopGameServices::Screen::SavedGames);
        ClickOverlay("Slot0");
        Seconds(1.5f);
    }
};

TEST_F(CloudSaveTest, SaveSignsInAndWritesTheRecordIntoANewSlotNamedByLocalTime) {
    StartOnline();
    Data::fishLevel = 40;
    Data::ChampionCar_Distance = 1234;
    // Set by the test so that the status text checked below does not depend on the language in
    // use.
    Localizing::saveIngText = "Saving...";
    Click("Option_Menu_Btn");
    Click("CloudSaveBtn");
    EXPECT_FALSE(options().CloudInfoImgActiveStateGet()) << "nothing shows before the sign-in completes";
    Seconds(1.0f);
    ASSERT_EQ(services().screen(), platform::DesktopGameServices::Screen::SavedGames);
    EXPECT_EQ(services().overlay().title->text, "Quillmere - SAVE");
    EXPECT_TRUE(services().overlay().newButton->activeSelf());
    EXPECT_TRUE(options().CloudInfoImgActiveStateGet());
    EXPECT_EQ(CloudStatus(), "Saving...");
    // The notice cannot be dismissed while the save is still working; its close button appears
    // with the outcome.
    EXPECT_FALSE(CloudCloseShown());

    // The clock is read on both sides of the save because the second in which the slot gets its
    // name is not known exactly.
    const std::time_t before = std::time(nullptr);
    ClickOverlay("NewSlot");
    Seconds(1.5f);
    const std::time_t after = std::time(nullptr);
    EXPECT_EQ(CloudStatus(), "Completed");
    EXPECT_TRUE(CloudCloseShown());

    const auto slots = cloud().Slots(10);
    ASSERT_EQ(slots.size(), 1u);
    bool named = false, timed = false;
    // Accepts any second in that span. 3 February 2024 at 14:05:09 would give the name
    // 240203_140509 and a played time of 14 * 3600 + 5 * 60 + 9 = 50709 seconds.
    for (std::time_t t = before; t <= after; ++t) {
        named = named || slots[0].name == LocalStamp(t, "%y%m%d_%H%M%S");
        std::tm l{};
        localtime_r(&t, &l);
        timed = timed || slots[0].playedTime == std::chrono::seconds(l.tm_hour * 3600 + l.tm_min * 60 + l.tm_sec);
    }
    EXPECT_TRUE(named) << slots[0].name;
    EXPECT_TRUE(timed) << "played time is the time of day: " << slots[0].playedTime.count() << " ms";
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test that ignores the rest of the description.
    EXPECT_EQ(slots[0].description.rfind("Saved game at ", 0), 0u) << slots[0].description;
    // Compared as exact text, so the order of the members and the absence of spaces are part of
    // the check.
    const std::string record = R"({"AD_ViewRemove":0,"fishLevel":40,"ChampionCar_Distance":1234})";
    EXPECT_EQ(cloud().Find(slots[0].name)->data, Bytes(record));
    EXPECT_EQ(prefs().GetString("Mellsko", ""), record) << "the save stores the local record first";

    Click("CloudInfoCloseBtn");
    EXPECT_FALSE(options().CloudInfoImgActiveStateGet());
}

TEST_F(CloudSaveTest, SavingIntoAPickedSlotKeepsItsName) {
    StartOnline();
    SignInNow();
    // An empty object as the old content, so the comparison below shows that the data was
    // replaced.
    PutSlot("mine", Bytes("{}"));
    Data::fishLevel = 3;
    options().SaveToCloud();
    Seconds(1.0f);
    ClickOverlay("Slot0");
    Seconds(1.5f);
    EXPECT_EQ(CloudStatus(), "Completed");
    const auto slot = cloud().Find("mine");
    ASSERT_TRUE(slot);
    EXPECT_EQ(slot->data, Bytes(R"({"AD_ViewRemove":0,"fishLevel":3,"ChampionCar_Distance":0})"));
    // Still one slot: the save overwrote the picked one and did not add another beside it.
    EXPECT_EQ(cloud().Slots(10).size(), 1u);
}

TEST_F(CloudSaveTest, LoadingALowerLevelLowersTheDeviceAndStoresIt) {
    StartOnline();
    PutSlot("240203_140509", Bytes(R"({"AD_ViewRemove":0,"fishLevel":40,"ChampionCar_Distance":777})"));
    // The device is ahead of the slot in both level and distance, so a load that kept the higher
    // value would fail.
    Data::fishLevel = 60;
    Data::ChampionCar_Distance = 5000;
    Data::AD_ViewRemove = 1;
    hub().MainMenuAppearBtn_Onclick();
    LoadSlot0();
    EXPECT_EQ(CloudStatus(), "Completed");
    EXPECT_EQ(Data::fishLevel, 40);
    EXPECT_EQ(Data::ChampionCar_Distance, 777);
    EXPECT_EQ(Data::AD_ViewRemove, 1) << "a load never clears a set ad flag";
    EXPECT_FALSE(MainMenuExpanded()) << "the loaded level folds the main menu";
    // The stored record mixes both sides: level and distance come from the slot, while the advert
    // flag stays as the device had it.
    EXPECT_EQ(prefs().GetString("Mellsko", ""), R"({"AD_ViewRemove":1,"fishLevel":40,"ChampionCar_Distance":777})");

    RelaunchWithoutServices();
    StartUp();
    EXPECT_EQ(Data::fishLevel, 40) << "the loaded state is the saved state";
}

TEST_F(CloudSaveTest, ClosingTheSelectionScreenShowsErrorWithTheCloseButton) {
    StartOnline();
    SignInNow();
    for (bool save : {true, false}) {
        Click("Option_Menu_Btn");
        save ? options().SaveToCloud() : options().LoadFromCloud();
        // One frame is enough to open the screen here because the sign-in is already done.
        Frames(1);
        ClickOverlay("CloseScreen");
        Seconds(0.2f);
        EXPECT_EQ(CloudStatus(), "Error") << (save ? "save" : "load");
        EXPECT_TRUE(CloudCloseShown());
        // Closes the menu so that the second pass, for loading, starts from the same state as the
        // first.
        options().Option_Menu_Close();
    }
    // Closing the screen during the save pass must not leave a slot behind.
    EXPECT_TRUE(cloud().Slots(10).empty());
}

TEST_F(CloudSaveTest, BackKeyDoesNothingWhileTheNoticeShows) {
    StartOnline();
    SignInNow();
    Click("Option_Menu_Btn");
    options().SaveToCloud();
    Frames(1);
    BackKey();  // working
    EXPECT_TRUE(options().ActiveStateGet());
    EXPECT_TRUE(MainMenuExpanded());
    ClickOverlay("CloseScreen");
    Seconds(0.2f);
    ASSERT_EQ(CloudStatus(), "Error");
    BackKey();  // reported
    EXPECT_TRUE(options().ActiveStateGet());
    // The key press must not fall through the notice to a quit request either.
    EXPECT_FALSE(engine().quitRequested());

    Click("CloudInfoCloseBtn");
    // The same key now closes the option menu, which shows that the earlier presses were held back
    // by the notice and not lost.
    BackKey();
    EXPECT_FALSE(options().ActiveStateGet());
}

TEST_F(CloudSaveTest, AFailedSignInShowsNothingAndChangesNothing) {
    StartOnline(/*signInFails=*/true);
    Data::fishLevel = 12;
    Click("Option_Menu_Btn");
    for (const char* button : {"CloudSaveBtn", "CloudLoadBtn"}) {
        Click(button);
        Seconds(2.0f);
        EXPECT_FALSE(options().CloudInfoImgActiveStateGet()) << button;
        EXPECT_EQ(services().screen(), platform::DesktopGameServices::Screen::None);
    }
    EXPECT_FALSE(services().IsSignedIn());
    EXPECT_TRUE(cloud().Slots(10).empty());
    // A completed save stores the local record too, so its absence shows that a failed sign-in
    // stops the save before that step.
    EXPECT_FALSE(prefs().HasKey("Mellsko"));
    EXPECT_EQ(Data::fishLevel, 12);
}

// ---- downloads that are not a good record ----------------------------------------------------

struct DownloadCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* status;
    int level;     // afterwards
    int distance;  // afterwards
};
void PrintTo(const DownloadCase& c, std::ostream* os) { *os << c.name; }

// A good record of exactly `size` bytes, padded by a member of its own.
std::vector<std::uint8_t> RecordOfSize(size_t size) {
    const std::string head = R"({"AD_ViewRemove":0,"fishLevel":5,"ChampionCar_Distance":1,"pad":")", tail = "\"}";
    // The record without padding takes 67 bytes, so 64 * 1024 needs 65469 fill characters. The
    // size must be at least 67, since the unsigned subtraction would wrap below that.
    return Bytes(head + std::string(size - head.size() - tail.size(), 'p') + tail);
}

class CloudDownloadTest : public CloudSaveTest, public ::testing::WithParamInterface<DownloadCase> {};

TEST_P(CloudDownloadTest, GivesAClearOutcome) {
    StartOnline();
    SignInNow();
    PutSlot("slot", GetParam().bytes);
    // Neither 20 nor 300 occurs as a level or distance in the records below, so any value taken
    // from a refused download would show.
    Data::fishLevel = 20;
    Data::ChampionCar_Distance = 300;
    LoadSlot0();
    EXPECT_EQ(CloudStatus(), GetParam().status);
    EXPECT_TRUE(CloudCloseShown());
    EXPECT_EQ(Data::fishLevel, GetParam().level);
    EXPECT_EQ(Data::ChampionCar_Distance, GetParam().distance);
    // Converted to a string so that the text is compared and not the two pointers.
    if (std::string(GetParam().status) == "Error") {
        EXPECT_FALSE(prefs().HasKey("Mellsko")) << "nothing stored";
    }
}

// Refused rows repeat the staged 20 and 300. DeeplyNested is about 60,000 bytes, below the 65,536
// limit, so it has to be refused for something other than its size, whereas its larger twin is
// over the limit as well.
INSTANTIATE_TEST_SUITE_P(
    Cases, CloudDownloadTest,
    ::testing::Values(
        DownloadCase{"Empty: a slot never written", {}, "Error", 20, 300},
        DownloadCase{"NotJson", Bytes("level=40"), "Error", 20, 300},
        DownloadCase{"NotAnObject", Bytes("[40,1]"), "Error", 20, 300},
        DownloadCase{"SomeoneElsesObject", Bytes(R"({"coins":99})"), "Error", 20, 300},
        // A record needs every one of its members, though the store reads a missing one as 0.
        DownloadCase{"WithoutAdFlag", Bytes(R"({"fishLevel":5,"ChampionCar_Distance":1})"), "Error", 20, 300},
        DownloadCase{"WithoutLevel", Bytes(R"({"AD_ViewRemove":0,"ChampionCar_Distance":1})"), "Error", 20, 300},
        DownloadCase{"WithoutDistance", Bytes(R"({"AD_ViewRemove":0,"fishLevel":5})"), "Error", 20, 300},
        DownloadCase{"MisspelledLevel", Bytes(R"({"AD_ViewRemove":0,"fishlevel":5,"ChampionCar_Distance":1})"),
                     "Error", 20, 300},
        DownloadCase{"FractionalLevel", Bytes(R"({"AD_ViewRemove":0,"fishLevel":2.5,"ChampionCar_Distance":1})"),
                     "Error", 20, 300},
        DownloadCase{"BeyondThirtyTwoBits",
                     Bytes(R"({"AD_ViewRemove":0,"fishLevel":1,"ChampionCar_Distance":9999999999})"), "Error", 20, 300},
        DownloadCase{"BrokenUtf8", {'{', '"', 0xff, 0xfe, '"', ':', '1', '}'}, "Error", 20, 300},
        // What an attacker's slot would hold, each with all three members.
        DownloadCase{"DeeplyNested", Bytes(R"({"AD_ViewRemove":0,"fishLevel":5,"ChampionCar_Distance":1,"x":)" +
                                           std::string(30000, '[') + std::string(30000, ']') + "}"),
                     "Error", 20, 300},
        DownloadCase{"DeeplyNestedAndLarge", Bytes(R"({"AD_ViewRemove":0,"fishLevel":5,"ChampionCar_Distance":1,"x":)" +
                                                   std::string(100000, '[') + std::string(100000, ']') + "}"),
                     "Error", 20, 300},
        DownloadCase{"BeyondDouble", Bytes(R"({"AD_ViewRemove":0,"fishLevel":5,"ChampionCar_Distance":1,"x":1e400})"),
                     "Error", 20, 300},
        DownloadCase{"OneByteOverTheLimit", RecordOfSize(64 * 1024 + 1), "Error", 20, 300},
        DownloadCase{"AtTheLimit", RecordOfSize(64 * 1024), "Completed", 5, 1},
        // Far past what any slot may hold: the store does not even read it into memory.
        DownloadCase{"BeyondWhatASlotHolds", RecordOfSize(4 * 1024 * 1024), "Error", 20, 300},
        DownloadCase{"HundredThousandMembers", Bytes([] {
                         // The closing brace is left off until the loop has added its members. The
                         // finished text is valid JSON of just over a million bytes.
                         std::string text = R"({"AD_ViewRemove":0,"fishLevel":5,"ChampionCar_Distance":1)";
                         for (int i = 0; i < 100000; ++i) text += ",\"m" + std::to_string(i) + "\":1";
                         return text + "}";
                     }()),
                     "Error", 20, 300},
        DownloadCase{"OutOfRange: clamped as the store clamps",
                     Bytes(R"({"AD_ViewRemove":0,"fishLevel":500,"ChampionCar_Distance":-7})"), "Completed", 89, 0},
        DownloadCase{"NegativeLevel: clamped",
                     Bytes(R"({"AD_ViewRemove":0,"fishLevel":-3,"ChampionCar_Distance":10})"), "Completed", 0, 10}),
    [](const auto& info) {
        // Test names may not contain spaces or colons, so the explanation after a colon is cut
        // off. Without a colon, find returns npos and substr keeps the whole name.
        std::string n = info.param.name;
        return n.substr(0, n.find(':'));
    });

TEST_F(CloudSaveTest, TheSelectionScreenListsAtMostTenSlotsAndDeletesOne) {
    StartOnline();
    SignInNow();
    // Twelve slots, s0 to s11, are two more than the screen lists.
    for (int i = 0; i < 12; ++i) {
        std::string name = "s";  // appended, not "s" + ...: GCC 12 warns falsely on that form
        name += std::to_string(i);
        PutSlot(name, Bytes("{}"));
    }
    options().LoadFromCloud();
    Frames(1);
    const auto& names = services().overlay().slotNames();
    ASSERT_EQ(names.size(), 10u);
    EXPECT_EQ(names.front(), "s11") << "most recent first";
    EXPECT_FALSE(services().overlay().newButton->activeSelf()) << "loading offers no new slot";
    ClickOverlay("Delete0");
    EXPECT_FALSE(cloud().Find("s11"));
    // The list is rebuilt by the deletion itself, without another frame, and the next most recent
    // slot moves up to the first place.
    EXPECT_EQ(services().overlay().slotNames().front(), "s10");
}

}  // namespace
