/*
 * Keeps a copied column working on its own widgets: the copy constructor takes over the source's
 * pointers, and OnAttached swaps them for the matching ones in the copy.
 */
#include "ui/MyFish_3Item.h"

#include "engine/core/TreePlace.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>

// The source's game object has to outlive the copy's OnAttached, which reads it through
// copiedFrom_.
MyFish_3Item::MyFish_3Item(const MyFish_3Item& o)
    : Behaviour(o),
      Btn_0(o.Btn_0), Btn_1(o.Btn_1), Btn_2(o.Btn_2),
      LevelTxt_0(o.LevelTxt_0), LevelTxt_1(o.LevelTxt_1), LevelTxt_2(o.LevelTxt_2),
      LockImg_0(o.LockImg_0), LockImg_1(o.LockImg_1), LockImg_2(o.LockImg_2),
      BackImg_0(o.BackImg_0), BackImg_1(o.BackImg_1), BackImg_2(o.BackImg_2),
      copiedFrom_(&o.gameObject()) {}

void MyFish_3Item::OnAttached(engine::Engine&) {
    // A column that was not copied keeps its pointers as they are.
    if (!copiedFrom_) return;
    const engine::GameObject& from = *copiedFrom_;
    engine::GameObject& to = gameObject();
    auto follow = [&](auto*& field) { field = engine::SamePlaceIn(from, to, field); };
    follow(Btn_0), follow(Btn_1), follow(Btn_2);
    follow(LevelTxt_0), follow(LevelTxt_1), follow(LevelTxt_2);
    follow(LockImg_0), follow(LockImg_1), follow(LockImg_2);
    follow(BackImg_0), follow(BackImg_1), follow(BackImg_2);
    // Cleared so that a second attach does not look up the copy's own widgets in the source.
    copiedFrom_ = nullptr;
}

void MyFish_3Item::LevelTextSet(int index, int level) {
    engine::Text* label = index == 0 ? LevelTxt_0 : index == 1 ? LevelTxt_1 : LevelTxt_2;
    if (label) label->SetText(std::to_string(level));
}
