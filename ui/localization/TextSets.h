#pragma once
// The menu texts in each of the game's seven languages: sixteen rows per language, the
// widgets (or status lines) each row goes to, and the font sizes a language changes
// because its texts run longer.
#include "engine/app/SystemLanguage.h"

#include <array>
#include <span>
#include <string_view>

namespace localization {

enum class TextSetId { English, Korean, Japanese, Chinese, Russian, French, German };

inline constexpr int kRowCount = 16;

// Everything a row can be written into: a text widget of a dialog (dialog class, then its
// field) or one of the class-wide status lines.
enum class TextReceiver {
    Picture_Menu_BoastText,
    Picture_Menu_CloseText,
    Picture_Menu_SaveText,
    Boast_Menu_BoastText,
    Boast_Menu_ClostText,
    Reward_Menu_CoinAskText,
    Reward_Menu_CoinRewardYesText,
    Reward_Menu_CoinRewardCloseText,
    Reward_Menu_ReviewAskText,
    Reward_Menu_ReviewRewardYesText,
    Finish_Menu_FinishYesText,
    Finish_Menu_FinishCloseText,
    Finish_Menu_FinishAskText,
    Finish_Menu_Recommend_Text,
    Option_Menu_CloudSaveText,
    Option_Menu_CloudLoadText,
    Option_Menu_CloudNoticeText,
    Game_Continue_Menu_WatchAD_for_Continue_Text,
    Game_Result_Menu_WatchAD_for_X3_Text,
    Localizing_saveIngText,
    Localizing_loadIngText,
};

struct FontSizeChange {
    TextReceiver widget;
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
// The receivers of row `row` (1 to 16).
std::span<const TextReceiver> RowReceivers(int row);

}  // namespace localization
