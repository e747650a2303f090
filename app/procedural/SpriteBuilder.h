#pragma once
// Procedural RGBA sprites: HUD digits and the menu icons.
#include "engine/render/ImageData.h"

namespace app {

// 64x96, a white seven-segment glyph on a transparent background; d is 0..9 (others give a dash).
engine::ImageData BuildDigitSprite(int d);

// 64x64 icons, transparent around the shape.
engine::ImageData BuildCoinSprite();
engine::ImageData BuildRubySprite();
engine::ImageData BuildDiamondSprite();
engine::ImageData BuildLockSprite();
// 128x128 white disc and ring, tinted by the image colour (gauge faces and fills).
engine::ImageData BuildDiscSprite();
engine::ImageData BuildRingSprite();

inline constexpr int kDigitSpriteWidth = 64;
inline constexpr int kDigitSpriteHeight = 96;
inline constexpr int kIconSpriteSize = 64;

}  // namespace app
