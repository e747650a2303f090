#pragma once
// The desktop share sheet the scene is built with (PictureMenu.cpp installs it).
#include "platform/share/desktop/DesktopShare.h"

namespace app {

// Settings for the scenes built from now on; by default the file manager stays closed.
void ChooseDesktopShare(const platform::share::DesktopShareSettings& settings);

}  // namespace app
