/*
 * Gives awake kinematic bodies their velocities, skipping Bullet's calculation where its result is
 * already known. saveKinematicState walks the world's objects, and SaveKinematic uses the body's
 * slot in saved_ either to restore stored velocities or to let Bullet compute them and record the
 * outcome.
 */
#include "engine/physics/KinematicVelocityWorld.h"

#include <bit>
#include <cstdint>

namespace engine {

namespace {

// Compares bits because == would take 0.0 and -0.0 as equal. The unused w is left out.
bool SameBits(const btVector3& a, const btVector3& b) {
    return __builtin_bit_cast(std::uint32_t, a.x()) == __builtin_bit_cast(std::uint32_t, b.x()) &&
           __builtin_bit_cast(std::uint32_t, a.y()) == __builtin_bit_cast(std::uint32_t, b.y()) &&
           __builtin_bit_cast(std::uint32_t, a.z()) == __builtin_bit_cast(std::uint32_t, b.z());
}
bool SameBits(const btMatrix3x3& a, const btMatrix3x3& b) {
    return SameBits(a[0], b[0]) && SameBits(a[1], b[1]) && SameBits(a[2], b[2]);
}
bool SameBits(const btTransform& a, const btTransform& b) {
    return SameBits(a.getOrigin(), b.getOrigin()) && SameBits(a.getBasis(), b.getBasis());
}

using Saved = KinematicVelocityWorld::Saved;

// Bullet's own save, or the velocities it gave last time for the same rotation.
void SaveKinematic(std::vector<Saved>& saved, btRigidBody& body, btScalar timeStep) {
    const int slot = body.getUserIndex();
    // A motion state can supply a new pose inside Bullet's save, so the poses compared below would
    // not settle the result.
    if (slot < 0 || static_cast<size_t>(slot) >= saved.size() || timeStep == btScalar(0) || body.getMotionState()) {
        body.saveKinematicState(timeStep);
        return;
    }
    Saved& s = saved[static_cast<size_t>(slot)];
    // Taken before Bullet's save, which copies the current pose over the interpolation pose and
    // would make the two match every time.
    const bool still = SameBits(body.getWorldTransform(), body.getInterpolationWorldTransform());
    if (still && s.valid && s.timeStep == timeStep && SameBits(s.basis, body.getWorldTransform().getBasis())) {
        body.setLinearVelocity(s.linear);
        body.setAngularVelocity(s.angular);
        body.setInterpolationLinearVelocity(s.linear);
        body.setInterpolationAngularVelocity(s.angular);
        return;
    }
    body.saveKinematicState(timeStep);
    // Velocities from a moving step depend on both poses and are not reusable. A body moved in
    // step 1 and then left alone is computed again in step 2 and reused from step 3.
    s.valid = still;
    s.basis = body.getWorldTransform().getBasis();
    s.timeStep = timeStep;
    s.linear = body.getLinearVelocity();
    s.angular = body.getAngularVelocity();
}

}  // namespace

void KinematicVelocityWorld::saveKinematicState(btScalar timeStep) {
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btRigidBody* body = btRigidBody::upcast(m_collisionObjects[i]);
        if (body && body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
            SaveKinematic(saved_, *body, timeStep);
    }
}

}  // namespace engine
