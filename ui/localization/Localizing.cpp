/*
 * Puts one language's menu texts and font sizes into the dialogs. The language to apply is stored
 * in the static GameLanguage first, and the text set is then looked up from it. Each row of that
 * set goes to its receivers: the two status lines are plain static strings, and the others are
 * widgets reached through the dialog pointers. The dialog pointers must therefore be set before a
 * language is applied, because a null one is passed over silently.
 */
#include "ui/localization/Localizing.h"

#include "ui/Option_Menu.h"
#include "ui/Picture_Menu.h"

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "ui/Boast_Menu.h"
#include "ui/Finish_Menu.h"
#include "ui/Game_Continue_Menu.h"
#include "ui/Game_Result_Menu.h"
#include "ui/Reward_Menu.h"

#include <array>

using localization::TextReceiver;

// Because this starts as English, TextSetInUse gives the English set even before a language has
// been applied.
engine::SystemLanguage Localizing::GameLanguage = engine::SystemLanguage::English;
std::string Localizing::saveIngText;
std::string Localizing::loadIngText;

std::span<const engine::Operation> Localizing::Operations() const {
    // Static storage keeps the array alive after the return, since the span only points at it.
    static constexpr std::array ops{
        QM_OP(Localizing, LanguageSet),
    };
    return ops;
}

void Localizing::LanguageSet() { LanguageSetByCode(engine::Engine::Current().systemLanguage()); }

void Localizing::LanguageSetByCode(engine::SystemLanguage systemLanguage) {
    GameLanguage = systemLanguage;
    // Reads GameLanguage, so the assignment above has to come first; otherwise the previous
    // language's set would be written.
    const localization::TextSet& set = TextSetInUse();
    // Rows count from 1 but the array from 0: row 16 is read from rows[15].
    for (int row = 1; row <= localization::kRowCount; ++row) {
        const std::string_view text = set.rows[row - 1];
        for (const TextReceiver receiver : localization::RowReceivers(row)) {
            // The status lines have no widget, so they are matched before WidgetOf, which would
            // return null for them and drop the text.
            if (receiver == TextReceiver::Localizing_saveIngText) saveIngText = text;
            else if (receiver == TextReceiver::Localizing_loadIngText) loadIngText = text;
            else if (engine::Text* widget = WidgetOf(receiver)) widget->SetText(text);
        }
    }
    // Only the widgets a set lists are resized; the others keep the size they have. English,
    // Japanese and Chinese list none.
    for (const localization::FontSizeChange& change : set.fontSizes)
        if (engine::Text* widget = WidgetOf(change.widget)) widget->fontSize = change.fontSize;
}

const localization::TextSet& Localizing::TextSetInUse() {
    return localization::TextSetOf(localization::TextSetFor(GameLanguage));
}

// Both the dialog and its field may be null, so callers test the result. A new widget receiver
// needs its own case here, or the default swallows it and its row is never shown.
engine::Text* Localizing::WidgetOf(TextReceiver receiver) const {
    switch (receiver) {
    case TextReceiver::Boast_Menu_BoastText: return Boast_Menu ? Boast_Menu->BoastText : nullptr;
    case TextReceiver::Boast_Menu_ClostText: return Boast_Menu ? Boast_Menu->ClostText : nullptr;
    case TextReceiver::Game_Continue_Menu_WatchAD_for_Continue_Text:
        return Game_Continue_Menu ? Game_Continue_Menu->WatchAD_for_Continue_Text : nullptr;
    case TextReceiver::Game_Result_Menu_WatchAD_for_X3_Text:
        return Game_Result_Menu ? Game_Result_Menu->WatchAD_for_X3_Text : nullptr;
    case TextReceiver::Option_Menu_CloudSaveText: return Option_Menu ? Option_Menu->CloudSaveText : nullptr;
    case TextReceiver::Option_Menu_CloudLoadText: return Option_Menu ? Option_Menu->CloudLoadText : nullptr;
    case TextReceiver::Option_Menu_CloudNoticeText: return Option_Menu ? Option_Menu->CloudNoticeText : nullptr;
    case TextReceiver::Picture_Menu_BoastText: return Picture_Menu ? Picture_Menu->BoastText : nullptr;
    case TextReceiver::Picture_Menu_CloseText: return Picture_Menu ? Picture_Menu->CloseText : nullptr;
    case TextReceiver::Picture_Menu_SaveText: return Picture_Menu ? Picture_Menu->SaveText : nullptr;
    case TextReceiver::Reward_Menu_CoinAskText: return Reward_Menu ? Reward_Menu->CoinAskText : nullptr;
    case TextReceiver::Reward_Menu_CoinRewardYesText: return Reward_Menu ? Reward_Menu->CoinRewardYesText : nullptr;
    case TextReceiver::Reward_Menu_CoinRewardCloseText:
        return Reward_Menu ? Reward_Menu->CoinRewardCloseText : nullptr;
    case TextReceiver::Reward_Menu_ReviewAskText: return Reward_Menu ? Reward_Menu->ReviewAskText : nullptr;
    case TextReceiver::Reward_Menu_ReviewRewardYesText:
        return Reward_Menu ? Reward_Menu->ReviewRewardYesText : nullptr;
    case TextReceiver::Finish_Menu_FinishYesText: return Finish_Menu ? Finish_Menu->FinishYesText : nullptr;
    case TextReceiver::Finish_Menu_FinishCloseText: return Finish_Menu ? Finish_Menu->FinishCloseText : nullptr;
    case TextReceiver::Finish_Menu_FinishAskText: return Finish_Menu ? Finish_Menu->FinishAskText : nullptr;
    case TextReceiver::Finish_Menu_Recommend_Text: return Finish_Menu ? Finish_Menu->Recommend_Text : nullptr;
    default: return nullptr;
    }
}
