#pragma once
// What the game needs of the phone to share: its current activity, and content URIs for
// the app's own files from the file provider. Calls are made on the main thread.
#include "platform/share/Activity.h"
#include "platform/share/File.h"
#include "platform/share/Uri.h"

#include <string>

namespace platform::share {

class ShareBridge {
public:
    virtual ~ShareBridge() = default;
    virtual Activity& currentActivity() = 0;
    // The URI under which other apps may read `file`, from the provider named `authority`.
    virtual Uri getUriForFile(Activity& activity, const std::string& authority, const File& file) = 0;
    // Whether the share the activity last started went out with nothing on screen to say
    // so, as on a desktop, which has no share sheet: the game then says so itself. A phone's
    // share sheet shows itself.
    virtual bool wentOutUnseen() const { return false; }
};

}  // namespace platform::share
