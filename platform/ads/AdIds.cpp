/*
 * Validates advert ids by form alone and turns a screen's dpi and height into banner heights in
 * pixels.
 */
#include "platform/ads/AdvertisingClient.h"
#include "platform/ads/BannerView.h"

#include <algorithm>
#include <cmath>

namespace platform::ads {

namespace {
// "<publisher>" + separator + exactly ten digits, the publisher id being non-empty and
// free of either separator.
bool IsId(std::string_view id, char separator) {
    // The first separator cuts the id, so a second one lands in the number and fails the digit
    // test.
    const size_t cut = id.find(separator);
    if (cut == std::string_view::npos || cut == 0) return false;
    const std::string_view publisher = id.substr(0, cut), number = id.substr(cut + 1);
    if (publisher.find_first_of("~/") != std::string_view::npos || number.size() != 10) return false;
    for (const char c : number)
        if (c < '0' || c > '9') return false;
    return true;
}
}  // namespace

bool IsApplicationId(std::string_view id) { return IsId(id, '~'); }
bool IsUnitId(std::string_view id) { return IsId(id, '/'); }

// Rounding comes before the multiplication: 420 dpi is 2.625 steps, which rounds to 3 and gives
// 150 pixels.
int StandardBannerHeightPixels(float dpi) { return 50 * static_cast<int>(std::nearbyint(dpi / 160.0f)); }

int ReservedBannerHeightPixels(float dpi, int screenHeight) {
    // A negative screen height counts as 0, since std::clamp needs an upper bound no lower than
    // the lower one.
    return std::clamp(StandardBannerHeightPixels(dpi), 0, std::max(0, screenHeight) / kBannerMaxShareDivisor);
}

}  // namespace platform::ads
