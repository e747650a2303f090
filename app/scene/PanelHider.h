#pragma once
// Lets a button hide the panel it sits on ("SetActive_False"), as the start panel's
// binding does when it starts the run.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace app {

class PanelHider : public engine::Behaviour<PanelHider> {
public:
    engine::GameObject* panel = nullptr;  // this object when unset
    void SetActive_False() { (panel ? *panel : gameObject()).SetActive(false); }
    std::span<const engine::Operation> Operations() const override {
        static const engine::Operation ops[] = {QM_OP(PanelHider, SetActive_False)};
        return ops;
    }
};

}  // namespace app
