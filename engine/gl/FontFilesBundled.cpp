/*
 * Answers the font lookup from two fixed paths in the page's packed files, checking with stat that
 * a regular file is there; path and index are written only on success.
 */
#include "engine/gl/FontFiles.h"

#include <sys/stat.h>

namespace engine {

namespace {
// The page's packed files hold the subsets the build made of these.
constexpr const char* kFamilies[2] = {"DejaVu Sans", "Noto Sans CJK"};
// In the order of kFamilies: Latin, then CJK.
constexpr const char* kFiles[2] = {"/fonts/latin.ttf", "/fonts/cjk.otf"};
}  // namespace

const char* FontFamily(FontRole role) { return kFamilies[role == FontRole::Latin ? 0 : 1]; }

bool FindFontFile(FontRole role, std::string& path, int& index, std::string* missing) {
    const int i = role == FontRole::Latin ? 0 : 1;
    struct stat st {};
    if (stat(kFiles[i], &st) != 0 || !S_ISREG(st.st_mode)) {
        if (missing) *missing = std::string("font \"") + kFamilies[i] + "\" is not in the page's files at " + kFiles[i];
        return false;
    }
    path = kFiles[i];
    index = 0;
    return true;
}

}  // namespace engine
