#pragma once
// The preference store kept in memory only: what an engine uses when no store is
// given (tests and tools that never need their settings again). Same rules as the
// file store: Save marks every change saved, a value read with the other kind's
// getter gives the default.
#include "engine/prefs/PreferenceStore.h"

#include <map>
#include <set>
#include <string>
#include <variant>

namespace engine {

class MemoryPreferenceStore final : public PreferenceStore {
public:
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const override;
    void SetInt(std::string_view key, std::int32_t value) override;
    std::string GetString(std::string_view key, std::string_view defaultValue) const override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void Save() override { unsaved_ = false; }
    bool HasUnsavedChanges() const override { return unsaved_; }

private:
    using Value = std::variant<std::int32_t, std::string>;
    void Set(std::string_view key, Value value);

    std::map<std::string, Value, std::less<>> entries_;
    bool unsaved_ = false;
};

}  // namespace engine
