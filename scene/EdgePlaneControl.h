#pragma once
// A model aeroplane: a spinning propeller and forward flight while its engine runs,
// the body steered with the arrow keys, A and D, its control surfaces following the
// keys, and S switching the smoke trail.
#include "engine/core/Component.h"
#include "engine/core/RememberedTurn.h"

#include <glm/gtc/quaternion.hpp>

#include <array>

#include <cstddef>
#include <cstdint>

namespace engine {
class GameObject;
class Transform;
}

class EdgePlaneControl : public engine::Behaviour<EdgePlaneControl> {
public:
    static constexpr float kPropellerDegreesPerSecond = 5000.0f;
    static constexpr float kFlightSpeed = 40.0f;         // units per second along the body's z
    static constexpr float kBodyDegreesPerSecond = 200.0f;
    static constexpr float kSurfaceDegreesPerSecond = 100.0f;

    bool propRunning = true;
    bool smokeIsOn = false;
    engine::GameObject* propOff = nullptr;
    engine::GameObject* propOn = nullptr;
    engine::GameObject* smoke = nullptr;
    engine::GameObject* WingFR = nullptr;
    engine::GameObject* WingFL = nullptr;
    engine::GameObject* WingBR = nullptr;
    engine::GameObject* WingBL = nullptr;
    engine::GameObject* tail = nullptr;
    engine::GameObject* plane = nullptr;

    void Start() override;
    void Update() override;

    // Whether a surface at `angle` degrees (in [0, 360)) about the axis it turns about may
    // still turn in the direction of `sign`: held, it swings out to its stop near 40 degrees
    // (35 coming back across zero); released, it swings home and stops within a step of level.
    static bool InBand(float angle, float sign, bool held);
    // True only where InBand(EulerAngle(q, axis), sign, held) is true, told from the
    // quaternion alone for a turn about that axis only; false means: read the angle.
    static bool SurelyInBand(const glm::quat& q, int axis, float sign, bool held);

    // Propeller; body per axis and direction; surface per axis and direction.
    enum TurnKind { kPropellerTurn, kBodyTurn, kSurfaceTurn = kBodyTurn + 6, kTurnKinds = kSurfaceTurn + 6 };

private:
    // One surface turn of the key table, its surfaces and band looked up once: the surface
    // turns about `axis` (with `alsoTurned`, the other back wing) while its angle is in the band.
    struct SurfaceStep {
        engine::Transform* surface;
        engine::Transform* alsoTurned;
        std::uint8_t axis, other1, other2;  // the quaternion's part about the axis, and the two others
        bool held;
        std::uint8_t turn;  // which of the frame's four surface turns (by axis and direction)
        float sign;
        float low, high;  // the band as limits on tan(angle / 2)
    };

    const glm::quat& TurnFor(int kind, int axis, float degrees);
    // The control surfaces' step for the keys held (bit k: the k-th key of the table).
    void TurnSurfaces(unsigned heldKeys, float degrees);
    // The steps of key k released, then held, in the table's order: slot 2k + held runs
    // steps_[firstStep_[slot]] up to steps_[firstStep_[slot + 1]].
    std::array<SurfaceStep, 16> steps_{};
    std::array<std::uint8_t, 13> firstStep_{};
    // The steps for the keys held last, in order: the keys change far less often than frames
    // pass, so the table is walked only when they do.
    std::array<SurfaceStep, 16> keySteps_{};
    std::size_t keyStepCount_ = 0;
    unsigned keyStepsHeld_ = ~0u;  // no key set yet
    // The turn of one step about one own axis: the frame time hardly changes, so neither do the turns.
    std::array<engine::RememberedTurn, kTurnKinds> turns_{};
};
