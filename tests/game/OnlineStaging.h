#pragma once
// The scene with the desktop game services on a real SQLite file in the test's app folder,
// handed to the scene as the app does; sign-ins fail when a test asks for it.
#include "engine/audio/AudioSource.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/gameservices/desktop/DesktopGameServices.h"
#include "platform/gameservices/desktop/GameServicesOverlay.h"
#include "services/Sound_Control.h"
#include "tests/game/MenuStaging.h"
#include "ui/Option_Menu.h"

#include <memory>

class OnlineStaging : public MenuStaging {
protected:
    void SetUp() override {
        MenuStaging::SetUp();
        Data::Unsaved_ChampionCar_Distance = 0;
        Data::fishLevel = 0;
        Data::AD_ViewRemove = 0;
    }
    void TearDown() override {
        services_.reset();  // before the engine that holds its overlay
        MenuStaging::TearDown();
    }

    // Starts the game with its services; call once, after choosing signInFails.
    void StartOnline(bool signInFails = false) {
        platform::DesktopGameServicesOptions options;
        options.signInFails = signInFails;
        services_ = std::make_unique<platform::DesktopGameServices>(engine(), folders().app / "gameservices.db", options);
        app::AttachGameServices(scene(), *services_);
        StartUp();
        hub().IntroPanel_OnClick();
    }
    // A new launch on the same app folder; the services go with the old engine.
    void RelaunchWithoutServices() {
        services_.reset();
        Relaunch();
    }
    void SignInNow() {
        services().SignIn(nullptr);
        Seconds(1.0f);
        ASSERT_TRUE(services().IsSignedIn());
    }

    platform::DesktopGameServices& services() { return *services_; }
    platform::CloudStore& cloud() { return services_->store(); }
    Option_Menu& options() { return *scene().optionMenu; }
    // A button of the services' own screens, clicked.
    void ClickOverlay(const char* name) { Click(name, &services().overlay().gameObject()); }
    const std::string& CloudStatus() { return options().CloudInfoText->text; }
    bool CloudCloseShown() { return options().CloudInfoCloseBtn->gameObject().activeSelf(); }
    int OneShots() { return sound().Sound_Audio->oneShotCount(); }

private:
    std::unique_ptr<platform::DesktopGameServices> services_;
};
