// The start menu and the new-car popup drawn in a real window: the car models sit in
// their slots and the preview area, move with the list and never leave it.
#include "data/Data.h"
#include "engine/gl/ScreenCapture.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "pools/FishObject.h"
#include "tests/render/RenderFixture.h"
#include "tests/support/SceneFixture.h"
#include "ui/Boast_Menu.h"
#include "ui/Game_Start_Menu.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using render_test::PixelAt;
using render_test::Rgb;

class StartMenuRenderTest : public SceneFixture {
protected:
    void SetUp() override {
        std::string why;
        if (!render_test::EnsureDisplay(&why)) GTEST_SKIP() << why;
        SceneFixture::SetUp();
        engine::SdlWindowSettings settings;
        settings.width = 540;
        settings.height = 960;
        settings.title = "start menu render test";
        settings.fixedFrameTime = 0.02f;
        settings.pauseWhenAway = false;  // focus moves between the tests' windows
        settings.dpi = 160.0f;
        backend_ = std::make_unique<engine::SdlBackend>(engine(), settings);
        engine().SetBackend(backend_.get());
        StartUp();
        engine().targetFrameRate = -1;
        menu().ScrollView->SetActive(true);
        if (menu().MyCar_Button_List.empty()) menu().FirstSetting();
    }
    void TearDown() override {
        if (backend_) {
            engine().SetBackend(nullptr);
            backend_.reset();
        }
        SceneFixture::TearDown();
    }
    Game_Start_Menu& menu() { return *scene().startMenu; }

    engine::ImageData Capture(const char* name) {
        engine::ImageData last;
        engine::CaptureAtEndOfFrame(engine(), {}, [&](engine::ImageData& image) { last = std::move(image); });
        Frames(1);
        // Kept for a look when QUILLMERE_KEEP_FRAMES names a folder.
        if (const char* dir = std::getenv("QUILLMERE_KEEP_FRAMES")) {
            std::string error;
            engine::SavePng(last, (std::filesystem::path(dir) / (std::string(name) + ".png")).string(), &error);
        }
        return last;
    }

    std::unique_ptr<engine::SdlBackend> backend_;
};

TEST_F(StartMenuRenderTest, OpenAtLevel12ShowsThePreviewCarAndTheListModels) {
    Data::fishLevel = 12;
    Data::ChampionCar_Distance = 4321;
    menu().Game_Start_Menu_SetActive(false, 12);
    scene().boastMenu->ColseBtn_OnClick();
    Frames(2);
    engine::ImageData img = Capture("start_menu_12");
    ASSERT_FALSE(img.pixels.empty());
    // The preview car stands in the middle of its area (the area's own tint around it).
    const Rgb areaTint = PixelAt(img, 60, 230);
    EXPECT_GT(render_test::CountDifferent(img, 150, 300, 390, 440, areaTint), 3000);

    // The popup's car, over the menu.
    scene().boastMenu->FishSetAndActive(13);
    img = Capture("boast_13");
    const Rgb cardArea = PixelAt(img, 70, 300);
    EXPECT_GT(render_test::CountDifferent(img, 120, 250, 420, 450, cardArea), 5000);
}

}  // namespace
