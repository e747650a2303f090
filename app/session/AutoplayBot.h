#pragma once
// A driver that plays by tapping, through the same touch input as a player: it looks
// at the traffic ahead in each car's two lanes and switches lane when the lane it is
// in closes up and the other one is clearer.
#include <cstdint>

namespace engine {
class Engine;
}
class MainCamera;
class FishObject;

namespace app {

class AutoplayBot {
public:
    AutoplayBot(engine::Engine& engine, MainCamera& mainCamera, FishObject& fish)
        : engine_(engine), main_(mainCamera), fish_(fish) {}

    // Looks at the road after a frame and schedules the taps for the next one.
    void Decide();

private:
    // True when the car of that side should change lane now.
    bool WantsChange(bool leftCar) const;

    engine::Engine& engine_;
    MainCamera& main_;
    FishObject& fish_;
    std::int64_t lastTap_[2] = {-100, -100};
};

}  // namespace app
