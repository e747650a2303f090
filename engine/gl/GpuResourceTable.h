#pragma once
// GPU copies of shared CPU resources (meshes, sprites), found again through the
// resource's own handle field. The table keeps a weak reference to each resource so
// that a freed one releases its GPU objects, and a handle left by another renderer
// (another GL context) is never mistaken for one of ours.
#include <memory>
#include <vector>

namespace engine {

template <class Resource>
class GpuResourceTable {
public:
    // The GPU copy for `key` if `handle` names a live entry of this table made for it.
    Resource* Find(unsigned handle, const void* key) {
        if (handle == 0 || handle > entries_.size()) return nullptr;
        Entry& e = entries_[handle - 1];
        if (e.key != key || e.owner.expired()) return nullptr;
        return &e.resource;
    }

    // Stores a new GPU copy and returns the handle to keep in the resource.
    template <class T>
    unsigned Insert(const std::shared_ptr<T>& owner, Resource resource) {
        Entry e{owner.get(), std::weak_ptr<const void>(owner), resource};
        if (!free_.empty()) {
            const unsigned slot = free_.back();
            free_.pop_back();
            entries_[slot] = std::move(e);
            return slot + 1;
        }
        entries_.push_back(std::move(e));
        return static_cast<unsigned>(entries_.size());
    }

    // Releases the GPU copies of resources that are gone.
    template <class Release>
    void Collect(Release&& release) {
        for (unsigned i = 0; i < entries_.size(); ++i) {
            Entry& e = entries_[i];
            if (e.key && e.owner.expired()) {
                release(e.resource);
                e = Entry{};
                free_.push_back(i);
            }
        }
    }

    template <class Release>
    void Clear(Release&& release) {
        for (Entry& e : entries_)
            if (e.key) release(e.resource);
        entries_.clear();
        free_.clear();
    }

    size_t liveCount() const { return entries_.size() - free_.size(); }

private:
    struct Entry {
        const void* key = nullptr;
        std::weak_ptr<const void> owner;
        Resource resource{};
    };
    std::vector<Entry> entries_;
    std::vector<unsigned> free_;
};

}  // namespace engine
