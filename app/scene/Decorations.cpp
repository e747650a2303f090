// The decorations: a gold coin turning on the main menu, whose tap lets a coin label rise
// over the road, and a model aeroplane flying over the road, steered with the arrow keys,
// A and D, its smoke switched with S.
#include "app/procedural/BoxMesh.h"
#include "app/scene/SceneContext.h"
#include "app/scene/SceneMeshes.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderLayers.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextMesh.h"
#include "scene/EdgePlaneControl.h"
#include "scene/FishCoinBubble.h"
#include "scene/FishMove.h"
#include "scene/Fish_Egg.h"
#include "scene/RotatingScript.h"
#include "ui/UI_Control.h"

#include <glm/gtc/quaternion.hpp>

namespace app {

namespace {

using glm::vec3;
using glm::vec4;

constexpr vec4 kGold(1.0f, 0.78f, 0.18f, 1.0f), kShine(1.0f, 0.92f, 0.55f, 1.0f);
constexpr vec4 kBody(0.92f, 0.22f, 0.18f, 1.0f), kWing(0.96f, 0.96f, 0.92f, 1.0f), kDark(0.15f, 0.15f, 0.18f, 1.0f);
constexpr vec4 kSurface(0.2f, 0.45f, 0.9f, 1.0f), kSmoke(0.85f, 0.85f, 0.85f, 1.0f);
constexpr float kMenuCoinSize = 120.0f;       // canvas units
constexpr float kMenuCoinDegreesPerFrame = 3.0f;
// Where the aeroplane flies, relative to the world camera: ahead and above the road.
constexpr vec3 kPlaneHome(0.0f, 11.0f, 0.0f);
constexpr float kPlaneAhead = 45.0f;
constexpr float kPlaneStray = 70.0f;          // this far off its track, it starts again at home
constexpr vec3 kBubbleAhead(0.0f, 5.0f, 45.0f);

// Keeps the aeroplane's sky moving with the camera, and back by the distance the plane
// flies straight, so that straight flight holds its place in view and only steering
// moves it; one that strays too far starts again at home.
class PlaneCarrier : public engine::Behaviour<PlaneCarrier> {
public:
    engine::GameObject* follow = nullptr;  // the world camera
    engine::GameObject* plane = nullptr;
    float back = 0.0f;

    void LateUpdate() override {
        if (!follow || !plane) return;
        engine::Transform& p = plane->transform();
        back += EdgePlaneControl::kFlightSpeed * gameObject().engine().deltaTime();
        if (glm::length(p.localPosition() - kPlaneHome - vec3(0, 0, back)) > kPlaneStray) {
            back = 0.0f;
            p.SetLocalPosition(kPlaneHome);
            p.SetLocalRotation(glm::quat(1, 0, 0, 0));
        } else if (back > 1000.0f) {  // keep the numbers small on long flights
            p.SetLocalPosition(p.localPosition() - vec3(0, 0, back));
            back = 0.0f;
        }
        transform().SetPosition(vec3(0.0f, 0.0f, follow->transform().position().z + kPlaneAhead - back));
    }
};

// The menu coin's tap: the coin label rises over the road ahead of the camera.
class CoinBubbleRelease : public engine::Behaviour<CoinBubbleRelease> {
public:
    engine::GameObject* follow = nullptr;
    engine::GameObject* bubble = nullptr;

    void CoinBubble_Show() {
        if (!bubble || !follow || bubble->activeSelf()) return;
        bubble->transform().SetPosition(vec3(0, 0, follow->transform().position().z) + kBubbleAhead);
        bubble->SetActive(true);
    }
    std::span<const engine::Operation> Operations() const override {
        static const engine::Operation ops[] = {QM_OP(CoinBubbleRelease, CoinBubble_Show)};
        return ops;
    }
};

engine::MeshPtr CoinMesh() {
    static const engine::MeshPtr mesh = [] {
        auto m = std::make_shared<engine::Mesh>();
        AppendCylinder(m->data, vec3(0), vec3(0, 0, 1), 0.5f, 0.12f, 28, kGold);
        AppendCylinder(m->data, vec3(0), vec3(0, 0, 1), 0.36f, 0.16f, 28, kShine);
        AppendBox(m->data, vec3(0), vec3(0.1f, 0.42f, 0.2f), kGold);  // the mark on both faces
        return engine::MeshPtr(std::move(m));
    }();
    return mesh;
}

engine::GameObject& Part(engine::GameObject& parent, const char* name, const vec3& at, void (*shape)(engine::MeshData&)) {
    engine::GameObject& o = parent.engine().CreateObject(name, &parent);
    o.layer = engine::kLayerLit;
    o.transform().SetLocalPosition(at);
    auto mesh = std::make_shared<engine::Mesh>();
    shape(mesh->data);
    AddMesh(o, mesh, NewMaterial());
    return o;
}

// The aeroplane, nose along +z, about 9 units from wing tip to wing tip.
void BuildAeroplane(SceneContext& ctx) {
    engine::GameObject& sky = ctx.engine.CreateObject("EdgePlane");
    auto& carrier = sky.AddComponent<PlaneCarrier>();
    engine::GameObject& plane = Part(sky, "Plane", kPlaneHome, [](engine::MeshData& m) {
        AppendBox(m, vec3(0, 0, 0), vec3(1.0f, 1.0f, 6.0f), kBody);           // fuselage
        AppendBox(m, vec3(0, 0.55f, 0.6f), vec3(0.7f, 0.4f, 1.2f), kDark);    // cockpit
        AppendBox(m, vec3(0, 0.1f, 0.8f), vec3(9.0f, 0.15f, 1.4f), kWing);    // main wing
        AppendBox(m, vec3(0, 0.1f, -2.6f), vec3(3.4f, 0.12f, 0.8f), kWing);   // tailplane
        AppendBox(m, vec3(0, 0.8f, -2.6f), vec3(0.12f, 1.4f, 0.8f), kBody);   // fin
    });
    plane.AddComponent<FishMove>();
    auto& control = sky.AddComponent<EdgePlaneControl>();
    control.plane = &plane;
    auto surface = [&](const char* name, const vec3& hinge, void (*shape)(engine::MeshData&)) {
        return &Part(plane, name, hinge, shape);
    };
    // Control surfaces hang from their hinge lines, so they swing about them.
    auto aileron = [](engine::MeshData& m) { AppendBox(m, vec3(0, 0, -0.25f), vec3(2.6f, 0.1f, 0.5f), kSurface); };
    auto elevator = [](engine::MeshData& m) { AppendBox(m, vec3(0, 0, -0.2f), vec3(1.5f, 0.1f, 0.4f), kSurface); };
    control.WingFR = surface("WingFR", vec3(3.0f, 0.1f, 0.1f), aileron);
    control.WingFL = surface("WingFL", vec3(-3.0f, 0.1f, 0.1f), aileron);
    control.WingBR = surface("WingBR", vec3(0.95f, 0.1f, -3.0f), elevator);
    control.WingBL = surface("WingBL", vec3(-0.95f, 0.1f, -3.0f), elevator);
    control.tail = surface("tail", vec3(0, 0.8f, -3.0f), [](engine::MeshData& m) {
        AppendBox(m, vec3(0, 0, -0.2f), vec3(0.1f, 1.3f, 0.4f), kSurface);
    });
    control.propOff = surface("propOff", vec3(0, 0, 3.05f), [](engine::MeshData& m) {
        AppendBox(m, vec3(0), vec3(2.4f, 0.2f, 0.08f), kDark);
    });
    control.propOn = surface("propOn", vec3(0, 0, 3.05f), [](engine::MeshData& m) {
        AppendBox(m, vec3(0), vec3(2.4f, 0.2f, 0.08f), kDark);
        AppendBox(m, vec3(0), vec3(0.2f, 2.4f, 0.08f), kDark);
    });
    // The propeller turns about its own y axis: its y is laid along the flight.
    control.propOn->transform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), vec3(1, 0, 0)));
    // The trail runs back toward the camera behind the plane: kept slim and short, and
    // rising as it goes, so that it trails over the view rather than standing in front of
    // the road's centre, where the cars drive.
    control.smoke = surface("smoke", vec3(0, 0, -3.2f), [](engine::MeshData& m) {
        for (int i = 0; i < 8; ++i) {
            const float k = static_cast<float>(i);
            AppendBox(m, vec3(0, 0.12f * k, -0.8f - 0.9f * k), vec3(0.35f + 0.05f * k), kSmoke);
        }
    });
    control.smoke->SetActive(false);
    carrier.follow = ctx.mainCameraObject;
    carrier.plane = &plane;
}

// The coin over the main menu's rows, and the label its tap lets rise.
void BuildMenuCoin(SceneContext& ctx) {
    engine::GameObject& menu = ctx.scene.ui->MainMenuBtns->gameObject();
    auto& release = menu.AddComponent<CoinBubbleRelease>();
    auto& slot = ctx.layout.Button(menu, "MenuCoin", UiRect::At(UiAnchor::Top, glm::vec2(0, -270), glm::vec2(150, 150)),
                                   vec4(0.0f), release, "CoinBubble_Show");
    engine::GameObject& coin = slot.gameObject().engine().CreateObject("MenuCoinModel", &slot.gameObject());
    coin.layer = engine::kLayerLit;
    AddMesh(coin, CoinMesh(), NewMaterial());
    coin.transform().SetLocalScale(vec3(kMenuCoinSize));
    auto& spin = coin.AddComponent<RotatingScript>();
    spin.yRotation = 1.0f;
    spin.SpeedRotation = kMenuCoinDegreesPerFrame;

    engine::GameObject& bubble = ctx.engine.CreateObject("FishCoinBubble");
    auto label = [&](const char* name, const vec3& at, vec4 color) {
        engine::GameObject& o = ctx.engine.CreateObject(name, &bubble);
        o.layer = engine::kLayerOverUi;  // seen over whatever screen is open
        o.transform().SetLocalPosition(at);
        auto& text = o.AddComponent<engine::TextMesh>();
        text.text = "+1 COIN";
        text.characterSize = 3.0f;
        text.color = color;
        return &text;
    };
    auto& rising = bubble.AddComponent<FishCoinBubble>();
    rising.ValueBackText = label("ValueBackText", vec3(0.15f, -0.15f, 0.1f), vec4(0.1f, 0.05f, 0.0f, 1.0f));
    rising.ValueText = label("ValueText", vec3(0.0f), kGold);
    bubble.AddComponent<Fish_Egg>();
    bubble.SetActive(false);
    release.follow = ctx.mainCameraObject;
    release.bubble = &bubble;
}

}  // namespace

void BuildDecorations(SceneContext& ctx) {
    BuildMenuCoin(ctx);
    BuildAeroplane(ctx);
}

}  // namespace app
