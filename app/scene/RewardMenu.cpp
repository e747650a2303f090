// The bonus dialog with its coin face and review face, the floating coin label's template,
// and the two bonus buttons in the main menu's bonus column.
#include "app/scene/MenuLook.h"
#include "app/scene/ScreenRegistry.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderLayers.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/TextMesh.h"
#include "pools/FishObject.h"
#include "ui/RewardItemValue.h"
#include "ui/Reward_Menu.h"
#include "ui/UI_Control.h"

namespace app {

namespace {
using glm::vec2;
using glm::vec3;
using glm::vec4;
constexpr vec2 kCardSize(940.0f, 1100.0f);
// The yes button takes the longer words ("Подтвердить"), the close button "No" or "X".
constexpr vec2 kYesButton(520.0f, 170.0f), kCloseButton(300.0f, 170.0f);
constexpr float kYesX = -160.0f, kCloseX = 270.0f;

// A yes and a no button side by side at the card's bottom; returns the yes button's label.
engine::Text& ButtonPair(SceneContext& ctx, engine::GameObject& face, Reward_Menu& menu, const char* yesName,
                         const char* yesOperation, const char* yesText, engine::Text** closeLabel) {
    namespace look = menulook;
    UiLayout& ui = ctx.layout;
    auto& yes = ui.Button(face, yesName, UiRect::At(UiAnchor::Bottom, vec2(kYesX, -140), kYesButton), look::kVideo,
                          menu, yesOperation);
    engine::Text& label = ui.Label(yes.gameObject(), "Text", UiRect::Fill(16), look::kButtonFont, yesText, look::kWhite);
    auto& close = ui.Button(face, "ColseBtn", UiRect::At(UiAnchor::Bottom, vec2(kCloseX, -140), kCloseButton),
                            look::kPlain, menu, "ColseBtn_OnClick");
    engine::Text& no = ui.Label(close.gameObject(), "Text", UiRect::Fill(16), look::kButtonFont,
                                closeLabel ? "No" : "X", look::kWhite);
    if (closeLabel) *closeLabel = &no;
    return label;
}

// The question at the top of a face: wrapped, shrinking to fit its box.
engine::Text& Question(SceneContext& ctx, engine::GameObject& face, const char* name, const char* text, float height) {
    engine::Text& q = ctx.layout.Label(face, name, UiRect::At(UiAnchor::Top, vec2(0, 90 + height * 0.5f), vec2(860, height)),
                                       56, text, menulook::kWhite);
    return q;
}

// The floating coin label: an icon and its number with a shadow copy. Copies float in
// front of the world camera and rise from there, over whatever screen is open; the face
// turns back the yaw they are made with, so the number reads to the player.
void BuildRewardItemValueTemplate(SceneContext& ctx) {
    engine::Engine& e = ctx.engine;
    engine::GameObject& root = e.CreateAsset("RewardItemValue");
    auto& label = root.AddComponent<RewardItemValue>();
    label.CoinManyImage = ctx.assets.coin;
    label.RubyManyImage = ctx.assets.ruby;
    label.DiamondManyImage = ctx.assets.diamond;
    label.position = vec3(0.0f, 1.5f, 14.0f);  // in front of the camera, a little above its axis
    engine::GameObject& face = e.CreateAsset("Face", &root);
    face.transform().SetLocalRotation(glm::angleAxis(glm::radians(100.0f), vec3(0, 1, 0)));
    engine::GameObject& icon = e.CreateAsset("RewardItemValue_Image", &face);
    icon.layer = engine::kLayerOverUi;
    icon.transform().SetLocalPosition(vec3(-1.1f, 0.0f, 0.0f));
    auto& sprite = icon.AddComponent<engine::SpriteRenderer>();
    sprite.sprite = ctx.assets.coin;
    sprite.size = vec2(1.4f);
    label.RewardItemValue_Image = &icon;
    engine::GameObject& back = e.CreateAsset("ValueText_Back", &face);
    back.layer = engine::kLayerOverUi;
    back.transform().SetLocalPosition(vec3(0.85f, -0.06f, 0.02f));
    label.ValueText_Back = &back.AddComponent<engine::TextMesh>();
    label.ValueText_Back->characterSize = 1.4f;
    label.ValueText_Back->color = vec4(0, 0, 0, 0.6f);
    engine::GameObject& value = e.CreateAsset("ValueText", &face);
    value.layer = engine::kLayerOverUi;
    value.transform().SetLocalPosition(vec3(0.8f, 0.0f, 0.0f));
    label.ValueText = &value.AddComponent<engine::TextMesh>();
    label.ValueText->characterSize = 1.4f;
    label.ValueText->color = menulook::kGold;

    UI_Control& hub = *ctx.scene.ui;
    hub.RewardItemValue_Template = &root;
    hub.RewardItemValue_Parent = ctx.mainCameraObject;
}
}  // namespace

void BuildRewardMenu(SceneContext& ctx) {
    namespace look = menulook;
    UiLayout& ui = ctx.layout;
    auto& shade = ui.Panel(*ctx.canvasObject, "Reward_Menu", UiRect::Fill(), look::kShade, true);
    engine::GameObject& panel = shade.gameObject();
    Reward_Menu& menu = panel.AddComponent<Reward_Menu>();
    menu.UI_Control = ctx.scene.ui;
    menu.Sound_Control = ctx.scene.sound;
    menu.AdMob = ctx.scene.adMob;
    menu.FishObject = ctx.scene.fishObject;
    menu.CoinManyImage = ctx.assets.coin;
    menu.RubyManyImage = ctx.assets.ruby;

    engine::GameObject& card =
        ui.Panel(panel, "Card", UiRect::At(UiAnchor::Centre, vec2(0), kCardSize), look::kCard, true).gameObject();

    engine::GameObject& coin = ui.Panel(card, "Coin_Panel", UiRect::Fill(), vec4(0.0f)).gameObject();
    menu.CoinAskText = &Question(ctx, coin, "CoinAskText", "Would you like to see a simple ad and receive a bonus?", 300);
    menu.CoinRewardImg = &ui.Picture(coin, "CoinRewardImg", UiRect::At(UiAnchor::Centre, vec2(-170, 20), vec2(240, 240)),
                                     ctx.assets.coin);
    menu.CoinRewardText = &ui.Label(coin, "CoinRewardText", UiRect::At(UiAnchor::Centre, vec2(170, 20), vec2(420, 160)),
                                    100, "x 0", look::kGold, engine::TextAlign::Left);
    menu.CoinRewardYesText =
        &ButtonPair(ctx, coin, menu, "CoinRewardYesBtn", "CoinRewardYesBtn_OnClick", "Yes", &menu.CoinRewardCloseText);
    menu.Coin_Panel = &coin;

    engine::GameObject& review = ui.Panel(card, "Review_Panel", UiRect::Fill(), vec4(0.0f)).gameObject();
    menu.ReviewAskText = &Question(ctx, review, "ReviewAskText", "We will wait for your valued feedback ~", 560);
    menu.ReviewRewardYesText =
        &ButtonPair(ctx, review, menu, "ReviewRewardYesBtn", "ReviewRewardYesBtn_OnClick", "Confirm", nullptr);
    menu.Review_Panel = &review;

    // Blocks taps on the dialog while the scene wants it (nothing shows it yet); a tap clears it.
    auto& blocker = ui.Button(panel, "DontClickPanel", UiRect::Fill(), vec4(0.0f), menu, "DontClickPanel_Clear");
    menu.DontClickPanel = &blocker.gameObject();
    blocker.gameObject().SetActive(false);

    BuildRewardItemValueTemplate(ctx);

    // The two faces' openers, in the main menu's bonus column.
    if (engine::GameObject* row = ctx.engine.Find("BonusRow")) {
        auto& coinBtn = ui.Button(*row, "CoinReward_Btn", UiRect::At(UiAnchor::Centre, vec2(0, -90), vec2(150, 150)),
                                  look::kVideo, menu, "Reward_SetActive", 1);
        ui.Picture(coinBtn.gameObject(), "Coin", UiRect::Fill(22), ctx.assets.coin);
        auto& reviewBtn = ui.Button(*row, "ReviewReward_Btn", UiRect::At(UiAnchor::Centre, vec2(0, 90), vec2(150, 150)),
                                    look::kPlain, menu, "Reward_SetActive", 0);
        ui.Picture(reviewBtn.gameObject(), "Gem", UiRect::Fill(22), ctx.assets.diamond);
    }

    RegisterScreen(ctx, menu,
                   {.hub = &UI_Control::Reward_Menu,
                    .scene = &GameScene::rewardMenu,
                    .backKeyClose = &Reward_Menu::ColseBtn_OnClick,
                    .texts = {{3, "Reward_Menu.CoinAskText", menu.CoinAskText},
                              {4, "Reward_Menu.CoinRewardYesText", menu.CoinRewardYesText},
                              {5, "Reward_Menu.CoinRewardCloseText", menu.CoinRewardCloseText},
                              {6, "Reward_Menu.ReviewAskText", menu.ReviewAskText},
                              {7, "Reward_Menu.ReviewRewardYesText", menu.ReviewRewardYesText}},
                    .visit = ExploreVisit{.opener = "Reward_SetActive", .openerArgument = 1}});
}

}  // namespace app
