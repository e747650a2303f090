// The new-car popup: the car (or the championship's cup) in its area, the level badge,
// and the share and close buttons.
#include "app/scene/ScreenRegistry.h"
#include "app/scene/TrophyModel.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "ui/Boast_Menu.h"
#include "ui/UI_Control.h"

namespace app {

namespace {
using glm::vec2;
using glm::vec4;
constexpr vec4 kCard(1.0f, 0.97f, 0.88f, 1.0f);
constexpr vec4 kArea(0.55f, 0.8f, 1.0f, 1.0f);
constexpr vec4 kBadge(1.0f, 0.6f, 0.12f, 1.0f);
constexpr vec4 kInk(0.12f, 0.1f, 0.2f, 1.0f);
// A single value fills all four components, so alpha is 1 as well and the white is opaque.
constexpr vec4 kWhite(1.0f);
constexpr vec4 kShare(0.25f, 0.6f, 1.0f, 1.0f);
constexpr vec4 kClose(0.9f, 0.3f, 0.3f, 1.0f);
}  // namespace

// Works from the outside in: the full-screen shade carries the Boast_Menu component, the card
// hangs under it, and the card's parts are stored in the component's fields as they are made.
// ctx.scene.fishObject and ctx.scene.ui are read here, so they must be set before this call.
void BuildBoastMenu(SceneContext& ctx) {
    UiLayout& ui = ctx.layout;
    // A dimmed screen behind the card keeps touches from the menu below.
    auto& shade = ui.Panel(*ctx.canvasObject, "Boast_Menu", UiRect::Fill(), vec4(0, 0, 0, 0.55f), true);
    engine::GameObject& panel = shade.gameObject();
    Boast_Menu& menu = panel.AddComponent<Boast_Menu>();
    menu.fishObject = ctx.scene.fishObject;
    menu.UI_Control = ctx.scene.ui;

    auto& card = ui.Panel(panel, "Card", UiRect::At(UiAnchor::Centre, vec2(0, 0), vec2(960, 1300)), kCard, true);
    engine::GameObject& c = card.gameObject();
    menu.TitleText =
        &ui.Label(c, "Title", UiRect::At(UiAnchor::Top, vec2(0, 90), vec2(900, 100)), 76, Boast_Menu::kNewCarTitle, kInk);
    menu.TitleText->bold = true;

    engine::Image& area = ui.Panel(c, "FishBtnImg", UiRect::At(UiAnchor::Top, vec2(0, 520), vec2(880, 640)), kArea);
    menu.FishBtnImg = &area;
    // The trophy is a child of the area, so the offset below is relative to the area and shifts it
    // along z only.
    engine::GameObject& trophy = AddTrophy(area.gameObject(), "ChampionshipCarObject", 480.0f);
    trophy.transform().SetLocalPosition(glm::vec3(0, 0, -300));
    menu.ChampionshipCarObject = &trophy;

    // Only the number label is handed to the menu; the word "LEVEL" is fixed here and has no entry
    // in the text table below.
    auto& badge = ui.Panel(c, "LevelImg", UiRect::At(UiAnchor::Top, vec2(0, 920), vec2(440, 150)), kBadge);
    ui.Label(badge.gameObject(), "LevelTitle", UiRect::At(UiAnchor::Left, vec2(120, 0), vec2(220, 80)), 50, "LEVEL",
             kWhite)
        .bold = true;
    menu.LevelText =
        &ui.Label(badge.gameObject(), "LevelText", UiRect::At(UiAnchor::Right, vec2(-110, 0), vec2(200, 120)), 96, "0",
                  kWhite);
    menu.LevelText->bold = true;
    menu.LevelImg = &badge.gameObject();
    // Takes the same place as the level badge, 920 down from the card's top, so the two overlap if
    // both are active. The menu holds both as game objects, which lets it switch either one as a
    // whole, labels included.
    engine::Text& championTitle =
        ui.Label(c, "ChampionshipTextObject", UiRect::At(UiAnchor::Top, vec2(0, 920), vec2(900, 120)), 70,
                 "CHAMPIONSHIP", kInk);
    championTitle.bold = true;
    menu.ChampionshipTextObject = &championTitle.gameObject();

    // The share button captures the popup and shares it.
    engine::Button& share = ui.Button(c, "BoastBtn", UiRect::At(UiAnchor::Bottom, vec2(-225, -130), vec2(400, 150)),
                                      kShare, menu, "BoastBtn_OnClick");
    menu.BoastText = &ui.Label(share.gameObject(), "BoastText", UiRect::Fill(), 60, "Share", kWhite);
    // The handler is bound by name, so renaming the method means changing this string too; the
    // back key below uses a member pointer, which the compiler checks. At x -225 and 225 with
    // width 400, the two buttons leave a gap of 50 between them.
    engine::Button& close = ui.Button(c, "ColseBtn", UiRect::At(UiAnchor::Bottom, vec2(225, -130), vec2(400, 150)),
                                      kClose, menu, "ColseBtn_OnClick");
    menu.ClostText = &ui.Label(close.gameObject(), "ClostText", UiRect::Fill(), 60, "Close", kWhite);

    // Comes last because the text entries copy the label pointers, which must already be set.
    RegisterScreen(ctx, menu,
                   {.hub = &UI_Control::Boast_Menu,
                    .scene = &GameScene::boastMenu,
                    .backKeyClose = &Boast_Menu::ColseBtn_OnClick,
                    .texts = {{1, "Boast_Menu.BoastText", menu.BoastText},
                              {2, "Boast_Menu.ClostText", menu.ClostText}}});
}

}  // namespace app
