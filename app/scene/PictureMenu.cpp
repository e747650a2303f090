// The screenshot viewer: the capture on a card with share, save and close buttons; its
// opener in the main menu's share row; the share sheet handed in, behind the hub's shares;
// and the notice that a share went out.
#include "app/scene/MenuLook.h"
#include "app/scene/ScreenRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "ui/Picture_Menu.h"
#include "ui/ShareNotice.h"
#include "ui/UI_Control.h"

#include <memory>

namespace app {

namespace {
using glm::vec2;
using glm::vec4;
constexpr vec4 kShare(0.25f, 0.6f, 1.0f, 1.0f);
constexpr vec4 kFrame(0.02f, 0.02f, 0.05f, 1.0f);
constexpr vec4 kNotice(0.15f, 0.15f, 0.18f, 0.92f);
// The picture's centre below the card's top; a full-screen capture is 500 x 889.
constexpr float kPictureY = 540.0f;
}  // namespace

void BuildPictureMenu(SceneContext& ctx) {
    namespace look = menulook;
    UiLayout& ui = ctx.layout;
    UI_Control& hub = *ctx.scene.ui;
    auto& shade = ui.Panel(*ctx.canvasObject, "Picture_Menu", UiRect::Fill(), look::kShade, true);
    engine::GameObject& panel = shade.gameObject();
    Picture_Menu& menu = panel.AddComponent<Picture_Menu>();
    menu.UI_Control = &hub;

    engine::GameObject& card =
        ui.Panel(panel, "Card", UiRect::At(UiAnchor::Centre, vec2(0, 0), vec2(940, 1560)), look::kCard, true).gameObject();
    ui.Panel(card, "Frame", UiRect::At(UiAnchor::Top, vec2(0, kPictureY), vec2(540, 930)), kFrame);
    menu.PictureImage = &ui.Picture(card, "PictureImage", UiRect::At(UiAnchor::Top, vec2(0, kPictureY), vec2(500, 889)),
                                    nullptr);

    auto& share = ui.Button(card, "BoastBtn", UiRect::At(UiAnchor::Top, vec2(0, 1150), look::kWideButton), kShare, menu,
                            "BoastBtnOnClick");
    menu.BoastText = &ui.Label(share.gameObject(), "BoastText", UiRect::Fill(16), look::kButtonFont, "Share", look::kWhite);
    auto& save = ui.Button(card, "SaveBtn", UiRect::At(UiAnchor::Top, vec2(-235, 1360), vec2(450, 170)), look::kPlain,
                           menu, "SaveBtnOnClick");
    menu.SaveText = &ui.Label(save.gameObject(), "SaveText", UiRect::Fill(16), look::kButtonFont, "Save", look::kWhite);
    auto& close = ui.Button(card, "CloseBtn", UiRect::At(UiAnchor::Top, vec2(235, 1360), vec2(450, 170)), look::kRed,
                            menu, "Picture_Menu_Close");
    menu.CloseText = &ui.Label(close.gameObject(), "CloseText", UiRect::Fill(16), look::kButtonFont, "Close", look::kWhite);

    // Its opener, in the main menu's share row.
    for (engine::GameObject* row : hub.MainMenuBtns->gameObject().children()) {
        if (row->name != "ShareRow") continue;
        auto& open = ui.Button(*row, "ScreenShot_Btn", UiRect::At(UiAnchor::Centre, vec2(0, -90), vec2(150, 150)),
                               look::kPlain, menu, "Picture_Menu_OpenWithScreenShot");
        ui.Label(open.gameObject(), "Text", UiRect::Fill(10), 44, "SHOT", look::kWhite);
    }

    // The phone's share sheet, kept with the scene for as long as the hub shares through it.
    ctx.scene.share = ctx.services.share;
    hub.Share = ctx.scene.share.get();
    hub.FileProviderAuthority = ctx.content.settings.fileProviderAuthority;

    // What the desktop shows for a share in place of the phone's sheet: a short notice,
    // over the viewer and the new-car popup and above the gauges, that lets touches through.
    engine::GameObject& notice =
        ui.Panel(*ctx.canvasObject, "ShareNotice", UiRect::At(UiAnchor::Bottom, vec2(0, -620), vec2(760, 130)),
                 kNotice)
            .gameObject();
    ShareNotice& says = notice.AddComponent<ShareNotice>();
    says.NoticeText = &ui.Label(notice, "NoticeText", UiRect::Fill(12), look::kButtonFont, "", look::kWhite);
    notice.SetActive(false);
    hub.ShareNotice = &says;

    // The bot shares the capture, which leaves an entry in the outbox.
    RegisterScreen(ctx, menu,
                   {.hub = &UI_Control::Picture_Menu,
                    .scene = &GameScene::pictureMenu,
                    .backKeyClose = &Picture_Menu::Picture_Menu_Close,
                    .texts = {{1, "Picture_Menu.BoastText", menu.BoastText},
                              {2, "Picture_Menu.CloseText", menu.CloseText},
                              {9, "Picture_Menu.SaveText", menu.SaveText}},
                    .visit = ExploreVisit{
                        .opener = "Picture_Menu_OpenWithScreenShot", .press = "BoastBtnOnClick", .presses = 1}});
}

}  // namespace app
