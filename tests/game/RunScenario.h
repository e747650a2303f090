#pragma once
// Staging helpers for run tests on the whole scene: placing traffic cars by hand,
// blocking a player car, watching for the run's end, and reading a car's model.
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "pools/FishObject.h"
#include "run/GameCar.h"
#include "run/MainCamera.h"
#include "tests/support/SceneFixture.h"
#include "ui/Game_Continue_Menu.h"
#include "ui/Game_Result_Menu.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <string>

class RunScenario : public SceneFixture {
protected:
    static constexpr float kFrame = 0.02f;
    static constexpr float kLane00Left = -7.7f;
    static constexpr float kLane00Right = -2.6f;
    static constexpr float kLane01Left = 2.6f;
    static constexpr float kLane01Right = 7.7f;

    static int FramesIn(float seconds) { return static_cast<int>(seconds / kFrame + 0.5f); }

    GameCar& PlayerCar(bool left) { return left ? *main().GameCar_00 : *main().GameCar_01; }
    glm::vec3 PlayerPosition(bool left) { return PlayerCar(left).transform().position(); }
    float RearZ() { return std::min(PlayerPosition(true).z, PlayerPosition(false).z); }

    // A traffic car of a stream, taken from the table and put at `position`.
    GameCar& TrafficAt(bool stream00, glm::vec3 position, int slot = 0) {
        GameCar* car = fish().RunningCar_Get(slot, stream00);
        car->transform().SetPosition(position);
        return *car;
    }

    // A traffic car of the car's own stream overlapping its nose: the next physics step
    // reports the contact.
    GameCar& BlockCar(bool left) {
        const glm::vec3 p = PlayerPosition(left);
        return TrafficAt(left, glm::vec3(p.x, 0.6f, p.z + 3.0f));
    }

    // Blocks a player car and runs the frame of the crash; returns the clock at that frame.
    double CrashCar(bool left) {
        BlockCar(left);
        const double t = engine().time();
        Frames(1);
        return t;
    }

    // Takes the current player cars out of the physics world, so long runs are not cut
    // short by the traffic they meet.
    void GhostPlayerCars() {
        for (bool left : {true, false}) PlayerCar(left).gameObject().GetComponent<engine::BoxCollider>()->enabled = false;
    }

    int EndedRuns() { return scene().continueMenu->endedRuns; }
    // The run's end opened the continue offer or, with no continue to offer, the result screen.
    bool RunEndScreenShown() {
        return scene().continueMenu->ActiveStateGet() || scene().resultMenu->ActiveStateGet();
    }

    // Frames until the run's end arrives; returns the clock at the frame it came in, or a
    // negative value when it did not within maxFrames.
    double TimeOfEnd(int maxFrames) {
        const int before = EndedRuns();
        for (int i = 0; i < maxFrames; ++i) {
            const double t = engine().time();
            Frames(1);
            if (EndedRuns() != before) return t;
        }
        return -1.0;
    }

    // The level whose model this car was made from (the model templates are named
    // "Car_<level>_<name>").
    static int ModelOf(const GameCar& car) {
        const std::string& name = car.gameObject().name;
        return std::stoi(name.substr(4, name.find('_', 4) - 4));
    }
};
