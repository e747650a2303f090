/*
 * Turns the finished frame into a CPU image and moves such images to and from PNG files. A capture
 * runs as an end-of-frame callback, reads the back buffer and flips its rows to top-first, the
 * layout that saving and texture upload take. Saving resolves the real target, writes a temporary
 * file in the same folder and renames it over the target, so a failed save leaves the old file as
 * it was. Loading converts what SDL_image decodes to tightly packed RGB or RGBA.
 */
#include "engine/gl/ScreenCapture.h"

#include "engine/core/Engine.h"

#include <SDL.h>
#include <SDL_image.h>
#include <epoxy/gl.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

namespace engine {

ImageData ReadScreen(const Engine& engine, CaptureRect r) {
    r = ClipToScreen(r, engine.screenWidth(), engine.screenHeight());
    const int x0 = r.x, y0 = r.y;
    ImageData image;
    image.channels = 3;
    image.width = r.width;
    image.height = r.height;
    // Nothing to read: the image goes back with no pixels, which SavePng refuses with "no image to
    // save".
    if (image.width <= 0 || image.height <= 0) return image;
    // RGBA is the one read-back format GLES guarantees; drop alpha after.
    std::vector<std::uint8_t> rgba(static_cast<size_t>(image.width) * image.height * 4);
    // Both the bound read framebuffer and its read buffer are GL state that earlier drawing may
    // have changed, so the window's back buffer is chosen explicitly.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x0, y0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    image.pixels.resize(static_cast<size_t>(image.width) * image.height * 3);
    // With a height of 3, image row 0 comes from GL row 2 and image row 2 from GL row 0.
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
    // The callback holds a plain pointer, so the engine must still exist when the frame ends.
    Engine* e = &engine;
    engine.AtEndOfFrame([e, rect, done = std::move(done)] {
        ImageData image = ReadScreen(*e, rect);
        // The image is a local of the callback: `done` has to move or copy it out to keep it.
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

// A new file of our own beside `target`: never one that already exists, so a link or a
// device under the temporary name is not written through.
int CreateBeside(const std::filesystem::path& target, std::string& created) {
    // Shared by all calls, so the probe in ReplaceableFile and the file SavePng then writes get
    // different names.
    static unsigned counter = 0;
    const std::filesystem::path dir = target.has_parent_path() ? target.parent_path() : ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = target.filename().string();
        name.insert(name.begin(), '.');
        // For target shots/a.png, process 42 and counter 0 this gives shots/.a.png.42.0.part.
        // Staying in the target's folder keeps the later rename within one directory.
        name.append(".").append(std::to_string(getpid())).append(".").append(std::to_string(counter++)).append(".part");
        created = (dir / name).string();
        // O_EXCL makes the open fail if the name exists, even as a dangling link. Only that
        // failure is worth another name; any other is returned at once with errno set for the
        // caller's message.
        const int fd = ::open(created.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

const char* KindName(std::filesystem::file_type type) {
    using T = std::filesystem::file_type;
    switch (type) {
    case T::directory: return "a folder";
    case T::character: return "a character device";
    case T::block: return "a block device";
    case T::fifo: return "a fifo";
    case T::socket: return "a socket";
    default: return "not a plain file";
    }
}
}  // namespace

std::string ReplaceableFile(const std::string& path, std::string* error) {
    namespace fs = std::filesystem;
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return std::string();
    };
    std::error_code ec;
    // symlink_status looks at the link itself, where status would follow it and hide that there is
    // one. A missing path may set ec too, but is a valid target, hence the exception for
    // not_found.
    const fs::file_status own = fs::symlink_status(path, ec);
    if (ec && own.type() != fs::file_type::not_found) return fail("cannot look at " + path + ": " + ec.message());
    fs::path target = path;
    fs::file_type type = own.type();
    if (type == fs::file_type::symlink) {
        // Written through: the link stays and the file it names is replaced.
        target = fs::canonical(path, ec);
        if (ec) return fail(path + " is a link to nothing (" + ec.message() + ")");
        type = fs::status(target, ec).type();
    }
    if (type != fs::file_type::regular && type != fs::file_type::not_found)
        return fail(path + " is " + KindName(type) + ", not a regular file; refusing to replace it");
    std::string probe;
    // Creating and removing a file shows now whether the folder takes new ones, since the rename
    // needs that and not just a writable target.
    const int fd = CreateBeside(target, probe);
    if (fd < 0) return fail("cannot write " + path + ": " + std::strerror(errno));
    ::close(fd);
    ::unlink(probe.c_str());
    return target.string();
}

bool SavePng(const ImageData& image, const std::string& path, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (image.width <= 0 || image.height <= 0 || (image.channels != 3 && image.channels != 4) ||
        image.pixels.size() < static_cast<size_t>(image.width) * image.height * image.channels)
        return fail("no image to save");
    InitImage();
    // The surface borrows the image's pixels without copying, so the image must outlive it; the
    // cast is there because SDL's parameter is not const. Rows are packed, so the pitch is width
    // times channels.
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(image.pixels.data()), image.width, image.height, image.channels * 8,
        image.width * image.channels, image.channels == 3 ? SDL_PIXELFORMAT_RGB24 : SDL_PIXELFORMAT_RGBA32));
    if (!surface) return fail(std::string("cannot wrap the image: ") + SDL_GetError());
    const std::string target = ReplaceableFile(path, error);
    // ReplaceableFile has already put the reason in *error.
    if (target.empty()) return false;
    // Written beside the target and renamed over it, so a reader never sees half a file.
    std::string partial;
    const int fd = CreateBeside(target, partial);
    if (fd < 0) return fail("cannot write " + path + ": " + std::strerror(errno));
    std::FILE* file = ::fdopen(fd, "wb");
    // Ownership passes along: the FILE owns the descriptor, and with SDL_TRUE the SDL_RWops owns
    // the FILE. On failure, only the last owner reached is closed, so nothing is closed twice.
    SDL_RWops* out = file ? SDL_RWFromFP(file, SDL_TRUE) : nullptr;
    if (!out) {
        if (file) std::fclose(file);
        else ::close(fd);
        std::remove(partial.c_str());
        return fail("cannot write " + path);
    }
    // The 0 keeps SDL_image from closing `out`, so that the close below can be checked for itself.
    const bool saved = IMG_SavePNG_RW(surface.get(), out, 0) == 0;
    // Copied before the close, which may overwrite SDL's error text. SDL_RWclose stands first in
    // the condition so that it runs even when encoding failed.
    const std::string why = saved ? "" : IMG_GetError();
    if (SDL_RWclose(out) != 0 || !saved) {  // the close flushes, and reports a full disc
        std::remove(partial.c_str());
        return fail("cannot write " + path + ": " + (saved ? SDL_GetError() : why));
    }
    // `target` has any link resolved; renaming over `path` would replace the link itself.
    if (std::rename(partial.c_str(), target.c_str()) != 0) {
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
    // A palette image counts as having alpha, because its transparency may sit in the palette
    // entries and not in the pixel format.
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
    // SDL may pad its rows: 5 RGB pixels take 15 bytes, and with a pitch of 16 one byte per row
    // has to be skipped.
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
