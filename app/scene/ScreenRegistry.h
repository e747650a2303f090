#pragma once
// How a screen's builder tells the rest of the game about its screen, in one call at its
// end: the hub's and the scene's references to it, the back key's close, the widgets that
// take rows of the menu texts, and the exploring bot's visit. Where the game fixes an
// order among the screens (the back key's, the texts' within a row, the visits'),
// BuildGameScene writes it down once, by the panels' names, and the registry hands every
// part on in that order.
#include "app/scene/SceneContext.h"
#include "ui/UI_Control.h"
#include "ui/localization/Localizing.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace app {

// What a screen whose component is `Menu` registers; every part is optional.
template <class Menu>
struct ScreenParts {
    Menu* UI_Control::*hub = nullptr;        // the hub's reference to it
    Menu* GameScene::*scene = nullptr;       // the scene's
    void (Menu::*backKeyClose)() = nullptr;  // the close the back key calls while it is open
    // Its widgets that take a row of the menu texts: {row, "Dialog_Class.Field", widget}.
    std::vector<Localizing::RowWidget> texts{};
    std::optional<ExploreVisit> visit{};
    bool startsShown = false;  // otherwise hidden until something opens it
};

struct ScreenOrders {
    std::span<const std::string_view> backKey;  // the back key closes the open ones in this order
    std::span<const std::string_view> texts;    // within a text row, their widgets are written in this order
    std::span<const std::string_view> visits;   // the exploring bot visits them in this order
};

class ScreenRegistry {
public:
    void AddBackKeyDialog(std::string screen, UI_Control::BackKeyDialog dialog);
    void AddTexts(std::string screen, std::vector<Localizing::RowWidget> widgets);
    void AddVisit(std::string screen, ExploreVisit visit);

    // Hands every part on in `orders`: the hub's back-key list, the texts' widgets and the
    // scene's visits. Throws std::logic_error when a screen registered a part its order has
    // no place for, or an order names a screen that registered none: a mistake of the
    // scene's code, found as it is built.
    void Arrange(const ScreenOrders& orders, UI_Control& hub, Localizing& texts, GameScene& scene);

private:
    template <class T>
    using Named = std::vector<std::pair<std::string, T>>;
    Named<UI_Control::BackKeyDialog> backKey_;
    Named<std::vector<Localizing::RowWidget>> texts_;
    Named<ExploreVisit> visits_;
};

// A panel the player sees as a screen: on the scene's list (the trace names the shown
// ones), and hidden unless it starts shown.
void RegisterPanel(SceneContext& ctx, engine::GameObject& panel, bool startsShown = false);

// The screen whose component `menu` sits on its panel, with its parts.
template <class Menu>
void RegisterScreen(SceneContext& ctx, Menu& menu, std::type_identity_t<ScreenParts<Menu>> parts) {
    engine::GameObject& panel = menu.gameObject();
    if (parts.hub) ctx.scene.ui->*parts.hub = &menu;
    if (parts.scene) ctx.scene.*parts.scene = &menu;
    if (parts.backKeyClose)
        ctx.registry.AddBackKeyDialog(panel.name, {&menu, [&menu] { return menu.ActiveStateGet(); },
                                                   [&menu, close = parts.backKeyClose] { (menu.*close)(); }});
    if (!parts.texts.empty()) ctx.registry.AddTexts(panel.name, std::move(parts.texts));
    if (parts.visit) {
        parts.visit->panel = &panel;
        ctx.registry.AddVisit(panel.name, *parts.visit);
    }
    RegisterPanel(ctx, panel, parts.startsShown);
}

}  // namespace app
