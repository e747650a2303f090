// The camera-size panel, opened from the main menu's CAM: a button per size level, from
// the nearest (1) to the farthest (7), and its close. A dialog over the menus, so its
// close is its own button rather than CAM under it.
#include "app/scene/MenuLook.h"
#include "app/scene/SceneContext.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "ui/UI_Control.h"

#include <string>

namespace app {

namespace {
using glm::vec2;
constexpr int kLevels = 7;  // levels 1 to 6 have their sizes; 7 stands for every other, the widest
constexpr int kPerRow = 4;
constexpr vec2 kSizeButton(190.0f, 150.0f);
constexpr float kStepX = 210.0f, kStepY = 170.0f, kFirstY = 300.0f;
}  // namespace

void BuildCameraSetPanel(SceneContext& ctx) {
    namespace look = menulook;
    UiLayout& ui = ctx.layout;
    UI_Control& hub = *ctx.scene.ui;
    auto& shade = ui.Panel(*ctx.canvasObject, "CaremaSetPanel", UiRect::Fill(), look::kShade, true);
    engine::GameObject& panel = shade.gameObject();
    engine::GameObject& card =
        ui.Panel(panel, "Card", UiRect::At(UiAnchor::Centre, vec2(0), vec2(940, 840)), look::kCard, true).gameObject();
    ui.Label(card, "Title", UiRect::At(UiAnchor::Top, vec2(0, 110), vec2(900, 130)), look::kTitleFont, "CAMERA",
             look::kGold)
        .bold = true;
    for (int level = 1; level <= kLevels; ++level) {
        const int row = (level - 1) / kPerRow, column = (level - 1) % kPerRow;
        const int inRow = row == 0 ? kPerRow : kLevels - kPerRow;
        const float x = (static_cast<float>(column) - static_cast<float>(inRow - 1) * 0.5f) * kStepX;
        const std::string name = "CaremaSetByLevel_Btn_" + std::to_string(level);
        auto& button = ui.Button(card, name.c_str(),
                                 UiRect::At(UiAnchor::Top, vec2(x, kFirstY + kStepY * static_cast<float>(row)),
                                            kSizeButton),
                                 look::kPlain, hub, "CaremaSetByLevel", level);
        ui.Label(button.gameObject(), "Text", UiRect::Fill(16), look::kButtonFont, std::to_string(level), look::kWhite);
    }
    auto& close = ui.Button(card, "CaremaSetPanel_CloseBtn", UiRect::At(UiAnchor::Top, vec2(0, 700), vec2(400, 170)),
                            look::kPlain, hub, "CaremaSetPanel_Setting");
    ui.Label(close.gameObject(), "Text", UiRect::Fill(16), look::kButtonFont, "CLOSE", look::kWhite);
    panel.SetActive(false);
    hub.CaremaSetPanel = &panel;
}

}  // namespace app
