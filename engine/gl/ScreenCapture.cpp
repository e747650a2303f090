/*
 * Reads the drawn frame back from GL, and moves images between memory and PNG files through
 * SDL2_image. A capture queued for the end of a frame runs the same read-back and hands its image
 * to a callback. Both ways of saving share one writer, which encodes into a temporary file and
 * renames it over the destination; they differ in what they accept there, one resolving links
 * first and the other refusing them. Loading turns a decoded surface into tightly packed RGB or
 * RGBA rows, the layout the writer takes.
 */
#include "engine/gl/ScreenCapture.h"

#include "engine/app/OwnFolder.h"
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
    // An empty rect after clipping yields an image with no pixels, which the PNG writer then
    // rejects.
    if (image.width <= 0 || image.height <= 0) return image;
    // RGBA is the one read-back format GLES guarantees; drop alpha after.
    std::vector<std::uint8_t> rgba(static_cast<size_t>(image.width) * image.height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    // The row offsets below assume width * 4 bytes a row with no padding.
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

// The routine keeps a pointer to the engine, so the engine must still exist when it runs. The rect
// is clipped at that moment, against the screen size of then. The image is a local of the routine:
// `done` may move from it but must not keep the reference.
void CaptureAtEndOfFrame(Engine& engine, CaptureRect rect, std::function<void(ImageData&)> done) {
    Engine* e = &engine;
    engine.AtEndOfFrame([e, rect, done = std::move(done)] {
        ImageData image = ReadScreen(*e, rect);
        done(image);
    });
}

namespace {
// Lets SurfacePtr free the surface on each early return.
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

// The folder a file lies in ("." for a bare name).
std::filesystem::path Folder(const std::filesystem::path& file) {
    return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

// A new file of ours in `dir` to write `name` under before it is renamed over it: never one
// that exists, so a link or a device under the temporary name is not written through.
int CreateBeside(const OwnFolder& dir, const std::string& name, std::string& created, std::string* error) {
    // The pid keeps two processes apart and the counter keeps one process's files apart:
    // "shot.png" in process 4711 first tries ".shot.png.4711.0.part", then
    // ".shot.png.4711.1.part".
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        created = "." + name + "." + std::to_string(getpid()) + "." + std::to_string(counter++) + ".part";
        const int fd = dir.CreateFile(created, error);
        // A taken name moves on to the next one; another error ends the search at once. Callers
        // build their message from errno, so nothing that could change it belongs between here and
        // their check.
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

// Classifies what is at the path, follows a link to its end, then proves the folder writable by
// creating a temporary file there and removing it. The destination itself is not touched.
std::string ReplaceableFile(const std::string& path, std::string* error) {
    namespace fs = std::filesystem;
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return std::string();
    };
    std::error_code ec;
    const fs::file_status own = fs::symlink_status(path, ec);
    // A missing file may set `ec` too, yet it is a valid destination, so only other errors stop
    // here.
    if (ec && own.type() != fs::file_type::not_found) return fail("cannot look at " + path + ": " + ec.message());
    fs::path target = path;
    fs::file_type type = own.type();
    if (type == fs::file_type::symlink) {
        // Written through: the link stays and the file it names is replaced.
        target = fs::canonical(path, ec);
        // canonical() follows a whole chain of links and fails if the end does not exist, so a
        // dangling link stops here.
        if (ec) return fail(path + " is a link to nothing (" + ec.message() + ")");
        type = fs::status(target, ec).type();
    }
    if (type != fs::file_type::regular && type != fs::file_type::not_found)
        return fail(path + " is " + KindName(type) + ", not a regular file; refusing to replace it");
    std::string probe, why;
    const OwnFolder dir = OwnFolder::Open(Folder(target), &why);
    const int fd = dir.isOpen() ? CreateBeside(dir, target.filename().string(), probe, &why) : -1;
    if (fd < 0) return fail("cannot write " + path + ": " + std::strerror(errno));
    ::close(fd);
    ::unlinkat(dir.fd(), probe.c_str(), 0);
    return target.string();
}

namespace {
// Encodes the image into a new file beside `name` in `dir` and renames it over `name`, so a
// reader never sees half a file and a crash mid-write leaves the old one whole. `shown`
// names the file in messages.
bool WritePngIn(const ImageData& image, const OwnFolder& dir, const std::string& name, const std::string& shown,
                std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    // A 4x2 RGB image needs at least 24 bytes; the encoder would read past the end of a shorter
    // buffer.
    if (image.width <= 0 || image.height <= 0 || (image.channels != 3 && image.channels != 4) ||
        image.pixels.size() < static_cast<size_t>(image.width) * image.height * image.channels)
        return fail("no image to save");
    InitImage();
    // The surface borrows the pixels without copying them, so `image` must outlive it. The cast is
    // there because SDL takes a non-const pointer.
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(image.pixels.data()), image.width, image.height, image.channels * 8,
        image.width * image.channels, image.channels == 3 ? SDL_PIXELFORMAT_RGB24 : SDL_PIXELFORMAT_RGBA32));
    if (!surface) return fail(std::string("cannot wrap the image: ") + SDL_GetError());
    std::string partial, why;
    const int fd = CreateBeside(dir, name, partial, &why);
    if (fd < 0) return fail("cannot write " + shown + ": " + std::strerror(errno));
    std::FILE* file = ::fdopen(fd, "wb");
    SDL_RWops* out = file ? SDL_RWFromFP(file, SDL_TRUE) : nullptr;
    // The reason is built before this runs, so the unlink cannot disturb the errno or SDL message
    // it quotes.
    auto discard = [&](const std::string& reason) {
        ::unlinkat(dir.fd(), partial.c_str(), 0);
        return fail(reason);
    };
    // Once fdopen succeeds the FILE owns the descriptor, so exactly one of the two is closed.
    if (!out) {
        if (file) std::fclose(file);
        else ::close(fd);
        return discard("cannot write " + shown);
    }
    // The 0 leaves `out` open, so that its close can be checked separately below.
    const bool saved = IMG_SavePNG_RW(surface.get(), out, 0) == 0;
    // Copied now, because closing the stream may replace the stored error.
    const std::string reason = saved ? "" : IMG_GetError();
    // The close stands first in the condition so that it also runs after a failed encode. It
    // closes the FILE and descriptor too, and must precede the rename so that the complete file is
    // what appears under `name`.
    if (SDL_RWclose(out) != 0 || !saved)  // the close flushes, and reports a full disc
        return discard("cannot write " + shown + ": " + (saved ? SDL_GetError() : reason));
    // A link put at `name` meanwhile is replaced itself, never written through.
    if (::renameat(dir.fd(), partial.c_str(), dir.fd(), name.c_str()) != 0)
        return discard("cannot replace " + shown + ": " + std::strerror(errno));
    return true;
}
}  // namespace

// The folder opened is that of the resolved target, so for a link the temporary file and the
// rename land beside the real file, while messages keep the path as given.
bool SavePng(const ImageData& image, const std::string& path, std::string* error) {
    const std::string target = ReplaceableFile(path, error);
    if (target.empty()) return false;
    const OwnFolder dir = OwnFolder::Open(Folder(target), error);
    return dir.isOpen() && WritePngIn(image, dir, std::filesystem::path(target).filename().string(), path, error);
}

bool SaveOwnPng(const ImageData& image, const std::string& path, std::string* error) {
    const std::filesystem::path own(path);
    const std::string name = own.filename().string();
    const OwnFolder dir = OwnFolder::Open(Folder(own), error);
    if (!dir.isOpen()) return false;
    // The entry is judged itself, without resolving it; a missing one is accepted as a new file.
    const OwnFolder::Kind kind = dir.KindOf(name);
    if (kind == OwnFolder::Kind::Link || (kind != OwnFolder::Kind::File && kind != OwnFolder::Kind::Missing)) {
        if (error)
            *error = dir.Shown(name) + (kind == OwnFolder::Kind::Link ? " is a link; refusing to follow it"
                                                                      : " is not a plain file; refusing to replace it");
        return false;
    }
    return WritePngIn(image, dir, name, dir.Shown(name), error);
}

bool LoadPng(const std::string& path, ImageData& out, std::string* error) {
    InitImage();
    SurfacePtr loaded(IMG_Load(path.c_str()));
    // Failures up to the conversion leave `out` unchanged.
    if (!loaded) {
        if (error) *error = "cannot read " + path + ": " + IMG_GetError();
        return false;
    }
    // A palette can hold transparent entries that the pixel format does not show, so paletted
    // images are loaded as RGBA.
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
    // Copied row by row because the surface's pitch may include padding: 5 RGB pixels take 15
    // bytes, but a row may occupy 16.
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
