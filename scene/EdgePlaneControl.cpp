#include "scene/EdgePlaneControl.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Transform.h"

#include <array>
#include <cmath>

namespace {

using Surface = engine::GameObject* EdgePlaneControl::*;

constexpr glm::vec3 kAxes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

// One control surface's turn: `surface` (and `alsoMoved`, the other back wing) turn about
// `axis` in the direction of `sign` while `surface`'s angle about that axis is in its band.
struct SurfaceTurn {
    Surface surface;
    Surface alsoMoved;
    int axis;
    float sign;
};

// One key: the body's turn while it is held, and what its surfaces do held and released.
struct KeyRow {
    engine::Key key;
    int bodyAxis;
    float bodySign;
    std::array<SurfaceTurn, 2> held;
    std::array<SurfaceTurn, 2> released;
};

constexpr Surface kNone = nullptr;
constexpr SurfaceTurn kNoTurn{kNone, kNone, 0, 0.0f};
constexpr Surface FR = &EdgePlaneControl::WingFR, FL = &EdgePlaneControl::WingFL,
                  BR = &EdgePlaneControl::WingBR, BL = &EdgePlaneControl::WingBL, Tail = &EdgePlaneControl::tail;

// held/released by falling/rising sign, as kBands below lists them.
constexpr int BandIndex(bool held, float sign) { return (held ? 0 : 2) + (sign < 0 ? 0 : 1); }

constexpr std::array<KeyRow, 6> kKeys{{
    {engine::Key::Up, 0, +1, {{{BR, BL, 0, -1}, kNoTurn}}, {{{BR, BL, 0, +1}, kNoTurn}}},
    {engine::Key::Down, 0, -1, {{{BR, BL, 0, +1}, kNoTurn}}, {{{BR, BL, 0, -1}, kNoTurn}}},
    {engine::Key::Left, 2, +1, {{{FR, kNone, 0, -1}, {FL, kNone, 0, +1}}}, {{{FL, kNone, 0, -1}, {FR, kNone, 0, +1}}}},
    {engine::Key::Right, 2, -1, {{{FL, kNone, 0, -1}, {FR, kNone, 0, +1}}}, {{{FR, kNone, 0, -1}, {FL, kNone, 0, +1}}}},
    {engine::Key::A, 1, -1, {{{Tail, kNone, 1, +1}, kNoTurn}}, {{{Tail, kNone, 1, -1}, kNoTurn}}},
    {engine::Key::D, 1, +1, {{{Tail, kNone, 1, -1}, kNoTurn}}, {{{Tail, kNone, 1, +1}, kNoTurn}}},
}};

// The keys alone, in the table's order: every frame reads all six, and a row spans most of a
// cache line, so reading the keys from the rows would touch six lines for six bytes.
constexpr auto kKeyList = [] {
    std::array<engine::Key, kKeys.size()> keys{};
    for (size_t k = 0; k < kKeys.size(); ++k) keys[k] = kKeys[k].key;
    return keys;
}();

// Inlined: several run every frame, and a call costs about as much as the product.
[[gnu::always_inline]] inline void TurnOwn(engine::GameObject* o, const glm::quat& turn) {
    if (!o) return;
    o->transform().Turn(turn);
}

// The cache entry of a body or surface turn: one per axis and direction.
int BodyKind(int first, int axis, float sign) { return first + axis * 2 + (sign < 0 ? 1 : 0); }

void Show(engine::GameObject* o, bool shown) {
    if (o) o->SetActive(shown);
}

}  // namespace

bool EdgePlaneControl::InBand(float angle, float sign, bool held) {
    if (held) return sign < 0 ? (angle <= 40.0f || angle >= 325.0f) : (angle >= 322.0f || angle <= 35.0f);
    return sign < 0 ? (angle <= 40.0f || angle >= 359.0f) : (angle >= 322.0f || angle <= 1.0f);
}

namespace {
// The bands above as signed degrees, each end drawn half a degree inward, and as limits on
// tan(angle / 2): a turn of a degrees about one axis alone has parts w and q_axis with
// q_axis / w = tan(a / 2), and its Euler angle about that axis is a up to rounding far
// below half a degree.
struct Band {
    float low, high;
};
Band TanLimits(float lowDegrees, float highDegrees) {
    constexpr float kInward = 0.5f;
    return {std::tan(glm::radians(lowDegrees + kInward) * 0.5f), std::tan(glm::radians(highDegrees - kInward) * 0.5f)};
}

// held/released by falling/rising sign: [-35, 40], [-38, 35], [-1, 40], [-38, 1].
const std::array<Band, 4> kBands{TanLimits(-35.0f, 40.0f), TanLimits(-38.0f, 35.0f), TanLimits(-1.0f, 40.0f),
                                 TanLimits(-38.0f, 1.0f)};
}  // namespace

namespace {
// SurelyInBand for the band b, the quaternion given as its part w, its part about the axis
// and the two others; inlined into the frame's loop.
[[gnu::always_inline]] inline bool SurelyIn(float qw, float a, float other1, float other2, const Band& b) {
    // Both other parts zero (either sign) in one test: a sum of sizes is zero only then.
    if (!(std::fabs(other1) + std::fabs(other2) == 0.0f)) return false;
    // Near unit length only: the reading assumes it, and off it the margin may not hold.
    const float norm2 = qw * qw + a * a;
    if (!(norm2 > 0.999f && norm2 < 1.001f)) return false;
    // q and -q are the same turn; take the one with w > 0 (a w near zero is a turn near 180).
    const float w = qw >= 0.0f ? qw : -qw;
    const float t = qw >= 0.0f ? a : -a;
    if (!(w > 0.5f)) return false;
    return t >= w * b.low && t <= w * b.high;
}

// The quaternion's other two parts for a turn about `axis` (glm keeps x, y, z, w in this order).
constexpr std::uint8_t OtherAxis1(int axis) { return axis == 0 ? 1 : 0; }
constexpr std::uint8_t OtherAxis2(int axis) { return axis == 2 ? 1 : 2; }
}  // namespace

bool EdgePlaneControl::SurelyInBand(const glm::quat& q, int axis, float sign, bool held) {
    return SurelyIn(q.w, q[axis], q[OtherAxis1(axis)], q[OtherAxis2(axis)],
                    kBands[static_cast<size_t>(BandIndex(held, sign))]);
}

const glm::quat& EdgePlaneControl::TurnFor(int kind, int axis, float degrees) {
    // Each kind keeps its own axis, of unit length.
    return turns_[static_cast<size_t>(kind)].OfUnit(degrees, kAxes[axis]);
}

namespace {
// The angle read the long way, for the rare surface the quick test cannot place; kept out
// of line so that the frame's loop keeps its values in registers.
[[gnu::noinline, gnu::cold]] bool InBandByAngle(const glm::quat& q, int axis, float sign, bool held) {
    return EdgePlaneControl::InBand(engine::EulerAngle(q, axis), sign, held);
}
}  // namespace

void EdgePlaneControl::Start() {
    // The table's surface turns for this aeroplane, in the table's order; a surface that is
    // not there has none.
    size_t count = 0;
    for (size_t k = 0; k < kKeys.size(); ++k) {
        for (const bool held : {false, true}) {
            firstStep_[2 * k + (held ? 1 : 0)] = static_cast<std::uint8_t>(count);
            for (const SurfaceTurn& turn : held ? kKeys[k].held : kKeys[k].released) {
                if (!turn.surface || !(this->*turn.surface)) continue;
                engine::GameObject* also = turn.alsoMoved ? this->*turn.alsoMoved : nullptr;
                const Band& band = kBands[static_cast<size_t>(BandIndex(held, turn.sign))];
                steps_[count++] = {&(this->*turn.surface)->transform(),
                                   also ? &also->transform() : nullptr,
                                   static_cast<std::uint8_t>(turn.axis),
                                   OtherAxis1(turn.axis),
                                   OtherAxis2(turn.axis),
                                   held,
                                   static_cast<std::uint8_t>(BodyKind(0, turn.axis, turn.sign)),
                                   turn.sign,
                                   band.low,
                                   band.high};
            }
        }
    }
    firstStep_.back() = static_cast<std::uint8_t>(count);
    keyStepsHeld_ = ~0u;  // the table changed: pick the steps again
}

void EdgePlaneControl::TurnSurfaces(unsigned heldKeys, float degrees) {
    if (heldKeys != keyStepsHeld_) {
        keyStepsHeld_ = heldKeys;
        keyStepCount_ = 0;
        for (size_t k = 0; k < kKeys.size(); ++k) {
            const size_t slot = 2 * k + ((heldKeys >> k) & 1u);
            for (size_t i = firstStep_[slot]; i < firstStep_[slot + 1]; ++i) keySteps_[keyStepCount_++] = steps_[i];
        }
    }
    // The four surface turns (x and y, each way), worked out on their first use this frame.
    std::array<const glm::quat*, 4> surfaceTurns{};
    for (size_t i = 0; i < keyStepCount_; ++i) {
        const SurfaceStep& step = keySteps_[i];
        const glm::quat& local = step.surface->localRotation();
        if (!SurelyIn(local.w, local[step.axis], local[step.other1], local[step.other2], {step.low, step.high}) &&
            !InBandByAngle(local, step.axis, step.sign, step.held))
            continue;
        const glm::quat*& q = surfaceTurns[step.turn];
        if (!q) q = &TurnFor(kSurfaceTurn + step.turn, step.axis, step.sign * degrees);
        step.surface->Turn(*q);
        if (step.alsoTurned) step.alsoTurned->Turn(*q);
    }
}

void EdgePlaneControl::Update() {
    engine::Engine& engine = engine::Engine::Current();
    const float t = engine.deltaTime();
    if (propRunning) {
        Show(propOff, false);
        Show(propOn, true);
        TurnOwn(propOn, TurnFor(kPropellerTurn, 1, kPropellerDegreesPerSecond * t));
        if (plane) plane->transform().Translate(plane->transform().forward() * (kFlightSpeed * t));
    } else {
        Show(propOff, true);
        Show(propOn, false);
    }

    const engine::Input& input = engine.input();
    const float r = kBodyDegreesPerSecond * t;
    unsigned heldKeys = 0;
    // The body's turns first, in the table's order; the surfaces' turns never read the body.
    for (size_t k = 0; k < kKeys.size(); ++k) {
        if (!input.GetKey(kKeyList[k])) continue;
        const KeyRow& row = kKeys[k];
        heldKeys |= 1u << k;
        TurnOwn(plane, TurnFor(BodyKind(kBodyTurn, row.bodyAxis, row.bodySign), row.bodyAxis, row.bodySign * r));
    }
    TurnSurfaces(heldKeys, kSurfaceDegreesPerSecond * t);

    if (input.GetKeyDown(engine::Key::S)) {
        smokeIsOn = !smokeIsOn;
        Show(smoke, smokeIsOn);
    }
}
