/*
 * Turns the process environment into a thousands separator. A locale name is picked first, then
 * cut down to its language and looked up in a small table, with a comma as the fallback. The last
 * function chains both steps over getenv and keeps the answer for the life of the process.
 */
#include "engine/app/Locale.h"

#include <array>
#include <cstdlib>
#include <utility>

namespace engine {

std::string SystemLocaleName(const EnvironmentLookup& environment) {
    for (const char* name : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const std::optional<std::string> v = environment(name);
        if (!v || v->empty()) continue;  // an empty variable does not count, as POSIX says
        // The first non-empty variable decides even here: LC_ALL=C with LANG=de_DE.UTF-8 gives
        // "en", not German.
        if (*v == "C" || *v == "POSIX" || v->starts_with("C.")) return "en";
        return *v;
    }
    return "en";
}

std::string_view GroupingSeparatorFor(std::string_view localeName) {
    const std::string_view language = localeName.substr(0, localeName.find_first_of("_-.@"));
    // Languages whose grouping is not a comma; CLDR's choices for the language's main region.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 16> kTable{{
        {"de", "."},
        {"es", "."},
        {"it", "."},
        {"pt", "."},
        {"nl", "."},
        {"id", "."},
        {"tr", "."},
        {"da", "."},
        {"fr", "\u202F"},  // narrow no-break space
        {"ru", "\u00A0"},
        {"uk", "\u00A0"},
        {"pl", "\u00A0"},
        {"cs", "\u00A0"},
        {"sv", "\u00A0"},
        {"fi", "\u00A0"},
        {"nb", "\u00A0"},
    }};
    for (const auto& [lang, separator] : kTable)
        if (language == lang) return separator;
    return ",";
}

std::string_view SystemGroupingSeparator() {
    // The stored view outlives the temporary locale name because it points at a string literal,
    // not into the name.
    static const std::string_view separator = GroupingSeparatorFor(SystemLocaleName([](const char* name) {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    }));
    return separator;
}

}  // namespace engine
