#pragma once
// The app's current screen on the phone, which starts intents.
#include "platform/share/Intent.h"

namespace platform::share {

class Activity {
public:
    virtual ~Activity() = default;
    virtual void startActivity(const Intent& intent) = 0;
};

}  // namespace platform::share
