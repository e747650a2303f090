#pragma once
// Bullet works out each kinematic body's velocity from its last two poses in every step (the
// rotation between them as an axis and angle, a good part of its step). Code places them
// with both poses the same, and then the answer depends on the rotation alone: it is kept per
// body and reused while the rotation stays, so it is bit for bit what Bullet would compute.
#include <btBulletDynamicsCommon.h>

#include <cstddef>
#include <vector>

namespace engine {

class KinematicVelocityWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    // Bodies carry their slot as user index; room for that many, grown while the scene is built.
    void ReserveSlots(std::size_t n) {
        if (saved_.size() < n) saved_.resize(n);
    }

    // Per slot: the rotation Bullet last saved the body at and the velocities it gave.
    struct Saved {
        btMatrix3x3 basis;
        btScalar timeStep = 0;
        btVector3 linear, angular;
        bool valid = false;
    };

protected:
    void saveKinematicState(btScalar timeStep) override;

private:
    std::vector<Saved> saved_;
};

}  // namespace engine
