#pragma once
// The root of a UI tree: scales the 1080x1920 reference layout to fit inside the
// viewport of its camera (or the whole screen without one). The canvas is then the
// reference size along one side and longer along the other: 1080 units wide and more
// than 1920 tall on a phone taller than 16:9, 1920 tall and wider on a tablet.
#include "engine/core/Component.h"

namespace engine {

class Camera;
class GameObject;

class Canvas : public Behaviour<Canvas> {
public:
    static constexpr float kReferenceWidth = 1080.0f;
    static constexpr float kReferenceHeight = 1920.0f;
    // Canvases from this sort order on cover the whole game (the platform's banner and
    // overlays); cameras' over-UI layers draw under them, over the rest.
    static constexpr int kOverlaySortOrder = 1000;
    Camera* camera = nullptr;
    int sortOrder = 0;

    // Pixel rectangle the canvas covers, and pixels per canvas unit.
    struct Area { float x, y, width, height, scale; };
    Area area() const;

    // The object's canvas, as GetComponent<Canvas>() finds it, without the search.
    static Canvas* On(const GameObject& object);

protected:
    void OnAttached(Engine& engine) override;
    void OnDetached(Engine& engine) override;
};

}  // namespace engine
