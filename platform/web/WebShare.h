#pragma once
// The browser's share sheet: the intent is kept in the outbox as on the desktop (the same
// file provider and record), then its text and picture go to the Web Share API, or the
// picture is downloaded where the browser has no share sheet.
#include "platform/share/desktop/DesktopShare.h"

namespace platform::web {

class WebShare final : public share::DesktopShare {
public:
    explicit WebShare(const std::filesystem::path& appFolder) : DesktopShare(appFolder, {}) {}
    void startActivity(const share::Intent& intent) override;
    // The browser shows its sheet or its download itself.
    bool wentOutUnseen() const override { return !handedOn_ && DesktopShare::wentOutUnseen(); }

private:
    bool handedOn_ = false;
};

}  // namespace platform::web
