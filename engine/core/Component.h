#pragma once
// Base of everything attached to a game object. Public fields hold the settings;
// the engine calls the steps below while the object is active in the hierarchy.
#include "engine/core/Operation.h"

#include <memory>
#include <span>
#include <string_view>

namespace engine {

class Engine;
class GameObject;
class Transform;
struct Collision;

class Component {
public:
    Component() = default;
    Component(const Component& other) : enabled(other.enabled) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    bool isActiveAndEnabled() const;

    virtual void Start() {}
    // The base steps note that they were not overridden, so the frame loop stops calling them.
    virtual void Update() { hasUpdate_ = false; }
    virtual void LateUpdate() { hasLateUpdate_ = false; }
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnApplicationPause(bool) {}
    virtual void OnApplicationQuit() {}

    // Operations reachable by name from delayed calls and button bindings.
    virtual std::span<const Operation> Operations() const { return {}; }

    // Runs the named operation after `seconds`. Throws std::invalid_argument for a name
    // the component does not offer.
    void Invoke(std::string_view operation, float seconds);
    // Drops every pending delayed call of this component.
    void CancelInvoke();
    bool IsInvoking() const;

    // A fresh copy for Instantiate (not attached, not started).
    virtual std::unique_ptr<Component> Clone() const = 0;

    bool enabled = true;

protected:
    // Engine-side registration hooks (physics bodies, particles, audio, cameras...).
    virtual void OnAttached(Engine&) {}
    virtual void OnDetached(Engine&) {}

private:
    friend class GameObject;
    friend class Engine;
    GameObject* owner_ = nullptr;
    bool started_ = false;
    bool destroyed_ = false;
    bool hasUpdate_ = true;
    bool hasLateUpdate_ = true;
    bool startQueued_ = false;  // waiting in the engine's start queue
};

// CRTP helper that supplies Clone() through the copy constructor.
template <class Derived, class Base = Component>
class Behaviour : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace engine
