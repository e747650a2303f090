#pragma once
// How the desktop advert services behave, chosen on the command line.
#include <optional>
#include <string_view>

namespace platform::ads {

enum class DesktopAdsMode {
    Ready,    // both services fill
    Client,   // only the advertising client fills
    Network,  // only the second network fills
    None,     // nothing ever fills
    Skip,     // both fill, and every video is closed before its end
};

// "ready", "client", "network", "none" or "skip"; nothing for any other word.
std::optional<DesktopAdsMode> ParseDesktopAdsMode(std::string_view word);
const char* DesktopAdsModeName(DesktopAdsMode mode);

}  // namespace platform::ads
