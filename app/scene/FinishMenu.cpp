// The quit dialog: the question, yes and close, and the cross-promotion line over a grid
// of the maker's games, one button per store link of the build settings.
#include "app/scene/MenuLook.h"
#include "app/scene/ScreenRegistry.h"
#include "ui/Finish_Menu.h"
#include "ui/UI_Control.h"

#include <string>

namespace app {

namespace {
using glm::vec2;
using glm::vec4;
constexpr vec4 kPromo(0.22f, 0.46f, 0.78f, 1.0f);
// Two to a row: a game's name, one word, reads at a third of the button's height.
constexpr vec2 kPromoButton(420.0f, 100.0f);
constexpr float kPromoStepX = 440.0f, kPromoStepY = 115.0f, kPromoFirstY = 740.0f;
constexpr float kCardWidth = 940.0f;

// A game's short name from its store link: the package id's last part ("pebblepuzzle").
std::string GameName(const std::string& link) {
    // A link without a dot comes back whole; one that ends in a dot gives an empty name, since
    // substr may start at the string's end.
    const size_t dot = link.find_last_of('.');
    return dot == std::string::npos ? link : link.substr(dot + 1);
}
}  // namespace

void BuildFinishMenu(SceneContext& ctx) {
    namespace look = menulook;
    UiLayout& ui = ctx.layout;
    auto& shade = ui.Panel(*ctx.canvasObject, "Finish_Menu", UiRect::Fill(), look::kShade, true);
    engine::GameObject& panel = shade.gameObject();
    Finish_Menu& menu = panel.AddComponent<Finish_Menu>();
    menu.AdMob = ctx.scene.adMob;
    menu.DataControl = ctx.scene.data;
    menu.RecommendStoreLinks = ctx.content.settings.recommendStoreLinks;

    const int rows = (static_cast<int>(menu.RecommendStoreLinks.size()) + 1) / 2;
    const float cardHeight = kPromoFirstY + kPromoStepY * static_cast<float>(rows) + 10.0f;
    engine::GameObject& card =
        ui.Panel(panel, "Card", UiRect::At(UiAnchor::Centre, vec2(0), vec2(kCardWidth, cardHeight)), look::kCard, true)
            .gameObject();
    menu.FinishAskText = &ui.Label(card, "FinishAskText", UiRect::At(UiAnchor::Top, vec2(0, 170), vec2(860, 200)), 72,
                                   "Are you sure you want to quit?", look::kWhite);
    auto& yes = ui.Button(card, "FinishYesBtn", UiRect::At(UiAnchor::Top, vec2(-215, 380), vec2(400, 170)), look::kRed,
                          menu, "FinishYesBtn_OnClick");
    menu.FinishYesText = &ui.Label(yes.gameObject(), "FinishYesText", UiRect::Fill(16), look::kButtonFont, "Yes");
    auto& close = ui.Button(card, "Finish_Menu_CloseBtn", UiRect::At(UiAnchor::Top, vec2(215, 380), vec2(400, 170)),
                            look::kPlain, menu, "Finish_Menu_Close");
    menu.FinishCloseText = &ui.Label(close.gameObject(), "FinishCloseText", UiRect::Fill(16), look::kButtonFont, "No");

    menu.Recommend_Text = &ui.Label(card, "Recommend_Text", UiRect::At(UiAnchor::Top, vec2(0, 580), vec2(860, 140)), 44,
                                    "Please also download the [Tarnwheel - Brisklane] ~", look::kGold);
    // Two to a row, in the table's order.
    int i = 0;
    for (const auto& [index, link] : menu.RecommendStoreLinks) {
        const float x = (static_cast<float>(i % 2) - 0.5f) * kPromoStepX;
        const float y = kPromoFirstY + static_cast<float>(i / 2) * kPromoStepY;
        const std::string name = "Recommend_Btn_" + std::to_string(index);
        auto& button = ui.Button(card, name.c_str(), UiRect::At(UiAnchor::Top, vec2(x, y), kPromoButton), kPromo, menu,
                                 "Recommend_Btn_OnClick", index);
        engine::Text& label = ui.Label(button.gameObject(), "Text", UiRect::Fill(12), 44, GameName(link), look::kWhite);
        label.wrap = false;  // a name shrinks rather than breaks
        ++i;
    }

    RegisterScreen(ctx, menu,
                   {.hub = &UI_Control::Finish_Menu,
                    .scene = &GameScene::finishMenu,
                    .backKeyClose = &Finish_Menu::Finish_Menu_Close,
                    .texts = {{4, "Finish_Menu.FinishYesText", menu.FinishYesText},
                              {5, "Finish_Menu.FinishCloseText", menu.FinishCloseText},
                              {8, "Finish_Menu.FinishAskText", menu.FinishAskText},
                              {14, "Finish_Menu.Recommend_Text", menu.Recommend_Text}}});
}

}  // namespace app
