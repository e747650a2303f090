// Every screen of the game on every phone shape, in every language, as the player sees it:
// the layout check (LayoutCheck.h) walks what each screen shows and names each fault.
// The shapes run from a 4:3 tablet to a 9:21 phone, each at a density of its kind, so the
// banner strip under the UI differs too.
#include "data/Data.h"
#include "engine/core/Engine.h"
#include "engine/gl/TextRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "run/MainCamera.h"
#include "tests/render/LayoutCheck.h"
#include "tests/render/SceneWindowTest.h"
#include "ui/Boast_Menu.h"
#include "ui/Coupon_Menu.h"
#include "ui/DisplayTextPanel.h"
#include "ui/Finish_Menu.h"
#include "ui/FishShop_Menu.h"
#include "ui/Game_Continue_Menu.h"
#include "ui/Game_Result_Menu.h"
#include "ui/Game_Start_Menu.h"
#include "ui/GetCoinPanel.h"
#include "ui/Laboratory_Menu.h"
#include "ui/MyFish_Menu.h"
#include "ui/Option_Menu.h"
#include "ui/PauseOverlay.h"
#include "ui/Picture_Menu.h"
#include "ui/Reward_Menu.h"
#include "ui/UI_Control.h"
#include "ui/localization/Localizing.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <tuple>

namespace {

using engine::SystemLanguage;

// Size in pixels and density of the window to open. SetUp hands all three to OpenWindow, and the
// name goes into test names and kept pictures.
struct Shape {
    const char* name;
    int width, height;
    float dpi;
};
// Pixels alone don't tell how roomy a screen is: at 160 dpi the first shape is 540
// density-independent units wide, while 1080 pixels at 420 dpi make only about 411 (1080 * 160 /
// 420) and the tablet has 768. A new shape needs a name of its own, as test names must be unique.
constexpr Shape kShapes[] = {
    {"540x960", 540, 960, 160.0f},      // the desktop window
    {"1080x1920", 1080, 1920, 420.0f},  // 16:9
    {"1080x2400", 1080, 2400, 400.0f},  // 20:9
    {"1536x2048", 1536, 2048, 320.0f},  // a 4:3 tablet
    {"1440x3360", 1440, 3360, 560.0f},  // 9:21
};

// The name ends up in the test's name, so it must keep to ASCII letters, digits and underscores.
struct Language {
    const char* name;
    SystemLanguage language;
};
constexpr Language kLanguages[] = {
    {"English", SystemLanguage::English}, {"Korean", SystemLanguage::Korean},
    {"Japanese", SystemLanguage::Japanese}, {"Chinese", SystemLanguage::ChineseTraditional},
    {"Russian", SystemLanguage::Russian}, {"French", SystemLanguage::French},
    {"German", SystemLanguage::German},
};

// GoogleTest finds these overloads through the argument's namespace, so they must stay beside
// their types; without them a failing case would print its parameter as raw bytes.
void PrintTo(const Shape& s, std::ostream* os) { *os << s.name; }
void PrintTo(const Language& l, std::ostream* os) { *os << l.name; }

using Case = std::tuple<Shape, Language>;

// Gives names such as s1080x2400_Korean, which a test filter can pick by shape or by language.
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    return std::string("s") + std::get<0>(info.param).name + "_" + std::get<1>(info.param).name;
}

// Each case gets its own window and scene from SetUp. The test then moves through the screens with
// Visit, which calls Check once a screen is up.
class ScreenLayoutRenderTest : public SceneWindowTest, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        const Shape& shape = std::get<0>(GetParam());
        OpenWindow("screen layout render test", shape.width, shape.height, shape.dpi);
        // A skip or fatal failure inside OpenWindow returns only from OpenWindow. Without this
        // check SetUp would go on to use an engine that was never built.
        if (IsSkipped() || HasFatalFailure()) return;
        // A window of another size would have the layout checked at the wrong shape under this
        // case's name, so the case stops here.
        ASSERT_EQ(engine().screenWidth(), shape.width);
        ASSERT_EQ(engine().screenHeight(), shape.height);
        StartUpDrawn();
        scene().ui->Localizing->LanguageSetByCode(std::get<1>(GetParam()).language);
        Frames(2);
    }

    // The faults of what the canvas shows now, each as a failure naming the screen.
    void Check(const std::string& screen) {
        // ADD_FAILURE doesn't end the test, so one run reports the faults of every screen it
        // reaches. The text renderer passed in is the one that draws the window.
        for (const std::string& fault : layout_check::Faults(*scene().canvas, backend_->renderer().text()))
            ADD_FAILURE() << screen << ": " << fault;
        // To look at what was checked: the frame, kept when QUILLMERE_KEEP_FRAMES names a folder.
        if (std::getenv("QUILLMERE_KEEP_FRAMES")) {
            // For example 540x960_English_start_menu, once the spaces are replaced.
            std::string name = std::string(std::get<0>(GetParam()).name) + "_" + std::get<1>(GetParam()).name + "_" + screen;
            std::replace(name.begin(), name.end(), ' ', '_');
            // Capturing takes one more frame; frozen, it shows the state that was just checked.
            Capture(name, true);
        }
    }
    // Opens a screen, checks it and closes it again.
    void Visit(const std::string& screen, const std::function<void()>& open, const std::function<void()>& close) {
        // The frame between opening and checking lets the screen settle. None runs after close, so
        // the next step must run its own before it checks. An empty close leaves the screen up for
        // the next visit to build on.
        open();
        Frames(1);
        Check(screen);
        close();
    }
};

// One scene is walked from start to end, and each step starts from what the last one left, so
// moving or dropping a step can change what later ones see.
TEST_P(ScreenLayoutRenderTest, EveryScreenShowsWholeTextsInsideItsWidgetsAndNothingCoversItsControls) {
    UI_Control& hub = *scene().ui;
    app::GameScene& s = scene();
    Check("splash");

    Data::fishLevel = 12;
    hub.IntroPanel->GetComponent<engine::Button>()->Click();
    // Hidden so that the popup can't lie over the start menu when that is checked.
    s.boastMenu->gameObject().SetActive(false);
    Frames(1);
    ASSERT_TRUE(s.startMenu->gameObject().activeInHierarchy());
    Check("start menu");
    Visit("folded main menu", [&] { hub.MainMenuDisppearBtn_Onclick(); }, [&] { hub.MainMenuAppearBtn_Onclick(); });
    // The same call opens and closes this panel, so it has to run exactly twice.
    Visit("camera size panel", [&] { hub.CaremaSetPanel_Setting(); }, [&] { hub.CaremaSetPanel_Setting(); });
    // Left open: the two status visits show their panel inside it, and the second closes both.
    Visit("options", [&] { s.optionMenu->Option_Menu_Open(); }, [] {});
    // The cloud save's status panel, as it shows while a save runs and after one failed.
    auto status = [&](const std::string& line, bool closes) {
        // The widgets are set by hand, so no save has to run or fail. The close button shows only
        // in the failed state.
        s.optionMenu->CloudInfoImg->gameObject().SetActive(true);
        s.optionMenu->CloudInfoText->SetText(line);
        s.optionMenu->CloudInfoCloseBtn->gameObject().SetActive(closes);
    };
    Visit("options saving", [&] { status(Localizing::saveIngText, false); }, [] {});
    Visit("options error", [&] { status("Error", true); }, [&] {
        s.optionMenu->CloudInfoCloseBtn_OnClick();
        s.optionMenu->Option_Menu_Close();
    });
    Visit("coupon", [&] { s.couponMenu->Coupon_Menu_Open(); }, [&] { s.couponMenu->ColseBtn_OnClick(); });
    Visit("quit", [&] { s.finishMenu->Finish_Menu_SetActive(); }, [&] { s.finishMenu->Finish_Menu_Close(); });
    Visit("bonus", [&] { s.rewardMenu->Reward_SetActive(true); }, [&] { s.rewardMenu->ColseBtn_OnClick(); });
    Visit("review", [&] { s.rewardMenu->Reward_SetActive(false); }, [&] { s.rewardMenu->ColseBtn_OnClick(); });
    // Stays open under the help and the shop; the shop's close shuts it too.
    Visit("garage", [&] { s.garageMenu->MyFishMenuSetAndActive(); }, [] {});
    Visit("help over the garage", [&] { s.infoPanel->DisplayTextPanelActive(0); },
          [&] { s.infoPanel->DisplayTextPanel_Close(); });
    Visit("shop", [&] { s.shopMenu->FishShop_MenuSetAndActive(); }, [&] {
        s.shopMenu->SetActiveFalse();
        s.garageMenu->SetActiveFalse();
    });
    Visit("laboratory", [&] { s.laboratoryMenu->LaboratoryMenuActive(); },
          [&] { s.laboratoryMenu->ColseBtn_OnClick(); });
    Visit("new car", [&] { s.boastMenu->FishSetAndActive(5); }, [&] { s.boastMenu->ColseBtn_OnClick(); });
    Visit("new championship", [&] { s.boastMenu->FishSetAndActive(89); }, [&] { s.boastMenu->ColseBtn_OnClick(); });
    Visit("screenshot viewer", [&] {
        s.pictureMenu->Picture_Menu_OpenWithScreenShot();
        // The picture is taken at the end of a frame, so the viewer needs these frames before
        // Visit's own.
        Frames(2);
    }, [&] {
        s.pictureMenu->Picture_Menu_Close();
        hub.MainMenuAppearBtn_Onclick();  // the capture folded it
    });
    Visit("start menu at the championship", [&] {
        // Stays at 89 through the next visit as well, until the run below sets it to 0; the
        // closing calls only put the menu back to level 12.
        Data::fishLevel = 89;
        s.startMenu->Game_Start_Menu_SetActive(false, 89);
        s.boastMenu->gameObject().SetActive(false);
    }, [&] { s.startMenu->Game_Start_Menu_SetActive(false, 12); });
    Visit("start menu to continue", [&] { s.startMenu->Game_Start_Menu_SetActive(true, -1); },
          [&] { s.startMenu->Game_Start_Menu_SetActive(false, 12); });

    // The run and its end screens, at a first level: the tap-to-drive panel explains.
    Data::fishLevel = 0;
    s.startMenu->Game_Start_Menu_SetActive(false, 0);
    s.startMenu->Game_Go_Btn_OnClick(false);
    Frames(1);
    ASSERT_TRUE(hub.GameStartPanel->activeSelf());
    Check("tap to drive");
    hub.GameStartPanel->GetComponent<engine::Button>()->Click();
    Frames(20);
    Check("driving");
    // The window is opened with pausing on lost focus turned off, so the pause is sent to the
    // overlay directly.
    auto& pause = *engine().Find("PauseOverlay")->GetComponent<PauseOverlay>();
    Visit("paused", [&] { pause.OnApplicationPause(true); }, [&] { pause.PauseOverlay_OnClick(); });

    Game_Continue_Menu& offer = *s.continueMenu;
    // Put together by hand instead of by a crash: the advert offer on, its championship
    // counterpart off.
    Visit("continue offer", [&] {
        offer.gameObject().SetActive(true);
        offer.Continue_AD_Object->SetActive(true);
        offer.Championship_Object->SetActive(false);
    }, [&] { offer.SetActiveFalse(); });
    Game_Result_Menu& result = *s.resultMenu;
    // Sets both halves of each pair, because one result object serves all three visits and would
    // otherwise keep parts of the last. With (false, true) it shows the failure buttons and text,
    // the championship block in place of the percentage, and the highlight panel.
    auto showResult = [&](bool success, bool championship) {
        result.gameObject().SetActive(true);
        result.Success_Btn_Object->SetActive(success);
        result.GameOver_Btn_Object->SetActive(!success);
        result.SUCCESS_Text_Object->SetActive(success);
        result.FAILURE_Text_Object->SetActive(!success);
        result.Championship_Object->SetActive(championship);
        result.GamePercent_Object->SetActive(!championship);
        result.New_Score_Highlight_Panel->SetActive(championship);
    };
    Visit("success", [&] { showResult(true, false); }, [&] { result.SetActiveFalse(); });
    Visit("failure", [&] { showResult(false, false); }, [&] { result.SetActiveFalse(); });
    Visit("championship record", [&] { showResult(false, true); }, [&] { result.SetActiveFalse(); });
    Visit("coin award", [&] { s.coinPanel->GetCoinPanel_SetActive(false, 10); },
          [&] { s.coinPanel->Panel_False_Set(); });

    // Comes last, as it leaves the first run for a new one and nothing afterwards returns to the
    // menus.
    StartLevel(89);
    Frames(20);
    Check("driving the championship");
}

// Five shapes by seven languages make 35 cases.
INSTANTIATE_TEST_SUITE_P(Shapes, ScreenLayoutRenderTest,
                         ::testing::Combine(::testing::ValuesIn(kShapes), ::testing::ValuesIn(kLanguages)), CaseName);

}  // namespace
