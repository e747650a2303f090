/*
 * Maps a language tag or locale name to one enum value, and an enum value to a printable name. A
 * code is cut at its charset or modifier, lower-cased and split at the first '-' or '_', and the
 * part before that is searched in a table. Chinese alone takes a second step, which reads the
 * remaining parts. Several codes may share a value, as "iw" and "he" do, so the original code
 * cannot be recovered from the result.
 */
#include "engine/app/SystemLanguage.h"

#include "engine/app/Locale.h"

#include <algorithm>
#include <array>
#include <utility>

namespace engine {

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    // Changes ASCII letters only and does not consult the C locale; other bytes pass through as
    // they are.
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// ISO 639 codes (two letters, and the three-letter ones platforms still send) by language.
constexpr std::array<std::pair<std::string_view, SystemLanguage>, 34> kLanguages{{
    {"ar", SystemLanguage::Arabic},     {"cs", SystemLanguage::Czech},      {"da", SystemLanguage::Danish},
    {"nl", SystemLanguage::Dutch},      {"en", SystemLanguage::English},    {"fi", SystemLanguage::Finnish},
    {"fr", SystemLanguage::French},     {"de", SystemLanguage::German},     {"el", SystemLanguage::Greek},
    {"he", SystemLanguage::Hebrew},     {"iw", SystemLanguage::Hebrew},     {"hi", SystemLanguage::Hindi},
    {"hu", SystemLanguage::Hungarian},  {"id", SystemLanguage::Indonesian}, {"in", SystemLanguage::Indonesian},
    {"it", SystemLanguage::Italian},    {"ja", SystemLanguage::Japanese},   {"ko", SystemLanguage::Korean},
    {"nb", SystemLanguage::Norwegian},  {"nn", SystemLanguage::Norwegian},  {"no", SystemLanguage::Norwegian},
    {"pl", SystemLanguage::Polish},     {"pt", SystemLanguage::Portuguese}, {"ro", SystemLanguage::Romanian},
    {"ru", SystemLanguage::Russian},    {"es", SystemLanguage::Spanish},    {"sv", SystemLanguage::Swedish},
    {"th", SystemLanguage::Thai},       {"tr", SystemLanguage::Turkish},    {"uk", SystemLanguage::Ukrainian},
    {"vi", SystemLanguage::Vietnamese}, {"zh", SystemLanguage::Chinese},    {"kor", SystemLanguage::Korean},
    {"jpn", SystemLanguage::Japanese},
}};

// Which Chinese: the script when given, else the region.
SystemLanguage ChineseOf(std::string_view rest) {
    std::string_view part;
    // Parts are tried left to right and the first known one wins, so "hant-cn" is Traditional.
    // Unknown parts are skipped, like "yue" in "yue-hk". The comparisons need lower-case input.
    while (!rest.empty()) {
        const size_t cut = rest.find_first_of("-_");
        part = rest.substr(0, cut);
        rest = cut == std::string_view::npos ? std::string_view{} : rest.substr(cut + 1);
        if (part == "hans") return SystemLanguage::ChineseSimplified;
        if (part == "hant") return SystemLanguage::ChineseTraditional;
        if (part == "cn" || part == "sg") return SystemLanguage::ChineseSimplified;
        if (part == "tw" || part == "hk" || part == "mo") return SystemLanguage::ChineseTraditional;
    }
    return SystemLanguage::Chinese;
}

}  // namespace

SystemLanguage SystemLanguageFromCode(std::string_view code) {
    // "zh_TW.UTF-8" becomes "zh_tw", then language "zh" and rest "tw", which gives
    // ChineseTraditional. The string is named because the views taken below point into it.
    const std::string tag = Lower(code.substr(0, code.find_first_of(".@")));
    if (tag == "c" || tag == "posix") return SystemLanguage::English;
    const size_t cut = tag.find_first_of("-_");
    const std::string_view language = std::string_view(tag).substr(0, cut);
    const auto it = std::find_if(kLanguages.begin(), kLanguages.end(), [&](const auto& e) { return e.first == language; });
    if (it == kLanguages.end()) return SystemLanguage::Unknown;
    // A bare "zh" has no separator; without the second test, cut + 1 would wrap to 0 and pass on
    // the whole tag.
    if (it->second == SystemLanguage::Chinese && cut != std::string::npos)
        return ChineseOf(std::string_view(tag).substr(cut + 1));
    return it->second;
}

std::string_view SystemLanguageName(SystemLanguage language) {
    // Indexed by enum value, so the names must keep the enum's order, and Unknown must stay last
    // because it sets the size. A missing name would still compile and leave an empty view at the
    // end.
    static constexpr std::array<std::string_view, static_cast<size_t>(SystemLanguage::Unknown) + 1> kNames{
        "Arabic",     "Chinese", "ChineseSimplified", "ChineseTraditional", "Czech",   "Danish",  "Dutch",
        "English",    "Finnish", "French",            "German",             "Greek",   "Hebrew",  "Hindi",
        "Hungarian",  "Indonesian", "Italian",        "Japanese",           "Korean",  "Norwegian", "Polish",
        "Portuguese", "Romanian", "Russian",          "Spanish",            "Swedish", "Thai",    "Turkish",
        "Ukrainian",  "Vietnamese", "Unknown"};
    return kNames[static_cast<size_t>(language)];
}

SystemLanguage SystemLanguageFromEnvironment(const EnvironmentLookup& environment) {
    return SystemLanguageFromCode(SystemLocaleName(environment, "LC_MESSAGES"));
}

}  // namespace engine
