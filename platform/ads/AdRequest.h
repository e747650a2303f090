#pragma once
// What an advert load asks for. The game sends a plain request: no targeting, no extras.
namespace platform::ads {

struct AdRequest {};

}  // namespace platform::ads
