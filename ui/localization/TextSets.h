#pragma once
// The menu texts in each of the game's seven languages: sixteen rows per language, and
// the font sizes a language changes because its texts run longer. Which widgets take a
// row is up to the dialogs: each dialog's builder registers its own.
#include "engine/app/SystemLanguage.h"

#include <array>
#include <span>
#include <string_view>

namespace localization {

enum class TextSetId { English, Korean, Japanese, Chinese, Russian, French, German };

inline constexpr int kRowCount = 16;

// The rows that go to the class-wide status lines of the cloud save rather than to widgets.
inline constexpr int kSaveIngRow = 10;
inline constexpr int kLoadIngRow = 12;

// A widget is named by its dialog class and field ("Boast_Menu.ClostText"), as the scene
// registers it.
struct FontSizeChange {
    std::string_view widget;
    int fontSize;
};

struct TextSet {
    TextSetId id;
    std::string_view code;  // "en", "ko", ... as the trace names it
    std::array<std::string_view, kRowCount> rows;  // row 1 at index 0
    std::span<const FontSizeChange> fontSizes;
};

// The text set a system language gets: every Chinese the traditional characters, a
// language without its own set English.
TextSetId TextSetFor(engine::SystemLanguage language);
const TextSet& TextSetOf(TextSetId id);

}  // namespace localization
