// Instantiate copies of object trees, assets, Destroy, lookups.
#include "engine/core/Engine.h"
#include "engine/core/MathUtil.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "tests/engine/EngineChecks.h"
#include "tests/engine/Recorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace engine;
using enginetest::ExpectVec;
using enginetest::Log;
using enginetest::Recorder;

namespace {

// A car-like template: a tagged root with a collider and body, a hidden child
// and a grandchild, each with a recorder.
class InstantiateTest : public ::testing::Test {
protected:
    // Members are initialised in declaration order and the references below are built from the
    // engine, so it has to come before them.
    Engine e{{.seed = 5}};
    Log log;
    GameObject& asset = e.CreateAsset("Car");
    GameObject& wheel = e.CreateObject("Wheel", &asset);  // children of assets are assets
    // Created after the wheel on purpose of order: the tests reach the wheel as children()[0] and
    // the light as children()[1].
    GameObject& light = e.CreateObject("Light", &asset);
    GameObject& bulb = e.CreateObject("Bulb", &light);

    void SetUp() override {
        asset.tag = "Player";
        asset.layer = 8;
        asset.AddComponent<BoxCollider>().size = {2, 1, 4};
        asset.AddComponent<Rigidbody>().mass = 3.0f;
        Recorder& r = asset.AddComponent<Recorder>(&log, "car");
        r.value = 17;
        wheel.tag = "Wheel";
        wheel.layer = 9;
        wheel.transform().SetLocalPosition({1, 0, 2});
        wheel.transform().SetLocalRotation(Euler(0, 90, 0));
        wheel.transform().SetLocalScale({0.5f, 0.5f, 0.5f});
        wheel.AddComponent<Recorder>(&log, "wheel");
        // Only the light is switched off. The bulb keeps its own flag, so its silence in the log
        // shows that a hidden parent holds back its children.
        light.SetActive(false);
        bulb.AddComponent<Recorder>(&log, "bulb");
    }
};

}  // namespace

TEST_F(InstantiateTest, CopiesTheWholeTreeWithComponentsTagsLayersFlagsAndLocalPoses) {
    EXPECT_TRUE(asset.isAsset());
    EXPECT_TRUE(wheel.isAsset());
    GameObject& copy = e.Instantiate(asset, {10, 0, 0}, Euler(0, 90, 0));

    EXPECT_FALSE(copy.isAsset());
    EXPECT_EQ(copy.name, "Car");
    EXPECT_EQ(copy.tag, "Player");
    EXPECT_EQ(copy.layer, 8);
    ExpectVec(copy.transform().position(), {10, 0, 0});
    ASSERT_EQ(copy.children().size(), 2u);

    GameObject& w = *copy.children()[0];
    EXPECT_EQ(w.name, "Wheel");
    EXPECT_FALSE(w.isAsset());
    EXPECT_EQ(w.parent(), &copy);
    EXPECT_EQ(w.tag, "Wheel");
    EXPECT_EQ(w.layer, 9);
    ExpectVec(w.transform().localPosition(), {1, 0, 2});
    ExpectVec(w.transform().localScale(), {0.5f, 0.5f, 0.5f});
    EXPECT_NEAR(YawDegrees(w.transform().localRotation()), 90.0f, 1e-3f);
    // The root turned +z toward +x: the wheel's local (1, 0, 2) lands at (2, 0, -1) from the root.
    ExpectVec(w.transform().position(), {12, 0, -1});
    // The root's 90 degrees and the wheel's own 90 add up to a half turn, which may read back as
    // 180 or -180, hence the absolute value.
    EXPECT_NEAR(std::abs(YawDegrees(w.transform().rotation())), 180.0f, 1e-3f);

    GameObject& l = *copy.children()[1];
    EXPECT_FALSE(l.activeSelf());
    ASSERT_EQ(l.children().size(), 1u);
    EXPECT_EQ(l.children()[0]->name, "Bulb");

    Recorder* r = copy.GetComponent<Recorder>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->value, 17);
    EXPECT_EQ(r->label, "car");
    // The copied component has to point at its new owner; a plain member copy would leave it
    // attached to the asset.
    EXPECT_EQ(&r->gameObject(), &copy);
    EXPECT_EQ(r->starts, 0) << "a copy is not started until its first frame";
    ASSERT_NE(copy.GetComponent<Rigidbody>(), nullptr);
    EXPECT_FLOAT_EQ(copy.GetComponent<Rigidbody>()->mass, 3.0f);
    ASSERT_NE(copy.GetComponent<BoxCollider>(), nullptr);
    EXPECT_EQ(copy.GetComponent<BoxCollider>()->size, glm::vec3(2, 1, 4));
    // Equal sizes alone would also hold if both objects shared one collider, so the addresses are
    // compared too.
    EXPECT_NE(copy.GetComponent<BoxCollider>(), asset.GetComponent<BoxCollider>());
}

TEST_F(InstantiateTest, CopyRunsLikeASceneObjectWhileTheAssetNeverDoes) {
    GameObject& copy = e.Instantiate(asset, {0, 5, 0}, glm::quat(1, 0, 0, 0));
    e.Step();
    // The order of steps between different objects is not what this test checks. Sorting removes
    // it, and the expected list is therefore written alphabetically.
    std::sort(log.begin(), log.end());
    EXPECT_EQ(log, (Log{"car:LateUpdate", "car:Start", "car:Update", "wheel:LateUpdate", "wheel:Start",
                        "wheel:Update"}))
        << "the hidden light's bulb waits, the asset stays still";
    EXPECT_EQ(asset.GetComponent<Recorder>()->starts, 0);
    EXPECT_EQ(e.physics().bodiesInWorld(), 1u) << "only the copy is simulated";
    EXPECT_LT(copy.transform().position().y, 5.0f) << "the copy's body falls";
    EXPECT_EQ(asset.transform().position(), glm::vec3(0.0f));
    EXPECT_EQ(e.Find("Car"), &copy) << "Find sees scene objects, not assets";
}

TEST_F(InstantiateTest, CopyIsIndependentOfItsOriginalAndOfOtherCopies) {
    GameObject& first = e.Instantiate(asset, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    // The second copy is made from the first, not from the asset, and before the first is edited.
    // This covers copying a scene object and shows that later edits do not leak in either
    // direction.
    GameObject& second = e.Instantiate(first, {5, 0, 0}, glm::quat(1, 0, 0, 0));
    first.children()[0]->transform().SetLocalPosition({9, 9, 9});
    first.children()[0]->tag = "Changed";
    first.GetComponent<Recorder>()->value = 99;
    first.children()[1]->SetActive(true);

    EXPECT_EQ(wheel.transform().localPosition(), glm::vec3(1, 0, 2));
    EXPECT_EQ(wheel.tag, "Wheel");
    EXPECT_EQ(asset.GetComponent<Recorder>()->value, 17);
    EXPECT_FALSE(light.activeSelf());
    EXPECT_EQ(second.children()[0]->transform().localPosition(), glm::vec3(1, 0, 2));
    EXPECT_EQ(second.GetComponent<Recorder>()->value, 17);
    EXPECT_FALSE(second.children()[1]->activeSelf());

    // Taken just before the removal, so the check below depends on the difference alone: car,
    // wheel, light and bulb make 4.
    const size_t before = e.liveObjectCount();
    e.Destroy(first);
    // Destroy only marks the tree; the count drops once a frame has run.
    e.Step();
    EXPECT_EQ(e.liveObjectCount(), before - 4);
    EXPECT_EQ(asset.children().size(), 2u);
    ASSERT_EQ(second.children().size(), 2u);
    EXPECT_NE(second.GetComponent<Recorder>(), nullptr);
}

TEST_F(InstantiateTest, CopyUnderAParentTakesTheWorldPoseGiven) {
    GameObject& holder = e.CreateObject("Holder");
    holder.transform().SetPosition({0, 0, 100});
    // The holder is moved and turned so that world and local poses differ. Were the given pose
    // taken as local, (1, 2, 3) would turn to (-3, 2, 1) and land at (-3, 2, 101), with a yaw of
    // -45 instead of 45.
    holder.transform().SetRotation(Euler(0, -90, 0));
    GameObject& copy = e.Instantiate(asset, {1, 2, 3}, Euler(0, 45, 0), &holder);
    EXPECT_EQ(copy.parent(), &holder);
    EXPECT_FALSE(copy.isAsset());
    ExpectVec(copy.transform().position(), {1, 2, 3});
    EXPECT_NEAR(YawDegrees(copy.transform().rotation()), 45.0f, 1e-3f);
}

TEST(Destroy, RemovesTheObjectTreeAtTheEndOfTheFrame) {
    Engine e({.seed = 5});
    Log log;
    GameObject& root = e.CreateObject("Root");
    GameObject& child = e.CreateObject("Child", &root);
    child.AddComponent<Recorder>(&log, "child");
    GameObject& keep = e.CreateObject("Keep");
    GameObject& keptChild = e.CreateObject("KeptChild", &keep);
    // A collider without a Rigidbody still counts as one body in the physics world, as the check
    // after the first step shows.
    keptChild.AddComponent<BoxCollider>();
    e.Step();
    ASSERT_EQ(e.liveObjectCount(), 4u);
    EXPECT_EQ(e.physics().bodiesInWorld(), 1u);

    // Two cases in one frame: a root that takes its child along, and a child whose parent stays
    // and must drop it from its list.
    e.Destroy(root);
    e.Destroy(keptChild);
    EXPECT_EQ(e.Find("Root"), nullptr) << "gone for lookups at once";
    // Clears the steps of the first frame, so anything in the log afterwards comes from an object
    // already destroyed.
    log.clear();
    e.Step();
    EXPECT_TRUE(log.empty()) << "a destroyed object takes no more steps";
    // Of the four objects, Root, Child and KeptChild are gone and only Keep is left.
    EXPECT_EQ(e.liveObjectCount(), 1u);
    EXPECT_EQ(e.physics().bodiesInWorld(), 0u);
    EXPECT_TRUE(keep.children().empty());
    e.Destroy(keep);
    e.Destroy(keep);  // twice is harmless
    e.Step();
    EXPECT_EQ(e.liveObjectCount(), 0u);
}

TEST(Destroy, RemovesOneComponentAndLeavesTheRest) {
    Engine e({.seed = 5});
    Log log;
    GameObject& o = e.CreateObject("O");
    o.AddComponent<BoxCollider>();
    // Two components of the same type on one object: GetComponent has to skip the first once it is
    // destroyed, even though it has not been removed yet.
    Recorder& first = o.AddComponent<Recorder>(&log, "first");
    o.AddComponent<Recorder>(&log, "second");
    e.Step();
    e.Destroy(first);
    EXPECT_EQ(o.GetComponent<Recorder>()->label, "second") << "a destroyed component is not found";
    log.clear();
    e.Step();
    // There is no Start here, because the second recorder already had its Start in the frame
    // before the log was cleared.
    EXPECT_EQ(log, (Log{"second:Update", "second:LateUpdate"}));
    // Three components were added; the collider and the second recorder remain.
    EXPECT_EQ(o.components().size(), 2u);
    EXPECT_EQ(e.liveObjectCount(), 1u);

    // Destroying the collider must take its body out of the physics world while the object itself
    // lives on with one component.
    e.Destroy(*o.GetComponent<BoxCollider>());
    e.Step();
    EXPECT_EQ(e.physics().bodiesInWorld(), 0u);
    EXPECT_EQ(o.components().size(), 1u);
}
