/*
 * Keeps an object's derived state in step as it is shown, hidden, moved in the tree or given
 * components. ChangeActive and SetParent both settle the inherited active flag down the subtree
 * first, so that physics and the queue of Starts are told once the flags agree. Collider counts
 * travel the other way, up the parent chain. Assets keep their flags too but are never registered
 * or queued for a Start.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <utility>

namespace engine {

GameObject::GameObject(Engine& engine, std::string n, bool asset)
    : transform_(*this), asset_(asset), name(std::move(n)), engine_(&engine) {}

GameObject::~GameObject() = default;

void GameObject::ChangeActive(bool active) {
    active_ = active;
    RefreshActiveInHierarchy();
    if (asset_) return;
    ++engine_->activationEpoch_;
    if (collidersBelow_ > 0) engine_->physics().NoteShownOrHidden(*this);
    if (active) engine_->QueueStarts(*this);
}

void GameObject::SetParent(GameObject* parent) {
    if (parent_ == parent) return;
    // The count leaves the old chain while parent_ still leads there. With 2 colliders moved from
    // A to B, A and its ancestors lose 2, B and its ancestors gain 2, and a shared ancestor ends
    // unchanged. The new parent must not lie below this object, or the walk up would never end.
    if (parent_) parent_->AddCollidersBelow(-collidersBelow_);
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->AddCollidersBelow(collidersBelow_);
    transform_.parent_ = parent ? &parent->transform_ : nullptr;
    if (parent_) parent_->children_.push_back(this);
    RefreshActiveInHierarchy();
    ++transform_.version_;
    ++engine_->activationEpoch_;
    ++engine_->parentEpoch_;
    if (collidersBelow_ > 0) engine_->physics().NoteShownOrHidden(*this);
    // Moved out from under a hidden parent: what never started may start now.
    if (!asset_ && activeInHierarchy()) engine_->QueueStarts(*this);
}

std::size_t GameObject::SiblingIndex() const {
    if (!parent_) return 0;
    const auto& siblings = parent_->children_;
    return static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void GameObject::SetSiblingIndex(std::size_t index) {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    const auto from = siblings.begin() + static_cast<std::ptrdiff_t>(SiblingIndex());
    const auto to = siblings.begin() + static_cast<std::ptrdiff_t>(std::min(index, siblings.size() - 1));
    // Moving A to 2 in A B C D rotates the first three to give B C A D; moving D to 1 gives A D B
    // C.
    if (from < to) std::rotate(from, from + 1, to + 1);
    else if (to < from) std::rotate(to, from, from + 1);
}

void GameObject::RefreshActiveInHierarchy() {
    const bool now = active_ && (!parent_ || parent_->activeInHierarchy_);
    // Unchanged here, unchanged below: the components and the subtree already agree.
    if (now == activeInHierarchy_) return;
    // Set before the recursion, because each child reads its parent's flag.
    activeInHierarchy_ = now;
    for (auto& c : components_) c->ownerActive_ = activeInHierarchy_;
    for (GameObject* child : children_) child->RefreshActiveInHierarchy();
}

void GameObject::AddCollidersBelow(int n) {
    for (GameObject* o = this; o; o = o->parent_) o->collidersBelow_ += n;
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    c->owner_ = this;
    c->transform_ = &transform_;
    c->ownerActive_ = activeInHierarchy_;
    // Taken before the move, which leaves c null; the owner links above are in place before the
    // engine sees the component.
    Component& ref = *c;
    components_.push_back(std::move(c));
    if (!asset_) engine_->Register(ref);
}

}  // namespace engine
