// The start menu: the level badge (or the championship's record) along the top, the
// turning preview of the selected car, the scrolling car list along the bottom third,
// and the go button. The list's columns are templates the menu copies at start-up.
#include "app/scene/CarColumnTemplates.h"
#include "app/scene/ScreenRegistry.h"
#include "app/scene/TrophyModel.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "pools/FishObject.h"
#include "run/GameRules.h"
#include "ui/Game_Start_Menu.h"
#include "ui/MyFish_3Item.h"
#include "ui/UI_Control.h"

#include <glm/gtc/quaternion.hpp>

#include <string>

namespace app {

namespace {

using glm::vec2;
using glm::vec4;

// Opaque: through a translucent backdrop the road behind (after a run, the crashed cars
// under the crash camera) showed in the preview area beside the preview car.
constexpr vec4 kBackdrop(0.13f, 0.55f, 0.92f, 1.0f);
constexpr vec4 kListBack(0.05f, 0.22f, 0.45f, 0.85f);
constexpr vec4 kPreviewBack(1.0f, 1.0f, 1.0f, 0.14f);
constexpr vec4 kBadge(1.0f, 0.6f, 0.12f, 1.0f);
constexpr vec4 kGold(1.0f, 0.8f, 0.2f, 1.0f);
constexpr vec4 kInk(0.12f, 0.1f, 0.2f, 1.0f);
constexpr vec4 kWhite(1.0f);
constexpr vec4 kGo(0.2f, 0.78f, 0.3f, 1.0f);
constexpr vec4 kContinue(1.0f, 0.45f, 0.2f, 1.0f);
constexpr vec4 kArrow(1.0f, 1.0f, 1.0f, 0.3f);
constexpr vec4 kMark(0.95f, 0.2f, 0.1f, 1.0f);
constexpr float kMarkThickness = 12.0f;

// The list: columns of three slots, spacers between every three columns.
constexpr float kListHeight = 560.0f, kListCentreFromBottom = 470.0f;
constexpr float kPreviewTop = 440.0f, kPreviewBottomRoom = kListCentreFromBottom + kListHeight * 0.5f + 30.0f;
constexpr float kPreviewTilt = 22.0f;  // degrees the preview looks down on its car
constexpr float kColumnWidth = 210.0f, kSpacerWidth = 40.0f;
constexpr float kListEndRoom = 700.0f;

// The model of car `level` placed in a template's button as the menu places the others.
void PlaceListModel(SceneContext& ctx, const Game_Start_Menu& menu, engine::Button& button, int level) {
    CarColumnModel(ctx, button, level, menu.positionFish, menu.rotationFish, menu.getScaleFact_2(level),
                   menu.positionCar, menu.rotationCar);
}

void BuildListTemplates(SceneContext& ctx, Game_Start_Menu& menu) {
    UiLayout& ui = ctx.layout;
    {
        engine::GameObject& root = CarColumnTemplateRoot(ctx, "StartCarList_3Item_Template", kColumnWidth);
        auto& item = root.AddComponent<MyFish_3Item>();
        for (int k = 0; k < 3; ++k) CarColumnSlot(ctx, root, item, k, 3);
        menu.StartCarList_3Item_Template = &root;
    }
    {
        // Cars 87 and 88 in the top two slots; the third stays empty.
        engine::GameObject& root = CarColumnTemplateRoot(ctx, "StartCarList_77_78_Template", kColumnWidth);
        auto& item = root.AddComponent<MyFish_3Item>();
        for (int k = 0; k < 2; ++k) CarColumnSlot(ctx, root, item, k, 3);
        const int first = rules::kLastLevel - 1;
        PlaceListModel(ctx, menu, *item.Btn_0, first);
        PlaceListModel(ctx, menu, *item.Btn_1, first + 1);
        item.LevelTextSet(0, first);
        item.LevelTextSet(1, first + 1);
        menu.StartCarList_77_78_Template = &root;
    }
    {
        engine::GameObject& root = CarColumnTemplateRoot(ctx, "StartCarList_Champion_Template", kColumnWidth * 1.2f);
        auto& item = root.AddComponent<MyFish_3Item>();
        CarColumnSlot(ctx, root, item, 0, 1);
        AddTrophy(item.Btn_0->gameObject(), "ChampionTrophy", 300.0f);
        item.LevelTxt_0->SetText("");
        ui.Label(*root.children().front(), "ChampionTitle",
                 UiRect::Row(UiAnchor::Bottom, -60, 90, 4, 4), 34, "CHAMPION", kInk);
        menu.StartCarList_Champion_Template = &root;
    }
    menu.Blank_Split_Panel_Template = &CarColumnTemplateRoot(ctx, "Blank_Split_Panel_Template", kSpacerWidth);
}

void BuildBadges(SceneContext& ctx, engine::GameObject& panel, Game_Start_Menu& menu) {
    UiLayout& ui = ctx.layout;
    auto& badge = ui.Panel(panel, "LevelImg", UiRect::At(UiAnchor::Top, vec2(0, 210), vec2(600, 320)), kBadge);
    engine::GameObject& b = badge.gameObject();
    ui.Label(b, "LevelTitle", UiRect::At(UiAnchor::Top, vec2(0, 50), vec2(560, 70)), 52, "LEVEL", kWhite).bold = true;
    menu.LevelText = &ui.Label(b, "LevelText", UiRect::At(UiAnchor::Top, vec2(0, 150), vec2(560, 130)), 120, "0", kWhite);
    menu.LevelText->bold = true;
    auto& coins = ui.Panel(b, "CoinValue", UiRect::At(UiAnchor::Bottom, vec2(0, -45), vec2(420, 70)),
                           vec4(0, 0, 0, 0.25f));
    ui.Picture(coins.gameObject(), "CoinImg", UiRect::At(UiAnchor::Left, vec2(45, 0), vec2(56, 56)), ctx.assets.coin);
    menu.GameCarCoinText = &ui.Label(coins.gameObject(), "GameCarCoinText",
                                     UiRect::Row(UiAnchor::Centre, 0, 64, 90, 20), 46, "0", kWhite,
                                     engine::TextAlign::Left);
    menu.LevelImg = &b;

    // As wide as the level badge: between the coupon and fold buttons and the right column.
    auto& champion =
        ui.Panel(panel, "ChampionshipImage", UiRect::At(UiAnchor::Top, vec2(0, 210), vec2(600, 320)), kGold);
    engine::GameObject& c = champion.gameObject();
    ui.Label(c, "ChampionTitle", UiRect::At(UiAnchor::Top, vec2(0, 60), vec2(570, 80)), 62, "CHAMPIONSHIP", kInk).bold =
        true;
    ui.Label(c, "BestTitle", UiRect::At(UiAnchor::Top, vec2(0, 135), vec2(560, 50)), 40, "BEST DISTANCE", kInk);
    menu.ChampionCar_Count_Text =
        &ui.Label(c, "ChampionCar_Count_Text", UiRect::At(UiAnchor::Top, vec2(0, 230), vec2(560, 130)), 120, "0", kInk);
    menu.ChampionCar_Count_Text->bold = true;
    menu.ChampionshipImage = &c;
    c.SetActive(false);
}

void BuildPreview(SceneContext& ctx, engine::GameObject& panel, Game_Start_Menu& menu) {
    UiLayout& ui = ctx.layout;
    // From under the badges down to the list: on a taller screen the preview grows.
    engine::Image& area =
        ui.Panel(panel, "FishBtnImg",
                 UiRect{vec2(0.0f), vec2(1.0f), vec2(40.0f, kPreviewTop), vec2(-40.0f, -kPreviewBottomRoom)},
                 kPreviewBack);
    // Tilted back: the UI draws its models without perspective, and a car seen level-on
    // shows its side and its front as two flat boxes, like two cars side by side.
    area.gameObject().transform().SetLocalRotation(glm::angleAxis(glm::radians(-kPreviewTilt), glm::vec3(1, 0, 0)));
    menu.FishBtnImg = &area;
    // Entries 0 to 88 are the car models the menu makes; 89 is the championship's cup.
    menu.TopViewCarList.assign(static_cast<size_t>(rules::kLevelCountWithChampionship), nullptr);
    engine::GameObject& trophy = AddTrophy(area.gameObject(), "ChampionshipPreview", 520.0f);
    trophy.transform().SetLocalPosition(glm::vec3(0, 0, -300));
    trophy.SetActive(false);
    menu.TopViewCarList.back() = &trophy;

    // The level steps belong to the list's view: continue mode hides them with it.
    engine::GameObject& steps = ui.Group(panel, "UpDown_View");
    menu.UpDown_View = &steps;
    auto arrow = [&](const char* name, UiAnchor side, float x, const char* op, const char* glyph) {
        engine::Button& b = ui.Button(steps, name, UiRect::At(side, vec2(x, -90), vec2(140, 240)), kArrow, menu, op);
        ui.Label(b.gameObject(), "Text", UiRect::Fill(), 110, glyph, kWhite).bold = true;
    };
    // Inward of the main menu's columns at the edges.
    arrow("Down_1_Btn", UiAnchor::Left, 260, "Down_1_Btn_Click", "<");
    arrow("Up_1_Btn", UiAnchor::Right, -260, "Up_1_Btn_Click", ">");
}

void BuildList(SceneContext& ctx, engine::GameObject& panel, Game_Start_Menu& menu) {
    UiLayout& ui = ctx.layout;
    // The menu's scroll positions step one column per three levels; they bring each car in
    // view only with kListEndRoom after the championship's column.
    const UiLayout::HorizontalScroll list =
        ui.HorizontalList(panel, "ScrollView", "MyFishContentPanel",
                          UiRect::Row(UiAnchor::Bottom, -kListCentreFromBottom, kListHeight, 0, 0), kListBack,
                          kListEndRoom);
    menu.ScrollView = &list.view.gameObject();
    menu.ScrollViewScroller = &list.scroller;
    menu.MyFishContentPanel = &list.content;

    // A frame the menu moves into the selected car's slot, over its car; touches pass it.
    engine::GameObject& mark = ui.Panel(panel, "SelectedMark", UiRect::Fill(), vec4(0.0f)).gameObject();
    const float t = kMarkThickness;
    const UiRect bars[] = {{vec2(0, 0), vec2(1, 0), vec2(0, 0), vec2(0, t)},
                           {vec2(0, 1), vec2(1, 1), vec2(0, -t), vec2(0, 0)},
                           {vec2(0, 0), vec2(0, 1), vec2(0, t), vec2(t, -t)},
                           {vec2(1, 0), vec2(1, 1), vec2(-t, t), vec2(0, -t)}};
    for (const UiRect& bar : bars) ui.Panel(mark, "Bar", bar, kMark);
    mark.SetActive(false);
    menu.SelectedMark = &mark;
}

// The two go buttons: a new run, or the continue of a crashed one.
void BuildGoButtons(SceneContext& ctx, engine::GameObject& panel, Game_Start_Menu& menu) {
    UiLayout& ui = ctx.layout;
    auto go = [&](const char* group, const char* text, vec4 color, const UiRect& rect,
                  bool reGame) -> engine::GameObject& {
        engine::GameObject& g = ui.Group(panel, group);
        engine::Button& b = ui.Button(g, "Go_Btn", rect, color, menu, "Game_Go_Btn_OnClick", reGame ? 1 : 0);
        ui.Label(b.gameObject(), "Text", UiRect::Fill(), 80, text, kWhite).bold = true;
        return g;
    };
    menu.Go_View = &go("Go_View", "GO!", kGo, UiRect::At(UiAnchor::Bottom, vec2(0, -100), vec2(660, 160)), false);
    // In continue mode the list is hidden: the go button stands big where it was.
    menu.Continue_View = &go("Continue_View", "CONTINUE", kContinue,
                             UiRect::At(UiAnchor::Bottom, vec2(0, -kListCentreFromBottom), vec2(760, 230)), true);
    menu.Continue_View->SetActive(false);
}

}  // namespace

void BuildStartMenu(SceneContext& ctx) {
    UiLayout& ui = ctx.layout;
    auto& back = ui.Panel(*ctx.canvasObject, "Game_Start_Menu", UiRect::Fill(), kBackdrop, true);
    engine::GameObject& panel = back.gameObject();
    Game_Start_Menu& menu = panel.AddComponent<Game_Start_Menu>();
    menu.UI_Control = ctx.scene.ui;
    menu.FishObject = ctx.scene.fishObject;
    ctx.scene.ui->BackImgColorList = {{255, 214, 102, 255}, {140, 200, 255, 255}};

    BuildBadges(ctx, panel, menu);
    BuildPreview(ctx, panel, menu);
    BuildList(ctx, panel, menu);
    BuildListTemplates(ctx, menu);
    BuildGoButtons(ctx, panel, menu);

    RegisterScreen(ctx, menu, {.hub = &UI_Control::Game_Start_Menu, .scene = &GameScene::startMenu});
}

}  // namespace app
