// World and local poses through parents, and the game's rotation helpers.
#include "engine/core/Engine.h"
#include "engine/core/MathUtil.h"
#include "engine/core/RememberedTurn.h"
#include "tests/engine/EngineChecks.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

using namespace engine;
using enginetest::ExpectVec;

namespace {

// Same rotation (q and -q are one rotation).
void ExpectSameRotation(const glm::quat& a, const glm::quat& b) {
    // For unit quaternions the dot product is the cosine of half the angle between them, and its
    // sign flips with q and -q, hence the absolute value. The tolerance lets through about half a
    // degree, so tests that need more compare bits instead.
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f);
}

// The parent is moved, turned and scaled at once, so a step left out or done in the wrong order
// changes the child's numbers. Tests that work out poses by hand count on the values in SetUp.
class TransformTest : public ::testing::Test {
protected:
    // Must stay the first member: the two references below are initialised by calling it, and
    // members are built in the order they are declared.
    Engine e{{.seed = 1}};
    GameObject& parent = e.CreateObject("Parent");
    GameObject& child = e.CreateObject("Child", &parent);

    void SetUp() override {
        parent.transform().SetPosition({1, 2, 3});
        parent.transform().SetRotation(Euler(0, 90, 0));
        parent.transform().SetLocalScale({2, 2, 2});
    }
};

}  // namespace

TEST_F(TransformTest, ChildWorldPoseComposesTheParentsScaleRotationAndPosition) {
    child.transform().SetLocalPosition({1, 0, 0});
    child.transform().SetLocalRotation(Euler(0, 45, 0));
    // Scaled to (2, 0, 0), turned by yaw 90 (+x goes to -z), then moved.
    ExpectVec(child.transform().position(), {1, 2, 1});
    // Both turns are about y, so they simply add: 90 + 45.
    EXPECT_NEAR(YawDegrees(child.transform().rotation()), 135.0f, 1e-3f);
    // A yaw turns +z toward +x, so the forward vector is (sin, 0, cos) of the angle.
    ExpectVec(child.transform().forward(), {std::sin(glm::radians(135.0f)), 0, std::cos(glm::radians(135.0f))});

    // The local origin with w = 1 picks up the matrix's translation, which must agree with
    // position().
    const glm::vec3 viaMatrix = glm::vec3(child.transform().localToWorld() * glm::vec4(0, 0, 0, 1));
    ExpectVec(viaMatrix, child.transform().position());
}

TEST_F(TransformTest, SettingTheWorldPoseUnderAParentSolvesTheLocalPose) {
    child.transform().SetPosition({5, 2, 3});
    child.transform().SetRotation(Euler(10, -30, 0));
    ExpectVec(child.transform().position(), {5, 2, 3});
    ExpectSameRotation(child.transform().rotation(), Euler(10, -30, 0));
    // (4, 0, 0) world offset: undo yaw 90 (-> (0, 0, 4)), undo the scale of 2.
    ExpectVec(child.transform().localPosition(), {0, 0, 2});
    // World is parent times local, so local is the inverse of the parent's rotation times the
    // world one; the order matters.
    ExpectSameRotation(child.transform().localRotation(), glm::inverse(Euler(0, 90, 0)) * Euler(10, -30, 0));

    // Moving the parent carries the child.
    parent.transform().Translate({0, 10, 0});
    // Only the parent is written, so the child's new height of 2 + 10 has to come from its
    // unchanged local pose.
    ExpectVec(child.transform().position(), {5, 12, 3});
}

// Two children start from the same local pose. One is moved by Translate, the other by reading and
// setting the world position, and their local positions must then match in every bit.
TEST_F(TransformTest, TranslateUnderAParentIsBitForBitAWorldMove) {
    // The same numbers as reading the world position and setting it moved, whether the
    // parent turns and scales or is only moved (zeros of either sign included).
    struct Case {
        const char* name;
        glm::vec3 parentPosition;
        glm::quat parentRotation;
        glm::vec3 local, delta;
    };
    const glm::quat none(1, 0, 0, 0);
    const Case cases[] = {
        {"turned and scaled", {1, 2, 3}, Euler(0, 90, 0), {1.3f, -0.7f, 2.9f}, {0.37f, -1.1f, 0.8f}},
        {"moved only", {0.1f, 1234.567f, -3.3f}, none, {1.3f, -0.7f, 2.9f}, {0.37f, -1.1f, 0.8f}},
        {"moved only, zeros", {-0.0f, 0.0f, 7.0f}, none, {-0.0f, 0.0f, -0.0f}, {0.0f, -0.0f, -7.0f}},
        {"moved only, far", {3e6f, -1e-7f, 0.0f}, none, {1e-3f, 5e5f, -0.0f}, {-2.5f, 1e-9f, 0.0f}},
    };
    for (const Case& c : cases) {
        GameObject& root = e.CreateObject("Root");
        root.transform().SetPosition(c.parentPosition);
        root.transform().SetRotation(c.parentRotation);
        // Only the turned case is scaled; the others keep a scale of one. The exact comparison
        // works because those cases hold a plain copy of `none`.
        if (c.parentRotation != none) root.transform().SetLocalScale({2, 2, 2});
        GameObject& moved = e.CreateObject("Moved", &root);
        GameObject& twin = e.CreateObject("Twin", &root);
        moved.transform().SetLocalPosition(c.local);
        twin.transform().SetLocalPosition(c.local);
        const std::uint32_t before = moved.transform().version();
        moved.transform().Translate(c.delta);
        twin.transform().SetPosition(twin.transform().position() + c.delta);
        // Translate counts as a single write, so the version rises by exactly one.
        EXPECT_EQ(moved.transform().version(), before + 1) << c.name;
        // Bits are compared because == would take 0.0 and -0.0 as equal.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(std::bit_cast<std::uint32_t>(moved.transform().localPosition()[i]),
                      std::bit_cast<std::uint32_t>(twin.transform().localPosition()[i]))
                << c.name << ", axis " << i;
    }
}

// The local numbers are kept, so the child jumps in the world: (0, 1, 0) under a parent at (0, 0,
// -10) becomes (0, 1, -10).
TEST_F(TransformTest, ReparentingKeepsTheLocalPose) {
    GameObject& other = e.CreateObject("Other");
    other.transform().SetPosition({0, 0, -10});
    child.transform().SetLocalPosition({0, 1, 0});
    child.SetParent(&other);
    EXPECT_EQ(child.parent(), &other);
    EXPECT_TRUE(parent.children().empty());
    ASSERT_EQ(other.children().size(), 1u);
    ExpectVec(child.transform().localPosition(), {0, 1, 0});
    ExpectVec(child.transform().position(), {0, 1, -10});
    // Without a parent the local pose is the world pose.
    child.SetParent(nullptr);
    ExpectVec(child.transform().position(), {0, 1, 0});
}

TEST(SiblingOrderTest, MovingToAPlaceKeepsTheOthersInOrder) {
    struct Case {
        // `to` is the place the child has after the move, counted with the child itself already
        // taken out. Moving 'a' from 0 to 3 gives b, c, d, a, e.
        std::size_t from, to;
        std::string order;
    };
    const Case cases[] = {
        {3, 1, "adbce"},  // forwards
        {0, 3, "bcdae"},  // backwards
        {2, 2, "abcde"},  // in place
        {1, 99, "acdeb"}, // past the end: last
    };
    for (const Case& c : cases) {
        Engine e{{.seed = 1}};
        GameObject& root = e.CreateObject("Root");
        for (const char* n : {"a", "b", "c", "d", "e"}) e.CreateObject(n, &root);
        // Refers to the object, not to its slot in the list, so it still names the same child
        // after the reorder.
        GameObject& moved = *root.children()[c.from];
        moved.SetSiblingIndex(c.to);
        std::string order;
        for (const GameObject* o : root.children()) order += o->name;
        EXPECT_EQ(order, c.order) << c.from << " to " << c.to;
        // The names are single letters, so a position in the string is a sibling index. For a
        // target of 99 this expects the real last index, 4.
        EXPECT_EQ(moved.SiblingIndex(), order.find(moved.name));
    }
}

// Only a change is asked for, not a step of one. Setting a world rotation, turning and changing
// the parent have to count as writes as well as setting the local position.
TEST_F(TransformTest, EveryWriteBumpsTheVersion) {
    auto& t = child.transform();
    std::uint32_t v = t.version();
    t.SetLocalPosition({1, 1, 1});
    EXPECT_NE(t.version(), v);
    v = t.version();
    t.SetRotation(Euler(0, 5, 0));
    EXPECT_NE(t.version(), v);
    v = t.version();
    t.Turn(Euler(0, 5, 0));
    EXPECT_NE(t.version(), v);
    v = t.version();
    // The local pose stays as it is here, but the world pose changes, so the version has to move
    // too.
    child.SetParent(nullptr);
    EXPECT_NE(t.version(), v);
}

// Turn is the product localRotation() * turn to the bit, for zeros of either sign, turns
// about one axis (whose other parts are zeros), values that round, and leaves its position,
// scale and parent alone; so is a child's world rotation, the parent's times its own.
TEST_F(TransformTest, TurnAndAChildsRotationAreTheQuaternionProductToTheBit) {
    // Zeros of both signs, exact and rounded values, and numbers so small that their products
    // underflow, such as 1e-30 times 1e-30.
    const float parts[] = {0.0f, -0.0f, 1.0f, -1.0f, 0.5f, 0.7071068f, -0.3f, 1e-30f, -2e-38f, 3.0f};
    std::vector<glm::quat> qs;
    for (int i = 0; i < 60; ++i) {
        // Steps through `parts` with a stride that grows from 3 to 8 over the blocks of ten. For i
        // = 0 the indices are 0, 3, 6, 9, which gives (0, -1, -0.3, 3). Many of these are not unit
        // length, so the checks below also fail if a rotation is normalised on the way.
        const auto at = [&](int k) { return parts[static_cast<size_t>((i * 7 + k * (i / 10 + 3)) % 10)]; };
        qs.emplace_back(at(0), at(1), at(2), at(3));
    }
    // The fixed seed makes a failure repeatable.
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> any(-1.0f, 1.0f);
    for (int i = 0; i < 200; ++i) qs.emplace_back(any(rng), any(rng), any(rng), any(rng));
    for (const glm::vec3 axis : {glm::vec3(1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1)})
        for (const float degrees : {2.0f, -2.0f, 0.0f, 179.0f, -90.0f}) qs.push_back(glm::angleAxis(glm::radians(degrees), axis));
    const glm::vec3 position = child.transform().localPosition(), scale = child.transform().localScale();
    // With no parent above it, the parent's world rotation is its local one, which the second
    // check below relies on.
    ASSERT_EQ(parent.transform().parent(), nullptr);
    // Compares bit patterns, since a zero of the wrong sign would pass ==.
    const auto sameBits = [](const glm::quat& a, const glm::quat& b) {
        for (int c = 0; c < 4; ++c)
            if (std::bit_cast<std::uint32_t>(a[c]) != std::bit_cast<std::uint32_t>(b[c])) return false;
        return true;
    };
    // There are 60 + 200 + 15 = 275 rotations. Each one is paired with every seventh, 40 of them,
    // which makes 11000 products.
    for (const glm::quat& start : qs)
        for (size_t k = 0; k < qs.size(); k += 7) {
            const glm::quat want = start * qs[k];
            child.transform().SetLocalRotation(start);
            child.transform().Turn(qs[k]);
            // ASSERT stops at the first bad pair instead of reporting thousands.
            ASSERT_TRUE(sameBits(child.transform().localRotation(), want))
                << "(" << start.w << " " << start.x << " " << start.y << " " << start.z << ") * (" << qs[k].w << " "
                << qs[k].x << " " << qs[k].y << " " << qs[k].z << ")";
            // The same product seen through the hierarchy: the left factor goes to the parent and
            // the right one to the child.
            parent.transform().SetLocalRotation(start);
            child.transform().SetLocalRotation(qs[k]);
            ASSERT_TRUE(sameBits(child.transform().rotation(), want))
                << "the world rotation under (" << start.w << " " << start.x << " " << start.y << " " << start.z << ")";
        }
    // Exact comparison: thousands of turns must not have touched the position at all.
    EXPECT_EQ(child.transform().localPosition(), position);
    EXPECT_EQ(child.transform().localScale(), scale);
    EXPECT_EQ(child.transform().parent(), &parent.transform());
}

// --- rotation helpers --------------------------------------------------------------------------

namespace {

// "Yaw90", "PitchMinus30": a case name part for a whole number of degrees.
std::string AngleName(const char* axis, float degrees) {
    // GoogleTest allows only letters, digits and underscores in a case name, so a minus sign is
    // spelled out: -120 on "Yaw" becomes "YawMinus120".
    const long d = std::lround(degrees);
    return axis + (d < 0 ? "Minus" + std::to_string(-d) : std::to_string(d));
}

void PrintVec(const glm::vec3& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }

}  // namespace

struct EulerCase {
    // In degrees, with x as pitch, y as yaw and z as roll, the order in which Euler takes them.
    glm::vec3 pitchYawRoll;
    glm::vec3 input;
    glm::vec3 expected;
};

// Named after the angles that are not zero, as Euler takes them: "Pitch30Yaw90".
std::string CaseName(const EulerCase& c) {
    // The input vector is not part of the name. Names must be unique within a suite, so two cases
    // with the same angles would clash.
    std::string name;
    if (c.pitchYawRoll.x != 0) name += AngleName("Pitch", c.pitchYawRoll.x);
    if (c.pitchYawRoll.y != 0) name += AngleName("Yaw", c.pitchYawRoll.y);
    if (c.pitchYawRoll.z != 0) name += AngleName("Roll", c.pitchYawRoll.z);
    return name.empty() ? "NoTurn" : name;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// EulerCase.
void PrintTo(const EulerCase& c, std::ostream* os) {
    *os << "pitch, yaw, roll ";
    PrintVec(c.pitchYawRoll, os);
    *os << " turns ";
    PrintVec(c.input, os);
    *os << " to ";
    PrintVec(c.expected, os);
}

class EulerConvention : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerConvention, RotatesAxesAsTheGameExpects) {
    const EulerCase c = GetParam();
    const glm::quat q = Euler(c.pitchYawRoll.x, c.pitchYawRoll.y, c.pitchYawRoll.z);
    ExpectVec(q * c.input, c.expected);
}

// The combined cases fix the order. Pitch 30 takes +z to (0, -0.5, 0.866), then yaw 90 carries the
// z part over to x. With yaw first, +z would land on +x, the pitch axis, and pitch would no longer
// move it.
INSTANTIATE_TEST_SUITE_P(
    Rotation, EulerConvention,
    ::testing::Values(
        // Positive yaw turns +z toward +x.
        EulerCase{{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},
        EulerCase{{0, -90, 0}, {0, 0, 1}, {-1, 0, 0}},
        EulerCase{{0, 180, 0}, {0, 0, 1}, {0, 0, -1}},
        // Positive pitch tips +z down.
        EulerCase{{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},
        EulerCase{{-30, 0, 0}, {0, 0, 1}, {0, 0.5f, 0.8660254f}},
        // Roll turns +x toward +y.
        EulerCase{{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
        // Pitch before yaw: a tilted nose then turns about the world's vertical.
        EulerCase{{30, 90, 0}, {0, 0, 1}, {0.8660254f, -0.5f, 0}},
        // Roll before pitch: +x rolls up to +y, which pitch then tips to +z.
        EulerCase{{90, 0, 90}, {1, 0, 0}, {0, 0, 1}}),
    [](const auto& info) { return CaseName(info.param); });

struct YawCase {
    float yaw;
    float pitch;
    // The yaw brought into -180 to 180; for a half turn either sign is accepted.
    float expected;
};

// "Yaw181", "YawMinus120PitchMinus40".
std::string CaseName(const YawCase& c) {
    return AngleName("Yaw", c.yaw) + (c.pitch != 0 ? AngleName("Pitch", c.pitch) : "");
}

void PrintTo(const YawCase& c, std::ostream* os) {
    *os << "yaw " << c.yaw << ", pitch " << c.pitch << " reads back as yaw " << c.expected;
}

class YawReadBack : public ::testing::TestWithParam<YawCase> {};

TEST_P(YawReadBack, LiesBetweenMinus180And180) {
    const YawCase c = GetParam();
    const float yaw = YawDegrees(Euler(c.pitch, c.yaw, 0));
    EXPECT_GE(yaw, -180.0f);
    EXPECT_LE(yaw, 180.0f);
    // -180 and 180 are the same heading and rounding decides which one comes back, so only the
    // size is compared.
    if (std::abs(c.expected) == 180.0f)
        EXPECT_NEAR(std::abs(yaw), 180.0f, 1e-3f);
    else
        EXPECT_NEAR(yaw, c.expected, 1e-3f);
    // Yaw must not leak into the pitch, even where the yaw itself wraps round.
    EXPECT_NEAR(PitchDegrees(Euler(c.pitch, c.yaw, 0)), c.pitch, 1e-3f);
}

// Yaws outside the range come back a full turn away: 181 - 360 = -179, 450 - 360 = 90, -270 + 360
// = 90.
INSTANTIATE_TEST_SUITE_P(Rotation, YawReadBack,
                         ::testing::Values(YawCase{0, 0, 0}, YawCase{90, 0, 90}, YawCase{-90, 0, -90},
                                           YawCase{179, 0, 179}, YawCase{181, 0, -179}, YawCase{270, 0, -90},
                                           YawCase{-270, 0, 90}, YawCase{450, 0, 90}, YawCase{180, 0, 180},
                                           YawCase{60, 25, 60}, YawCase{-120, -40, -120}),
                         [](const auto& info) { return CaseName(info.param); });

TEST(Rotation, NlerpClampsItsFactor) {
    const glm::quat a = Euler(0, 0, 0);
    const glm::quat b = Euler(0, 90, 0);
    ExpectSameRotation(Nlerp(a, b, -0.5f), a);
    ExpectSameRotation(Nlerp(a, b, 0.0f), a);
    ExpectSameRotation(Nlerp(a, b, 1.0f), b);
    ExpectSameRotation(Nlerp(a, b, 3.0f), b);
    EXPECT_NEAR(YawDegrees(Nlerp(a, b, 0.5f)), 45.0f, 1e-3f);
    // A plain mix of these two at 0.3 is only about 0.94 long, so the result has to be normalised.
    EXPECT_NEAR(glm::length(Nlerp(a, b, 0.3f)), 1.0f, 1e-5f);
}

// The quaternions for 170 and -170 have a negative dot product, so one must be negated before
// mixing; otherwise the halfway turn would be yaw 0.
TEST(Rotation, NlerpTakesTheShorterArc) {
    // 170 to -170 passes through 180, not through 0.
    const glm::quat mid = Nlerp(Euler(0, 170, 0), Euler(0, -170, 0), 0.5f);
    EXPECT_NEAR(std::abs(YawDegrees(mid)), 180.0f, 1e-3f);
    // The same with the second rotation given as its negative.
    const glm::quat mid2 = Nlerp(Euler(0, 10, 0), -Euler(0, 30, 0), 0.5f);
    // -Euler(0, 30, 0) is the same rotation as yaw 30, so halfway from 10 is still 20.
    EXPECT_NEAR(YawDegrees(mid2), 20.0f, 1e-3f);
}

TEST(Rotation, LerpClampsItsFactor) {
    const glm::vec3 a{0, 0, 0}, b{10, -10, 4};
    ExpectVec(Lerp(a, b, -1.0f), a);
    ExpectVec(Lerp(a, b, 0.25f), {2.5f, -2.5f, 1});
    ExpectVec(Lerp(a, b, 2.0f), b);
}

// One object answers the whole sequence, so a remembered result used for the wrong angle or axis
// differs from the freshly computed one.
TEST(Rotation, ARememberedTurnIsTheFreshTurnToTheBitAcrossChanges) {
    // One remembered turn asked in turn: the same again, a new angle, a new axis, the sign
    // of a zero angle, a longer axis, no axis, and back.
    struct Ask {
        float degrees;
        glm::vec3 axis;
    };
    const Ask asks[] = {{5, {0, 1, 0}},    {5, {0, 1, 0}}, {7.5f, {0, 1, 0}}, {7.5f, {1, 0, 0}}, {0.0f, {0, 0, -1}},
                        {-0.0f, {0, 0, -1}}, {30, {2, 2, 1}}, {30, {0, 0, 0}},  {30, {2, 2, 1}},  {5, {0, 1, 0}}};
    RememberedTurn turn;
    for (const Ask& a : asks) {
        const glm::quat* q = turn.Of(a.degrees, a.axis);
        const float length = glm::length(a.axis);
        // A zero axis has no direction, so Of answers null and there is nothing to compare. The
        // next ask checks that a real axis still works after that.
        if (length <= 0.0f) {
            EXPECT_EQ(q, nullptr);
            continue;
        }
        ASSERT_NE(q, nullptr);
        // The axis is divided by its length first, so (2, 2, 1), which is 3 long, is a valid
        // input. Matching to the bit means a remembered turn may not take a rounding shortcut.
        const glm::quat fresh = glm::angleAxis(glm::radians(a.degrees), a.axis / length);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(std::bit_cast<std::uint32_t>((*q)[i]), std::bit_cast<std::uint32_t>(fresh[i]))
                << a.degrees << " degrees, part " << i;
    }
    // About one unit axis the angle alone is compared, and the turn is Of()'s to the bit.
    RememberedTurn unit;
    // 0.0 and -0.0 compare equal, but the sine of half the angle keeps the sign, so the two turns
    // differ in their bits and must not be mistaken for each other.
    for (const float degrees : {5.0f, 5.0f, -5.0f, 0.0f, -0.0f, 359.0f, 5.0f}) {
        // The axis stays the same for this object on each call, as OfUnit does not notice a
        // different one.
        const glm::quat& q = unit.OfUnit(degrees, {0, 0, 1});
        // A new object has nothing remembered. The result is copied within the same expression,
        // while the temporary it comes from still exists.
        const glm::quat fresh = *RememberedTurn().Of(degrees, {0, 0, 1});
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(std::bit_cast<std::uint32_t>(q[i]), std::bit_cast<std::uint32_t>(fresh[i]))
                << degrees << " degrees about z, part " << i;
    }
}
