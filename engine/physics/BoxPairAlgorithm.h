#pragma once
// A body on its box (kinematic, static) against one on its compound (dynamic): the two boxes
// met as Bullet meets two compounds of one box each, so contacts come out as they did when
// every body was a compound (a point on the box, kept in the box's own frame, may differ in the
// last bit: nothing moves differently for it). Bullet's nested compound algorithms hand the pair's second body to
// the box test first and keep one manifold for it, made with the pair, dropped when the boxes'
// bounds part and made again when they meet; this does the same without the nesting.
#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>

namespace engine {

class BoxPairAlgorithm : public btActivatingCollisionAlgorithm {
public:
    BoxPairAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* w0,
                     const btCollisionObjectWrapper* w1);
    ~BoxPairAlgorithm() override;

    void processCollision(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1,
                          const btDispatcherInfo& info, btManifoldResult* out) override;
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override;
    void getAllContactManifolds(btManifoldArray& manifolds) override;

    // Registered with the dispatcher for box against compound, both ways round.
    struct CreateFunc : btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                       const btCollisionObjectWrapper* w0,
                                                       const btCollisionObjectWrapper* w1) override;
    };

private:
    void Open(const btCollisionObject* first, const btCollisionObject* second);
    void Close();

    btPersistentManifold* manifold_ = nullptr;
};

}  // namespace engine
