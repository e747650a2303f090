// The information popup on the whole headless scene: one message at a time, its display
// time counted down in the popup's own step, and the back key.
#include "engine/ui/Image.h"
#include "tests/game/MenuStaging.h"
#include "ui/DisplayTextPanel.h"
#include "ui/PopupAnimation.h"

#include <array>

namespace {

// Shows messages by index, runs scene time forward and checks when the popup hides. Messages()
// ties each index from 0 to 5 to a button and Shown() turns the active button back into its index,
// so a test can compare what it asked for with what is up. Every test starts with the intro panel
// already tapped.
class InfoPanelTest : public MenuStaging {
protected:
    void SetUp() override {
        MenuStaging::SetUp();
        StartUp();
        hub().IntroPanel_OnClick();
    }
    DisplayTextPanel& info() { return *scene().infoPanel; }
    // The order is the message index that DisplayTextPanelActive takes, so it must not be
    // rearranged.
    std::array<engine::Button*, 6> Messages() {
        DisplayTextPanel& p = info();
        return {p.FirstClickTextBtn, p.AquariumFishFullTextBtn, p.CreateBaseFishTextBtn,
                p.ViewSizeTextBtn,   p.FinalLevelTextBtn,       p.LevelUpTextBtn};
    }
    // Gives -1 when no message is up. If two are up it records a failure and carries on, returning
    // the higher index.
    int Shown() {
        int shown = -1;
        for (int i = 0; i < 6; ++i)
            if (Messages()[static_cast<size_t>(i)]->gameObject().activeSelf()) {
                EXPECT_EQ(shown, -1) << "one message at a time";
                shown = i;
            }
        return shown;
    }
};

TEST_F(InfoPanelTest, EachMessageShowsAloneForItsTimeThenThePopupHides) {
    const float times[] = {10.0f, 3.0f, 10.0f, 5.0f, 300.0f, 300.0f};
    for (int i = 0; i < 6; ++i) {
        info().DisplayTextPanelActive(i);
        EXPECT_TRUE(info().ActiveStateGet());
        EXPECT_EQ(Shown(), i);
        EXPECT_FLOAT_EQ(info().disAppealLeftTime, times[i]);
        // The two checks sit 0.3 seconds either side of the limit: a 10-second message is still up
        // at 9.7 and gone by 10.3.
        Seconds(times[i] - 0.3f);
        EXPECT_TRUE(info().ActiveStateGet()) << i << " still up just before its time";
        Seconds(0.6f);
        EXPECT_FALSE(info().ActiveStateGet()) << i << " gone just after its time";
    }
}

TEST_F(InfoPanelTest, ANewMessageReplacesTheShownOneAndRestartsTimeAndPopUp) {
    info().DisplayTextPanelActive(0);
    // Long enough for the pop-up to finish, yet message 0 still has 8 of its 10 seconds left when
    // it is replaced.
    Seconds(2.0f);
    ASSERT_TRUE(info().popupAni);
    EXPECT_FALSE(info().popupAni->isPlaying()) << "the pop-up has played out";
    info().DisplayTextPanelActive(3);
    EXPECT_EQ(Shown(), 3);
    EXPECT_TRUE(info().popupAni->isPlaying());
    Seconds(4.7f);
    EXPECT_TRUE(info().ActiveStateGet());
    // This makes 5.3 seconds since message 3 was shown. Had the 8 seconds left from message 0 been
    // kept, the popup would still be up.
    Seconds(0.6f);
    EXPECT_FALSE(info().ActiveStateGet());
}

TEST_F(InfoPanelTest, AnIndexOutsideTheSixKeepsTheMessageAndTheTimeLeft) {
    // The first showing of an unknown index keeps the 5 seconds it starts with.
    for (int bad : {-1, 6}) {
        // The round for -1 uses up the countdown, so the 5 seconds are put back by hand before 6
        // is tried.
        info().disAppealLeftTime = 5.0f;
        for (engine::Button* b : Messages()) b->gameObject().SetActive(false);
        info().DisplayTextPanelActive(bad);
        EXPECT_TRUE(info().ActiveStateGet());
        EXPECT_EQ(Shown(), -1);
        Seconds(4.7f);
        EXPECT_TRUE(info().ActiveStateGet());
        Seconds(0.6f);
        EXPECT_FALSE(info().ActiveStateGet());
    }
    info().DisplayTextPanelActive(1);
    Seconds(1.0f);
    info().DisplayTextPanelActive(9);
    EXPECT_EQ(Shown(), 1);
    // Message 1 lasts 3 seconds: 1.0 + 1.7 = 2.7 is just inside and another 0.6 makes 3.3. A
    // restart at index 9 would leave the popup up at the last check.
    Seconds(1.7f);
    EXPECT_TRUE(info().ActiveStateGet());
    Seconds(0.6f);
    EXPECT_FALSE(info().ActiveStateGet()) << "the earlier message's time ran on";
}

TEST_F(InfoPanelTest, BackKeyClosesThePopupAtOnceAndATapOnTheMessageToo) {
    // Messages 4 and 5 last 300 seconds, so here only the key or the tap can have hidden the
    // popup, not the countdown.
    info().DisplayTextPanelActive(4);
    BackKey();
    EXPECT_FALSE(info().ActiveStateGet());
    EXPECT_FALSE(engine().quitRequested()) << "closing something is not a quit";

    info().DisplayTextPanelActive(5);
    info().LevelUpTextBtn->Click();
    EXPECT_FALSE(info().ActiveStateGet());
}

}  // namespace
