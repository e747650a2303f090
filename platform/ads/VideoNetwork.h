#pragma once
// The second video-ad network: named placements that are ready or not, and a show that
// reports how it ended. It sets itself up and reloads on its own; its result arrives on
// the main thread.
#include <functional>
#include <string_view>

namespace platform::ads {

enum class ShowResult { Finished, Skipped, Failed };

class VideoNetwork {
public:
    virtual ~VideoNetwork() = default;
    virtual bool IsReady(std::string_view placementId) const = 0;
    // A placement that is not ready reports Failed.
    virtual void Show(std::string_view placementId, std::function<void(ShowResult)> onResult) = 0;
    virtual bool IsShowing() const = 0;
};

}  // namespace platform::ads
