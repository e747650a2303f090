#include "engine/gl/ScreenCapture.h"

#include "engine/core/Engine.h"

#include <SDL.h>
#include <SDL_image.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace engine {

ImageData ReadScreen(const Engine& engine, CaptureRect r) {
    const int W = engine.screenWidth(), H = engine.screenHeight();
    if (r.width <= 0 || r.height <= 0) r = CaptureRect{0, 0, W, H};
    const int x0 = std::clamp(r.x, 0, W), y0 = std::clamp(r.y, 0, H);
    const int x1 = std::clamp(r.x + r.width, 0, W), y1 = std::clamp(r.y + r.height, 0, H);
    ImageData image;
    image.channels = 3;
    image.width = x1 - x0;
    image.height = y1 - y0;
    if (image.width <= 0 || image.height <= 0) {
        image.width = image.height = 0;
        return image;
    }
    // RGBA is the one read-back format GLES guarantees; drop alpha after.
    std::vector<std::uint8_t> rgba(static_cast<size_t>(image.width) * image.height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x0, y0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    image.pixels.resize(static_cast<size_t>(image.width) * image.height * 3);
    for (int y = 0; y < image.height; ++y) {
        // GL rows run bottom-up; images run top-down.
        const std::uint8_t* src = rgba.data() + static_cast<size_t>(image.height - 1 - y) * image.width * 4;
        std::uint8_t* dst = image.at(0, y);
        for (int x = 0; x < image.width; ++x) {
            dst[x * 3 + 0] = src[x * 4 + 0];
            dst[x * 3 + 1] = src[x * 4 + 1];
            dst[x * 3 + 2] = src[x * 4 + 2];
        }
    }
    return image;
}

void CaptureAtEndOfFrame(Engine& engine, CaptureRect rect, std::function<void(ImageData&)> done) {
    Engine* e = &engine;
    engine.AtEndOfFrame([e, rect, done = std::move(done)] {
        ImageData image = ReadScreen(*e, rect);
        done(image);
    });
}

namespace {
struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

void InitImage() {
    static const bool once = [] {
        IMG_Init(IMG_INIT_PNG);
        return true;
    }();
    (void)once;
}
}  // namespace

bool SavePng(const ImageData& image, const std::string& path, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (image.width <= 0 || image.height <= 0 || (image.channels != 3 && image.channels != 4) ||
        image.pixels.size() < static_cast<size_t>(image.width) * image.height * image.channels)
        return fail("no image to save");
    InitImage();
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(image.pixels.data()), image.width, image.height, image.channels * 8,
        image.width * image.channels, image.channels == 3 ? SDL_PIXELFORMAT_RGB24 : SDL_PIXELFORMAT_RGBA32));
    if (!surface) return fail(std::string("cannot wrap the image: ") + SDL_GetError());
    // Written beside the target and renamed over it, so a reader never sees half a file.
    const std::string partial = path + ".part";
    if (IMG_SavePNG(surface.get(), partial.c_str()) != 0) {
        std::remove(partial.c_str());
        return fail("cannot write " + path + ": " + IMG_GetError());
    }
    if (std::rename(partial.c_str(), path.c_str()) != 0) {
        std::remove(partial.c_str());
        return fail("cannot replace " + path + ": " + std::strerror(errno));
    }
    return true;
}

bool LoadPng(const std::string& path, ImageData& out, std::string* error) {
    InitImage();
    SurfacePtr loaded(IMG_Load(path.c_str()));
    if (!loaded) {
        if (error) *error = "cannot read " + path + ": " + IMG_GetError();
        return false;
    }
    const bool alpha = SDL_ISPIXELFORMAT_ALPHA(loaded->format->format) || loaded->format->palette != nullptr;
    SurfacePtr s(SDL_ConvertSurfaceFormat(loaded.get(), alpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24, 0));
    if (!s) {
        if (error) *error = "cannot convert " + path + ": " + SDL_GetError();
        return false;
    }
    out.width = s->w;
    out.height = s->h;
    out.channels = alpha ? 4 : 3;
    out.pixels.resize(static_cast<size_t>(out.width) * out.height * out.channels);
    SDL_LockSurface(s.get());
    const size_t row = static_cast<size_t>(out.width) * out.channels;
    for (int y = 0; y < out.height; ++y)
        std::memcpy(out.at(0, y), static_cast<const std::uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch, row);
    SDL_UnlockSurface(s.get());
    return true;
}

SpritePtr MakeSprite(ImageData image, std::string name) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = std::move(name);
    sprite->image = std::move(image);
    return sprite;
}

}  // namespace engine
