#pragma once
// The language the phone is set to, as the game asks for it. A code from the platform
// ("ko-KR", "zh_TW.UTF-8", "pt-BR", "zh-Hans") maps to one value; a code of a language
// not in the list is Unknown.
#include "engine/app/AppFolders.h"

#include <string>
#include <string_view>

namespace engine {

enum class SystemLanguage {
    Arabic,
    Chinese,             // no script or region to tell which
    ChineseSimplified,   // zh-Hans, zh-CN, zh-SG
    ChineseTraditional,  // zh-Hant, zh-TW, zh-HK, zh-MO
    Czech,
    Danish,
    Dutch,
    English,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hindi,
    Hungarian,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
    Unknown,
};

// A BCP 47 tag or a POSIX locale name: language, then script or region parts after '-'
// or '_', then an optional ".charset" and "@modifier". Case does not matter. "C" and
// "POSIX" are English.
SystemLanguage SystemLanguageFromCode(std::string_view code);

// "Korean", "ChineseSimplified", ... for messages and logs.
std::string_view SystemLanguageName(SystemLanguage language);

// The language of messages the environment selects (LC_ALL, LC_MESSAGES, LANG, in POSIX
// precedence), for when the platform has no list of preferred languages.
SystemLanguage SystemLanguageFromEnvironment(const EnvironmentLookup& environment);

}  // namespace engine
