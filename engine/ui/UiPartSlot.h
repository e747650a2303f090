#pragma once
// Keeping GameObject::UiParts: each slot holds what GetComponent of its type gives. New
// components come last in the object's list, so only an empty slot takes one; a leaving one
// hands its slot to the next of its type. Templates are never attached, so for them the
// lookup searches as before.
#include "engine/core/GameObject.h"

namespace engine::uipart {

template <class T>
void Attached(T*& slot, T& component) {
    if (!slot) slot = &component;
}

template <class T>
void Detached(const GameObject& object, T*& slot, const T& component) {
    if (slot == &component) slot = object.GetComponentOtherThan<T>(&component);
}

template <class T>
T* Find(const GameObject& object, T* slot) {
    return object.isAsset() ? object.GetComponent<T>() : slot;
}

}  // namespace engine::uipart
