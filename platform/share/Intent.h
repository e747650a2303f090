#pragma once
// A share intent: an action, a type and extras in the order they were put, as the phone's
// intent class carries them. Names and values are the phone's own.
#include "platform/share/Uri.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform::share {

class Intent {
public:
    static constexpr const char* ACTION_SEND = "android.intent.action.SEND";
    static constexpr const char* EXTRA_SUBJECT = "android.intent.extra.SUBJECT";
    static constexpr const char* EXTRA_TITLE = "android.intent.extra.TITLE";
    static constexpr const char* EXTRA_TEXT = "android.intent.extra.TEXT";
    static constexpr const char* EXTRA_STREAM = "android.intent.extra.STREAM";

    struct Extra {
        std::string name;
        std::string text;        // a text extra
        std::optional<Uri> uri;  // a URI extra
    };

    void setAction(std::string action) { action_ = std::move(action); }
    void setType(std::string type) { type_ = std::move(type); }
    // A name put again replaces its value and keeps its place, as on the phone.
    void putExtra(const std::string& name, std::string text) { Put(Extra{name, std::move(text), std::nullopt}); }
    void putExtra(const std::string& name, const Uri& uri) { Put(Extra{name, {}, uri}); }

    const std::string& action() const { return action_; }
    const std::string& type() const { return type_; }
    const std::vector<Extra>& extras() const { return extras_; }
    const Extra* extra(const std::string& name) const {
        for (const Extra& e : extras_)
            if (e.name == name) return &e;
        return nullptr;
    }

private:
    void Put(Extra extra) {
        for (Extra& e : extras_)
            if (e.name == extra.name) {
                e = std::move(extra);
                return;
            }
        extras_.push_back(std::move(extra));
    }

    std::string action_;
    std::string type_;
    std::vector<Extra> extras_;
};

}  // namespace platform::share
