// The result screen: success or failure, the progress or the championship distance with a
// new best, and the coin choices.
#include "app/scene/MenuLook.h"
#include "app/scene/ScreenRegistry.h"
#include "ui/Game_Result_Menu.h"
#include "ui/UI_Control.h"

namespace app {

namespace {

// The plain way on from the result screen: its button, operation and label.
struct WayOn {
    const char* name;
    const char* operation;
    const char* text;
};

// One button group: the video award and the plain way on; returns the video label.
engine::Text& CoinChoices(SceneContext& ctx, engine::GameObject& group, Game_Result_Menu& menu, const WayOn& way) {
    namespace look = menulook;
    engine::Text& video = look::WideButton(ctx, group, "DoubleCoinValue_Btn", 230, look::kVideo, menu,
                                           "DoubleCoinValue_Btn_OnClick", "WATCH VIDEO: BONUS COINS");
    menu.VideoAward_Btn_Objects.push_back(video.gameObject().parent());
    look::WideButton(ctx, group, way.name, 430, look::kPlain, menu, way.operation, way.text);
    return video;
}

}  // namespace

void BuildResultMenu(SceneContext& ctx) {
    namespace look = menulook;
    using glm::vec2;
    UiLayout& ui = ctx.layout;
    auto& panel = ui.Panel(*ctx.canvasObject, "Game_Result_Menu", UiRect::Fill(), look::kShade, true);
    engine::GameObject& o = panel.gameObject();
    auto& menu = o.AddComponent<Game_Result_Menu>();

    engine::GameObject& view = ui.Group(o, "Game_Result_Menu_View");
    menu.Game_Result_Menu_View = &view;
    const UiRect titleBox = UiRect::At(UiAnchor::Top, vec2(0, look::kTitleY), vec2(1000, 160));
    engine::Text& successTitle = ui.Label(view, "SUCCESS_Text_Object", titleBox, look::kTitleFont, "SUCCESS!", look::kGold);
    engine::Text& failureTitle = ui.Label(view, "FAILURE_Text_Object", titleBox, look::kTitleFont, "FAILURE", look::kRed);
    successTitle.bold = failureTitle.bold = true;
    menu.SUCCESS_Text_Object = &successTitle.gameObject();
    menu.FAILURE_Text_Object = &failureTitle.gameObject();
    look::RunProgressViews(ctx, view, look::kProgressY, menu);
    auto& highlight = ui.Panel(*menu.Championship_Object, "New_Score_Highlight_Panel",
                               UiRect::At(UiAnchor::Top, vec2(0, look::kProgressY + 270), vec2(640, 110)), look::kGold);
    ui.Label(highlight.gameObject(), "Text", UiRect::Fill(8), 70, "NEW RECORD!", glm::vec4(0.1f, 0.1f, 0.2f, 1.0f));
    menu.New_Score_Highlight_Panel = &highlight.gameObject();

    engine::GameObject& success = ui.Group(view, "Success_Btn_Object");
    // A success earns the plain award without a video; after a failure the plain way
    // declines it.
    menu.WatchAD_for_X3_Text =
        &CoinChoices(ctx, success, menu, {"Collect_Btn", "GetCoinPanel_Open", "COLLECT"});
    // A player in a hurry goes straight back to the start menu.
    look::WideButton(ctx, success, "WithoutCoin_Btn", 630, look::kPlain, menu, "GetCoinPanel_WithoutCoin_Open",
                     "NO THANKS");
    menu.Success_Btn_Object = &success;
    engine::GameObject& failure = ui.Group(view, "GameOver_Btn_Object");
    CoinChoices(ctx, failure, menu, {"WithoutCoin_Btn", "GetCoinPanel_WithoutCoin_Open", "NO THANKS"});
    menu.GameOver_Btn_Object = &failure;

    menu.UI_Control = ctx.scene.ui;
    menu.fishObject = ctx.scene.fishObject;
    RegisterScreen(ctx, menu,
                   {.hub = &UI_Control::Game_Result_Menu,
                    .scene = &GameScene::resultMenu,
                    .texts = {{16, "Game_Result_Menu.WatchAD_for_X3_Text", menu.WatchAD_for_X3_Text}}});
}

}  // namespace app
