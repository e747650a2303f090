#pragma once
// The look the menus share: colours, button sizes for a thumb, and the run-progress views
// that the continue offer and the result screen both carry.
#include "app/scene/SceneContext.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

#include <glm/glm.hpp>

namespace app::menulook {

constexpr glm::vec4 kShade(0.02f, 0.03f, 0.08f, 0.88f);    // full-screen backing of a menu: dims the HUD
constexpr glm::vec4 kCard(0.10f, 0.12f, 0.22f, 0.95f);     // a box on it
constexpr glm::vec4 kGold(1.0f, 0.82f, 0.22f, 1.0f);
constexpr glm::vec4 kWhite(1.0f);
constexpr glm::vec4 kRed(0.95f, 0.30f, 0.25f, 1.0f);
constexpr glm::vec4 kVideo(0.20f, 0.72f, 0.35f, 1.0f);     // buttons that play a video
constexpr glm::vec4 kPlain(0.30f, 0.34f, 0.48f, 1.0f);     // buttons that do not
constexpr glm::vec2 kWideButton(920.0f, 170.0f);
constexpr int kButtonFont = 58;  // "WATCH VIDEO: BONUS COINS" on one line
constexpr int kTitleFont = 120;
// The run-end screens' title and progress rows, from the top: clear of the HUD's counters
// and level title, which show dimmed behind the shade.
constexpr float kTitleY = 500.0f;
constexpr float kProgressY = 740.0f;

// A large button centred `y` below the screen's centre, with its label; returns the label.
inline engine::Text& WideButton(SceneContext& ctx, engine::GameObject& parent, const char* name, float y,
                                glm::vec4 color, engine::Component& target, const char* operation, const char* text) {
    auto& button = ctx.layout.Button(parent, name, UiRect::At(UiAnchor::Centre, glm::vec2(0, y), kWideButton), color,
                                     target, operation);
    return ctx.layout.Label(button.gameObject(), "Text", UiRect::Fill(16), kButtonFont, text, kWhite);
}

// The championship distance, or the level with its percent, distance and goal and bar, at
// `y` below the top; hooked onto the menu's fields of the same names.
template <class Menu>
void RunProgressViews(SceneContext& ctx, engine::GameObject& parent, float y, Menu& m) {
    UiLayout& ui = ctx.layout;
    using glm::vec2;
    engine::GameObject& champ = ui.Group(parent, "Championship_Object");
    ui.Label(champ, "Title", UiRect::At(UiAnchor::Top, vec2(0, y - 60), vec2(900, 100)), 70, "CHAMPIONSHIP", kGold);
    m.Championship_Count_Text =
        &ui.Label(champ, "Championship_Count_Text", UiRect::At(UiAnchor::Top, vec2(0, y + 80), vec2(900, 160)), 130, "0");
    m.Championship_Object = &champ;

    engine::GameObject& level = ui.Group(parent, "GamePercent_Object");
    // "LEVEL 12": the caption ends and the number starts half a space either side of the
    // centre, one space between them.
    ui.Label(level, "LevelCaption", UiRect::At(UiAnchor::Top, vec2(-163, y - 60), vec2(300, 110)), 84, "LEVEL", kGold,
             engine::TextAlign::Right);
    m.GameLevel_Text = &ui.Label(level, "GameLevel_Text", UiRect::At(UiAnchor::Top, vec2(123, y - 60), vec2(220, 110)),
                                 84, "0", kGold, engine::TextAlign::Left);
    m.ResultPercent_Text = &ui.Label(level, "ResultPercent_Text",
                                     UiRect::At(UiAnchor::Top, vec2(0, y + 60), vec2(900, 100)), 72, "0% Completed");
    auto& track = ui.Panel(level, "ProgressTrack", UiRect::At(UiAnchor::Top, vec2(0, y + 160), vec2(800, 44)), kCard);
    auto& bar = ui.Panel(track.gameObject(), "GameCarCountProgress", UiRect::Fill(6), kGold);
    bar.fillMethod = engine::FillMethod::Horizontal;
    bar.fillAmount = 0.0f;
    m.GameCarCountProgress = &bar;
    m.CarCountTxt =
        &ui.Label(level, "CarCountTxt", UiRect::At(UiAnchor::Top, vec2(0, y + 250), vec2(900, 90)), 56, "0 / 0");
    m.GamePercent_Object = &level;
}

}  // namespace app::menulook
