#include "app/scene/GameScene.h"

#include "app/scene/GroundFollower.h"
#include "app/scene/PanelHider.h"
#include "data/Data.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/MathUtil.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderLayers.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMesh.h"
#include "pools/FishObject.h"
#include "run/GameCar.h"
#include "run/GameCarCoin_Object.h"
#include "run/LuckItemValue.h"
#include "run/MainCamera.h"
#include "services/Sound_Control.h"
#include "ui/Game_Continue_Menu.h"
#include "ui/UI_Control.h"

#include <mutex>

namespace app {

using engine::GameObject;
using glm::vec2;
using glm::vec3;
using glm::vec4;

namespace {

constexpr unsigned kWorldLayers = (1u << 0) | (1u << engine::kLayerLit) | (1u << engine::kLayerDark);

engine::MaterialPtr NewMaterial(vec4 color = vec4(1.0f)) {
    auto m = std::make_shared<engine::Material>();
    m->color = color;
    return m;
}

void AddMesh(GameObject& o, const engine::MeshPtr& mesh, engine::MaterialPtr material) {
    auto& r = o.AddComponent<engine::MeshRenderer>();
    r.mesh = mesh;
    r.material = std::move(material);
}

// A car model as a template: the body, its box collider and the car component.
GameObject& BuildCarTemplate(engine::Engine& engine, const CarModel& model, const engine::MeshPtr& mesh, int level) {
    GameObject& car = engine.CreateAsset("Car_" + std::to_string(level) + "_" + model.name);
    car.tag = "Car";
    car.layer = engine::kLayerLit;
    AddMesh(car, mesh, NewMaterial());
    const vec3 lo = mesh->data.boundsMin;
    const vec3 hi = mesh->data.boundsMax;
    car.AddComponent<engine::Rigidbody>().mass = 1.0f;
    auto& box = car.AddComponent<engine::BoxCollider>();
    box.center = (lo + hi) * 0.5f;
    box.size = hi - lo;
    car.AddComponent<GameCar>();
    return car;
}

engine::ParticleSystem& BuildEffect(GameObject& o, const EffectDesc& d, std::uint32_t seed) {
    auto& p = o.AddComponent<engine::ParticleSystem>();
    p.duration = d.duration;
    p.startLifetime = d.lifetime;
    p.startSpeed = d.speed;
    p.startSize = d.size;
    p.endSize = d.size * 0.6f;
    p.gravity = -d.gravity;
    p.spread = d.spread / 180.0f;
    p.emissionRate = d.burst ? d.count / 0.05f : d.count / (d.duration > 0 ? d.duration : 1.0f);
    p.emitTime = d.burst ? 0.05f : -1.0f;
    const vec3 c0 = d.colors.empty() ? vec3(1.0f) : d.colors.front();
    const vec3 c1 = d.colors.empty() ? vec3(1.0f) : d.colors.back();
    p.startColor = vec4(c0, 1.0f);
    p.endColor = vec4(c1, 0.0f);
    p.seed = seed;
    return p;
}

// UI helpers: widgets placed in canvas units (1080x1920, y downward).
template <class W>
W& Widget(engine::Engine& engine, GameObject& parent, const char* name, vec2 anchor, vec2 center, vec2 size) {
    GameObject& o = engine.CreateObject(name, &parent);
    o.layer = 5;
    auto& w = o.AddComponent<W>();
    w.Place(anchor, center, size);
    return w;
}

engine::Text& Label(engine::Engine& engine, GameObject& parent, const char* name, vec2 anchor, vec2 center, vec2 size,
                    int fontSize, const char* text, vec4 color = vec4(1.0f)) {
    auto& t = Widget<engine::Text>(engine, parent, name, anchor, center, size);
    t.fontSize = fontSize;
    t.color = color;
    t.SetText(text);
    return t;
}

engine::Image& Panel(engine::Engine& engine, GameObject& parent, const char* name, vec2 anchor, vec2 center, vec2 size,
                     vec4 color, bool takesPointer = false) {
    auto& i = Widget<engine::Image>(engine, parent, name, anchor, center, size);
    i.color = color;
    i.raycastTarget = takesPointer;
    return i;
}

engine::AudioSource& Source(engine::Engine& engine, GameObject& parent, const char* name, engine::AudioClipPtr clip,
                            bool loop, float volume) {
    GameObject& o = engine.CreateObject(name, &parent);
    auto& s = o.AddComponent<engine::AudioSource>();
    s.clip = std::move(clip);
    s.loop = loop;
    s.SetVolume(volume);
    return s;
}

}  // namespace

const ContentTables& SharedContent() {
    static std::once_flag once;
    static ContentTables tables;
    std::call_once(once, [] { tables = LoadContent(DefaultContentDir()); });
    return tables;
}

GameScene BuildGameScene(engine::Engine& engine, const ContentTables& content) {
    GameScene scene;
    scene.assets = SharedSceneAssets(content);
    const SceneAssets& assets = *scene.assets;

    // --- cameras -------------------------------------------------------------------------------
    GameObject& camObj = engine.CreateObject("Main Camera");
    camObj.tag = "MainCamera";
    auto& camera = camObj.AddComponent<engine::Camera>();
    camera.fieldOfView = 52.0f;
    camera.nearClip = 0.5f;
    camera.farClip = 420.0f;
    camera.cullingMask = kWorldLayers;
    scene.camera = &camera;

    GameObject& uiCamObj = engine.CreateObject("UI Camera");
    auto& uiCamera = uiCamObj.AddComponent<engine::Camera>();
    uiCamera.drawsWorld = false;
    uiCamera.clears = false;
    uiCamera.depth = 1.0f;
    uiCamera.cullingMask = 1u << 5;
    scene.uiCamera = &uiCamera;

    GameObject& ground = engine.CreateObject("Ground");
    ground.layer = engine::kLayerDark;
    AddMesh(ground, assets.ground, NewMaterial());
    ground.AddComponent<GroundFollower>().target = &camObj;

    // --- controllers ---------------------------------------------------------------------------
    auto& main = camObj.AddComponent<MainCamera>();
    scene.mainCamera = &main;
    main.mainCamera = &camera;
    main.UI_Camera = &uiCamera;

    GameObject& fishObj = engine.CreateObject("FishObject");
    auto& fish = fishObj.AddComponent<FishObject>();
    scene.fishObject = &fish;

    GameObject& soundObj = engine.CreateObject("Sound_Control");
    auto& sound = soundObj.AddComponent<Sound_Control>();
    scene.sound = &sound;
    sound.Music_Audio = &Source(engine, soundObj, "Music", assets.music, true, 0.45f);
    sound.Drive_Audio = &Source(engine, soundObj, "Drive", assets.engineLoop, true, 0.6f);
    sound.CarSkid_00_Audio = &Source(engine, soundObj, "Skid_00", assets.skid0, true, 0.7f);
    sound.CarSkid_01_Audio = &Source(engine, soundObj, "Skid_01", assets.skid1, true, 0.7f);
    sound.Sound_Audio = &Source(engine, soundObj, "Sound", nullptr, false, 1.0f);
    sound.AcceleratorSound_Clip = assets.accelerator;
    sound.CarCrashSound_Clip = assets.crash;
    sound.CarChirpSound_Clip = assets.chirp0;
    sound.CarChirp2Sound_Clip = assets.chirp1;
    sound.FishCreate_True_Clip = assets.reward;
    sound.NewFish_Clip = assets.speedDown;
    sound.LuckItemAppear_Clip = assets.parkingSpace;
    sound.EggCreate_Clip = assets.egg;
    sound.Button_Clip = assets.button;

    GameObject& dataObj = engine.CreateObject("Data");
    auto& data = dataObj.AddComponent<Data>();
    scene.data = &data;

    GameObject& uiObj = engine.CreateObject("UI_Control");
    auto& ui = uiObj.AddComponent<UI_Control>();
    scene.ui = &ui;

    // --- car models, coin values and ratings -------------------------------------------------------
    for (size_t level = 0; level < content.cars.size(); ++level) {
        fish.LevelFishTemplate_List.push_back(
            &BuildCarTemplate(engine, content.cars[level], assets.carMeshes[level], static_cast<int>(level)));
        main.CarSpeed_List[level] = content.cars[level].speedRating;
    }
    fish.FishEachCoinValue_List = content.coinValues;

    // --- road pools ------------------------------------------------------------------------------
    main.BlockMaterial = NewMaterial();
    for (const vec3& c : content.blockColors) main.Block_MaterialColor_List.push_back(vec4(c, 1.0f));
    auto buildPieces = [&](const std::vector<RoadPieceAssets>& pieces, const char* prefix,
                           std::vector<GameObject*>& pool) {
        for (size_t i = 0; i < pieces.size(); ++i) {
            GameObject& piece = engine.CreateObject(std::string(prefix) + std::to_string(i));
            piece.tag = "Load";
            piece.layer = engine::kLayerLit;
            AddMesh(piece, pieces[i].surface, NewMaterial());
            auto& box = piece.AddComponent<engine::BoxCollider>();
            box.center = vec3(0.0f, -0.5f, 0.0f);
            box.size = vec3(content.roadHalfWidth * 2.0f, 1.0f, content.pieceLength);
            GameObject& blocks = engine.CreateObject("Blocks", &piece);
            blocks.layer = engine::kLayerLit;
            AddMesh(blocks, pieces[i].blocks, main.BlockMaterial);
            piece.SetActive(false);
            pool.push_back(&piece);
        }
    };
    buildPieces(assets.crossPieces, "Load_Cross_", main.Load_Cross_List);
    buildPieces(assets.linePieces, "Load_Line_", main.Load_Line_List);

    // --- effects -------------------------------------------------------------------------------
    const EffectTables& fx = content.effects;
    GameObject* celebration[3] = {nullptr, nullptr, nullptr};
    for (int k = 0; k < 3; ++k) {
        GameObject& t = engine.CreateAsset("jumpParticle_" + std::to_string(k));
        BuildEffect(t, fx.celebrations[static_cast<size_t>(k)], 11u + static_cast<std::uint32_t>(k));
        celebration[k] = &t;
    }
    fish.jumpParticle_Template_00 = celebration[0];
    fish.jumpParticle_Template_01 = celebration[1];
    fish.jumpParticle_Template_02 = celebration[2];

    // Emitters spray along their +z; these are tipped to spray upward. The smoke's emitter
    // sits on a child, since the run turns the smoke object with its car every frame.
    const glm::quat upward = engine::Euler(-90.0f, 0.0f, 0.0f);
    auto smoke = [&](const char* name, std::uint32_t seed, GameObject*& object, engine::ParticleSystem*& system) {
        GameObject& o = engine.CreateObject(name);
        GameObject& emitter = engine.CreateObject("Emitter", &o);
        emitter.transform().SetLocalRotation(upward);
        object = &o;
        system = &BuildEffect(emitter, fx.smoke, seed);
    };
    smoke("Smoke_Particle_00", 21u, main.Smoke_Particle_Object_00, main.Smoke_Particle_System_00);
    smoke("Smoke_Particle_01", 22u, main.Smoke_Particle_Object_01, main.Smoke_Particle_System_01);
    GameObject& explosion = engine.CreateObject("Explosion");
    explosion.transform().SetRotation(upward);
    main.Explosion_Particle_System = &BuildEffect(explosion, fx.explosion, 31u);

    // --- the run's display ------------------------------------------------------------------------
    GameObject& canvasObj = engine.CreateObject("Canvas");
    canvasObj.layer = 5;
    auto& canvas = canvasObj.AddComponent<engine::Canvas>();
    canvas.camera = &uiCamera;
    scene.canvas = &canvas;
    const vec2 top(0.5f, 0.0f), topLeft(0.0f, 0.0f), topRight(1.0f, 0.0f);
    const vec2 bottomLeft(0.0f, 1.0f), bottomRight(1.0f, 1.0f), centre(0.5f, 0.5f);

    // Distance counter and its bar.
    auto& countBack = Panel(engine, canvasObj, "GameCarCount", top, vec2(-95, 110), vec2(690, 150), vec4(0, 0, 0, 0.35f));
    fish.GameCarCountTxt = &Label(engine, countBack.gameObject(), "GameCarCountTxt", top, vec2(0, 55), vec2(670, 90),
                                  64, "0", vec4(1.0f));
    auto& countBar = Panel(engine, countBack.gameObject(), "GameCarCountProgress", top, vec2(0, 120), vec2(630, 22),
                           vec4(1.0f, 0.8f, 0.2f, 1.0f));
    countBar.fillMethod = engine::FillMethod::Horizontal;
    countBar.fillAmount = 0.0f;
    fish.GameCarCountProgress = &countBar;

    // Percent of the level (hidden in the championship).
    auto& percent = Panel(engine, canvasObj, "DistancePersent_Image", topRight, vec2(-135, 110), vec2(210, 150),
                          vec4(0, 0, 0, 0.35f));
    main.DistancePersent_Image = &percent;
    auto& percentBar = Panel(engine, percent.gameObject(), "DistancePresent_Progress", top, vec2(0, 120),
                             vec2(170, 18), vec4(0.3f, 0.9f, 0.4f, 1.0f));
    percentBar.fillMethod = engine::FillMethod::Horizontal;
    percentBar.fillAmount = 0.0f;
    fish.DistancePresent_Progress = &percentBar;
    fish.DistancePresent_Text =
        &Label(engine, percent.gameObject(), "DistancePresent_Text", top, vec2(0, 55), vec2(190, 80), 52, "0.0");

    // Level title: two digits, or the championship title.
    GameObject& title = engine.CreateObject("LevelTitle_Object", &canvasObj);
    main.LevelTitle_Object = &title;
    auto& tens = Widget<engine::Image>(engine, title, "LevelTitle_00_Image", top, vec2(-45, 300), vec2(84, 126));
    auto& units = Widget<engine::Image>(engine, title, "LevelTitle_0_Image", top, vec2(45, 300), vec2(84, 126));
    tens.raycastTarget = units.raycastTarget = false;
    main.LevelTitle_00_Image = &tens;
    main.LevelTitle_0_Image = &units;
    main.NumSprite_List = assets.digits;
    auto& champTitle = Label(engine, canvasObj, "ChampionshipTitle_Object", top, vec2(0, 300), vec2(900, 110), 80,
                             "CHAMPIONSHIP", vec4(1.0f, 0.85f, 0.2f, 1.0f));
    main.ChampionshipTitle_Object = &champTitle.gameObject();

    // Speed gauges of the left and the right car.
    auto gauge = [&](const char* name, const char* textName, vec2 anchor, float x, engine::Image*& fill,
                     engine::Text*& text) {
        auto& face = Panel(engine, canvasObj, name, anchor, vec2(x, -260), vec2(230, 230), vec4(0, 0, 0, 0.45f));
        face.sprite = assets.disc;
        auto& ring = Panel(engine, face.gameObject(), "Fill", centre, vec2(0, 0), vec2(220, 220),
                           vec4(1.0f, 0.45f, 0.15f, 0.95f));
        ring.sprite = assets.ring;
        ring.fillMethod = engine::FillMethod::Radial360;
        fill = &ring;
        text = &Label(engine, face.gameObject(), textName, centre, vec2(0, 0), vec2(220, 80), 52, "0.0");
    };
    gauge("Speed_Progress_00", "Speed_Text_00", bottomLeft, 150, main.Speed_Progress_00, main.Speed_Text_00);
    gauge("Speed_Progress_01", "Speed_Text_01", bottomRight, -150, main.Speed_Progress_01, main.Speed_Text_01);

    // Run coins: a counter (hidden at set-up), a floating display and a rising value text.
    auto& coins = Panel(engine, canvasObj, "GetCoinValue_Object", topLeft, vec2(130, 110), vec2(200, 150),
                        vec4(0, 0, 0, 0.35f));
    main.GetCoinValue_Object = &coins.gameObject();
    auto& coinIcon = Widget<engine::Image>(engine, coins.gameObject(), "Coin", top, vec2(0, 45), vec2(60, 60));
    coinIcon.sprite = assets.coin;
    coinIcon.raycastTarget = false;
    main.GetCoinValue_Total_Text =
        &Label(engine, coins.gameObject(), "GetCoinValue_Total_Text", top, vec2(0, 110), vec2(190, 60), 48, "0");
    GameObject& coinDisplay = engine.CreateObject("GameCarCoin_Object");
    main.GameCarCoin_Object = &coinDisplay.AddComponent<GameCarCoin_Object>();
    GameObject& luck = engine.CreateObject("LuckItemValue");
    auto& luckValue = luck.AddComponent<LuckItemValue>();
    GameObject& luckBack = engine.CreateObject("ValueText_Back", &luck);
    luckBack.transform().SetLocalPosition(vec3(0.05f, -0.05f, 0.02f));
    luckValue.ValueText_Back = &luckBack.AddComponent<engine::TextMesh>();
    luckValue.ValueText_Back->color = vec4(0, 0, 0, 0.6f);
    GameObject& luckFront = engine.CreateObject("ValueText", &luck);
    luckValue.ValueText = &luckFront.AddComponent<engine::TextMesh>();
    luck.SetActive(false);

    GameObject& arrow = engine.CreateObject("ArrowObject", &canvasObj);
    main.ArrowObject = &arrow;

    // Camera-size panel (opened from the menus).
    auto& camPanel = Panel(engine, canvasObj, "CaremaSetPanel", centre, vec2(0, 0), vec2(800, 500),
                           vec4(0, 0, 0, 0.7f), true);
    camPanel.gameObject().SetActive(false);
    ui.CaremaSetPanel = &camPanel.gameObject();

    // The full-screen tap-to-drive panel: its tap starts the run and hides the panel.
    auto& startPanel = Panel(engine, canvasObj, "GameStartPanel", centre, vec2(0, 0), vec2(1080, 1920),
                             vec4(0, 0, 0, 0.25f), true);
    startPanel.Stretch();
    Label(engine, startPanel.gameObject(), "Text", centre, vec2(0, 200), vec2(1000, 140), 90, "TAP TO DRIVE");
    GameObject& startObj = startPanel.gameObject();
    auto& startButton = startObj.AddComponent<engine::Button>();
    startButton.Bind(main, "GameStartPanel_OnClick");
    startButton.Bind(startObj.AddComponent<PanelHider>(), "SetActive_False");
    ui.GameStartPanel = &startObj;
    startObj.SetActive(false);

    // Continue offer (the run's end hands over to it).
    auto& continuePanel = Panel(engine, canvasObj, "Game_Continue_Menu", centre, vec2(0, 0), vec2(900, 700),
                                vec4(0, 0, 0, 0.6f), true);
    scene.continueMenu = &continuePanel.gameObject().AddComponent<Game_Continue_Menu>();
    continuePanel.gameObject().SetActive(false);

    // --- references between the controllers ------------------------------------------------------
    main.Sound_Control = &sound;
    main.UI_Control = &ui;
    main.FishObject = &fish;
    main.Game_Continue_Menu = scene.continueMenu;
    fish.mainCamera = &main;
    fish.DataControl = &data;
    data.Sound_Control = &sound;
    data.UI_Control = &ui;
    data.MainCamera = &main;
    data.FishObject = &fish;
    ui.Sound_Control = &sound;
    ui.MainCamera = &main;
    return scene;
}

void GoAndStart(GameScene& scene, int level, bool reGame) {
    scene.continueMenu->SetActiveFalse();
    scene.mainCamera->Load_First_Set(level, reGame);
    GameObject* panel = scene.ui->GameStartPanel;
    panel->SetActive(true);
    panel->GetComponent<engine::Button>()->Click();
}

}  // namespace app
