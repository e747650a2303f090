// The main menu, a row at the bottom between the two speed gauges, below the cars and
// clear of where thumbs steer: expanded, its buttons; folded, the one button that brings
// them back.
#include "app/scene/MenuLook.h"
#include "app/scene/SceneBuilders.h"
#include "ui/UI_Control.h"

namespace app {

namespace {
constexpr glm::vec2 kSquare(150.0f, 150.0f);
constexpr float kRowY = -190.0f, kStep = 180.0f;  // the row's centre above the bottom edge

engine::Button& SquareButton(SceneContext& ctx, engine::GameObject& parent, const char* name, float x,
                             const char* operation, const char* text) {
    namespace look = menulook;
    auto& button = ctx.layout.Button(parent, name, UiRect::At(UiAnchor::Centre, glm::vec2(x, 0), kSquare),
                                     look::kPlain, *ctx.scene.ui, operation);
    ctx.layout.Label(button.gameObject(), "Text", UiRect::Fill(10), 44, text, look::kWhite);
    return button;
}
}  // namespace

void BuildMainMenu(SceneContext& ctx) {
    namespace look = menulook;
    UiLayout& ui = ctx.layout;
    UI_Control& hub = *ctx.scene.ui;
    auto& menu = ui.Panel(*ctx.canvasObject, "MainMenuBtns",
                          UiRect::At(UiAnchor::Bottom, glm::vec2(0, kRowY), glm::vec2(kStep * 2 + 20, kSquare.y + 20)),
                          look::kCard, true);
    SquareButton(ctx, menu.gameObject(), "CaremaSetPanel_Btn", -kStep * 0.5f, "CaremaSetPanel_Setting", "CAM");
    SquareButton(ctx, menu.gameObject(), "MainMenuDisppearBtn", kStep * 0.5f, "MainMenuDisppearBtn_Onclick", "HIDE");
    hub.MainMenuBtns = &menu;

    // The online row above it: the options (its button comes with the dialog, OptionMenu.cpp),
    // the leaderboard and the achievements.
    auto& online = ui.Panel(menu.gameObject(), "OnlineRow",
                            UiRect::At(UiAnchor::Top, glm::vec2(0, -kStep * 0.5f - 10), glm::vec2(kStep * 3 + 20, kSquare.y + 20)),
                            look::kCard, true);
    SquareButton(ctx, online.gameObject(), "LeaderBoard_Btn", 0, "PlayGameLeaderBoardShow_OnClick", "RANK");
    SquareButton(ctx, online.gameObject(), "Achievement_Btn", kStep, "PlayGameAchievementShow_OnClick", "AWARD");

    // The collection column at the left edge above the gauge, clear of the cars: the garage
    // and the laboratory (their buttons come with them, GarageMenu.cpp and LaboratoryMenu.cpp).
    ui.Panel(menu.gameObject(), "CollectionRow",
             UiRect::At(UiAnchor::Top, glm::vec2(-440, -kStep * 2.3f), glm::vec2(kSquare.x + 20, kStep * 2 + 20)),
             look::kCard, true);
    // The share column at the right edge, above the right gauge and clear of the cars: the
    // screenshot viewer's opener (its button comes with the viewer, PictureMenu.cpp) over
    // the store link's share.
    auto& shareRow = ui.Panel(menu.gameObject(), "ShareRow",
                              UiRect::At(UiAnchor::Top, glm::vec2(420, -375), glm::vec2(kSquare.x + 20, kStep * 2)),
                              look::kCard, true);
    auto& link = ui.Button(shareRow.gameObject(), "ShareUrl_Btn",
                           UiRect::At(UiAnchor::Centre, glm::vec2(0, kStep * 0.5f), kSquare), look::kPlain, hub,
                           "ShareAndroid_UrlText");
    ui.Label(link.gameObject(), "Text", UiRect::Fill(10), 44, "LINK", look::kWhite);
    // The bonus column above the right gauge, clear of the cars: the coin bonus and the
    // review (their buttons come with the dialog, RewardMenu.cpp).
    ui.Panel(menu.gameObject(), "BonusRow",
             UiRect::At(UiAnchor::Centre, glm::vec2(390, -380), glm::vec2(kSquare.x + 20, kStep * 2 + 20)), look::kCard,
             true);

    auto& appear = ui.Button(*ctx.canvasObject, "MainMenuAppearBtn",
                             UiRect::At(UiAnchor::Bottom, glm::vec2(0, kRowY), kSquare), look::kPlain, hub,
                             "MainMenuAppearBtn_Onclick");
    ui.Label(appear.gameObject(), "Text", UiRect::Fill(10), 44, "MENU", look::kWhite);
    appear.gameObject().SetActive(false);  // expanded until the saved progress says otherwise
    hub.MainMenuAppearBtn = &appear;

    ctx.scene.screens.push_back(&menu.gameObject());
    ctx.scene.screens.push_back(&appear.gameObject());
}

}  // namespace app
