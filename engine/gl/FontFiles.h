#pragma once
// Where the text renderer's two fonts are: the desktop asks fontconfig for the system's
// fonts, the browser build opens the subsets packed into its page's files.
#include <string>

namespace engine {

enum class FontRole { Latin, Cjk };

// The family the role is drawn in on this platform.
const char* FontFamily(FontRole role);
// The font file and face index for the role; false with one line saying what to install
// or what is missing.
bool FindFontFile(FontRole role, std::string& path, int& index, std::string* missing);

}  // namespace engine
