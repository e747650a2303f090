// The options dialog: the music and sound switches, the cloud save and load with their
// notice and status panel, exit and close; and its opener in the main menu's online row.
#include "app/scene/MenuLook.h"
#include "app/scene/ScreenRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "ui/Option_Menu.h"
#include "ui/UI_Control.h"

namespace app {

namespace {
using glm::vec2;
using glm::vec4;
constexpr vec4 kSwitchOn(0.35f, 0.85f, 0.45f, 1.0f);
constexpr vec4 kCloud(0.25f, 0.55f, 0.95f, 1.0f);
// Equal sides, so the disc sprite laid on the button stays round.
constexpr vec2 kSwitch(170.0f, 170.0f);

// A caption on the left of the card and a round switch on its right, `y` below the card's top.
engine::Button& SwitchRow(SceneContext& ctx, engine::GameObject& card, const char* name, const char* caption, float y,
                          Option_Menu& menu, const char* operation) {
    namespace look = menulook;
    // The caption doubles as the label object's name. Its box runs from -400 to 60 about the
    // card's centre line and the switch from 175 to 345, so the two stay apart.
    ctx.layout.Label(card, caption, UiRect::At(UiAnchor::Top, vec2(-170, y), vec2(460, 120)), look::kButtonFont,
                     caption, look::kWhite, engine::TextAlign::Left);
    engine::Button& button =
        ctx.layout.Button(card, name, UiRect::At(UiAnchor::Top, vec2(260, y), kSwitch), kSwitchOn, menu, operation);
    // The lookup is not checked: a button has to carry an Image on its own object. With the on
    // colour, the disc gives the row its on look from the start.
    button.gameObject().GetComponent<engine::Image>()->sprite = ctx.assets.disc;
    return button;
}
}  // namespace

void BuildOptionMenu(SceneContext& ctx) {
    namespace look = menulook;
    UiLayout& ui = ctx.layout;
    auto& shade = ui.Panel(*ctx.canvasObject, "Option_Menu", UiRect::Fill(), look::kShade, true);
    engine::GameObject& panel = shade.gameObject();
    Option_Menu& menu = panel.AddComponent<Option_Menu>();
    menu.UI_Control = ctx.scene.ui;
    menu.Sound_Control = ctx.scene.sound;
    menu.DataControl = ctx.scene.data;
    menu.Admob = ctx.scene.adMob;

    engine::GameObject& card =
        ui.Panel(panel, "Card", UiRect::At(UiAnchor::Centre, vec2(0, 0), vec2(940, 1500)), look::kCard, true).gameObject();
    ui.Label(card, "Title", UiRect::At(UiAnchor::Top, vec2(0, 100), vec2(900, 130)), look::kTitleFont, "OPTIONS",
             look::kGold)
        .bold = true;
    // Off is a ring, on a filled disc.
    menu.MusicSpriteList = {ctx.assets.ring, ctx.assets.disc};
    menu.SoundSpriteList = {ctx.assets.ring, ctx.assets.disc};
    menu.MusicBtn = &SwitchRow(ctx, card, "MusicBtn", "MUSIC", 290, menu, "MusicBtn_OnClick");
    menu.SoundBtn = &SwitchRow(ctx, card, "SoundBtn", "SOUND", 490, menu, "SoundBtn_OnClick");

    auto& save = ui.Button(card, "CloudSaveBtn", UiRect::At(UiAnchor::Top, vec2(0, 700), look::kWideButton), kCloud, menu,
                           "SaveToCloud");
    menu.CloudSaveText = &ui.Label(save.gameObject(), "CloudSaveText", UiRect::Fill(16), look::kButtonFont,
                                   "Save to cloud", look::kWhite);
    auto& load = ui.Button(card, "CloudLoadBtn", UiRect::At(UiAnchor::Top, vec2(0, 910), look::kWideButton), kCloud, menu,
                           "LoadFromCloud");
    menu.CloudLoadText = &ui.Label(load.gameObject(), "CloudLoadText", UiRect::Fill(16), look::kButtonFont,
                                   "Load from cloud", look::kWhite);
    menu.CloudNoticeText = &ui.Label(card, "CloudNoticeText", UiRect::At(UiAnchor::Top, vec2(0, 1080), vec2(860, 120)),
                                     40, "Loading replaces the progress on this phone.", look::kWhite);

    auto& exit = ui.Button(card, "ExitBtn", UiRect::At(UiAnchor::Top, vec2(-215, 1320), vec2(400, 170)), look::kRed,
                           menu, "ExitBtn_OnClick");
    ui.Label(exit.gameObject(), "Text", UiRect::Fill(16), look::kButtonFont, "EXIT", look::kWhite);
    auto& close = ui.Button(card, "Option_Menu_CloseBtn", UiRect::At(UiAnchor::Top, vec2(215, 1320), vec2(400, 170)),
                            look::kPlain, menu, "Option_Menu_Close");
    ui.Label(close.gameObject(), "Text", UiRect::Fill(16), look::kButtonFont, "CLOSE", look::kWhite);

    // The coupon entry's picture; its dialog binds to it when there is one.
    engine::GameObject& coupon = ui.Group(card, "CouponImg");
    menu.CouponImg = &coupon;

    // The status panel covers the card while a transfer runs, so nothing under it is pressed.
    auto& info = ui.Panel(card, "CloudInfoImg", UiRect::Fill(), vec4(0.05f, 0.06f, 0.12f, 0.97f), true);
    menu.CloudInfoImg = &info;
    menu.CloudInfoText =
        &ui.Label(info.gameObject(), "CloudInfoText", UiRect::At(UiAnchor::Centre, vec2(0, -120), vec2(860, 300)),
                  look::kTitleFont * 2 / 3, "", look::kWhite);
    auto& infoClose = ui.Button(info.gameObject(), "CloudInfoCloseBtn",
                                UiRect::At(UiAnchor::Centre, vec2(0, 260), vec2(500, 170)), look::kPlain, menu,
                                "CloudInfoCloseBtn_OnClick");
    ui.Label(infoClose.gameObject(), "Text", UiRect::Fill(16), look::kButtonFont, "CLOSE", look::kWhite);
    menu.CloudInfoCloseBtn = &infoClose;
    info.gameObject().SetActive(false);

    // Its opener, in the main menu's online row.
    UI_Control& hub = *ctx.scene.ui;
    for (engine::GameObject* row : hub.MainMenuBtns->gameObject().children()) {
        if (row->name != "OnlineRow") continue;
        auto& open = ui.Button(*row, "Option_Menu_Btn", UiRect::At(UiAnchor::Centre, vec2(-180, 0), vec2(150, 150)),
                               look::kPlain, menu, "Option_Menu_Open");
        ui.Label(open.gameObject(), "Text", UiRect::Fill(10), 44, "OPT", look::kWhite);
    }

    // The bot presses the sound switch twice: it ends as it was.
    RegisterScreen(ctx, menu,
                   {.hub = &UI_Control::Option_Menu,
                    .scene = &GameScene::optionMenu,
                    .backKeyClose = &Option_Menu::Option_Menu_Close,
                    .texts = {{9, "Option_Menu.CloudSaveText", menu.CloudSaveText},
                              {11, "Option_Menu.CloudLoadText", menu.CloudLoadText},
                              {13, "Option_Menu.CloudNoticeText", menu.CloudNoticeText}},
                    .visit = ExploreVisit{.opener = "Option_Menu_Open", .press = "SoundBtn_OnClick", .presses = 2}});
}

}  // namespace app
