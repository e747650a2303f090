#pragma once
// A content URI as the phone's file provider hands it out: its text, and on the desktop
// the file it stands for (the phone resolves that itself).
#include <string>

namespace platform::share {

struct Uri {
    std::string text;  // content://<authority>/...
    std::string file;  // the file behind it
};

}  // namespace platform::share
