#pragma once
// The menu texts in the phone's language: once per launch the screen hub has the texts of
// the dialogs written in one of seven languages, with the font sizes that language needs.
// A dialog not in the scene keeps its rows unwritten.
#include "engine/app/SystemLanguage.h"
#include "engine/core/Component.h"
#include "ui/localization/TextSets.h"

#include <span>
#include <string>

namespace engine {
class Text;
}  // namespace engine

class Boast_Menu;
class Game_Continue_Menu;
class Game_Result_Menu;
class Option_Menu;
class Picture_Menu;
class Reward_Menu;
class Finish_Menu;

class Localizing : public engine::Behaviour<Localizing> {
public:
    ::Boast_Menu* Boast_Menu = nullptr;
    ::Game_Continue_Menu* Game_Continue_Menu = nullptr;
    ::Game_Result_Menu* Game_Result_Menu = nullptr;
    ::Option_Menu* Option_Menu = nullptr;
    ::Picture_Menu* Picture_Menu = nullptr;
    ::Reward_Menu* Reward_Menu = nullptr;
    ::Finish_Menu* Finish_Menu = nullptr;

    // The system language last applied, whichever it is.
    static engine::SystemLanguage GameLanguage;
    // The cloud save's status lines; empty until a language is applied.
    static std::string saveIngText;
    static std::string loadIngText;

    std::span<const engine::Operation> Operations() const override;

    // Applies the engine's system language.
    void LanguageSet();
    // Writes every row of the language's text set into its receivers, then that set's
    // font sizes.
    void LanguageSetByCode(engine::SystemLanguage systemLanguage);

    // The text set of the language last applied ("ko"); the trace reports it.
    static const localization::TextSet& TextSetInUse();

private:
    // The widget a receiver names; nullptr for the status lines and for a dialog that is
    // not in the scene.
    engine::Text* WidgetOf(localization::TextReceiver receiver) const;
};
