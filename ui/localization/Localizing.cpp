/*
 * Puts the texts of the language in use into the registered widgets. LanguageSet passes on the
 * system's language, LanguageSetByCode stores it in GameLanguage, and TextSetInUse, which
 * ShareNotice reads too, resolves that to a text set; so the language must be stored first.
 */
#include "ui/localization/Localizing.h"

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <array>
#include <cmath>

engine::SystemLanguage Localizing::GameLanguage = engine::SystemLanguage::English;
std::string Localizing::saveIngText;
std::string Localizing::loadIngText;

std::span<const engine::Operation> Localizing::Operations() const {
    static constexpr std::array ops{
        QM_OP(Localizing, LanguageSet),
    };
    return ops;
}

void Localizing::LanguageSet() { LanguageSetByCode(engine::Engine::Current().systemLanguage()); }

void Localizing::LanguageSetByCode(engine::SystemLanguage systemLanguage) {
    GameLanguage = systemLanguage;
    // The scene's size is kept once, so a later language change is measured against it and not
    // against a size already reduced.
    for (RowWidget& w : RowWidgets)
        if (w.sceneFontSize == 0) w.sceneFontSize = w.widget->fontSize;
    const localization::TextSet& set = TextSetInUse();
    for (int row = 1; row <= localization::kRowCount; ++row) {
        const std::string_view text = set.rows[row - 1];
        if (row == localization::kSaveIngRow) saveIngText = text;
        if (row == localization::kLoadIngRow) loadIngText = text;
        for (const RowWidget& w : RowWidgets)
            if (w.row == row) w.widget->SetText(text);
    }
    // A table size can't exceed the scene's: with tableFontUnit at 1, 40 on a scene size of 30
    // stays 30.
    for (const localization::FontSizeChange& change : set.fontSizes)
        for (const RowWidget& w : RowWidgets)
            if (w.name == change.widget)
                w.widget->fontSize = std::min(
                    w.sceneFontSize, static_cast<int>(std::lround(static_cast<float>(change.fontSize) * tableFontUnit)));
}

const localization::TextSet& Localizing::TextSetInUse() {
    return localization::TextSetOf(localization::TextSetFor(GameLanguage));
}
