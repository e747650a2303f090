/*
 * Switches an effect's play clock on and off, and registers it with the engine while attached.
 */
#include "engine/particles/ParticleSystem.h"

#include "engine/core/Engine.h"

namespace engine {

void ParticleSystem::Play() {
    playing_ = true;
    // Playing again mid-run restarts the effect from zero.
    time_ = 0.0f;
}

void ParticleSystem::Stop() {
    playing_ = false;
    time_ = 0.0f;
}

void ParticleSystem::OnAttached(Engine& engine) { engine.particles().Add(this); }
void ParticleSystem::OnDetached(Engine& engine) { engine.particles().Remove(this); }

}  // namespace engine
