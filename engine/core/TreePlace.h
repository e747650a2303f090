#pragma once
// Following a reference into a copied tree: components that point at objects inside
// their own template use this to point at the same objects of their copy.
#include "engine/core/GameObject.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace engine {

// The object of `copyRoot`'s tree at the place `target` has in `originalRoot`'s tree;
// `target` itself when it lies outside that tree (it is shared, not copied).
inline GameObject* SamePlaceIn(const GameObject& originalRoot, GameObject& copyRoot, GameObject* target) {
    constexpr int kMaxDepth = 16;
    std::array<std::size_t, kMaxDepth> path{};
    int depth = 0;
    const GameObject* o = target;
    for (; o && o != &originalRoot; o = o->parent()) {
        const GameObject* p = o->parent();
        if (!p || depth == kMaxDepth) return target;
        const auto& siblings = p->children();
        path[static_cast<std::size_t>(depth++)] =
            static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), o) - siblings.begin());
    }
    if (!o) return target;
    GameObject* g = &copyRoot;
    for (int i = depth - 1; i >= 0 && g; --i) {
        const std::size_t index = path[static_cast<std::size_t>(i)];
        g = index < g->children().size() ? g->children()[index] : nullptr;
    }
    return g;
}

template <class T>
T* SamePlaceIn(const GameObject& originalRoot, GameObject& copyRoot, T* target) {
    if (!target) return nullptr;
    GameObject* g = SamePlaceIn(originalRoot, copyRoot, &target->gameObject());
    if (g == &target->gameObject()) return target;
    return g ? g->template GetComponent<T>() : nullptr;
}

}  // namespace engine
