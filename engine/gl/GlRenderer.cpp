// The renderer's frame: cameras, meshes, GPU resources and the quad batches.
#include "engine/gl/GlRenderer.h"

#include "engine/core/Engine.h"
#include "engine/gl/GlTexture.h"
#include "engine/gl/Shaders.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderLayers.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/TextMesh.h"

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

namespace {

constexpr long kCollectEvery = 120;  // frames between sweeps of freed meshes and sprites

// GL joins the two strings into one source, so the same body serves under the desktop header and
// the ES one. A failed shader is deleted before the throw, which carries the driver's log, cut to
// fit the buffer.
GLuint CompileShader(GLenum type, const char* header, const char* body, const char* name) {
    const GLuint s = glCreateShader(type);
    const char* parts[2] = {header, body};
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        glDeleteShader(s);
        throw std::runtime_error(std::string("shader '") + name + "' does not compile: " + log);
    }
    return s;
}

// Builds both stages under one header and throws if either stage or the link fails; `name` only
// tells the programs apart in the message.
GLuint LinkProgram(const char* header, const char* vertex, const char* fragment, const char* name) {
    const GLuint vs = CompileShader(GL_VERTEX_SHADER, header, vertex, name);
    const GLuint fs = CompileShader(GL_FRAGMENT_SHADER, header, fragment, name);
    const GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // While attached, the shaders are only marked for deletion; they go when the program does, so
    // nobody has to keep their names.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        glDeleteProgram(p);
        throw std::runtime_error(std::string("shader program '") + name + "' does not link: " + log);
    }
    return p;
}

// Insertion sort: stable like std::stable_sort, but without its scratch buffer (the frame
// allocates nothing), and quick for the handful of cameras and canvases a scene has.
template <class T, class Less>
void StableSort(std::vector<T>& v, Less less) {
    // An item moves left only past those it is strictly less than, so equals keep their order:
    // depths 2, 1a, 1b become 1a, 1b, 2.
    for (size_t i = 1; i < v.size(); ++i) {
        T item = v[i];
        size_t j = i;
        for (; j > 0 && less(item, v[j - 1]); --j) v[j] = v[j - 1];
        v[j] = item;
    }
}

// Whether a sphere lies at least partly inside the frustum of clip = m * world (GL's -w..w
// on every axis), by the six planes read off the matrix's rows.
bool SphereInFrustum(const glm::mat4& m, const glm::vec3& c, float r) {
    // glm indexes a matrix as [column][row], so each row is gathered from across the four columns.
    const glm::vec4 row[4] = {glm::vec4(m[0][0], m[1][0], m[2][0], m[3][0]), glm::vec4(m[0][1], m[1][1], m[2][1], m[3][1]),
                              glm::vec4(m[0][2], m[1][2], m[2][2], m[3][2]), glm::vec4(m[0][3], m[1][3], m[2][3], m[3][3])};
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {1.0f, -1.0f}) {
            // A point is inside when -w <= x <= w, that is w + x >= 0 and w - x >= 0: row 3 plus
            // or minus the axis's row gives the two planes, with their normals pointing inward.
            const glm::vec4 plane = row[3] + side * row[axis];
            const float len = glm::length(glm::vec3(plane));
            // A plane without a direction cannot reject anything, so it is passed over.
            if (len <= 0.0f) continue;
            // The plane is not normalised; the radius is scaled by its length instead. With a
            // normal of length 2 and a radius of 3, the sphere is dropped once the value falls
            // below -6, which is 3 units outside.
            if (glm::dot(glm::vec3(plane), c) + plane.w < -r * len) return false;
        }
    }
    // A sphere near a corner of the frustum may pass all six planes and still lie outside; that
    // costs a draw call but never loses a visible mesh.
    return true;
}

glm::mat4 ViewMatrix(const Transform& t) {
    // The camera looks along its +z with y up: the inverse of its pose (scale ignored).
    const glm::mat4 pose = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    return glm::inverse(pose);
}

}  // namespace

// Needs a current GL context, since programs, buffers and the white texture are made at once.
// Throws when a shader does not build.
GlRenderer::GlRenderer(bool gles) {
    const char* header = gles ? shaders::kEsHeader : shaders::kDesktopHeader;
    mesh_.id = LinkProgram(header, shaders::kMeshVertex, shaders::kMeshFragment, "mesh");
    // For meshes this field holds the place of the whole model-view-projection matrix, which
    // DrawMeshes works out for each mesh; the quad programs get a plain view-projection, as their
    // vertices are already placed.
    mesh_.viewProjection = glGetUniformLocation(mesh_.id, "uModelViewProjection");
    mesh_.normalMatrix = glGetUniformLocation(mesh_.id, "uNormalMatrix");
    mesh_.tint = glGetUniformLocation(mesh_.id, "uTint");
    mesh_.toLight = glGetUniformLocation(mesh_.id, "uToLight");
    mesh_.lighting = glGetUniformLocation(mesh_.id, "uLighting");
    quad_.id = LinkProgram(header, shaders::kQuadVertex, shaders::kQuadFragment, "quad");
    quad_.viewProjection = glGetUniformLocation(quad_.id, "uViewProjection");
    quad_.texture = glGetUniformLocation(quad_.id, "uTexture");
    quad_.roundDot = glGetUniformLocation(quad_.id, "uRoundDot");
    // Shares the quad vertex shader, so the one vertex array below serves both quad programs.
    flat_.id = LinkProgram(header, shaders::kQuadVertex, shaders::kFlatFragment, "flat");
    flat_.viewProjection = glGetUniformLocation(flat_.id, "uViewProjection");

    // The vertex array remembers the layout and the buffer it reads from. FlushQuads may therefore
    // give quadVbo_ a new store each time without setting up the attributes again.
    glGenVertexArrays(1, &quadVao_);
    glGenBuffers(1, &quadVbo_);
    glBindVertexArray(quadVao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                          reinterpret_cast<const void*>(offsetof(QuadVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                          reinterpret_cast<const void*>(offsetof(QuadVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                          reinterpret_cast<const void*>(offsetof(QuadVertex, color)));
    glBindVertexArray(0);

    // One white pixel stands in where there is no picture. PushTriangle also compares against its
    // name to tell plain coloured quads, which need no texture lookup, from textured ones.
    ImageData white;
    white.width = white.height = 1;
    white.channels = 4;
    white.pixels = {255, 255, 255, 255};
    white_ = UploadTexture(white, false);

    text_ = std::make_unique<TextRenderer>(!gles);
    // On a GL that draws on the CPU, Submitted flushes at intervals; elsewhere flushEvery keeps
    // the value it had.
    if (IsSoftwareRasterizer(reinterpret_cast<const char*>(glGetString(GL_RENDERER)))) flushEvery = kSoftwareFlushEvery;

    // Room for 4096 quads of six vertices each. The lists are cleared, not freed, between frames,
    // so within these sizes a frame does not allocate for them.
    quadVertices_.reserve(6 * 4096);
    batches_.reserve(256);
    cameras_.reserve(8);
    meshRenderers_.reserve(1024);
    meshDraws_.reserve(1024);
    viewports_.reserve(8);
    canvases_.reserve(8);
    textMeshes_.reserve(64);
    spriteRenderers_.reserve(64);
    particles_.reserve(64);
}

// The GL context must still be current here, as GL names are deleted throughout.
GlRenderer::~GlRenderer() {
    text_.reset();
    meshes_.Clear([](GpuMesh& m) { Release(m); });
    textures_.Clear([](unsigned& t) { Release(t); });
    glDeleteTextures(1, &white_);
    glDeleteBuffers(1, &quadVbo_);
    glDeleteVertexArrays(1, &quadVao_);
    glDeleteProgram(mesh_.id);
    glDeleteProgram(quad_.id);
    glDeleteProgram(flat_.id);
}

// --------------------------------------------------------------------------------------------
// GPU copies

void GlRenderer::Release(GpuMesh& m) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ebo);
}

void GlRenderer::Release(unsigned& texture) { glDeleteTextures(1, &texture); }

// Finds the mesh's GPU copy by the handle kept in the mesh together with the mesh's address, and
// uploads it on a miss. Returns null for a mesh without vertices or indices; DrawMeshes skips
// those.
const GlRenderer::GpuMesh* GlRenderer::MeshFor(const MeshPtr& mesh) {
    if (const GpuMesh* m = meshes_.Find(mesh->gpuHandle, mesh.get())) return m;
    const MeshData& d = mesh->data;
    // No handle is stored for an empty mesh, so one that is filled later is uploaded at the next
    // call.
    if (d.vertices.empty() || d.indices.empty()) return nullptr;
    GpuMesh m;
    m.indexCount = static_cast<int>(d.indices.size());
    // Back faces are culled, so a triangle must face the way its normals point; one listed
    // the other way round is turned here (a copy only for such a mesh, at upload).
    std::vector<std::uint32_t> turned;
    // Whole triangles only: of 7 indices, 7 - 1 = 6 are looked at, so that i + 2 stays within the
    // list.
    const size_t indexCount = d.indices.size() - d.indices.size() % 3;
    for (size_t i = 0; i < indexCount; i += 3) {
        const std::uint32_t a = d.indices[i], b = d.indices[i + 1], c = d.indices[i + 2];
        if (a >= d.vertices.size() || b >= d.vertices.size() || c >= d.vertices.size()) continue;
        const glm::vec3& pa = d.vertices[a].position;
        // For corners (0,0,0), (1,0,0), (0,1,0) the cross product is (0,0,1). If the three normals
        // are (0,0,-1) each, their sum is (0,0,-3) and the dot product -3, so the last two corners
        // swap places.
        const glm::vec3 facing = glm::cross(d.vertices[b].position - pa, d.vertices[c].position - pa);
        const glm::vec3 normal = d.vertices[a].normal + d.vertices[b].normal + d.vertices[c].normal;
        // Zero stays as listed: a triangle without area, or without normals, gives no hint which
        // way it should face.
        if (glm::dot(facing, normal) >= 0.0f) continue;
        if (turned.empty()) turned = d.indices;
        std::swap(turned[i + 1], turned[i + 2]);
    }
    const std::vector<std::uint32_t>& indices = turned.empty() ? d.indices : turned;
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ebo);
    // Bound before the element buffer, because that binding is recorded in the vertex array;
    // DrawMeshes then needs to bind nothing but the vertex array.
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.vertices.size() * sizeof(Vertex)), d.vertices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);
    // The bounding sphere sits at the middle of the bounding box and reaches to the farthest
    // vertex, which is never more than half the box's diagonal and often less. Frustum test and
    // draw order both use it.
    glm::vec3 lo(d.vertices[0].position), hi(lo);
    for (const Vertex& v : d.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    m.centre = (lo + hi) * 0.5f;
    for (const Vertex& v : d.vertices) m.radius = std::max(m.radius, glm::length(v.position - m.centre));
    // The handle is written back into the shared mesh, so other renderers of the same mesh find
    // this copy instead of uploading their own.
    mesh->gpuHandle = meshes_.Insert(mesh, m);
    return meshes_.Find(mesh->gpuHandle, mesh.get());
}

// The GL name of the sprite's picture, uploaded at first use and found by handle and address after
// that. No sprite means the white pixel, so the quad shows its plain colour.
unsigned GlRenderer::TextureFor(const SpritePtr& sprite) {
    if (!sprite) return white_;
    if (const unsigned* t = textures_.Find(sprite->gpuHandle, sprite.get())) return *t;
    const unsigned tex = UploadTexture(sprite->image, true);
    sprite->gpuHandle = textures_.Insert(sprite, tex);
    return tex;
}

// --------------------------------------------------------------------------------------------
// The frame

void GlRenderer::Classify(Engine& engine) {
    // The lists hold plain pointers gathered anew by each Plan, and Draw reads them without
    // checking again. Nothing may destroy or disable a component between the two calls.
    cameras_.clear();
    meshRenderers_.clear();
    canvases_.clear();
    textMeshes_.clear();
    spriteRenderers_.clear();
    particles_.clear();
    for (const MeshRenderer* m : engine.meshRenderers().items)
        if (m && m->mesh && m->isActiveAndEnabled() && !UnderUi(m->gameObject())) meshRenderers_.push_back(m);
    for (const Camera* cam : engine.cameras().items)
        if (cam && cam->drawsWorld && cam->isActiveAndEnabled()) cameras_.push_back(cam);
    for (const Canvas* cv : engine.canvases().items)
        if (cv && cv->isActiveAndEnabled()) canvases_.push_back(cv);
    for (const TextMesh* t : engine.textMeshes().items)
        if (t && t->isActiveAndEnabled()) textMeshes_.push_back(t);
    for (const SpriteRenderer* s : engine.spriteRenderers().items)
        if (s && s->isActiveAndEnabled()) spriteRenderers_.push_back(s);
    for (ParticleSystem* p : engine.particles().items)
        if (p && p->isPlaying() && p->isActiveAndEnabled()) particles_.push_back(p);
    // Lowest depth first, so a later camera draws over an earlier one and cameras_[0] is the one
    // whose colour ClearScreen uses. Equal depths keep the order of the engine's list.
    StableSort(cameras_, [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    StableSort(canvases_, [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    viewports_.clear();
    const float W = static_cast<float>(engine.screenWidth());
    const float H = static_cast<float>(engine.screenHeight());
    for (const Camera* cam : cameras_) {
        // Viewport y counts from the bottom, as GL does.
        const int x = static_cast<int>(std::lround(cam->rect.x * W));
        const int y = static_cast<int>(std::lround(cam->rect.y * H));
        // The size is the difference of two rounded edges, not a rounded size, so that neighbours
        // meet exactly. On 101 pixels, halves give edges 0, 51 and 101 and widths 51 and 50;
        // rounding each width of 50.5 would give 51 twice and overlap.
        const int w = static_cast<int>(std::lround((cam->rect.x + cam->rect.width) * W)) - x;
        const int h = static_cast<int>(std::lround((cam->rect.y + cam->rect.height) * H)) - y;
        // One entry for each camera, in the same order, with width in z and height in w. Empty
        // viewports are kept too, since DrawCamera looks its viewport up by the camera's index.
        viewports_.push_back(glm::ivec4(x, y, w, h));
    }
}

void GlRenderer::ClearScreen(int W, int H) {
    // One whole-screen clear; a scissored clear is a drawn quad on a software GL. The first
    // camera's colour goes on everywhere, then the screen outside its viewport (the banner
    // strip, for one) is painted black with the UI's quads.
    const bool firstClears = !cameras_.empty() && cameras_[0]->clears && viewports_[0].z > 0 && viewports_[0].w > 0;
    // Without a first camera that clears a viewport of some size, the whole screen goes black and
    // no strips are needed afterwards.
    const glm::vec4 colour = firstClears ? cameras_[0]->clearColor : glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, W, H);
    glClearColor(colour.x, colour.y, colour.z, colour.w);
    // glClear obeys the depth mask: with it off, as a blended pass leaves it, the old depths would
    // stay.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!firstClears) return;
    // On an 800 by 600 screen with the viewport (0, 50, 800, 550), y0 is 50 and y1 is 600: the
    // strip below is 800 by 50, the other three have no area and are skipped.
    const glm::ivec4 v = viewports_[0];
    // Clamped, so that a viewport reaching past the screen's edge cannot give strips of negative
    // size or outside the screen.
    const int x0 = std::clamp(v.x, 0, W), x1 = std::clamp(v.x + v.z, 0, W);
    const int y0 = std::clamp(v.y, 0, H), y1 = std::clamp(v.y + v.w, 0, H);
    // GL rectangles (bottom-left origin) outside the viewport: below, above, left, right.
    const glm::ivec4 outside[4] = {{0, 0, W, y0}, {0, y1, W, H - y1}, {0, y0, x0, y1 - y0}, {x1, y0, W - x1, y1 - y0}};
    const glm::vec4 black(0.0f, 0.0f, 0.0f, 1.0f);
    for (const glm::ivec4& r : outside) {
        if (r.z <= 0 || r.w <= 0) continue;
        const float left = static_cast<float>(r.x), right = static_cast<float>(r.x + r.z);
        // Quads are laid out from the top left, so y is turned over: the strip from 0 to 50 of a
        // 600 high screen gets top 550 and bottom 600.
        const float top = static_cast<float>(H - (r.y + r.w)), bottom = static_cast<float>(H - r.y);
        const glm::vec3 p[4] = {{left, top, 0.0f}, {right, top, 0.0f}, {right, bottom, 0.0f}, {left, bottom, 0.0f}};
        PushQuad(white_, false, p, glm::vec2(0, 0), glm::vec2(1, 1), black);
    }
    if (quadVertices_.empty()) return;
    // The UI's own state, so no pipeline is built for this alone.
    BlendedQuadState(false);
    FlushQuads(glm::ortho(0.0f, static_cast<float>(W), static_cast<float>(H), 0.0f, -1.0f, 1.0f));
    // Undoes what BlendedQuadState switched, so that the depth writes are on again for what
    // follows.
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

// Gathers the frame's lists, then finds out whether opaque UI hides the whole world. If so, the
// canvases run through once without drawing, and the hash of their quads becomes uiKey; equal keys
// mean the same UI picture. Must run before Draw in the same frame, which uses the lists,
// viewports_ and firstCanvas_ left here.
GlRenderer::FramePlan GlRenderer::Plan(Engine& engine) {
    const int W = engine.screenWidth();
    const int H = engine.screenHeight();
    text_->BeginFrame();
    Classify(engine);
    FramePlan plan;
    uiQueued_ = {};
    // The world shows only inside the cameras' viewports (the rest of the screen is cleared).
    ScreenRect world{0, 0, 0, 0};
    if (!viewports_.empty()) {
        // The box around the viewports, turned from GL's bottom-left origin to the UI's top-left
        // one. It starts inside out, so if each viewport is empty x1 > x0 fails and the world's
        // rectangle stays zero.
        int x0 = W, y0 = H, x1 = 0, y1 = 0;
        for (const glm::ivec4& v : viewports_) {
            if (v.z <= 0 || v.w <= 0) continue;
            x0 = std::min(x0, v.x), x1 = std::max(x1, v.x + v.z);
            y0 = std::min(y0, H - (v.y + v.w)), y1 = std::max(y1, H - v.y);
        }
        if (x1 > x0 && y1 > y0)
            world = {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0), static_cast<float>(y1 - y0)};
    }
    // With no world on screen there is nothing to hide, and the cover counts as one past the last
    // canvas. OverUiSlot() cannot be greater than that, so the test below lets the plan through.
    const int worldCover = world.width > 0.0f ? CoveringCanvas(world) : static_cast<int>(canvases_.size());
    // Something of the world drawn over the UI after the cover still shows.
    if (worldCover < 0 || (OverUiSlot() > static_cast<size_t>(worldCover) && OverUiHasContent())) return plan;
    plan.covered = true;
    // Searched again for the whole screen, since a canvas can cover the viewports and still leave
    // a strip beside them where lower canvases show. If none covers it, -1 becomes 0 and drawing
    // starts at the lowest canvas.
    firstCanvas_ = static_cast<size_t>(std::max(0, CoveringCanvas(ScreenRect{0, 0, static_cast<float>(W), static_cast<float>(H)})));
    // While this is set, FlushQuads hashes the queued quads and drops them, so the canvases take
    // the same path as in Draw without putting quads on the screen.
    dry_ = true;
    dryKey_ = 0xcbf29ce484222325ull;
    // The screen size is part of the key, so a resize changes it even where the quads happen to be
    // the same.
    const int size[2] = {W, H};
    AddToKey(size, sizeof size);
    for (size_t i = firstCanvas_; i < canvases_.size(); ++i) DrawCanvas(*canvases_[i], W, H);
    // Must be off before Draw, whose quads would otherwise be hashed instead of drawn.
    dry_ = false;
    plan.uiKey = dryKey_;
    return plan;
}

// Paints from the back to the front: clear, each camera's world, the canvases, and the over-UI
// layers slotted in below the first overlay canvas. `plan` must come from this frame's Plan; when
// it is covered, the world and the canvases under the cover are left out.
void GlRenderer::Draw(Engine& engine, const FramePlan& plan) {
    drawCalls_ = 0;
    uiQueued_ = {};
    const int W = engine.screenWidth();
    const int H = engine.screenHeight();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_CULL_FACE);  // on only while meshes draw

    // Outside every viewport the screen stays black.
    ClearScreen(W, H);
    // Under opaque pictures nothing shows: the world is not drawn below one over every
    // viewport, nor a canvas below one over the whole screen.
    const size_t firstCanvas = plan.covered ? firstCanvas_ : 0;
    if (!plan.covered)
        for (size_t i = 0; i < cameras_.size(); ++i)
            DrawCamera(*cameras_[i], i, cameras_[i]->cullingMask & ~cameras_[i]->overUiMask, false);
    bool overUiDrawn = plan.covered;  // covered too, or the plan would not be
    for (size_t c = firstCanvas; c < canvases_.size(); ++c) {
        const Canvas* cv = canvases_[c];
        // canvases_ is sorted by sortOrder, so the first overlay canvas met marks the place: what
        // DrawOverUi paints lies over the ordinary canvases and under this one.
        if (!overUiDrawn && cv->sortOrder >= Canvas::kOverlaySortOrder) {
            DrawOverUi();
            overUiDrawn = true;
        }
        DrawCanvas(*cv, W, H);
    }
    // No overlay canvas came up, so the over-UI layers go on top of everything.
    if (!overUiDrawn) DrawOverUi();

    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    // The sweep comes after the frame's last draw call, so no draw of this frame still needs a
    // name that it deletes.
    if (++frame_ % kCollectEvery == 0) {
        meshes_.Collect([](GpuMesh& m) { Release(m); });
        textures_.Collect([](unsigned& t) { Release(t); });
    }
}

// How many canvases lie below the over-UI layers, which is the place where Draw slots them in;
// equals the canvas count when there is no overlay canvas. Were the overlay order 100, canvases
// ordered 0, 5, 100 would give 2. Relies on the sorting done in Classify.
size_t GlRenderer::OverUiSlot() const {
    size_t i = 0;
    while (i < canvases_.size() && canvases_[i]->sortOrder < Canvas::kOverlaySortOrder) ++i;
    return i;
}

// Goes by layers alone, without asking whether the thing is in view. An empty mask ends it before
// the lists are walked.
bool GlRenderer::OverUiShows(const Camera& camera) const {
    const auto any = [](const auto& list, unsigned mask) {
        return std::any_of(list.begin(), list.end(), [mask](const auto* c) { return InMask(mask, c->gameObject().layer); });
    };
    const unsigned mask = camera.cullingMask & camera.overUiMask;
    return mask && (any(textMeshes_, mask) || any(spriteRenderers_, mask) || any(meshRenderers_, mask) || any(particles_, mask));
}

// Lets Plan keep the world drawn when something of it would appear above the covering canvas.
bool GlRenderer::OverUiHasContent() const {
    return std::any_of(cameras_.begin(), cameras_.end(), [this](const Camera* c) { return OverUiShows(*c); });
}

// Index of the topmost canvas that hides `target`, given in pixels from the top left, or -1.
// Walking down from the top finds the highest one, so the most canvases can be left out below it.
int GlRenderer::CoveringCanvas(const ScreenRect& target) const {
    const auto covers = [&target](const ScreenRect& r) {
        return r.x <= target.x && r.y <= target.y && r.x + r.width >= target.x + target.width &&
               r.y + r.height >= target.y + target.height;
    };
    for (size_t i = canvases_.size(); i-- > 0;) {
        const Canvas& cv = *canvases_[i];
        // Its scissor is the canvas's area, rounded to pixels.
        const Canvas::Area a = cv.area();
        // Edges are rounded and then subtracted, as for the viewports: x 0.4 with width 99.3 ends
        // at 99.7, giving 0 to 100 and so a width of 100.
        const float x0 = std::round(a.x), y0 = std::round(a.y);
        if (!covers(ScreenRect{x0, y0, std::round(a.x + a.width) - x0, std::round(a.y + a.height) - y0})) continue;
        if (CoversRect(cv.gameObject(), HeldFaces(cv.gameObject().engine()), covers)) return static_cast<int>(i);
    }
    return -1;
}

// Searches the object and its children for a single picture that hides the target by itself. Two
// pictures covering half each do not count. A false answer merely costs some drawing, whereas a
// wrong true would make things vanish, so cases in doubt answer false.
template <class Covers>
bool GlRenderer::CoversRect(const GameObject& o, const HeldFaces& held, const Covers& covers) const {
    // An inactive object takes its whole subtree out of the search.
    if (!o.activeSelf()) return false;
    if (o.parent() && o.GetComponent<Canvas>()) return false;  // a nested canvas draws on its own
    // A flat picture in one colour, fully opaque and whole: what lies under it cannot show.
    if (const Image* image = o.GetComponent<Image>(); image && image->enabled && !image->sprite &&
                                                      (image->fillAmount >= 1.0f || image->fillMethod == FillMethod::None) &&
                                                      held.ColorOf(*image).w >= 1.0f && covers(image->screenRect()))
        return true;
    if (ScrollRect::ClipperOf(o)) return false;  // its content is cut to the view
    for (const GameObject* child : o.children())
        if (CoversRect(*child, held, covers)) return true;
    return false;
}

void GlRenderer::AddToKey(const void* bytes, size_t size) {
    // FNV-1a over 8 bytes at a time, fast enough for a frame's quads: two different frames
    // share a key by a chance of about one in 2^64.
    const auto* p = static_cast<const unsigned char*>(bytes);
    std::uint64_t h = dryKey_;
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        // Copied rather than read through a cast pointer, as the bytes need not be aligned for a
        // 64-bit read.
        std::memcpy(&word, p + i, 8);
        h = (h ^ word) * 0x100000001b3ull;
        // Multiplying carries changes only toward the higher bits; the shift brings them back
        // down, so that a change in the top of a word reaches the low bits too.
        h ^= h >> 29;
    }
    // The rest goes in byte by byte: the 12 bytes FlushQuads adds for a batch are one word and
    // four single bytes.
    for (; i < size; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
    // Kept for the next call, so the key depends on the order of the pieces as well as on their
    // content.
    dryKey_ = h;
}

void GlRenderer::DrawOverUi() {
    // Most frames have nothing shown on such a layer: then no pass and no clear.
    bool depthCleared = false;
    for (size_t i = 0; i < cameras_.size(); ++i) {
        if (!OverUiShows(*cameras_[i])) continue;
        const unsigned mask = cameras_[i]->cullingMask & cameras_[i]->overUiMask;
        // Cleared once, by the first camera with something to show. Later cameras of this pass
        // test against the depths it wrote, so where viewports overlap their things hide one
        // another.
        if (!depthCleared) {
            // What lies under the UI hides nothing over it. The whole screen at once: a
            // software GL draws a quad for a scissored clear.
            glDisable(GL_SCISSOR_TEST);
            glDepthMask(GL_TRUE);
            glClear(GL_DEPTH_BUFFER_BIT);
            depthCleared = true;
        }
        DrawCamera(*cameras_[i], i, mask, true);
    }
}

// Draws the layers in `mask` as one camera sees them: solid meshes first, then sprites, text and
// particles as blended quads. `index` is the camera's place in cameras_ and picks its viewport.
// ClearScreen must have run, for the first camera clears nothing here.
void GlRenderer::DrawCamera(const Camera& camera, size_t index, unsigned mask, bool overUi) {
    const int x = viewports_[index].x, y = viewports_[index].y, w = viewports_[index].z, h = viewports_[index].w;
    // Also keeps the aspect ratio below from dividing by zero.
    if (w <= 0 || h <= 0) return;
    glViewport(x, y, w, h);
    // The viewport alone does not bound glClear; the scissor keeps the clears below from wiping
    // other cameras' pictures.
    glScissor(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    // The screen clear did the first camera's work. A later one clears depth only where an
    // earlier camera drew, and its colour when it has one; over the UI, nothing is cleared.
    if (index > 0 && !overUi) {
        bool overlaps = false;
        for (size_t i = 0; i < index; ++i) {
            const glm::ivec4& o = viewports_[i];
            // Strict comparisons, so viewports that only touch do not count: one from 0 to 51 and
            // one starting at 51 fail 51 < 51, and the depth clear is saved.
            if (o.z > 0 && o.w > 0 && x < o.x + o.z && o.x < x + w && y < o.y + o.w && o.y < y + h) overlaps = true;
        }
        // These are clear bits; within this block the name hides the layer mask, which is used
        // again after it.
        GLbitfield mask = overlaps ? GL_DEPTH_BUFFER_BIT : 0;
        if (camera.clears) {
            glClearColor(camera.clearColor.x, camera.clearColor.y, camera.clearColor.z, camera.clearColor.w);
            mask |= GL_COLOR_BUFFER_BIT;
        }
        if (mask) glClear(mask);
    }

    // Left-handed, with depth from -1 to 1: this fits ViewMatrix, where the camera looks along +z,
    // and the -w..w range SphereInFrustum tests.
    const glm::mat4 projection = glm::perspectiveLH_NO(glm::radians(camera.fieldOfView),
                                                       static_cast<float>(w) / static_cast<float>(h),
                                                       camera.nearClip, camera.farClip);
    const Transform& ct = camera.transform();
    const glm::mat4 viewProjection = projection * ViewMatrix(ct);

    // Set for each camera, because the quads of the previous one leave blending on and depth test
    // off.
    MeshState();
    DrawMeshes(camera, viewProjection, mask);

    // See-through things after the solid ones, testing depth without writing it.
    QueueWorldQuads(camera, mask);
    const glm::quat r = ct.rotation();
    const glm::vec3 right = r * glm::vec3(1, 0, 0);
    const glm::vec3 up = r * glm::vec3(0, 1, 0);
    for (const ParticleSystem* p : particles_)
        if (InMask(mask, p->gameObject().layer)) QueueParticles(*p, right, up);
    BlendedQuadState(true);
    FlushQuads(viewProjection);
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
}

// Works in two passes: the first culls and measures the meshes into meshDraws_, the second draws
// them in sorted order. MeshState must have been called before.
void GlRenderer::DrawMeshes(const Camera& camera, const glm::mat4& viewProjection, unsigned mask) {
    // What lies outside the frustum is skipped; the rest goes nearest first, so the depth
    // test rejects hidden pixels before they are shaded.
    const Transform& ct = camera.transform();
    const glm::vec3 eye = ct.position();
    const glm::vec3 forward = ct.rotation() * glm::vec3(0, 0, 1);
    meshDraws_.clear();
    int order = 0;
    for (const MeshRenderer* r : meshRenderers_) {
        const GameObject& o = r->gameObject();
        if (!InMask(mask, o.layer)) continue;
        // A mesh is uploaded here at first sight, even if it then proves out of view, because the
        // test needs the bounding sphere worked out at upload.
        const GpuMesh* m = MeshFor(r->mesh);
        if (!m) continue;
        const glm::mat4 model = o.transform().localToWorld();
        const glm::vec3 centre = glm::vec3(model * glm::vec4(m->centre, 1.0f));
        // The lengths of the matrix's first three columns are the scales along the axes. The
        // largest one is taken for the sphere: scale (1, 3, 2) turns a radius of 2 into 6.
        const float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                      glm::length(glm::vec3(model[2]))});
        if (!SphereInFrustum(viewProjection, centre, m->radius * scale)) continue;
        // Ordered by the far side of the bounding sphere: a ground under everything goes last.
        meshDraws_.push_back(MeshDraw{glm::dot(centre - eye, forward) + m->radius * scale, order++, r, m->vao, m->indexCount, model});
    }
    // A rock 10 ahead with radius 2 gets depth 12, a ground 5 ahead with radius 50 gets 55 and so
    // is drawn after it. Equal depths fall back on list order: std::sort is not stable, and ties
    // could otherwise change places from frame to frame.
    std::sort(meshDraws_.begin(), meshDraws_.end(), [](const MeshDraw& a, const MeshDraw& b) {
        return a.depth != b.depth ? a.depth < b.depth : a.order < b.order;
    });

    // The light's direction is the same for each mesh, so it is set once, ahead of the loop.
    glUseProgram(mesh_.id);
    glUniform3fv(mesh_.toLight, 1, glm::value_ptr(toLight));
    for (const MeshDraw& d : meshDraws_) {
        const MeshRenderer* r = d.renderer;
        const GameObject& o = r->gameObject();
        const glm::mat4& model = d.model;
        const glm::mat4 mvp = viewProjection * model;
        // Chosen for each mesh, as one mirrored object among others turns its triangles round and
        // would lose its front faces to culling.
        FrontFaceFor(mvp);
        // The inverse transpose keeps normals upright on a surface that is scaled unevenly:
        // stretched by 2 along x, a normal's x part is halved, not doubled. The lengths change
        // with it.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
        // The material is read every frame: a shared colour change shows at once.
        const Material* mat = r->material.get();
        const glm::vec4 tint = mat ? mat->color : glm::vec4(1.0f);
        const glm::vec2 lighting = LightingFor(mat, o.layer);
        glUniformMatrix4fv(mesh_.viewProjection, 1, GL_FALSE, glm::value_ptr(mvp));
        glUniformMatrix3fv(mesh_.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
        glUniform4fv(mesh_.tint, 1, glm::value_ptr(tint));
        glUniform2fv(mesh_.lighting, 1, glm::value_ptr(lighting));
        glBindVertexArray(d.vao);
        // The null pointer is offset 0 into the element buffer recorded in the vertex array, not
        // an absent list.
        glDrawElements(GL_TRIANGLES, d.indexCount, GL_UNSIGNED_INT, nullptr);
        Submitted();
    }
    // Quads are drawn next, and their corners may run either way round on screen, so culling must
    // not stay on.
    glDisable(GL_CULL_FACE);
    glBindVertexArray(0);
}

// FlushQuads expects this state to be set before it. World quads pass true, so solid meshes hide
// them; the strips of ClearScreen pass false. Depth writes are off either way, so one see-through
// quad does not cut away another behind it.
void GlRenderer::BlendedQuadState(bool depthTest) {
    if (depthTest) glEnable(GL_DEPTH_TEST);
    else glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that the target stays opaque: 0.5 drawn over 1 gives 0.5 + 1 *
    // 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

// Sets what the quad passes change, rather than trusting the state they leave. The side that
// counts as front is not set here but by FrontFaceFor, mesh by mesh.
void GlRenderer::MeshState() {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
}

// To be called after each draw call. With flushEvery at 4, draws 4, 8, 12 and so on are followed
// by a glFlush, which hands the work over without waiting for it; 0 turns this off. Draw resets
// the count each frame.
void GlRenderer::Submitted() {
    ++drawCalls_;
    if (flushEvery > 0 && drawCalls_ % flushEvery == 0) glFlush();
}

// Looks for the name anywhere in the renderer string, since drivers put versions and other details
// around it. A null string, which glGetString gives on an error, counts as hardware.
bool GlRenderer::IsSoftwareRasterizer(const char* name) {
    if (!name) return false;
    const std::string_view n(name);
    for (std::string_view cpu : {"llvmpipe", "softpipe", "SwiftShader"})
        if (n.find(cpu) != std::string_view::npos) return true;
    return false;
}

// A scale of -1 on one axis turns the determinant's sign and with it the front side; mirrored on
// two axes, the signs cancel and clockwise stays.
void GlRenderer::FrontFaceFor(const glm::mat4& mvp) {
    // A face turned toward the viewer shows clockwise on screen through an unmirrored view
    // (the left-handed projection); a mirroring transform turns that round.
    glFrontFace(glm::determinant(mvp) >= 0.0f ? GL_CW : GL_CCW);
}

// --------------------------------------------------------------------------------------------
// Quad batches

void GlRenderer::PushTriangle(unsigned texture, bool roundDot, const QuadVertex& a, const QuadVertex& b,
                              const QuadVertex& c) {
    // A triangle joins the last batch only when texture, dot and opacity agree; earlier batches
    // are never reopened, as that would change the painting order. Opaque, half-clear and opaque
    // white quads in a row thus make three batches. `flat` follows from texture and dot and needs
    // no comparison.
    const bool flat = texture == white_ && !roundDot;
    const bool opaque = flat && a.color.a >= 1.0f && b.color.a >= 1.0f && c.color.a >= 1.0f;
    if (batches_.empty() || batches_.back().texture != texture || batches_.back().roundDot != roundDot ||
        batches_.back().opaque != opaque)
        batches_.push_back(Batch{texture, roundDot, flat, opaque, static_cast<int>(quadVertices_.size()), 0});
    quadVertices_.push_back(a);
    quadVertices_.push_back(b);
    quadVertices_.push_back(c);
    // Counted in vertices, like `first`, as glDrawArrays takes them.
    batches_.back().count += 3;
}

void GlRenderer::PushQuad(unsigned texture, bool roundDot, const glm::vec3 p[4], const glm::vec2 uv0,
                          const glm::vec2 uv1, const glm::vec4& color) {
    // Corners in order: top-left, top-right, bottom-right, bottom-left; uv0 is the top-left.
    const QuadVertex v0{p[0], {uv0.x, uv0.y}, color};
    const QuadVertex v1{p[1], {uv1.x, uv0.y}, color};
    const QuadVertex v2{p[2], {uv1.x, uv1.y}, color};
    const QuadVertex v3{p[3], {uv0.x, uv1.y}, color};
    // Two triangles along the diagonal from top left to bottom right. Each is batched by itself,
    // but they share colour and texture where a quad comes from here, so they land in the same
    // batch.
    PushTriangle(texture, roundDot, v0, v1, v2);
    PushTriangle(texture, roundDot, v0, v2, v3);
}

// Sends the queued triangles to the GPU in batch order or, in a dry run, into the key. The queue
// is empty afterwards in each case, so whatever is queued next can use another matrix.
void GlRenderer::FlushQuads(const glm::mat4& viewProjection) {
    if (quadVertices_.empty()) {
        batches_.clear();
        return;
    }
    if (dry_) {
        // Vertices, then each batch's texture, dot and count. `first` follows from the counts, and
        // `flat` and `opaque` from texture, dot and colours, so hashing them would add nothing.
        AddToKey(quadVertices_.data(), quadVertices_.size() * sizeof(QuadVertex));
        for (const Batch& b : batches_) {
            const unsigned fields[3] = {b.texture, b.roundDot ? 1u : 0u, static_cast<unsigned>(b.count)};
            AddToKey(fields, sizeof fields);
        }
        quadVertices_.clear();
        batches_.clear();
        return;
    }
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(quadVao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    // Measured in vertices, and it never shrinks. From 1000, a need for 1100 doubles it to 2000; a
    // need for 2500 would take exactly 2500.
    if (quadVertices_.size() > quadCapacity_) quadCapacity_ = std::max(quadVertices_.size(), quadCapacity_ * 2);
    // A fresh store each flush, so the driver never waits on the previous draw.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quadCapacity_ * sizeof(QuadVertex)), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(quadVertices_.size() * sizeof(QuadVertex)),
                    quadVertices_.data());
    // Callers flush with blending on; opaque batches switch it off for themselves.
    const Program* current = nullptr;
    // Uniforms stay with their program, so each program gets the matrix once per flush, however
    // often the batches switch between the two.
    bool quadSet = false, flatSet = false, blending = true;
    for (const Batch& b : batches_) {
        const Program* program = b.flat ? &flat_ : &quad_;
        if (program != current) {
            glUseProgram(program->id);
            current = program;
            bool& set = b.flat ? flatSet : quadSet;
            if (!set) {
                glUniformMatrix4fv(program->viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
                if (!b.flat) glUniform1i(quad_.texture, 0);
                set = true;
            }
        }
        // True exactly when the current state is the wrong one: blending on for an opaque batch,
        // or off for one that needs it. Runs of like batches cause no GL calls here.
        if (blending == b.opaque) {
            blending = !b.opaque;
            if (blending) glEnable(GL_BLEND);
            else glDisable(GL_BLEND);
        }
        // The flat program reads neither texture nor dot flag, so both are left as they are.
        if (!b.flat) {
            glUniform1i(quad_.roundDot, b.roundDot ? 1 : 0);
            glBindTexture(GL_TEXTURE_2D, b.texture);
        }
        glDrawArrays(GL_TRIANGLES, b.first, b.count);
        Submitted();
    }
    // Gives back the blending the caller had switched on, if the last batch was opaque.
    if (!blending) glEnable(GL_BLEND);
    glBindVertexArray(0);
    quadVertices_.clear();
    batches_.clear();
}

}  // namespace engine
