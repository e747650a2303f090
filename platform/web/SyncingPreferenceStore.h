#pragma once
// The preference store of the browser build: every save of the SQLite file is followed by
// writing the app folder to IndexedDB, so a reload, or a browser that ends the page
// without warning, opens where the player was.
#include "engine/prefs/PreferenceStore.h"

#include <memory>

namespace platform::web {

class SyncingPreferenceStore final : public engine::PreferenceStore {
public:
    explicit SyncingPreferenceStore(std::shared_ptr<engine::PreferenceStore> inner) : inner_(std::move(inner)) {}
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const override {
        return inner_->GetInt(key, defaultValue);
    }
    void SetInt(std::string_view key, std::int32_t value) override { inner_->SetInt(key, value); }
    std::string GetString(std::string_view key, std::string_view defaultValue) const override {
        return inner_->GetString(key, defaultValue);
    }
    void SetString(std::string_view key, std::string_view value) override { inner_->SetString(key, value); }
    bool HasKey(std::string_view key) const override { return inner_->HasKey(key); }
    void DeleteKey(std::string_view key) override { inner_->DeleteKey(key); }
    void Save() override;
    bool HasUnsavedChanges() const override { return inner_->HasUnsavedChanges(); }

private:
    std::shared_ptr<engine::PreferenceStore> inner_;
};

}  // namespace platform::web
