/*
 * Finds the contacts between two bodies that each carry one box, directly or as a compound's first
 * child. Each processCollision call reduces both bodies to a box and a world pose, compares their
 * bounds, then runs Bullet's box-box detector into manifold_. That manifold is the state kept
 * between calls: Open asks the dispatcher for it, Close gives it back, and it is null while the
 * pair has none.
 */
#include "engine/physics/BoxPairAlgorithm.h"

#include <BulletCollision/CollisionDispatch/btBoxBoxDetector.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include <new>

namespace engine {

// Bullet's algorithm pool hands out blocks the size of its own largest algorithm.
static_assert(sizeof(BoxPairAlgorithm) <= sizeof(btCompoundCollisionAlgorithm));

namespace {

struct Placed {
    const btBoxShape* box;
    btTransform transform;
};

// The box and where it is: a compound's one child placed as Bullet places it. Inline, as
// it was inside the class: called apart, each pose comes back through memory.
inline Placed Place(const btCollisionObjectWrapper& w) {
    const btCollisionShape* shape = w.getCollisionShape();
    if (!shape->isCompound()) return Placed{static_cast<const btBoxShape*>(shape), w.getWorldTransform()};
    const auto* compound = static_cast<const btCompoundShape*>(shape);
    // The child's pose applies first, then the body's: a child at (0, 1, 0) in an unturned body at
    // (10, 0, 0) lands at (10, 1, 0). The casts are unchecked, so child 0 must exist and be a box.
    return Placed{static_cast<const btBoxShape*>(compound->getChildShape(0)),
                  w.getWorldTransform() * compound->getChildTransform(0)};
}

inline bool Overlap(const Placed& a, const Placed& b) {
    btVector3 minA, maxA, minB, maxB;
    a.box->getAabb(a.transform, minA, maxA);
    b.box->getAabb(b.transform, minB, maxB);
    return TestAabbAgainstAabb2(minA, maxA, minB, maxB);
}

}  // namespace

BoxPairAlgorithm::BoxPairAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* w0,
                                   const btCollisionObjectWrapper* w1)
    : btActivatingCollisionAlgorithm(ci, w0, w1) {
    Open(w0->getCollisionObject(), w1->getCollisionObject());
}

BoxPairAlgorithm::~BoxPairAlgorithm() { Close(); }

void BoxPairAlgorithm::processCollision(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1,
                                        const btDispatcherInfo& info, btManifoldResult* out) {
    // Points kept from earlier calls are brought to the new poses before the bounds are tested.
    // The result then lets go of the manifold, as Close below may release it.
    if (manifold_ && manifold_->getNumContacts()) {
        // Once for each level of compound it stood for.
        out->setPersistentManifold(manifold_);
        out->refreshContactPoints();
        out->refreshContactPoints();
        out->setPersistentManifold(nullptr);
    }
    const Placed a = Place(*w0), b = Place(*w1);
    if (!Overlap(a, b)) {
        Close();
        return;
    }
    if (!manifold_) Open(w0->getCollisionObject(), w1->getCollisionObject());
    if (!manifold_) return;
    out->setShapeIdentifiersA(-1, 0);
    out->setShapeIdentifiersB(-1, 0);
    out->setPersistentManifold(manifold_);
    btDiscreteCollisionDetectorInterface::ClosestPointInput input;
    input.m_maximumDistanceSquared = BT_LARGE_FLOAT;
    // The second body goes in as A, in the poses and in the detector's boxes alike, to match Open,
    // which lists it first in the manifold.
    input.m_transformA = b.transform;
    input.m_transformB = a.transform;
    btBoxBoxDetector detector(b.box, a.box);
    detector.getClosestPoints(input, *out, info.m_debugDraw);
    out->refreshContactPoints();
}

btScalar BoxPairAlgorithm::calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                                 btManifoldResult*) {
    return btScalar(1);
}

void BoxPairAlgorithm::getAllContactManifolds(btManifoldArray& manifolds) {
    if (manifold_) manifolds.push_back(manifold_);
}

btCollisionAlgorithm* BoxPairAlgorithm::CreateFunc::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                                             const btCollisionObjectWrapper* w0,
                                                                             const btCollisionObjectWrapper* w1) {
    void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(BoxPairAlgorithm));
    // Built in the dispatcher's block, so it must end by a destructor call and the block's return
    // to the dispatcher, not by delete.
    return new (memory) BoxPairAlgorithm(ci, w0, w1);
}

void BoxPairAlgorithm::Open(const btCollisionObject* first, const btCollisionObject* second) {
    // A refused pair, such as a riding body on ground (1 | 2 = 3), leaves manifold_ null;
    // processCollision then asks again on each call while the bounds overlap.
    if (m_dispatcher->needsCollision(second, first)) manifold_ = m_dispatcher->getNewManifold(second, first);
}

void BoxPairAlgorithm::Close() {
    if (manifold_) m_dispatcher->releaseManifold(manifold_);
    // Null makes a second Close do nothing and lets processCollision open afresh.
    manifold_ = nullptr;
}

}  // namespace engine
