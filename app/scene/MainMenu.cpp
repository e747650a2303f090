// The main menu, laid over the start menu for a portrait phone: the fold toggle in the
// top-left corner under the coupon button, beside the level badge; the other buttons in
// two slim columns at the left and right edges, beside the preview car and above the car
// list, clear of the go button and, while driving, of the HUD's counters and gauges.
// Other screens add their openers to the rows below; ArrangeMainMenu then stacks every
// row's buttons into the columns, so the rows stay blocks of their own.
#include "app/scene/MenuLook.h"
#include "app/scene/ScreenRegistry.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "ui/UI_Control.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace app {

namespace {
constexpr glm::vec2 kSide(150.0f, 96.0f);  // a slim button
constexpr float kEdgeX = 90.0f;              // a column's centre in from its edge
constexpr glm::vec2 kToggle(125.0f, 300.0f);  // under the coupon button, left of the badge

// A column: its first button's centre below the top, the step between buttons, and how
// many it holds. The left one stands beside the preview (under the toggle), the right one
// from beside the badge; both end above the screen's middle, where thumbs steer at the
// edges while driving.
struct Column {
    UiAnchor edge;
    float x, firstY, step;
    int slots;
    const char* rows[3];
};
constexpr Column kLeft{UiAnchor::TopLeft, kEdgeX, 466.0f, 104.0f, 5, {"CollectionRow", "ShareRow", "CamRow"}};
constexpr Column kRight{UiAnchor::TopRight, -kEdgeX, 280.0f, 122.0f, 6, {"OnlineRow", "BonusRow", "MainMenuBtns"}};

UiRect Slot(const Column& c, int i) {
    return UiRect::At(c.edge, glm::vec2(c.x, c.firstY + c.step * static_cast<float>(i)), kSide);
}

// A button's face and its press area both carry the box.
void Place(engine::GameObject& o, const UiRect& r) {
    for (const auto& c : o.components())
        if (auto* w = dynamic_cast<engine::UiElement*>(c.get())) UiLayout::Place(*w, r);
}

// A row: a block of its own that neither draws nor takes touches; its buttons are placed
// in the columns.
engine::GameObject& Row(SceneContext& ctx, engine::GameObject& menu, const char* name) {
    return ctx.layout.Panel(menu, name, UiRect::Fill(), glm::vec4(0.0f)).gameObject();
}

engine::Button& SquareButton(SceneContext& ctx, engine::GameObject& parent, const char* name, const UiRect& rect,
                             const char* operation, const char* text) {
    namespace look = menulook;
    auto& button = ctx.layout.Button(parent, name, rect, look::kPlain, *ctx.scene.ui, operation);
    ctx.layout.Label(button.gameObject(), "Text", UiRect::Fill(6), 36, text, look::kWhite);
    return button;
}

// The column's card behind its buttons, taking the touches between them.
void ColumnCard(SceneContext& ctx, engine::GameObject& menu, const char* name, const Column& c) {
    const float height = c.step * static_cast<float>(c.slots - 1) + kSide.y + 20.0f;
    const float centre = c.firstY + c.step * static_cast<float>(c.slots - 1) * 0.5f;
    ctx.layout.Panel(menu, name, UiRect::At(c.edge, glm::vec2(c.x, centre), glm::vec2(kSide.x + 20.0f, height)),
                     menulook::kCard, true);
}

void Stack(engine::GameObject& menu, const Column& c) {
    int next = 0;
    for (const char* rowName : c.rows) {
        // The menu itself is the last "row" of the right column: the buttons other screens
        // hang on it directly (the spinning coin).
        engine::GameObject* row = nullptr;
        if (menu.name == rowName) row = &menu;
        for (engine::GameObject* child : menu.children())
            if (child->name == rowName) row = child;
        if (!row) continue;
        for (engine::GameObject* child : row->children()) {
            if (!child->GetComponent<engine::Button>() || child->name == "MainMenuDisppearBtn") continue;
            if (next == c.slots)
                throw std::logic_error("main menu: no room left in its columns for '" + child->name + "'");
            Place(*child, Slot(c, next++));
        }
    }
}
}  // namespace

void BuildMainMenu(SceneContext& ctx) {
    namespace look = menulook;
    UiLayout& ui = ctx.layout;
    UI_Control& hub = *ctx.scene.ui;
    // The whole screen, drawing nothing and letting touches through: the cards and the
    // buttons take them.
    auto& menu = ui.Panel(*ctx.canvasObject, "MainMenuBtns", UiRect::Fill(), glm::vec4(0.0f));
    engine::GameObject& m = menu.gameObject();
    ColumnCard(ctx, m, "LeftColumn", kLeft);
    ColumnCard(ctx, m, "RightColumn", kRight);
    const UiRect toggle = UiRect::At(UiAnchor::TopLeft, kToggle, kSide);
    SquareButton(ctx, m, "MainMenuDisppearBtn", toggle, "MainMenuDisppearBtn_Onclick", "HIDE");
    hub.MainMenuBtns = &menu;

    // The camera setting.
    SquareButton(ctx, Row(ctx, m, "CamRow"), "CaremaSetPanel_Btn", toggle, "CaremaSetPanel_Setting", "CAM");
    // The online row: the options (its button comes with the dialog, OptionMenu.cpp), the
    // leaderboard and the achievements.
    engine::GameObject& online = Row(ctx, m, "OnlineRow");
    SquareButton(ctx, online, "LeaderBoard_Btn", toggle, "PlayGameLeaderBoardShow_OnClick", "RANK");
    SquareButton(ctx, online, "Achievement_Btn", toggle, "PlayGameAchievementShow_OnClick", "AWARD");
    // The collection row: the garage and the laboratory (GarageMenu.cpp, LaboratoryMenu.cpp).
    Row(ctx, m, "CollectionRow");
    // The share row: the screenshot viewer's opener (PictureMenu.cpp) and the store link's share.
    SquareButton(ctx, Row(ctx, m, "ShareRow"), "ShareUrl_Btn", toggle, "ShareAndroid_UrlText", "LINK");
    // The bonus row: the coin bonus and the review (RewardMenu.cpp).
    Row(ctx, m, "BonusRow");

    auto& appear = SquareButton(ctx, *ctx.canvasObject, "MainMenuAppearBtn", toggle, "MainMenuAppearBtn_Onclick", "MENU");
    hub.MainMenuAppearBtn = &appear;

    RegisterPanel(ctx, m, true);  // expanded until the saved progress says otherwise
    RegisterPanel(ctx, appear.gameObject());
}

void ArrangeMainMenu(SceneContext& ctx) {
    engine::GameObject& menu = ctx.scene.ui->MainMenuBtns->gameObject();
    Stack(menu, kLeft);
    Stack(menu, kRight);
}

}  // namespace app
