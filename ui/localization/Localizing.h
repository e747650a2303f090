#pragma once
// The menu texts in the phone's language: once per launch the screen hub has the texts of
// the dialogs written in one of seven languages, with the font sizes that language needs.
// The dialogs' builders register the widgets that take a row; a dialog not in the scene
// registers none, and its rows are left unwritten.
#include "engine/app/SystemLanguage.h"
#include "engine/core/Component.h"
#include "ui/localization/TextSets.h"

#include <span>
#include <string>
#include <vector>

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
    // The dialogs whose texts it writes, as the scene knows them; the widgets it writes
    // are the registered ones below.
    ::Boast_Menu* Boast_Menu = nullptr;
    ::Game_Continue_Menu* Game_Continue_Menu = nullptr;
    ::Game_Result_Menu* Game_Result_Menu = nullptr;
    ::Option_Menu* Option_Menu = nullptr;
    ::Picture_Menu* Picture_Menu = nullptr;
    ::Reward_Menu* Reward_Menu = nullptr;
    ::Finish_Menu* Finish_Menu = nullptr;

    // A text widget that takes a row (1 to 16); `name` (dialog class and field) is how the
    // font-size tables name it.
    struct RowWidget {
        int row;
        std::string name;
        engine::Text* widget;
        int sceneFontSize = 0;  // the size the scene gave it, kept when a language is first applied
    };
    // Every widget that takes a row; within a row they are written in this order.
    std::vector<RowWidget> RowWidgets;
    // Scene units per unit of the font-size tables, which were written for a scene of
    // other units. A table's size, so read, caps the scene's own: a language never draws
    // a widget larger than the scene made it.
    float tableFontUnit = 1.0f;

    // The system language last applied, whichever it is.
    static engine::SystemLanguage GameLanguage;
    // The cloud save's status lines; empty until a language is applied.
    static std::string saveIngText;
    static std::string loadIngText;

    std::span<const engine::Operation> Operations() const override;

    // Applies the engine's system language.
    void LanguageSet();
    // Writes every row of the language's text set into its receivers, then that set's
    // font sizes (in scene units, no larger than the scene's).
    void LanguageSetByCode(engine::SystemLanguage systemLanguage);

    // The text set of the language last applied ("ko"); the trace reports it.
    static const localization::TextSet& TextSetInUse();
};
