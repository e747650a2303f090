#pragma once
// One column of up to three car slots, the component of the column templates of the
// start menu's car list and of the garage. Every field is set in the template; a copy of
// the template points at the widgets of the copy.
#include "engine/core/Component.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

class MyFish_3Item : public engine::Behaviour<MyFish_3Item> {
public:
    MyFish_3Item() = default;
    MyFish_3Item(const MyFish_3Item& other);

    engine::Button* Btn_0 = nullptr;
    engine::Button* Btn_1 = nullptr;
    engine::Button* Btn_2 = nullptr;
    engine::Text* LevelTxt_0 = nullptr;
    engine::Text* LevelTxt_1 = nullptr;
    engine::Text* LevelTxt_2 = nullptr;
    engine::GameObject* LockImg_0 = nullptr;
    engine::GameObject* LockImg_1 = nullptr;
    engine::GameObject* LockImg_2 = nullptr;
    engine::Image* BackImg_0 = nullptr;
    engine::Image* BackImg_1 = nullptr;
    engine::Image* BackImg_2 = nullptr;

    // Writes `level` into the label of slot `index` (0, 1, anything else: 2).
    void LevelTextSet(int index, int level);

protected:
    void OnAttached(engine::Engine& engine) override;

private:
    const engine::GameObject* copiedFrom_ = nullptr;  // the template's column, until attached
};
