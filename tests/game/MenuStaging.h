#pragma once
// Staging for the menu tests: the dialogs and the start menu that other screens of the
// scene will bring, stood in by their components on plain panels when the scene has none,
// the back key, and a click on a named button.
#include "data/Data.h"
#include "engine/core/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiElement.h"
#include "tests/game/RunStaging.h"
#include "ui/Boast_Menu.h"
#include "ui/Game_Continue_Menu.h"
#include "ui/Game_Result_Menu.h"
#include "ui/Game_Start_Menu.h"
#include "ui/GetCoinPanel.h"
#include "ui/UI_Control.h"

#include <string_view>

class MenuStaging : public RunStaging {
protected:
    void SetUp() override {
        RunStaging::SetUp();
        Data::ChampionCar_Distance = 0;
        Data::FinishSavedCheck = false;
    }

    UI_Control& hub() { return *scene().ui; }
    Game_Continue_Menu& continueMenu() { return *scene().continueMenu; }
    Game_Result_Menu& resultMenu() { return *scene().resultMenu; }
    GetCoinPanel& coinPanel() { return *scene().coinPanel; }

    // The scene's start menu, or a stand-in wired where the scene's would be.
    Game_Start_Menu& startMenu() {
        if (!hub().Game_Start_Menu) {
            engine::GameObject& o = engine().CreateObject("Game_Start_Menu");
            o.SetActive(false);
            hub().Game_Start_Menu = &o.AddComponent<Game_Start_Menu>();
            continueMenu().game_Start_Menu = hub().Game_Start_Menu;
        }
        return *hub().Game_Start_Menu;
    }

    Boast_Menu& boastMenu() {
        if (!hub().Boast_Menu) {
            engine::GameObject& o = engine().CreateObject("Boast_Menu");
            o.SetActive(false);
            hub().Boast_Menu = &o.AddComponent<Boast_Menu>();
        }
        return *hub().Boast_Menu;
    }

    bool MainMenuExpanded() { return hub().MainMenuBtns->gameObject().activeSelf(); }

    // The back key goes down in the next frame.
    void BackKey() {
        engine().script().ScheduleKey(engine().frameCount(), engine::Key::Escape);
        Frames(1);
    }

    // A real touch at the middle of a widget, down in the next frame and up in the one after.
    void TapOn(const engine::UiElement& widget) {
        const engine::ScreenRect r = widget.screenRect();
        engine().script().ScheduleTap(engine().frameCount(), {r.x + r.width * 0.5f, r.y + r.height * 0.5f});
        Frames(2);
    }

    // The button of this name under `parent` (the whole scene when null), clicked.
    void Click(const char* name, engine::GameObject* parent = nullptr) {
        engine::GameObject* o = parent ? Child(*parent, name) : engine().Find(name);
        ASSERT_NE(o, nullptr) << name;
        ASSERT_NE(o->GetComponent<engine::Button>(), nullptr) << name;
        o->GetComponent<engine::Button>()->Click();
    }

    static engine::GameObject* Child(engine::GameObject& parent, std::string_view name) {
        for (engine::GameObject* c : parent.children()) {
            if (c->name == name) return c;
            if (engine::GameObject* deeper = Child(*c, name)) return deeper;
        }
        return nullptr;
    }
};
