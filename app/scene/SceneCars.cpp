// The car model of every level as a template for the pools, with its coin value and the
// speed rating the gauges and the traffic read.
#include "app/scene/SceneContext.h"
#include "app/scene/SceneMeshes.h"
#include "engine/core/Engine.h"
#include "engine/core/MathUtil.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderLayers.h"
#include "pools/FishObject.h"
#include "run/GameCar.h"
#include "run/GameRules.h"
#include "run/MainCamera.h"

#include <string>
#include <utility>
#include <vector>

namespace app {

namespace {
// The body, its box collider and the car component.
engine::GameObject& BuildCarTemplate(engine::Engine& engine, const CarModel& model, const engine::MeshPtr& mesh,
                                     int level) {
    engine::GameObject& car = engine.CreateAsset("Car_" + std::to_string(level) + "_" + model.name);
    car.tag = "Car";
    car.layer = engine::kLayerLit;
    AddMesh(car, mesh, NewMaterial());
    const glm::vec3 lo = mesh->data.boundsMin;
    const glm::vec3 hi = mesh->data.boundsMax;
    car.AddComponent<engine::Rigidbody>().mass = 1.0f;
    auto& box = car.AddComponent<engine::BoxCollider>();
    box.center = (lo + hi) * 0.5f;
    box.size = hi - lo;
    car.AddComponent<GameCar>();
    return car;
}
}  // namespace

void BuildCarTemplates(SceneContext& ctx) {
    FishObject& fish = *ctx.scene.fishObject;
    MainCamera& main = *ctx.scene.mainCamera;
    // The ladder has one car per level; a table with more cars leaves the rest unused,
    // so the per-level lists keep their length and the championship's coin value its slot.
    const size_t levels = static_cast<size_t>(rules::kLevelCount);
    main.CarSpeed_List.assign(levels, 0);
    fish.FishEachCoinValue_List.assign(levels + 1, 0);
    for (size_t level = 0; level < levels; ++level) {
        const CarModel& model = ctx.content.cars[level];
        fish.LevelFishTemplate_List.push_back(
            &BuildCarTemplate(ctx.engine, model, ctx.assets.carMeshes[level], static_cast<int>(level)));
        main.CarSpeed_List[level] = model.speedRating;
        fish.FishEachCoinValue_List[level] = ctx.content.coinValues[level];
    }
    fish.FishEachCoinValue_List[levels] = ctx.content.coinValues.back();
}

// Every player car and celebration a run can ask for, made with the scene and hidden: a car
// change (in the championship a new pair of models every few hundred metres) then takes them
// from the pools instead of copying templates, and Bullet's bodies and shapes for them, in
// the middle of a run. Two of each model: a level drives its model beside the one below,
// and a car change there asks for both again while the old pair still shows. Two of each
// celebration, one for each car.
void BuildPlayerPools(SceneContext& ctx) {
    FishObject& fish = *ctx.scene.fishObject;
    for (size_t level = 0; level < fish.LevelFishTemplate_List.size(); ++level) {
        GameCar* left = fish.LevelCar_Get(static_cast<int>(level), true, true);
        GameCar* right = fish.LevelCar_Get(static_cast<int>(level), true, false);
        for (GameCar* car : {left, right}) {
            // Driving, its pose is written every frame: the road holds it up only after a crash.
            car->carRigidbody->ridesOverGround = true;
            car->ObjectSetActive(false);
            ctx.engine.physics().OrderOnFirstShow(car->gameObject());
        }
    }
    const glm::quat upward = engine::Euler(-90.0f, 0.0f, 0.0f);
    const std::pair<engine::GameObject*, std::vector<engine::ParticleSystem*>*> celebrations[] = {
        {fish.jumpParticle_Template_00, &fish.jumpParticleList_00},
        {fish.jumpParticle_Template_01, &fish.jumpParticleList_01},
        {fish.jumpParticle_Template_02, &fish.jumpParticleList_02},
    };
    for (const auto& [celebration, list] : celebrations) {
        if (!celebration) continue;
        for (int copy = 0; copy < 2; ++copy) {
            engine::GameObject& object = ctx.engine.Instantiate(*celebration, glm::vec3(0.0f), upward);
            if (auto* effect = object.GetComponent<engine::ParticleSystem>()) list->push_back(effect);
        }
    }
}

}  // namespace app
