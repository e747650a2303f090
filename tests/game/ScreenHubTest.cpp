// The screen hub: the splash and the touch gate, the main menu's fold and unfold, and
// the back key's close-or-ask-to-quit rule.
#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "tests/game/MenuStaging.h"
#include "ui/Coupon_Menu.h"
#include "ui/DisplayTextPanel.h"
#include "ui/Finish_Menu.h"
#include "ui/Option_Menu.h"
#include "ui/Picture_Menu.h"
#include "ui/Reward_Menu.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Drives the scene with taps and back presses and reads the outcome from the active flags of the
// hub's panels. Each test but the one on the list's order begins with StartUp, and those that
// press the back key then dismiss the splash through IntroPanel_OnClick before staging anything.
// BackKeyTest runs one body over a table of stagings. The tests after it work on the hub's
// BackKeyDialogs list, or press the key several times in a row, so that each press starts from
// what the one before left.
class ScreenHubTest : public MenuStaging {};

TEST_F(ScreenHubTest, SplashGatesTouchesUntilItsTapDismissesIt) {
    StartUp();
    EXPECT_TRUE(hub().IntroPanel->activeSelf());
    EXPECT_FALSE(hub().GameStartPanel->activeSelf());
    EXPECT_FALSE(Data::GameOn);
    // The side the car starts on does not matter: the flag is noted before the splash's tap and
    // later checks only ask whether it changed.
    const bool lane = main().GameCarRight_00;

    TapLeft();
    Frames(2);  // down, up: the click on the splash
    EXPECT_FALSE(hub().IntroPanel->activeSelf());
    EXPECT_TRUE(Data::GameOn);
    EXPECT_EQ(main().GameCarRight_00, lane) << "the tap that dismissed the splash steered";
    // The splash's tap opens the start menu, whose widgets take touches; the go button closes it.
    if (scene().startMenu) scene().startMenu->SetActiveFalse();

    // The same tap as before, so the only thing that differs is that the splash and the start menu
    // are out of the way.
    TapLeft();
    Frames(1);
    EXPECT_NE(main().GameCarRight_00, lane) << "touches steer once the splash is gone";
}

TEST_F(ScreenHubTest, SplashTapAlsoOpensTheStartMenuWhenTheSceneHasOne) {
    // The skip has to come before the last line, which goes through the startMenu pointer.
    if (!scene().startMenu) GTEST_SKIP() << "the scene has no start menu yet";
    StartUp();
    Click("IntroPanel");
    EXPECT_TRUE(scene().startMenu->ActiveStateGet());
}

TEST_F(ScreenHubTest, FoldingAndUnfoldingTheMainMenuAlwaysHidesTheCameraPanel) {
    StartUp();
    ASSERT_TRUE(MainMenuExpanded());
    // The camera panel is opened first, and asserted open, because a panel that was never shown
    // would pass the hidden check after the fold.
    Click("CaremaSetPanel_Btn");
    ASSERT_TRUE(hub().CaremaSetPanel->activeSelf());

    Click("MainMenuDisppearBtn");
    EXPECT_FALSE(MainMenuExpanded());
    EXPECT_TRUE(hub().MainMenuAppearBtn->gameObject().activeSelf());
    EXPECT_FALSE(hub().CaremaSetPanel->activeSelf());

    hub().CaremaSetPanel->SetActive(true);  // as its own button would, from wherever it sits
    Click("MainMenuAppearBtn");
    EXPECT_TRUE(MainMenuExpanded());
    EXPECT_FALSE(hub().MainMenuAppearBtn->gameObject().activeSelf());
    EXPECT_FALSE(hub().CaremaSetPanel->activeSelf());
}

// --- back key -------------------------------------------------------------------------------

struct BackKeyCase {
    // The part before the colon becomes the test's name, so it must be unique in the table and
    // hold only characters GoogleTest accepts in a name. The rest is for the reader of a failure.
    const char* name;
    // Takes the base fixture because BackKeyTest is declared further down and itself needs this
    // struct as its parameter type. The stagings cast back to it.
    std::function<void(ScreenHubTest&)> stage;
    bool asks;  // the quit dialog opens
};
// GoogleTest finds this by argument lookup when it prints a parameter; without it a failure would
// show the struct's raw bytes.
void PrintTo(const BackKeyCase& c, std::ostream* os) { *os << c.name; }

// The helpers are public because the table's lambdas stand outside the class and could not reach
// the fixture's protected members themselves.
class BackKeyTest : public ScreenHubTest, public ::testing::WithParamInterface<BackKeyCase> {
public:
    void Fold() { hub().MainMenuDisppearBtn_Onclick(); }
    void OpenBoast() { boastMenu().FishSetAndActive(5); }
    void Drive() { StartLevel(3); Frames(5); }
    void ShowResult() { resultMenu().Game_Result_Menu_SetActive(); }
    void ShowStartMenu() { startMenu().Intro_Start_Menu_SetActive(); }
};

TEST_P(BackKeyTest, ClosesWhatIsOpenOrAsksWhetherToQuit) {
    StartUp();
    hub().IntroPanel_OnClick();
    GetParam().stage(*this);
    // Both states are noted between the staging and the press, since they differ by case: the
    // popup must go from open to closed, while the result screen must keep whatever state it had.
    const bool boastWasOpen = hub().Boast_Menu && hub().Boast_Menu->ActiveStateGet();
    const bool resultWasOpen = resultMenu().ActiveStateGet();

    BackKey();

    // The question opens only when the press had nothing to close. With the menu merely expanded,
    // the press is used up by folding it and asks is false; with Fold staged first, nothing is
    // left and asks is true.
    EXPECT_EQ(scene().finishMenu->ActiveStateGet(), GetParam().asks);
    EXPECT_FALSE(engine().quitRequested()) << "the back key only asks";
    EXPECT_FALSE(Data::FinishSavedCheck);
    // Holds for every case: either the staging folded the menu already or this press did.
    EXPECT_FALSE(MainMenuExpanded());
    if (boastWasOpen) {
        EXPECT_FALSE(hub().Boast_Menu->ActiveStateGet());
    }
    EXPECT_EQ(resultMenu().ActiveStateGet(), resultWasOpen) << "the back key never closes the result screen";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BackKeyTest,
    ::testing::Values(
        BackKeyCase{"DialogOpenAndMenuExpanded: one press closes both",
                    [](ScreenHubTest& t) { static_cast<BackKeyTest&>(t).OpenBoast(); }, false},
        BackKeyCase{"MenuExpandedOnly: folds it", [](ScreenHubTest&) {}, false},
        BackKeyCase{"DialogOpenMenuFolded: closes it",
                    [](ScreenHubTest& t) {
                        // The cast is sound because the only caller passes *this from a
                        // BackKeyTest body.
                        auto& b = static_cast<BackKeyTest&>(t);
                        b.Fold();
                        b.OpenBoast();
                    },
                    false},
        BackKeyCase{"NothingOpen: asks", [](ScreenHubTest& t) { static_cast<BackKeyTest&>(t).Fold(); }, true},
        BackKeyCase{"DuringARun: asks over it",
                    [](ScreenHubTest& t) {
                        auto& b = static_cast<BackKeyTest&>(t);
                        b.Fold();
                        b.Drive();
                    },
                    true},
        BackKeyCase{"ResultScreenShowing: asks over it",
                    [](ScreenHubTest& t) {
                        auto& b = static_cast<BackKeyTest&>(t);
                        b.Fold();
                        b.ShowResult();
                    },
                    true},
        BackKeyCase{"StartMenuShowing: asks over it",
                    [](ScreenHubTest& t) {
                        auto& b = static_cast<BackKeyTest&>(t);
                        b.Fold();
                        b.ShowStartMenu();
                    },
                    true}),
    [](const auto& info) {
        // "NothingOpen: asks" gives "NothingOpen". A name without a colon is kept whole, as find
        // then returns npos and substr takes everything.
        std::string n = info.param.name;
        return n.substr(0, n.find(':'));
    });

// The back-key list: the dialogs the hub references, in the order the back key closes them.
TEST_F(ScreenHubTest, TheBackKeyListHoldsItsDialogsInOrder) {
    // The dialogs are of different classes, so they are compared as pointers to their common base.
    const std::vector<engine::Component*> expected = {hub().Boast_Menu,  hub().Reward_Menu,  hub().Option_Menu,
                                                      hub().Coupon_Menu, hub().Finish_Menu,  hub().Picture_Menu,
                                                      hub().DisplayTextPanel};
    std::vector<engine::Component*> got;
    std::vector<std::string> names;
    for (const UI_Control::BackKeyDialog& d : hub().BackKeyDialogs) {
        got.push_back(d.dialog);
        // The names back up the pointers: if a reference in the hub and its list entry were both
        // null, the pointers would still match, but "none" would not.
        names.push_back(d.dialog ? d.dialog->gameObject().name : "none");
    }
    EXPECT_EQ(got, expected);
    EXPECT_EQ(names, (std::vector<std::string>{"Boast_Menu", "Reward_Menu", "Option_Menu", "Coupon_Menu", "Finish_Menu",
                                               "Picture_Menu", "DisplayTextPanel"}));
}

// All seven open at once, the quit dialog among them: one press closes every one, folds
// the main menu and asks nothing.
TEST_F(ScreenHubTest, OnePressClosesEveryDialogOfTheList) {
    StartUp();
    hub().IntroPanel_OnClick();
    // Activates the objects directly instead of through each dialog's own way of opening, which
    // puts all of them up together.
    for (const UI_Control::BackKeyDialog& d : hub().BackKeyDialogs) d.dialog->gameObject().SetActive(true);
    ASSERT_EQ(hub().BackKeyDialogs.size(), 7u);
    // Confirms that each entry's own isOpen sees the dialog as open; otherwise the press would
    // have nothing to close and the test would prove little.
    for (const UI_Control::BackKeyDialog& d : hub().BackKeyDialogs) ASSERT_TRUE(d.isOpen());

    BackKey();

    for (const UI_Control::BackKeyDialog& d : hub().BackKeyDialogs)
        EXPECT_FALSE(d.dialog->gameObject().activeSelf()) << d.dialog->gameObject().name << " stayed open";
    // The quit dialog is itself in the list, so this fails both if it was left open and if the
    // press closed it and then asked again.
    EXPECT_FALSE(scene().finishMenu->ActiveStateGet()) << "the press closed the question rather than asking";
    EXPECT_FALSE(MainMenuExpanded());
}

// Four presses in a row: close the popup and fold the menu, ask, take the question back, ask
// again. The quit dialog counts as an open dialog, which is why the third press closes it.
TEST_F(ScreenHubTest, PressesCloseEverythingThenAskThenCloseTheQuestion) {
    StartUp();
    hub().IntroPanel_OnClick();
    boastMenu().FishSetAndActive(5);
    Finish_Menu& quit = *scene().finishMenu;
    BackKey();  // the popup and the main menu
    ASSERT_FALSE(quit.ActiveStateGet());
    BackKey();  // nothing left: the question
    ASSERT_TRUE(quit.ActiveStateGet());
    BackKey();  // the question closes again
    EXPECT_FALSE(quit.ActiveStateGet());
    // Closing the question does not unfold the menu, so the next press again finds nothing to
    // close and asks.
    EXPECT_FALSE(MainMenuExpanded());
    BackKey();
    EXPECT_TRUE(quit.ActiveStateGet());
    EXPECT_FALSE(engine().quitRequested());
}

}  // namespace
