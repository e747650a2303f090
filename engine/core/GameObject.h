#pragma once
// A node of the scene: name, tag, layer, active flag, children, transform, components.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Engine;
class UiElement;
class Canvas;
class ScrollRect;

// Aligned to a cache line, with what the frame reads first: the transform fills line 0
// (physics, cameras and cars read poses and versions), the flags, the parent and the
// widget parts line 1 (the pointer test and physics); names and the rest come after.
class alignas(64) GameObject {
    Transform transform_;
    bool active_ = true;
    bool activeInHierarchy_ = true;
    bool asset_ = false;
    bool destroyed_ = false;
    int collidersBelow_ = 0;

public:
    // The widget, canvas and scroll view on this object: for each, what GetComponent would
    // give. The UI walks look them up on every object they pass, where a search costs a cast
    // per component, so the UI classes keep these as they attach and detach.
    struct UiParts {
        Canvas* canvas = nullptr;
        ScrollRect* scrollRect = nullptr;
        // The widgets on the object in the order of its components, the first kListed of them
        // (an image with its button is the common pair), so the pointer test needs no casts;
        // elementCount counts all.
        static constexpr int kListed = 3;
        UiElement* elements[kListed] = {};
        int elementCount = 0;
        // The first widget: what GetComponent<UiElement> gives.
        UiElement* element() const { return elementCount > 0 ? elements[0] : nullptr; }
    };

private:
    UiParts uiParts_;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;

public:
    GameObject(Engine& engine, std::string name, bool asset);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return active_; }
    // This object and every one above it active. Kept as objects are shown, hidden and
    // moved, since physics asks it of every body each step.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Showing an object lets the components under it that never started start next frame.
    // Inline: callers set the state an object is already in every frame, which costs no call.
    void SetActive(bool active) {
        if (active_ != active) ChangeActive(active);
    }
    bool CompareTag(std::string_view t) const { return tag == t; }

    // Assets are templates for Instantiate: they are never updated, drawn or simulated.
    bool isAsset() const { return asset_; }

    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    // The local pose stays as it was, so the object moves with its new parent.
    void SetParent(GameObject* parent);
    // The place among the parent's children, which is the UI's drawing order (later on top).
    std::size_t SiblingIndex() const;
    // Moves to that place (clamped to the last); the others keep their order. Allocates nothing.
    void SetSiblingIndex(std::size_t index);

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        Attach(std::move(c));
        return ref;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }

    const UiParts& uiParts() const { return uiParts_; }
    UiParts& uiParts() { return uiParts_; }

    // GetComponent<T>() as it will be once `leaving` is gone.
    template <class T>
    T* GetComponentOtherThan(const Component* leaving) const {
        for (const auto& c : components_)
            if (!c->destroyed_ && c.get() != leaving)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    Engine& engine() const { return *engine_; }

    // Colliders in the simulation on this object and under it, kept by the physics world: a
    // show, hide or re-parent of an object without any concerns no body, and is not told.
    int collidersBelow() const { return collidersBelow_; }
    // Counts `n` more (or fewer) on this object and every object above it.
    void AddCollidersBelow(int n);

private:
    friend class Engine;
    void ChangeActive(bool active);
    void Attach(std::unique_ptr<Component> c);
    // Works activeInHierarchy out again here and, where it changed, below; tells the components.
    void RefreshActiveInHierarchy();

    Engine* engine_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
