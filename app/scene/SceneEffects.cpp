// Particle effects: the celebration templates of the pools, the two cars' smoke and the
// crash explosion, each with a seed of its own so a seeded game plays them the same.
#include "app/scene/SceneContext.h"
#include "engine/core/Engine.h"
#include "engine/core/MathUtil.h"
#include "engine/particles/ParticleSystem.h"
#include "pools/FishObject.h"
#include "run/MainCamera.h"

#include <cstdint>
#include <string>

namespace app {

namespace {
engine::ParticleSystem& BuildEffect(engine::GameObject& o, const EffectDesc& d, std::uint32_t seed) {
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
    const glm::vec3 c0 = d.colors.empty() ? glm::vec3(1.0f) : d.colors.front();
    const glm::vec3 c1 = d.colors.empty() ? glm::vec3(1.0f) : d.colors.back();
    p.startColor = glm::vec4(c0, 1.0f);
    p.endColor = glm::vec4(c1, 0.0f);
    p.seed = seed;
    return p;
}
}  // namespace

void BuildEffects(SceneContext& ctx) {
    const EffectTables& fx = ctx.content.effects;
    FishObject& fish = *ctx.scene.fishObject;
    MainCamera& main = *ctx.scene.mainCamera;

    engine::GameObject* celebration[3] = {nullptr, nullptr, nullptr};
    for (int k = 0; k < 3; ++k) {
        engine::GameObject& t = ctx.engine.CreateAsset("jumpParticle_" + std::to_string(k));
        BuildEffect(t, fx.celebrations[static_cast<size_t>(k)], 11u + static_cast<std::uint32_t>(k));
        celebration[k] = &t;
    }
    fish.jumpParticle_Template_00 = celebration[0];
    fish.jumpParticle_Template_01 = celebration[1];
    fish.jumpParticle_Template_02 = celebration[2];

    // Emitters spray along their +z; these are tipped to spray upward. The smoke's emitter
    // sits on a child, since the run turns the smoke object with its car every frame.
    const glm::quat upward = engine::Euler(-90.0f, 0.0f, 0.0f);
    auto smoke = [&](const char* name, std::uint32_t seed, engine::GameObject*& object,
                     engine::ParticleSystem*& system) {
        engine::GameObject& o = ctx.engine.CreateObject(name);
        engine::GameObject& emitter = ctx.engine.CreateObject("Emitter", &o);
        emitter.transform().SetLocalRotation(upward);
        object = &o;
        system = &BuildEffect(emitter, fx.smoke, seed);
    };
    smoke("Smoke_Particle_00", 21u, main.Smoke_Particle_Object_00, main.Smoke_Particle_System_00);
    smoke("Smoke_Particle_01", 22u, main.Smoke_Particle_Object_01, main.Smoke_Particle_System_01);
    engine::GameObject& explosion = ctx.engine.CreateObject("Explosion");
    explosion.transform().SetRotation(upward);
    main.Explosion_Particle_System = &BuildEffect(explosion, fx.explosion, 31u);
}

}  // namespace app
