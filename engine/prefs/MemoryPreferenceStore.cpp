/*
 * Keeps integers and strings in one map of variants and answers every lookup from it. Both setters
 * go through Set, which raises the unsaved flag only when the map really changes, and DeleteKey
 * raises it only when it removed an entry.
 */
#include "engine/prefs/MemoryPreferenceStore.h"

namespace engine {

std::int32_t MemoryPreferenceStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
    const auto it = entries_.find(key);
    if (it == entries_.end()) return defaultValue;
    // get_if gives null when the key holds a string, so the wrong kind reads as the default
    // instead of throwing.
    const auto* v = std::get_if<std::int32_t>(&it->second);
    return v ? *v : defaultValue;
}

std::string MemoryPreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto it = entries_.find(key);
    if (it == entries_.end()) return std::string(defaultValue);
    const auto* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(defaultValue);
}

void MemoryPreferenceStore::SetInt(std::string_view key, std::int32_t value) { Set(key, value); }
void MemoryPreferenceStore::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

void MemoryPreferenceStore::Set(std::string_view key, Value value) {
    const auto it = entries_.find(key);
    if (it == entries_.end()) {
        entries_.emplace(std::string(key), std::move(value));
        // The variant comparison below covers kind as well as value: string "1" over integer 1 is
        // a change, integer 1 over 1 is not.
        unsaved_ = true;
    } else if (it->second != value) {
        it->second = std::move(value);
        unsaved_ = true;
    }
}

bool MemoryPreferenceStore::HasKey(std::string_view key) const { return entries_.find(key) != entries_.end(); }

void MemoryPreferenceStore::DeleteKey(std::string_view key) {
    const auto it = entries_.find(key);
    if (it == entries_.end()) return;
    entries_.erase(it);
    unsaved_ = true;
}

}  // namespace engine
