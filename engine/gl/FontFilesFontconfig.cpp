/*
 * Asks fontconfig for the best match to the role's fixed family name and accepts it only if the
 * matched font bears that very family; otherwise the caller gets false and a line naming the
 * package to install.
 */
#include "engine/gl/FontFiles.h"

#include <fontconfig/fontconfig.h>

namespace engine {

namespace {

constexpr const char* kFamilies[2] = {"DejaVu Sans", "WenQuanYi Micro Hei"};
constexpr const char* kPackages[2] = {"fonts-dejavu-core", "fonts-wqy-microhei"};

// A font may carry several family names, so they are tried in turn, ignoring case, until
// fontconfig has no more.
bool FamilyMatches(FcPattern* match, const char* family) {
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i)
        if (FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family)) == 0) return true;
    return false;
}

// Fontconfig always answers with some font; only an exact family match counts.
bool FindFont(const char* family, std::string& path, int& index) {
    if (!FcInit()) return false;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
    if (!pattern) return false;
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return false;
    bool found = false;
    FcChar8* file = nullptr;
    if (FamilyMatches(match, family) && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        // The string belongs to the match, so it is copied out before the match is destroyed.
        path = reinterpret_cast<const char*>(file);
        // Stays 0, the file's first face, when the match carries no index.
        index = 0;
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        found = true;
    }
    FcPatternDestroy(match);
    return found;
}

}  // namespace

const char* FontFamily(FontRole role) { return kFamilies[role == FontRole::Latin ? 0 : 1]; }

bool FindFontFile(FontRole role, std::string& path, int& index, std::string* missing) {
    const int i = role == FontRole::Latin ? 0 : 1;
    if (FindFont(kFamilies[i], path, index)) return true;
    if (missing)
        *missing = std::string("font \"") + kFamilies[i] + "\" not found (install the package " + kPackages[i] + ")";
    return false;
}

}  // namespace engine
