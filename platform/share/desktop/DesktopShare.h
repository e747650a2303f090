#pragma once
// The desktop stand-in for the phone's share sheet: a started intent goes into the outbox
// folder inside the app's own folder, and, when asked for, the file manager opens on the
// new entry. The file provider hands out URIs for the files inside the app's folder.
#include "platform/share/ShareBridge.h"
#include "platform/share/desktop/FolderOpener.h"
#include "platform/share/desktop/Outbox.h"

#include <filesystem>
#include <optional>
#include <string>

namespace platform::share {

struct DesktopShareSettings {
    // Open the file manager on each new entry; off for headless runs and tests.
    bool openFileManager = false;
};

class DesktopShare : public ShareBridge, public Activity {
public:
    // `appFolder`: the app's own folder; the outbox is its "outbox" sub-folder.
    DesktopShare(const std::filesystem::path& appFolder, DesktopShareSettings settings = {});

    Activity& currentActivity() override { return *this; }
    // content://<authority>/app/<path inside the app's folder>. A file outside that folder
    // is refused with std::invalid_argument, as the phone's provider refuses one outside
    // its configured paths.
    Uri getUriForFile(Activity& activity, const std::string& authority, const File& file) override;
    void startActivity(const Intent& intent) override;
    // Recorded in the outbox (a file manager opening on it is no answer in the game).
    bool wentOutUnseen() const override { return !lastEntry_.empty(); }

    Outbox& outbox() { return outbox_; }
    const Outbox& outbox() const { return outbox_; }
    // The entry of the last share, or empty when it could not be written.
    const std::filesystem::path& lastEntry() const { return lastEntry_; }
    // Whether the last share started the file manager.
    bool openedFileManager() const { return opened_; }

private:
    std::filesystem::path appFolder_;
    DesktopShareSettings settings_;
    Outbox outbox_;
    std::optional<FolderOpener> opener_;  // looked up on the first share that wants it
    std::filesystem::path lastEntry_;
    bool opened_ = false;
};

}  // namespace platform::share
