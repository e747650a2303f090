#include "engine/gl/GlTexture.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

namespace engine {

// The next mipmap level: each texel is the bilinear sample at its centre in the level above,
// as a linear blit would take it (a 2x2 average where the size halves exactly).
ImageData HalveImage(const ImageData& src) {
    ImageData dst;
    dst.width = std::max(1, src.width / 2);
    dst.height = std::max(1, src.height / 2);
    dst.channels = src.channels;
    dst.pixels.resize(static_cast<size_t>(dst.width) * dst.height * dst.channels);
    const float sx = static_cast<float>(src.width) / static_cast<float>(dst.width);
    const float sy = static_cast<float>(src.height) / static_cast<float>(dst.height);
    for (int y = 0; y < dst.height; ++y) {
        const float v = (static_cast<float>(y) + 0.5f) * sy - 0.5f;
        const int y0 = std::clamp(static_cast<int>(std::floor(v)), 0, src.height - 1);
        const int y1 = std::min(y0 + 1, src.height - 1);
        const float fy = std::clamp(v - static_cast<float>(y0), 0.0f, 1.0f);
        for (int x = 0; x < dst.width; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) * sx - 0.5f;
            const int x0 = std::clamp(static_cast<int>(std::floor(u)), 0, src.width - 1);
            const int x1 = std::min(x0 + 1, src.width - 1);
            const float fx = std::clamp(u - static_cast<float>(x0), 0.0f, 1.0f);
            const std::uint8_t* a = src.at(x0, y0);
            const std::uint8_t* b = src.at(x1, y0);
            const std::uint8_t* c = src.at(x0, y1);
            const std::uint8_t* d = src.at(x1, y1);
            std::uint8_t* out = dst.at(x, y);
            for (int k = 0; k < src.channels; ++k) {
                const float top = a[k] + (b[k] - a[k]) * fx;
                const float bottom = c[k] + (d[k] - c[k]) * fx;
                out[k] = static_cast<std::uint8_t>(std::lround(top + (bottom - top) * fy));
            }
        }
    }
    return dst;
}

unsigned UploadTexture(const ImageData& image, bool mipmaps) {
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const bool rgb = image.channels == 3;
    const bool valid = image.width > 0 && image.height > 0 &&
                       image.pixels.size() >= static_cast<size_t>(image.width) * image.height * image.channels;
    const GLint internal = rgb ? GL_RGB8 : GL_RGBA8;
    const GLenum format = rgb ? GL_RGB : GL_RGBA;
    if (valid) {
        glTexImage2D(GL_TEXTURE_2D, 0, internal, image.width, image.height, 0, format, GL_UNSIGNED_BYTE,
                     image.pixels.data());
    } else {
        // A broken image draws as a blank, not as garbage.
        const unsigned char clear[4] = {0, 0, 0, 0};
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, clear);
        mipmaps = false;
    }
    if (mipmaps) {
        // Made here rather than by glGenerateMipmap: a software GL draws those with shaders
        // of its own, compiled on first use, which cost a cold start far more than this does.
        const ImageData* above = &image;
        ImageData level;
        for (int i = 1; above->width > 1 || above->height > 1; ++i) {
            level = HalveImage(*above);
            glTexImage2D(GL_TEXTURE_2D, i, internal, level.width, level.height, 0, format, GL_UNSIGNED_BYTE,
                         level.pixels.data());
            above = &level;
        }
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return tex;
}

}  // namespace engine
