#pragma once
// The player's number format, as far as the game needs it: the thousands separator of
// the system locale. The locale comes from the environment (LC_ALL, LC_NUMERIC, LANG, in
// POSIX precedence); nothing here calls setlocale, so the C library's own number
// formatting stays "C" for every other text of the game.
#include "engine/app/AppFolders.h"

#include <string>
#include <string_view>

namespace engine {

// The locale name the environment selects ("de_DE.UTF-8"); "en" when none is set or the
// setting is the plain "C"/"POSIX" locale.
std::string SystemLocaleName(const EnvironmentLookup& environment);

// The thousands separator (UTF-8) of a locale name such as "fr_FR.UTF-8", "de" or "pt-BR";
// "," for languages not in the table.
std::string_view GroupingSeparatorFor(std::string_view localeName);

// The separator of this process's environment, looked up once.
std::string_view SystemGroupingSeparator();

}  // namespace engine
