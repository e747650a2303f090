// The README's screenshots, taken in a real window: every screen it shows at 1080x1920,
// and a row of them at 1080x2400 (20:9) and at 1536x2048 (4:3). Each screen is brought up
// the way the game brings it up, by its components, so the pictures follow the layout
// wherever its buttons move. Not a test: scripts/readme_screenshots.sh runs it, and it
// writes nothing unless QUILLMERE_SCREENSHOTS names a folder.
#include "data/Data.h"
#include "engine/core/Engine.h"
#include "engine/gl/ScreenCapture.h"
#include "engine/ui/Button.h"
#include "platform/gameservices/desktop/DesktopGameServices.h"
#include "pools/FishObject.h"
#include "run/GameCar.h"
#include "run/MainCamera.h"
#include "tests/render/SceneWindowTest.h"
#include "tests/support/ParamNames.h"
#include "ui/Boast_Menu.h"
#include "ui/Coupon_Menu.h"
#include "ui/Finish_Menu.h"
#include "ui/Game_Continue_Menu.h"
#include "ui/Game_Result_Menu.h"
#include "ui/Game_Start_Menu.h"
#include "ui/Laboratory_Menu.h"
#include "ui/MyFish_Menu.h"
#include "ui/Option_Menu.h"
#include "ui/Picture_Menu.h"
#include "ui/Reward_Menu.h"
#include "ui/UI_Control.h"
#include "ui/localization/Localizing.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Shape {
    const char* name;
    const char* prefix;  // of the file names: none for the main gallery
    int width, height;
};
constexpr Shape kPhone{"phone", "", 1080, 1920};
constexpr Shape kTall{"tall", "tall_", 1080, 2400};
constexpr Shape kTablet{"tablet", "tablet_", 1536, 2048};

class ReadmeScreenshots : public SceneWindowTest {
protected:
    // A fresh game in a window of that shape, past its first seconds (the banner has
    // loaded, the cars cruise); `level` is the highest unlocked.
    bool Open(const Shape& shape, int level, engine::SystemLanguage language = engine::SystemLanguage::English) {
        dir_ = std::getenv("QUILLMERE_SCREENSHOTS") ? std::getenv("QUILLMERE_SCREENSHOTS") : "";
        if (dir_.empty()) return false;
        shape_ = shape;
        OpenWindow("quillmere", shape.width, shape.height);
        if (IsSkipped() || HasFatalFailure()) return false;
        StartUpDrawn();
        scene().ui->Localizing->LanguageSetByCode(language);
        Data::fishLevel = level;
        Frames(150);
        return true;
    }
    void Shot(const std::string& name) {
        engine::ImageData image;
        engine::CaptureAtEndOfFrame(engine(), {}, [&](engine::ImageData& i) { image = std::move(i); });
        Frames(1);
        std::string error;
        const std::string path = (std::filesystem::path(dir_) / (shape_.prefix + name + ".png")).string();
        ASSERT_TRUE(engine::SavePng(image, path, &error)) << path << ": " << error;
        std::printf("  %s\n", path.c_str());
    }

    UI_Control& hub() { return *scene().ui; }
    // The splash tapped away: the start menu at the highest unlocked level.
    void StartMenu() {
        hub().IntroPanel->GetComponent<engine::Button>()->Click();
        scene().boastMenu->gameObject().SetActive(false);
        Frames(40);
    }
    // From the start menu: go, then the tap on the tap-to-drive panel.
    void Drive(int level, int frames) {
        scene().startMenu->Game_Start_Menu_SetActive(false, level);
        scene().boastMenu->gameObject().SetActive(false);
        scene().startMenu->Game_Go_Btn_OnClick(false);
        Frames(10);
        hub().GameStartPanel->GetComponent<engine::Button>()->Click();
        Frames(frames);
    }
    // The left car runs into a traffic car set in front of it.
    void Crash() {
        const glm::vec3 p = main().GameCar_00->transform().position();
        fish().RunningCar_Get(0, true)->transform().SetPosition(glm::vec3(p.x, 0.6f, p.z + 3.0f));
        Frames(1);
    }
    // The run's distance jumps to `distance` at the next check.
    void DistanceNext(int distance) {
        MainCamera::running_Start_Z_Position =
            static_cast<int>(std::floor(main().GameCar_00->transform().position().z)) - distance;
    }
    template <class Pred>
    void Until(Pred pred, int frames) {
        for (int i = 0; i < frames && !pred(); ++i) Frames(1);
        ASSERT_TRUE(pred());
    }
    // Drives `level` to its goal and waits on its result screen, settled.
    void WinToResult(int level) {
        StartMenu();
        Drive(level, 60);
        DistanceNext(MainCamera::goal_Target_Z_Distance);
        Until([&] { return scene().resultMenu->ActiveStateGet(); }, 600);
        Frames(30);
    }

    std::string dir_;
    Shape shape_ = kPhone;
};

#define OPEN_OR_SKIP(...)                                                       \
    if (!Open(__VA_ARGS__)) GTEST_SKIP() << "QUILLMERE_SCREENSHOTS is not set"; \
    if (HasFatalFailure()) return

// The first gallery row on every shape: splash, start menu, tap to drive, driving.
class ReadmeShapes : public ReadmeScreenshots, public ::testing::WithParamInterface<Shape> {};

TEST_P(ReadmeShapes, SplashStartMenuTapToDriveAndDriving) {
    OPEN_OR_SKIP(GetParam(), 12);
    Shot("splash");
    StartMenu();
    Shot("start_menu");
    Data::fishLevel = 0;  // the how-to-play picture shows on the first levels
    scene().startMenu->Game_Start_Menu_SetActive(false, 0);
    scene().startMenu->Game_Go_Btn_OnClick(false);
    Frames(20);
    Shot("tap_to_drive");
    hub().GameStartPanel->GetComponent<engine::Button>()->Click();
    Frames(120);
    Shot("drive");
}

INSTANTIATE_TEST_SUITE_P(Readme, ReadmeShapes, ::testing::Values(kPhone, kTall, kTablet), ParamNames());

TEST_F(ReadmeScreenshots, Crash) {
    OPEN_OR_SKIP(kPhone, 0);
    StartMenu();
    Drive(0, 60);
    Crash();
    Frames(12);
    Shot("crash");
}

// A success: the result, the coin award and the new car's popup at the start menu.
TEST_F(ReadmeScreenshots, SuccessCoinsAndNewCar) {
    OPEN_OR_SKIP(kPhone, 0);
    WinToResult(0);
    Shot("result");
    for (engine::GameObject* o : {scene().resultMenu->Success_Btn_Object})
        for (engine::GameObject* b : o->children())
            if (b->name == "Collect_Btn") b->GetComponent<engine::Button>()->Click();
    Frames(25);
    Shot("coin_panel");
    Until([&] { return scene().boastMenu->ActiveStateGet(); }, 400);
    Frames(40);
    Shot("new_car");
}

// The dialogs and menus that open over the start menu at level 12, and the aeroplane.
TEST_F(ReadmeScreenshots, MenusAndDialogs) {
    OPEN_OR_SKIP(kPhone, 12);
    StartMenu();
    app::GameScene& s = scene();
    auto shot = [&](const char* name, const std::function<void()>& open, const std::function<void()>& close) {
        open();
        Frames(20);
        Shot(name);
        close();
        Frames(2);
    };
    shot("options", [&] { s.optionMenu->Option_Menu_Open(); }, [&] { s.optionMenu->Option_Menu_Close(); });
    shot("bonus", [&] { s.rewardMenu->Reward_SetActive(true); }, [&] { s.rewardMenu->ColseBtn_OnClick(); });
    shot("quit", [&] { s.finishMenu->Finish_Menu_SetActive(); }, [&] { s.finishMenu->Finish_Menu_Close(); });
    shot("garage", [&] { s.garageMenu->MyFishMenuSetAndActive(); }, [&] { s.garageMenu->SetActiveFalse(); });
    shot("laboratory", [&] { s.laboratoryMenu->LaboratoryMenuActive(); }, [&] { s.laboratoryMenu->ColseBtn_OnClick(); });
    shot("coupon", [&] { s.boastMenu->FishSetAndActive(12); }, [&] { s.boastMenu->ColseBtn_OnClick(); });
    shot("picture_viewer", [&] { s.pictureMenu->Picture_Menu_OpenWithScreenShot(); }, [&] {
        s.pictureMenu->Picture_Menu_Close();
        hub().MainMenuAppearBtn_Onclick();  // the capture folded it
    });
    shot("rewarded_video", [&] {
        s.rewardMenu->Reward_SetActive(true);
        s.rewardMenu->CoinRewardYesBtn_OnClick();
        Frames(60);
    }, [] {});
}

// A run with the model aeroplane ahead; then the desktop leaderboard over it, with the
// best distance posted.
TEST_F(ReadmeScreenshots, AeroplaneAndLeaderboard) {
    OPEN_OR_SKIP(kPhone, 12);
    auto services = std::make_unique<platform::DesktopGameServices>(engine(), folders().app / "gameservices.db");
    app::AttachGameServices(scene(), *services);
    StartMenu();
    Drive(4, 160);
    Shot("aeroplane");
    services->SignIn(nullptr);
    Seconds(1.0f);
    hub().PlayGameLeaderBoard_ScoreUpdate(1830);
    Seconds(1.0f);
    hub().PlayGameLeaderBoardShow_OnClick();
    Seconds(1.0f);
    Shot("leaderboard");
    services.reset();
}

// A crash far enough into a level offers the continue, here in Korean.
TEST_F(ReadmeScreenshots, ContinueOfferInKorean) {
    OPEN_OR_SKIP(kPhone, 3, engine::SystemLanguage::Korean);
    StartMenu();
    Drive(3, 40);
    DistanceNext(MainCamera::goal_Target_Z_Distance / 2);
    Frames(2);
    Crash();
    Until([&] { return scene().continueMenu->ActiveStateGet(); }, 600);
    Frames(30);
    Shot("continue_ko");
}

// A success in Russian: the result with its translated video button.
TEST_F(ReadmeScreenshots, ResultInRussian) {
    OPEN_OR_SKIP(kPhone, 5, engine::SystemLanguage::Russian);
    WinToResult(5);
    Shot("result_ru");
}

}  // namespace
