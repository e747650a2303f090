#pragma once
// What a rewarded advert reports as earned.
#include <string>

namespace platform::ads {

struct Reward {
    std::string type;
    double amount = 0.0;
};

}  // namespace platform::ads
