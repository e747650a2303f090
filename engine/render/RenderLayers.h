#pragma once
namespace engine {
// Render layers the scene uses: lit 3D objects and objects drawn dark (without light).
constexpr int kLayerLit = 8;
constexpr int kLayerDark = 9;
// Drawn over the game's own screens, by a camera whose overUiMask holds it.
constexpr int kLayerOverUi = 10;
}  // namespace engine
