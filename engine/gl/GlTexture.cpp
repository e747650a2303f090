#include "engine/gl/GlTexture.h"

#include <epoxy/gl.h>

namespace engine {

unsigned UploadTexture(const ImageData& image, bool mipmaps) {
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const bool rgb = image.channels == 3;
    const bool valid = image.width > 0 && image.height > 0 &&
                       image.pixels.size() >= static_cast<size_t>(image.width) * image.height * image.channels;
    if (valid) {
        glTexImage2D(GL_TEXTURE_2D, 0, rgb ? GL_RGB8 : GL_RGBA8, image.width, image.height, 0, rgb ? GL_RGB : GL_RGBA,
                     GL_UNSIGNED_BYTE, image.pixels.data());
    } else {
        // A broken image draws as a blank, not as garbage.
        const unsigned char clear[4] = {0, 0, 0, 0};
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, clear);
        mipmaps = false;
    }
    if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return tex;
}

}  // namespace engine
