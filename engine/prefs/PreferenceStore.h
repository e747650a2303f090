#pragma once
// Integers and strings by key, read once when the store opens and kept in memory.
// Set and Delete change memory only; Save makes every change since the last save
// durable at once. A value read with the other kind's getter gives the default.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;

    virtual std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const = 0;
    virtual void SetInt(std::string_view key, std::int32_t value) = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue) const = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual bool HasKey(std::string_view key) const = 0;
    virtual void DeleteKey(std::string_view key) = 0;

    // Writes all unsaved changes together or none of them; throws PreferenceError
    // on failure and keeps the changes for the next attempt.
    virtual void Save() = 0;
    // Whether anything changed since the last successful save.
    virtual bool HasUnsavedChanges() const = 0;
};

}  // namespace engine
