// The services the scene is built on are the ones handed in: the adverts made once, where
// the scene makes its advert controller; the share sheet and the game services given. A
// scene handed none still plays, without adverts, sharing or game services.
#include "engine/core/Engine.h"
#include "platform/ads/desktop/DesktopAds.h"
#include "platform/gameservices/desktop/DesktopGameServices.h"
#include "platform/share/desktop/DesktopShare.h"
#include "run/MainCamera.h"
#include "services/AdMob.h"
#include "tests/support/SceneFixture.h"
#include "ui/Option_Menu.h"
#include "ui/UI_Control.h"

#include <filesystem>
#include <memory>

namespace {

class SceneServicesTest : public SceneFixture {
protected:
    void TearDown() override {
        gameServices.reset();  // before the engine that holds its overlay
        SceneFixture::TearDown();
    }

    app::SceneServices Services(engine::Engine& e) override {
        if (!handsIn) return {};
        app::SceneServices services;
        services.adverts = [this](engine::Engine& in) {
            ++advertsMade;
            objectsBeforeAdverts = in.Find("AdMob") != nullptr;
            ads = &platform::ads::DesktopAds::Install(in, {.mode = platform::ads::DesktopAdsMode::None});
            return app::AdvertServices{ads, ads};
        };
        // An outbox of the test's choosing, not the one the app's folder would give; like the
        // app's folder, the folder it lies in is there before the share sheet opens it.
        std::filesystem::create_directories(folders().app / "elsewhere");
        share = std::make_shared<platform::share::DesktopShare>(folders().app / "elsewhere");
        services.share = share;
        gameServices = std::make_unique<platform::DesktopGameServices>(e, folders().app / "gameservices.db");
        services.gameServices = gameServices.get();
        return services;
    }

    bool handsIn = true;
    int advertsMade = 0;
    bool objectsBeforeAdverts = false;
    platform::ads::DesktopAds* ads = nullptr;
    std::shared_ptr<platform::share::DesktopShare> share;
    std::unique_ptr<platform::DesktopGameServices> gameServices;
};

TEST_F(SceneServicesTest, TheSceneUsesTheServicesHandedIn) {
    EXPECT_EQ(advertsMade, 1);
    EXPECT_TRUE(objectsBeforeAdverts) << "the adverts are made right after their controller";
    EXPECT_EQ(scene().adMob->advertisingClient, ads);
    EXPECT_EQ(scene().adMob->videoNetwork, ads);
    EXPECT_EQ(scene().ui->Share, share.get());
    EXPECT_EQ(scene().ui->GameServices, gameServices.get());
    EXPECT_EQ(scene().optionMenu->GameServices, gameServices.get());

    StartUp();
    scene().ui->ShareAndroid_UrlText();  // the main menu's LINK
    EXPECT_EQ(share->outbox().count(), 1u);
    EXPECT_EQ(share->lastEntry().parent_path().parent_path(), std::filesystem::weakly_canonical(folders().app / "elsewhere"));
}

TEST_F(SceneServicesTest, ASceneHandedNoServicesStillPlays) {
    handsIn = false;
    gameServices.reset();  // the first launch's, with the engine that goes
    Relaunch();
    EXPECT_EQ(scene().adMob->advertisingClient, nullptr);
    EXPECT_EQ(scene().ui->Share, nullptr);
    EXPECT_EQ(scene().ui->GameServices, nullptr);
    EXPECT_EQ(platform::ads::DesktopAds::Find(engine()), nullptr);

    StartUp();
    scene().ui->ShareAndroid_UrlText();  // nothing to share with: nothing happens
    scene().ui->PlayGameLeaderBoardShow_OnClick();
    EXPECT_FALSE(scene().adMob->BannerShowing());
    StartLevel(0);
    Seconds(3.0f);
    EXPECT_GT(MainCamera::running_Distance, 0);
}

}  // namespace
