#pragma once
// A test component that writes every step it receives into a shared log as
// "<label>:<Step>", so tests compare whole sequences. Hooks let a test act from
// inside a step; operations give delayed calls and buttons something to call.
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collision.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace enginetest {

using Log = std::vector<std::string>;

class Recorder : public engine::Behaviour<Recorder> {
public:
    Recorder() = default;
    Recorder(Log* l, std::string name) : log(l), label(std::move(name)) {}

    Log* log = nullptr;
    std::string label;
    int value = 0;  // carried into copies
    Recorder* cancelTarget = nullptr;

    int starts = 0, updates = 0, lateUpdates = 0, pings = 0;
    std::vector<std::int64_t> pingFrames;
    std::vector<int> picks;  // arguments of Pick calls
    std::vector<engine::Collision> collisions;

    std::function<void(Recorder&)> onStart, onUpdate, onLateUpdate, onPing;
    std::function<void(Recorder&, const engine::Collision&)> onCollision;

    void Start() override {
        ++starts;
        Write("Start");
        if (onStart) onStart(*this);
    }
    void Update() override {
        ++updates;
        Write("Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override {
        ++lateUpdates;
        Write("LateUpdate");
        if (onLateUpdate) onLateUpdate(*this);
    }
    void OnCollisionEnter(const engine::Collision& c) override {
        collisions.push_back(c);
        Write("Collision " + (c.gameObject ? c.gameObject->name : std::string("?")));
        if (onCollision) onCollision(*this, c);
    }
    void OnApplicationPause(bool paused) override { Write(paused ? "Pause true" : "Pause false"); }
    void OnApplicationQuit() override { Write("Quit"); }

    void Ping() {
        ++pings;
        pingFrames.push_back(gameObject().engine().frameCount());
        Write("Ping");
        if (onPing) onPing(*this);
    }
    void Pick(int argument) {
        picks.push_back(argument);
        Write("Pick " + std::to_string(argument));
    }
    void Unlisted() { Write("Unlisted"); }  // deliberately left out of the table
    void CancelTarget() {
        Write("CancelTarget");
        if (cancelTarget) cancelTarget->CancelInvoke();
    }

    std::span<const engine::Operation> Operations() const override {
        static const engine::Operation ops[] = {
            QM_OP(Recorder, Ping),
            QM_OP(Recorder, Pick),
            QM_OP(Recorder, CancelTarget),
        };
        return ops;
    }

    void Write(const std::string& step) {
        if (log) log->push_back(label + ":" + step);
    }
};

}  // namespace enginetest
