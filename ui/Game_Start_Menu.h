#pragma once
// The start menu: the car and level picker with its scrolling car list and the turning
// preview of the selected car. Picking a car picks its level; the go buttons start it.
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Random.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_precision.hpp>

#include <span>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
class ScrollRect;
class Text;
}  // namespace engine

class UI_Control;
class FishObject;

class Game_Start_Menu : public engine::Behaviour<Game_Start_Menu> {
public:
    // ---- menu (scene) --------------------------------------------------------------------------
    engine::GameObject* ScrollView = nullptr;
    engine::ScrollRect* ScrollViewScroller = nullptr;
    engine::GameObject* Go_View = nullptr;
    engine::GameObject* Continue_View = nullptr;
    engine::GameObject* UpDown_View = nullptr;  // the < and > level steps, shown and hidden with the list
    ::UI_Control* UI_Control = nullptr;
    ::FishObject* FishObject = nullptr;
    // Level in the preview. The -1 matches no level, so the first call of TopViewCar_View_Set
    // always does the full switch.
    int nowSettedLevelNum = -1;
    // Level the menu opened on; later picks do not change it.
    int finishGameLevelNum = 0;
    glm::u8vec4 BackImgColor_white{255, 255, 255, 255};
    glm::u8vec4 BackImgColor_gray{139, 139, 139, 255};

    // ---- turning preview ------------------------------------------------------------------------
    std::vector<engine::GameObject*> TopViewCarList;  // index = level 0..89; 89 from the scene
    engine::Image* FishBtnImg = nullptr;
    engine::GameObject* LevelImg = nullptr;
    engine::Text* LevelText = nullptr;
    engine::Text* GameCarCoinText = nullptr;
    engine::GameObject* ChampionshipImage = nullptr;
    engine::Text* ChampionCar_Count_Text = nullptr;
    // Model that Update turns; null while the championship is selected, which stops the turning.
    engine::GameObject* carModelNow = nullptr;
    bool TurnRight_Check = false;
    // Degrees to turn in the current frame, recomputed by Update.
    float turn_Y_Value = 0.0f;
    engine::Random gameRandom;
    glm::vec3 positionFish{0.0f, -27.0f, -270.0f};
    glm::quat rotationFish = engine::Euler(0.0f, 134.062f, 0.0f);
    glm::quat rotationFish_Right = engine::Euler(0.0f, 235.0f, 0.0f);
    glm::quat rotationFish_Left = engine::Euler(0.0f, 125.0f, 0.0f);
    // Scale worked out for the last preview model built, before the 0.65 applied on placing.
    float scaleFact = 1.0f;

    // ---- car list ---------------------------------------------------------------------------------
    engine::GameObject* MyFishContentPanel = nullptr;
    engine::GameObject* StartCarList_3Item_Template = nullptr;
    engine::GameObject* StartCarList_77_78_Template = nullptr;
    engine::GameObject* StartCarList_Champion_Template = nullptr;
    engine::GameObject* Blank_Split_Panel_Template = nullptr;
    glm::vec3 positionCar{7.0f, -30.0f, -100.0f};
    glm::quat rotationCar = engine::Euler(14.0f, 140.0f, -12.5f);
    std::vector<engine::Button*> MyCar_Button_List;
    std::vector<engine::Image*> MyCar_BackImg_List;
    std::vector<engine::GameObject*> MyCar_LockImg_List;
    std::vector<engine::GameObject*> MyCar_Object_List;
    std::vector<bool> MyCar_Light_List;
    engine::GameObject* SelectedMark = nullptr;  // framing the selected car's slot; moved into it

    Game_Start_Menu();

    std::span<const engine::Operation> Operations() const override;
    void Update() override;

    // ---- opening, picking, going ------------------------------------------------------------
    void Game_Start_Menu_SetActive(bool continueCheck, int fixCarLevel);
    void Intro_Start_Menu_SetActive();
    void SetActiveFalse();
    bool ActiveStateGet() const;
    void CarSelect_OnClick(int carIndex);
    void Up_1_Btn_Click();
    void Down_1_Btn_Click();
    void ScrolPosition_Set(int level);
    void Game_Go_Btn_OnClick(bool reGame_Check);

    // ---- list and preview -----------------------------------------------------------------------
    void FirstSetting();
    void ScrollCarList_Set();
    void ScrollBlank_Insert();
    void Remove_SmokeComponent(engine::GameObject& model, int level_car);
    float getScaleFact_2(int level) const;
    static void SetLayerRecursively(engine::GameObject& obj, int newLayer);
    void TopViewCar_View_Set(int level);
    void CarTurn_Set();
    // Puts the selection's frame into the slot of `level` in the list.
    void SelectedMark_Set(int level);

private:
    bool ContinueShown() const;
};
