// The laboratory: the level badge, nine rows (two videos, then the seven upgrades), each
// with its title, its change and its button, and the close button.
#include "app/scene/MenuLook.h"
#include "app/scene/ScreenRegistry.h"
#include "ui/LaboratoryItem.h"
#include "ui/Laboratory_Menu.h"
#include "ui/UI_Control.h"

namespace app {

namespace {
using glm::vec2;
using glm::vec4;
namespace look = menulook;
// Lays out the laboratory screen from a table of row specs and hands the widgets to the menu
// component, which receives the presses. BuildLaboratoryMenu makes the panel and sets the menu's
// references, then calls BuildRow for each spec; BuildRow stores the finished item in the menu
// field that the spec names. The opener and the registration come last. The hub and the main menu
// must already exist, since the hub is used without a check and the opener is hung on one of the
// main menu's rows.
constexpr float kFirstRowY = 420.0f, kRowStep = 126.0f, kRowHeight = 114.0f;
constexpr vec4 kDisabled(0.25f, 0.25f, 0.3f, 0.96f);

// One row's differences from the others; everything not listed here is the same for all nine.
struct RowSpec {
    LaboratoryItem* Laboratory_Menu::*field;
    const char* name;
    const char* title;
    const char* operation;
    const char* caption;
    // Selects the green button and the "Watch a video" line, and hides the coin, as a video has no
    // price.
    bool video;
};

LaboratoryItem& BuildRow(SceneContext& ctx, engine::GameObject& parent, Laboratory_Menu& menu, const RowSpec& spec,
                         int index) {
    UiLayout& ui = ctx.layout;
    // Index 0 gives 420 and index 8 gives 420 + 126 * 8 = 1428. The step is 12 more than the row
    // height, which leaves that gap between neighbouring cards.
    const float y = kFirstRowY + kRowStep * static_cast<float>(index);
    auto& box = ui.Panel(parent, spec.name, UiRect::Row(UiAnchor::Top, y, kRowHeight, 40, 40), look::kCard);
    engine::GameObject& row = box.gameObject();
    LaboratoryItem& item = row.AddComponent<LaboratoryItem>();
    item.TitleText = &ui.Label(row, "TitleText", UiRect::At(UiAnchor::TopLeft, vec2(290, 34), vec2(540, 52)), 40,
                               spec.title, look::kGold, engine::TextAlign::Left);
    // For an upgrade this line starts empty, as does the price below; the builder puts no figures
    // in them.
    item.ContentText = &ui.Label(row, "ContentText", UiRect::At(UiAnchor::TopLeft, vec2(290, 82), vec2(540, 48)), 38,
                                 spec.video ? "Watch a video" : "", look::kWhite, engine::TextAlign::Left);

    // The button's box holds the button, and over it the disable and full marks.
    const UiRect buttonRect = UiRect::At(UiAnchor::Right, vec2(-170, 0), vec2(300, 96));
    // The press goes to the menu and not to the row's item, so each row needs an operation name of
    // its own to be told apart.
    engine::Button& button = ui.Button(row, "UpgradeBtn", buttonRect, spec.video ? look::kVideo : look::kPlain, menu,
                                       spec.operation);
    engine::GameObject& b = button.gameObject();
    item.UpgradeBtn = &b;
    // Caption, coin and price across the button; the price has room for four digits at a
    // third of the button's height.
    item.UpgradeBtnText = &ui.Label(b, "UpgradeBtnText", UiRect::At(UiAnchor::Left, vec2(75, 0), vec2(130, 80)), 38,
                                    spec.caption, look::kWhite);
    // Measured from the left of the 300 wide button, the caption takes 10 to 140, the coin 150 to
    // 194 and the price 198 to 296. Widening one of them means moving the others.
    item.UpgradeBtnValueImg =
        &ui.Picture(b, "UpgradeBtnValueImg", UiRect::At(UiAnchor::Right, vec2(-128, 0), vec2(44, 44)), ctx.assets.coin);
    item.UpgradeBtnValueText = &ui.Label(b, "UpgradeBtnValueText",
                                         UiRect::At(UiAnchor::Right, vec2(-53, 0), vec2(98, 60)), 32, "",
                                         look::kWhite);
    if (spec.video) item.UpgradeBtnValueImg->gameObject().SetActive(false);

    // Both marks are children of the row, not of the button, so switching the button off does not
    // take them with it. They share its rectangle and must keep doing so to cover it exactly.
    item.DisableBtnImage = &ui.Panel(row, "DisableBtnImage", buttonRect, kDisabled);
    ui.Label(item.DisableBtnImage->gameObject(), "Text", UiRect::Fill(8), 36, "LOCKED", look::kWhite);
    item.DisableBtnImage->gameObject().SetActive(false);
    item.FullBtnImage = &ui.Panel(row, "FullBtnImage", buttonRect, look::kGold);
    ui.Label(item.FullBtnImage->gameObject(), "Text", UiRect::Fill(8), 44, "MAX", look::kCard).bold = true;
    // Both marks start hidden, so a new row shows its plain button.
    item.FullBtnImage->gameObject().SetActive(false);
    // Done last, so the menu's field gets an item whose widgets are all set.
    menu.*spec.field = &item;
    return item;
}
}  // namespace

void BuildLaboratoryMenu(SceneContext& ctx) {
    UiLayout& ui = ctx.layout;
    UI_Control& hub = *ctx.scene.ui;
    auto& back = ui.Panel(*ctx.canvasObject, "Laboratory_Menu", UiRect::Fill(), look::kShade, true);
    engine::GameObject& panel = back.gameObject();
    Laboratory_Menu& menu = panel.AddComponent<Laboratory_Menu>();
    menu.UI_Control = &hub;
    menu.FishObject = ctx.scene.fishObject;
    menu.AdMob = ctx.scene.adMob;
    // The hub gets its coin and gem pictures here, so they are not set by this builder until the
    // laboratory is built.
    hub.Coin5Img = ctx.assets.coin;
    hub.Gem5Img = ctx.assets.ruby;

    ui.Label(panel, "Title", UiRect::At(UiAnchor::Top, vec2(0, 170), vec2(900, 130)), look::kTitleFont, "LAB",
             look::kGold)
        .bold = true;
    ui.Label(panel, "LevelCaption", UiRect::At(UiAnchor::Top, vec2(-150, 300), vec2(400, 90)), 64, "LEVEL",
             look::kWhite, engine::TextAlign::Right);
    menu.MainLevelText = &ui.Label(panel, "MainLevelText", UiRect::At(UiAnchor::Top, vec2(170, 300), vec2(200, 90)),
                                   64, "0", look::kWhite, engine::TextAlign::Left);

    // The order here is the order on screen: the videos stand at 420 and 546, and the first
    // upgrade at 672. Each operation name is looked up as text, so it has to match the menu's own
    // spelling.
    static constexpr RowSpec kRows[] = {
        {&Laboratory_Menu::FishCoin_Double, "FishCoin_Double", "Double coins", "FishCoin_Double_OnClick", "VIDEO", true},
        {&Laboratory_Menu::FishCoin_Reward, "FishCoin_Reward", "Coin reward", "FishCoin_Reward_OnClick", "VIDEO", true},
        {&Laboratory_Menu::Fish_MaxCount, "Fish_MaxCount", "Car count", "Fish_MaxCount_OnClick", "UP", false},
        {&Laboratory_Menu::FishCoin_Time, "FishCoin_Time", "Coin time", "FishCoin_Time_OnClick", "UP", false},
        {&Laboratory_Menu::Auto_Time, "Auto_Time", "Auto time", "Auto_Time_OnClick", "UP", false},
        {&Laboratory_Menu::FishEgg_MaxCount, "FishEgg_MaxCount", "Parts count", "FishEgg_MaxCount_OnClick", "UP", false},
        {&Laboratory_Menu::FishEgg_Time, "FishEgg_Time", "Parts time", "FishEgg_Time_OnClick", "UP", false},
        {&Laboratory_Menu::FishLevel_Max, "FishLevel_Max", "Top level", "FishLevel_Max_OnClick", "UP", false},
        {&Laboratory_Menu::FishLevel_Min, "FishLevel_Min", "Bottom level", "FishLevel_Min_OnClick", "UP", false},
    };
    int index = 0;
    for (const RowSpec& spec : kRows) BuildRow(ctx, panel, menu, spec, index++);

    // The operation's spelling is repeated in the registration below as the close button; the two
    // must change together.
    auto& close = ui.Button(panel, "Laboratory_Menu_CloseBtn",
                            UiRect::At(UiAnchor::Bottom, vec2(0, -250), vec2(400, 170)), look::kPlain, menu,
                            "ColseBtn_OnClick");
    ui.Label(close.gameObject(), "Text", UiRect::Fill(16), look::kButtonFont, "CLOSE", look::kWhite);

    // Its opener, in the main menu's collection row.
    for (engine::GameObject* row : hub.MainMenuBtns->gameObject().children()) {
        // The row is found by the name BuildMainMenu gave it; with no match the loop ends and no
        // opener is made. The button is added to the row, not to the list being walked, so the
        // loop stays valid.
        if (row->name != "CollectionRow") continue;
        // This rectangle is provisional: ArrangeMainMenu later moves the button into a slot of the
        // left column, at that column's button size.
        auto& open = ui.Button(*row, "Laboratory_Menu_Btn", UiRect::At(UiAnchor::Centre, vec2(0, 90), vec2(150, 150)),
                               look::kPlain, menu, "LaboratoryMenuActive");
        ui.Label(open.gameObject(), "Text", UiRect::Fill(10), 44, "LAB", look::kWhite);
    }

    // Not on the back-key list: it closes with its own button.
    RegisterScreen(ctx, menu,
                   {.scene = &GameScene::laboratoryMenu,
                    .visit = ExploreVisit{.opener = "LaboratoryMenuActive", .closeButton = "ColseBtn_OnClick"}});
}

}  // namespace app
