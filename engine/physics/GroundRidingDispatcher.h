#pragma once
// Bullet's dispatcher, leaving out the contacts between a body riding over the ground
// (Rigidbody::ridesOverGround, marked on its Bullet body while it rides) and the ground's
// colliders (BoxCollider::ground): their broadphase pair stays, so the contacts are worked out
// from the step after the mark goes, wherever the body is then.
#include <btBulletCollisionCommon.h>

namespace engine {

class GroundRidingDispatcher : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;

    // A Bullet body's second user index: what it is to the ground.
    static constexpr int kRiding = 1;
    static constexpr int kGround = 2;

    static void SetRiding(btCollisionObject& body, bool riding) { body.setUserIndex2(riding ? kRiding : 0); }
    static bool Riding(const btCollisionObject& body) { return body.getUserIndex2() == kRiding; }
    static void SetGround(btCollisionObject& body, bool ground) { body.setUserIndex2(ground ? kGround : 0); }

    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        const int pair = a->getUserIndex2() | b->getUserIndex2();
        if (pair == (kRiding | kGround)) return false;
        return btCollisionDispatcher::needsCollision(a, b);
    }
};

}  // namespace engine
