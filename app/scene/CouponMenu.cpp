// The coupon dialog: the number field, insert and close, and the status line (Korean in
// every language, drawn with the Hangul fallback font); and its opener in the main menu.
#include "app/scene/MenuLook.h"
#include "app/scene/ScreenRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "ui/Coupon_Menu.h"
#include "ui/Game_Start_Menu.h"
#include "ui/UI_Control.h"

#include <memory>
#include <string>

namespace app {

namespace {
using glm::vec2;
using glm::vec4;
constexpr vec4 kField(0.93f, 0.94f, 0.98f, 1.0f);
constexpr vec4 kFieldText(0.08f, 0.09f, 0.16f, 1.0f);
constexpr vec4 kPlaceholder(0.45f, 0.47f, 0.56f, 1.0f);
constexpr vec4 kInsert(0.25f, 0.55f, 0.95f, 1.0f);
// Room for a number typed with spaces or a digit too many: the dialog, not the field,
// tells the player what is wrong with it.
constexpr int kFieldLimit = 16;

// The endpoint's address: the build's host with the fixed path.
std::string CouponEndpoint(const std::string& host) {
    std::string url = host;
    while (!url.empty() && url.back() == '/') url.pop_back();
    return url + Coupon_Menu::kSpendCouponPath;
}
}  // namespace

void BuildCouponMenu(SceneContext& ctx) {
    namespace look = menulook;
    UiLayout& ui = ctx.layout;
    auto& shade = ui.Panel(*ctx.canvasObject, "Coupon_Menu", UiRect::Fill(), look::kShade, true);
    engine::GameObject& panel = shade.gameObject();
    Coupon_Menu& menu = panel.AddComponent<Coupon_Menu>();
    menu.UI_Control = ctx.scene.ui;
    menu.Http = ctx.services.http;
    menu.Endpoint = CouponEndpoint(ctx.content.settings.couponEndpoint);

    engine::GameObject& card =
        ui.Panel(panel, "Card", UiRect::At(UiAnchor::Centre, vec2(0, 0), vec2(940, 1000)), look::kCard, true).gameObject();
    ui.Label(card, "Title", UiRect::At(UiAnchor::Top, vec2(0, 110), vec2(900, 130)), look::kTitleFont, "COUPON",
             look::kGold)
        .bold = true;

    const UiRect fieldRect = UiRect::At(UiAnchor::Top, vec2(0, 330), vec2(820, 170));
    engine::Image& face = ui.Panel(card, "CouponInput", fieldRect, kField, true);
    auto& field = face.gameObject().AddComponent<engine::InputField>();
    field.anchorMin = face.anchorMin;
    field.anchorMax = face.anchorMax;
    field.offsetMin = face.offsetMin;
    field.offsetMax = face.offsetMax;
    field.characterLimit = kFieldLimit;
    field.keyboardType = engine::KeyboardType::NumberPad;
    field.textComponent = &ui.Label(face.gameObject(), "Text", UiRect::Fill(24), 80, "", kFieldText);
    field.textComponent->wrap = false;
    field.textComponent->bestFit = true;
    field.placeholder = &ui.Label(face.gameObject(), "Placeholder", UiRect::Fill(24), 56, "Coupon number", kPlaceholder);
    menu.CouponText = &field;

    menu.StatusText = &ui.Label(card, "StatusText", UiRect::At(UiAnchor::Top, vec2(0, 540), vec2(860, 200)), 56, "",
                                look::kWhite);

    auto& insert = ui.Button(card, "InsertBtn", UiRect::At(UiAnchor::Top, vec2(-215, 820), vec2(400, 170)), kInsert,
                             menu, "InsertBtn_OnClick");
    ui.Label(insert.gameObject(), "Text", UiRect::Fill(16), look::kButtonFont, "INSERT", look::kWhite);
    auto& close = ui.Button(card, "Coupon_Menu_CloseBtn", UiRect::At(UiAnchor::Top, vec2(215, 820), vec2(400, 170)),
                            look::kPlain, menu, "ColseBtn_OnClick");
    ui.Label(close.gameObject(), "Text", UiRect::Fill(16), look::kButtonFont, "CLOSE", look::kWhite);

    // Its opener. The main menu lies under the start menu, which is open whenever no run
    // is, so the opener sits on the start menu's top bar, left of the level badge.
    if (Game_Start_Menu* start = ctx.scene.startMenu) {
        // Low enough that its word, at a third of the height, fits across.
        auto& open = ui.Button(start->gameObject(), "Coupon_Menu_Btn",
                               UiRect::At(UiAnchor::TopLeft, vec2(125, 130), vec2(210, 110)), look::kPlain, menu,
                               "Coupon_Menu_Open");
        ui.Label(open.gameObject(), "Text", UiRect::Fill(10), 40, "COUPON", look::kWhite);
    }

    RegisterScreen(ctx, menu,
                   {.hub = &UI_Control::Coupon_Menu, .scene = &GameScene::couponMenu,
                    .backKeyClose = &Coupon_Menu::ColseBtn_OnClick});
}

}  // namespace app
