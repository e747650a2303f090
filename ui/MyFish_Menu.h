/*
 * Holds the column templates, the per-car lists and the placement values of the garage.
 * FirstSetting builds the columns from the templates and fills the lists; MyFishMenuSetAndActive
 * then uses the lists to mark the cars before it shows the panel. The lists share one index, the
 * car's level, so entries must be added to them in level order.
 */
#pragma once
// The garage: a scrolling grid of every car with its level, lit when unlocked and dark
// when locked. Tapping an unlocked car shows it in the new-car popup.
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_precision.hpp>

#include <span>
#include <vector>

namespace engine {
class BoxCollider;
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

class Boast_Menu;
class FishObject;
class MyFish_3Item;
class UI_Control;

class MyFish_Menu : public engine::Behaviour<MyFish_Menu> {
public:
    engine::Text* MainLevelText = nullptr;
    glm::u8vec4 BackImgColor_white{255, 255, 255, 255};
    glm::u8vec4 BackImgColor_gray{139, 139, 139, 255};
    engine::GameObject* MyFish_3Item_Panel_Template = nullptr;
    engine::GameObject* MyFish_Item_71_72_Panel_Template = nullptr;  // cars 84 and 85, models placed
    engine::GameObject* MyFish_Item_73_Panel_Template = nullptr;     // car 86
    engine::GameObject* MyFish_Item_74_Panel_Template = nullptr;     // car 87
    engine::GameObject* MyFish_Item_75_Panel_Template = nullptr;     // car 88
    engine::GameObject* Blank_Panel_Template = nullptr;
    ::FishObject* FishObject = nullptr;
    ::Boast_Menu* Boast_Menu = nullptr;
    ::UI_Control* UI_Control = nullptr;
    engine::GameObject* MyFishContentPanel = nullptr;
    std::vector<bool> MyFish_Light_List;
    // Starts with one null entry per car template and is filled as each slot gets its model.
    std::vector<engine::GameObject*> MyFish_Object_List;
    std::vector<engine::Button*> MyFish_Button_List;
    std::vector<engine::GameObject*> MyFish_LockImg_List;
    std::vector<engine::Image*> MyFish_BackImg_List;
    // Passed to MakeSlotModel only; FirstSetting works out the final place of a grid car from its
    // level and height.
    glm::vec3 positionFish{7.0f, -15.0f, -100.0f};
    glm::quat rotationFish = engine::Euler(14.0f, 140.0f, -12.5f);
    glm::vec3 vectorZero{0.0f};
    glm::vec3 vectorOne{1.0f};
    // The identity rotation: the glm constructor takes w first.
    glm::quat rotationZero{1.0f, 0.0f, 0.0f, 0.0f};
    // Scratch of the set-up in progress.
    engine::GameObject* modelTemp = nullptr;
    engine::GameObject* carModel = nullptr;
    engine::BoxCollider* boxCollider = nullptr;
    // After FirstSetting it holds the scale of the last grid car.
    float scaleFact = 1.0f;
    ::MyFish_3Item* MyFish_3Item = nullptr;

    std::span<const engine::Operation> Operations() const override;

    void FirstSetting();
    void MyFishMenuSetAndActive();
    void SetActiveFalse();
    bool ActiveStateGet() const;
    float getScaleFact_2(int level) const;

private:
    // Bound to every slot button, locked ones included, so the level check is made inside it.
    void FishSetAndActive(int level);
    void ColumnPlace(engine::GameObject& column);
};
