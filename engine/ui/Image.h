#pragma once
// A picture (or a plain coloured rectangle without a sprite) with an optional fill.
#include "engine/render/Sprite.h"
#include "engine/ui/UiElement.h"

namespace engine {

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

class Image : public Behaviour<Image, UiElement> {
public:
    Image() { raycastTarget = true; }
    SpritePtr sprite;
    glm::vec4 color{1.0f};
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1.0f;
    bool preserveAspect = false;
};

}  // namespace engine
