// The run's display: the distance counter and the level's percent along the top, the
// level title, the two speed gauges at the bottom corners, and the run-coin displays.
#include "app/scene/SceneContext.h"
#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextMesh.h"
#include "pools/FishObject.h"
#include "run/GameCarCoin_Object.h"
#include "run/LuckItemValue.h"
#include "run/MainCamera.h"

namespace app {

namespace {

using glm::vec2;
using glm::vec4;

constexpr vec4 kPanelBack(0.0f, 0.0f, 0.0f, 0.35f);
constexpr vec4 kWhite(1.0f);

// The top row, left to right: run coins, the distance counter, the percent. The counter
// stretches between the other two, so on a wider canvas (a tablet's) it widens and the
// gaps stay.
constexpr float kTopRowY = 110.0f, kTopRowHeight = 150.0f, kEdgeMargin = 30.0f, kGap = 20.0f;
constexpr float kCoinsWidth = 200.0f, kPercentWidth = 240.0f;

// The gauge's face is the disc sprite; the ring sprite's hole is 46/64 of its radius, so
// a 220-unit ring leaves about 158 units for the speed, which reads up to "220.0".
constexpr vec2 kGaugeFace(230.0f, 230.0f), kGaugeRing(220.0f, 220.0f), kGaugeText(150.0f, 60.0f);
constexpr int kGaugeFontSize = 44;
constexpr vec4 kGaugeFaceColor(0.09f, 0.09f, 0.11f, 1.0f);  // opaque: the road must not show through

void BuildDistanceCounter(SceneContext& ctx, engine::GameObject& canvas) {
    UiLayout& ui = ctx.layout;
    FishObject& fish = *ctx.scene.fishObject;
    const float left = kEdgeMargin + kCoinsWidth + kGap, right = kEdgeMargin + kPercentWidth + kGap;
    auto& back =
        ui.Panel(canvas, "GameCarCount", UiRect::Row(UiAnchor::Top, kTopRowY, kTopRowHeight, left, right), kPanelBack);
    fish.GameCarCountTxt =
        &ui.Label(back.gameObject(), "GameCarCountTxt", UiRect::Row(UiAnchor::Top, 55, 90, 10, 10), 64, "0", kWhite);
    auto& bar = ui.Panel(back.gameObject(), "GameCarCountProgress", UiRect::Row(UiAnchor::Top, 120, 22, 30, 30),
                         vec4(1.0f, 0.8f, 0.2f, 1.0f));
    bar.fillMethod = engine::FillMethod::Horizontal;
    bar.fillAmount = 0.0f;
    fish.GameCarCountProgress = &bar;
}

// Hidden in the championship. The game writes the bare number; the "%" is a label of its own.
void BuildPercent(SceneContext& ctx, engine::GameObject& canvas) {
    UiLayout& ui = ctx.layout;
    FishObject& fish = *ctx.scene.fishObject;
    auto& percent = ui.Panel(canvas, "DistancePersent_Image",
                             UiRect::At(UiAnchor::TopRight, vec2(-kEdgeMargin - kPercentWidth * 0.5f, kTopRowY),
                                        vec2(kPercentWidth, kTopRowHeight)),
                             kPanelBack);
    ctx.scene.mainCamera->DistancePersent_Image = &percent;
    auto& bar = ui.Panel(percent.gameObject(), "DistancePresent_Progress",
                         UiRect::At(UiAnchor::Top, vec2(0, 120), vec2(200, 18)), vec4(0.3f, 0.9f, 0.4f, 1.0f));
    bar.fillMethod = engine::FillMethod::Horizontal;
    bar.fillAmount = 0.0f;
    fish.DistancePresent_Progress = &bar;
    // Right-aligned against the sign, so every value from "0.0" to "100.0" reads with its "%".
    fish.DistancePresent_Text =
        &ui.Label(percent.gameObject(), "DistancePresent_Text", UiRect::At(UiAnchor::Top, vec2(-29, 55), vec2(162, 80)),
                  52, "0.0", kWhite, engine::TextAlign::Right);
    ui.Label(percent.gameObject(), "PercentSign", UiRect::At(UiAnchor::Top, vec2(83, 59), vec2(54, 80)), 40, "%",
             kWhite, engine::TextAlign::Left);
}

// Two digits, or the championship title.
void BuildLevelTitle(SceneContext& ctx, engine::GameObject& canvas) {
    UiLayout& ui = ctx.layout;
    MainCamera& main = *ctx.scene.mainCamera;
    engine::GameObject& title = ui.Group(canvas, "LevelTitle_Object");
    main.LevelTitle_Object = &title;
    main.LevelTitle_00_Image =
        &ui.Picture(title, "LevelTitle_00_Image", UiRect::At(UiAnchor::Top, vec2(-45, 300), vec2(84, 126)), nullptr);
    main.LevelTitle_0_Image =
        &ui.Picture(title, "LevelTitle_0_Image", UiRect::At(UiAnchor::Top, vec2(45, 300), vec2(84, 126)), nullptr);
    main.NumSprite_List = ctx.assets.digits;
    auto& champTitle =
        ui.Label(canvas, "ChampionshipTitle_Object", UiRect::At(UiAnchor::Top, vec2(0, 300), vec2(900, 110)), 80,
                 "CHAMPIONSHIP", vec4(1.0f, 0.85f, 0.2f, 1.0f));
    main.ChampionshipTitle_Object = &champTitle.gameObject();
}

void BuildGauge(SceneContext& ctx, engine::GameObject& canvas, const char* name, const char* textName, UiAnchor corner,
                float x, engine::Image*& fill, engine::Text*& text) {
    UiLayout& ui = ctx.layout;
    auto& face =
        ui.Picture(canvas, name, UiRect::At(corner, vec2(x, -260), kGaugeFace), ctx.assets.disc, kGaugeFaceColor);
    auto& ring = ui.Picture(face.gameObject(), "Fill", UiRect::At(UiAnchor::Centre, vec2(0), kGaugeRing),
                            ctx.assets.ring, vec4(1.0f, 0.45f, 0.15f, 0.95f));
    ring.fillMethod = engine::FillMethod::Radial360;
    fill = &ring;
    text = &ui.Label(face.gameObject(), textName, UiRect::At(UiAnchor::Centre, vec2(0), kGaugeText), kGaugeFontSize,
                     "0.0");
}

// A counter (hidden at set-up), a display that can hover over a car and a rising value text.
void BuildRunCoins(SceneContext& ctx, engine::GameObject& canvas) {
    UiLayout& ui = ctx.layout;
    MainCamera& main = *ctx.scene.mainCamera;
    auto& coins = ui.Panel(canvas, "GetCoinValue_Object",
                           UiRect::At(UiAnchor::TopLeft, vec2(kEdgeMargin + kCoinsWidth * 0.5f, kTopRowY),
                                      vec2(kCoinsWidth, kTopRowHeight)),
                           kPanelBack);
    main.GetCoinValue_Object = &coins.gameObject();
    ui.Picture(coins.gameObject(), "Coin", UiRect::At(UiAnchor::Top, vec2(0, 45), vec2(60, 60)), ctx.assets.coin);
    main.GetCoinValue_Total_Text = &ui.Label(coins.gameObject(), "GetCoinValue_Total_Text",
                                             UiRect::At(UiAnchor::Top, vec2(0, 110), vec2(190, 60)), 48, "0");

    engine::Engine& engine = ctx.engine;
    main.GameCarCoin_Object = &engine.CreateObject("GameCarCoin_Object").AddComponent<GameCarCoin_Object>();
    engine::GameObject& luck = engine.CreateObject("LuckItemValue");
    auto& luckValue = luck.AddComponent<LuckItemValue>();
    engine::GameObject& luckBack = engine.CreateObject("ValueText_Back", &luck);
    luckBack.transform().SetLocalPosition(glm::vec3(0.05f, -0.05f, 0.02f));
    luckValue.ValueText_Back = &luckBack.AddComponent<engine::TextMesh>();
    luckValue.ValueText_Back->color = vec4(0, 0, 0, 0.6f);
    luckValue.ValueText = &engine.CreateObject("ValueText", &luck).AddComponent<engine::TextMesh>();
    luck.SetActive(false);
}

}  // namespace

void BuildDrivingHud(SceneContext& ctx) {
    engine::GameObject& canvas = *ctx.canvasObject;
    MainCamera& main = *ctx.scene.mainCamera;
    BuildDistanceCounter(ctx, canvas);
    BuildPercent(ctx, canvas);
    BuildLevelTitle(ctx, canvas);
    BuildGauge(ctx, canvas, "Speed_Progress_00", "Speed_Text_00", UiAnchor::BottomLeft, 150, main.Speed_Progress_00,
               main.Speed_Text_00);
    BuildGauge(ctx, canvas, "Speed_Progress_01", "Speed_Text_01", UiAnchor::BottomRight, -150, main.Speed_Progress_01,
               main.Speed_Text_01);
    BuildRunCoins(ctx, canvas);
    main.ArrowObject = &ctx.layout.Group(canvas, "ArrowObject");
}

}  // namespace app
