#pragma once
// Base of everything attached to a game object. Public fields hold the settings;
// the engine calls the steps below while the object is active in the hierarchy.
#include "engine/core/Operation.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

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
    Transform& transform() const { return *transform_; }
    bool isActiveAndEnabled() const;
    // Destroyed and waiting to be removed from its object at the end of the frame.
    bool destroyed() const { return destroyed_; }

    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnApplicationPause(bool) {}
    virtual void OnApplicationQuit() {}

    // Operations reachable by name from delayed calls and button bindings.
    virtual std::span<const Operation> Operations() const { return {}; }

    // Runs the named operation after `seconds`. Throws std::invalid_argument for a name
    // the component does not offer.
    void Invoke(std::string_view operation, float seconds);
    // Invoke<&MainCamera::GameEnd_Set>(seconds): the same by member, so that a misspelt name
    // does not compile. Throws std::invalid_argument, naming the member, when the member is
    // not in this component's table.
    template <auto M>
    void Invoke(float seconds) {
        Schedule(FindOperation<M>(Operations()), detail::MemberName<M>(), seconds);
    }
    // Drops every pending delayed call of this component.
    void CancelInvoke();
    bool IsInvoking() const;

    // A fresh copy for Instantiate (not attached, not started).
    virtual std::unique_ptr<Component> Clone() const = 0;

    // Reads and converts like a bool. Every write, changing the value or not, is counted by the
    // engine that owns the component, so that a system keeping its own copy of many components'
    // flags (physics, in every step) reads theirs again only after its engine's count moved.
    // Another engine's writes (tests run several in one process) are not counted there.
    class EnabledFlag {
    public:
        EnabledFlag(bool on) : on_(on) {}
        // A new component's flag: counted once the component joins an engine.
        EnabledFlag(const EnabledFlag& other) : on_(other.on_) {}
        EnabledFlag& operator=(bool on) {
            on_ = on;
            if (writes_) ++*writes_;
            return *this;
        }
        EnabledFlag& operator=(const EnabledFlag& other) { return *this = other.on_; }
        operator bool() const { return on_; }

    private:
        friend class Engine;
        std::uint32_t* writes_ = nullptr;  // the owning engine's count; none before it joins one
        bool on_;
    };
    // The flag's padding holds the bools below: the component stays as small as it was.
    [[no_unique_address]] EnabledFlag enabled = true;

private:
    // Its object's activeInHierarchy(), kept by the object: beside `enabled`, so that the
    // frame's step lists test a component on one line.
    bool ownerActive_ = false;
    bool started_ = false;
    bool destroyed_ = false;
    bool hasUpdate_ = true;  // both set from OverriddenSteps() when attached
    bool hasLateUpdate_ = true;
    bool startQueued_ = false;  // waiting in the engine's start queue
    bool stepsWhileFrozen_ = false;  // set from OverriddenSteps() when attached

public:
    // The class name, for error messages.
    std::string typeName() const;

protected:
    // Engine-side registration hooks (physics bodies, particles, audio, cameras...).
    virtual void OnAttached(Engine&) {}
    virtual void OnDetached(Engine&) {}

    // Which per-frame steps the class overrides; only those enter the engine's step lists.
    // whileFrozen: they go on while the game's clock is held (Engine::SetFrozenBy).
    struct Steps {
        bool update = true;
        bool lateUpdate = true;
        bool whileFrozen = false;
    };
    virtual Steps OverriddenSteps() const { return {}; }

private:
    friend class GameObject;
    friend class Engine;
    void Schedule(const Operation* op, std::string_view name, float seconds);
    GameObject* owner_ = nullptr;
    Transform* transform_ = nullptr;  // owner_'s, for the many per-frame reads
    std::uint64_t creation_ = 0;  // the engine's count at registration: the step lists' order
};

namespace detail {
// A class that declares `static constexpr bool kStepsWhileFrozen = true;`.
template <class T>
constexpr bool StepsWhileFrozen() {
    if constexpr (requires { T::kStepsWhileFrozen; })
        return T::kStepsWhileFrozen;
    else
        return false;
}
}  // namespace detail

// CRTP helper that supplies Clone() through the copy constructor, and tells the engine
// which steps Derived overrides: a step Derived (or a base below Component) declares
// has a member type of that class rather than of Component. A class whose own work is not
// the game's (a widget scrolling, an overlay counting down) declares
// `static constexpr bool kStepsWhileFrozen = true;` to step while the game's clock is held.
template <class Derived, class Base = Component>
class Behaviour : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }

protected:
    Component::Steps OverriddenSteps() const override {
        return {!std::is_same_v<decltype(&Derived::Update), void (Component::*)()>,
                !std::is_same_v<decltype(&Derived::LateUpdate), void (Component::*)()>,
                detail::StepsWhileFrozen<Derived>()};
    }
};

}  // namespace engine
