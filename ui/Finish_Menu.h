#pragma once
// The quit dialog: asks whether to quit, quits after saving, and carries buttons that
// open the store pages of the maker's other games.
#include "engine/core/Component.h"

#include <map>
#include <span>
#include <string>

namespace engine {
class Text;
}  // namespace engine

class AdMob;
class Data;

class Finish_Menu : public engine::Behaviour<Finish_Menu> {
public:
    ::AdMob* AdMob = nullptr;
    Data* DataControl = nullptr;
    engine::Text* FinishAskText = nullptr;
    engine::Text* FinishYesText = nullptr;
    engine::Text* FinishCloseText = nullptr;
    engine::Text* Recommend_Text = nullptr;
    // Store links by button index (0, 1, 2, 10, 50, 70, 71, 72), a build setting.
    std::map<int, std::string> RecommendStoreLinks;

    std::span<const engine::Operation> Operations() const override;

    void Finish_Menu_SetActive();
    void FinishYesBtn_OnClick();
    void Finish_Menu_Close();
    void Recommend_Btn_OnClick(int index);
    bool ActiveStateGet() const;
};
