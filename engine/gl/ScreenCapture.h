#pragma once
// Screen capture and PNG files: the drawn frame read back into an RGB image, PNG
// encoding and decoding through SDL2_image, and sprites made from images.
#include "engine/render/CaptureRect.h"
#include "engine/render/ImageData.h"
#include "engine/render/Sprite.h"

#include <functional>
#include <string>

namespace engine {

class Engine;

// Reads the back buffer's pixels in `rect` (clipped to the screen; an empty rect means the
// whole screen) into an RGB image, top row first. Call after the frame is drawn and
// before it is shown (an end-of-frame routine). Needs the current GL context.
ImageData ReadScreen(const Engine& engine, CaptureRect rect = {});

// Reads the screen at the end of the current frame, once everything is drawn, and
// hands the image to `done`.
void CaptureAtEndOfFrame(Engine& engine, CaptureRect rect, std::function<void(ImageData&)> done);

// Where a file that replaces `path` whole goes: `path` itself when it is a regular file or
// missing, the file a symbolic link leads to when that is a regular file. Empty, with the
// reason in *error, for any other target (directory, device, fifo, socket, a link to one
// or to nothing) and when its folder takes no new file. SavePng checks with it too.
std::string ReplaceableFile(const std::string& path, std::string* error);

// Writes the image (RGB or RGBA) as a PNG file the player named, replacing it whole (see
// ReplaceableFile: a link to a regular file is written through); false with the reason in
// *error when it cannot.
bool SavePng(const ImageData& image, const std::string& path, std::string* error);

// The same for a file of the game's own in a folder of its own: never through a link. A
// link or anything but a plain file at `path` is refused and left as it is; the PNG is
// written beside it and renamed over it.
bool SaveOwnPng(const ImageData& image, const std::string& path, std::string* error);

// Reads a PNG file into an RGBA image (RGB when the file has no alpha).
bool LoadPng(const std::string& path, ImageData& out, std::string* error);

// A sprite of the whole image (uploaded on its first draw).
SpritePtr MakeSprite(ImageData image, std::string name = "capture");

}  // namespace engine
