#pragma once
namespace engine {
// Render layers the scene uses: lit 3D objects and objects drawn dark (without light).
constexpr int kLayerLit = 8;
constexpr int kLayerDark = 9;
}  // namespace engine
