#pragma once
// Draws the engine's scene with OpenGL 3.3 core (GLES 3.0 shaders): every active world
// camera in depth order into its viewport, the meshes of its layers lit by one
// directional light, world-space text and sprites, particle billboards; then each
// canvas's UI over its camera's viewport.
#include "engine/gl/GpuResourceTable.h"
#include "engine/gl/TextRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"

#include <glm/glm.hpp>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Engine;
class Camera;
class Canvas;
class GameObject;
class Image;
class MeshRenderer;
class ParticleSystem;
class SpriteRenderer;
class Text;
class TextMesh;

class GlRenderer {
public:
    // Needs a current GL context. Throws std::runtime_error when a shader does not build
    // or a font is missing.
    explicit GlRenderer(bool gles = false);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // What a frame would show, worked out without drawing it. When an opaque picture of a
    // canvas covers the whole screen, nothing under it (the world, earlier canvases) is
    // drawn, and the frame is the UI from there on alone: `uiKey` then sums up every
    // quad and model that UI would draw, so two frames with one key look the same.
    struct FramePlan {
        bool covered = false;  // by that picture: the frame is all UI
        std::uint64_t uiKey = 0;
    };
    FramePlan Plan(Engine& engine);
    // Draws one frame into the default framebuffer (the window's back buffer); the plan
    // must be this frame's, taken just before.
    void Draw(Engine& engine, const FramePlan& plan);
    void Render(Engine& engine) { Draw(engine, Plan(engine)); }

    TextRenderer& text() { return *text_; }

    // Draws each program once in each state a frame draws it in, into a corner of the
    // default framebuffer, and clears it again. A GL that builds its pipelines at their
    // first use (a software GL compiles code for each) does that here, on whichever thread
    // holds the context, instead of in the first frame. Stops between draws once `stop`
    // is set: what is left is built at first use, as without a warm-up.
    void WarmUp(int screenWidth, int screenHeight, const std::atomic<bool>& stop);

    // The light: world direction toward it and how the lit layer shares ambient and diffuse.
    glm::vec3 toLight = glm::normalize(glm::vec3(-0.35f, 0.85f, -0.45f));
    float ambient = 0.55f;
    float diffuse = 0.5f;
    // Brightness of the dark layer, drawn without the light.
    float darkLevel = 0.45f;

    // Draws between flushes; 0 never flushes within a frame. A software GL's raster threads
    // start on queued draws only at a flush, so handing them work every few draws lets them
    // fill pixels while this thread sets up the rest of the frame. A GPU gets 0: a tiled
    // phone GPU would split its render pass at each flush.
    int flushEvery = 0;
    static constexpr int kSoftwareFlushEvery = 8;
    // Whether GL_RENDERER names a rasteriser that runs on the CPU (Mesa's llvmpipe or
    // softpipe, SwiftShader).
    static bool IsSoftwareRasterizer(const char* rendererName);

    // What the last frame cost, for benchmarks and checks.
    int drawCalls() const { return drawCalls_; }
    // The widgets, texts and models under widgets the last frame's UI queued: what lies
    // wholly outside its scroll view (or the canvas) is left out.
    struct UiQueued {
        int images = 0, texts = 0, meshes = 0;
    };
    UiQueued uiQueued() const { return uiQueued_; }
    size_t gpuMeshCount() const { return meshes_.liveCount(); }

private:
    struct GpuMesh {
        unsigned vao = 0, vbo = 0, ebo = 0;
        int indexCount = 0;
        glm::vec3 centre{0.0f};  // bounding sphere in the mesh's own space
        float radius = 0.0f;
    };
    // A mesh that passed the camera's frustum, with what drawing it needs.
    struct MeshDraw {
        float depth;  // of its bounding sphere's far side along the view
        int order;    // position in the registry: ties keep it
        const MeshRenderer* renderer;
        unsigned vao;  // copied: uploads during the gathering move the table's entries
        int indexCount;
        glm::mat4 model;
    };
    struct QuadVertex {
        glm::vec3 position;
        glm::vec2 uv;
        glm::vec4 color;
    };
    struct Batch {
        unsigned texture;
        bool roundDot;
        bool flat;    // untextured: drawn without reading the texture
        bool opaque;  // flat and fully opaque: drawn without blending
        int first;
        int count;
    };
    struct Program {
        unsigned id = 0;
        int viewProjection = -1, normalMatrix = -1, tint = -1, toLight = -1, lighting = -1;
        int texture = -1, roundDot = -1;
    };

    // The blended quads' state: the UI's (no depth), or the world's (tested, not written).
    static void BlendedQuadState(bool depthTest);
    // The meshes' state: depth tested and written, back faces culled, no blending.
    static void MeshState();

    void Classify(Engine& engine);
    // The last canvas (index in canvases_) with an opaque flat picture over all of
    // `target` (screen pixels), or -1; and where the over-UI pass falls among the canvases.
    int CoveringCanvas(const ScreenRect& target) const;
    template <class Covers>
    bool CoversRect(const GameObject& object, const HeldFaces& held, const Covers& covers) const;
    size_t OverUiSlot() const;
    bool OverUiShows(const Camera& camera) const;
    bool OverUiHasContent() const;
    void ClearScreen(int screenWidth, int screenHeight);
    // The camera's layers of `mask`; over the UI, over a depth of their own.
    void DrawCamera(const Camera& camera, size_t index, unsigned mask, bool overUi);
    // Every camera's over-UI layers, once, between the game's canvases and the overlays.
    void DrawOverUi();
    void DrawMeshes(const Camera& camera, const glm::mat4& viewProjection, unsigned mask);
    void QueueWorldQuads(const Camera& camera, unsigned mask);
    void QueueParticles(const ParticleSystem& system, const glm::vec3& right, const glm::vec3& up);
    void DrawCanvas(const Canvas& canvas, int screenWidth, int screenHeight);
    void QueueUiTree(const GameObject& object, float scale, bool isRoot);
    // Narrows or widens the UI's scissor (GL's x, y, w, h).
    void SetUiScissor(const glm::ivec4& scissor);
    void QueueImage(const Image& image);
    void QueueText(const Text& text, float scale);
    // Whether a rectangle of screen pixels (origin top-left) lies wholly outside the scissor.
    bool OutsideScissor(float x0, float y0, float x1, float y1) const;
    // Meshes under a widget: drawn in the UI pass at the widget (GlRendererUiMeshes.cpp).
    static bool UnderUi(const GameObject& object);
    void DrawUiMesh(const MeshRenderer& renderer);
    // One mesh on its own, in the meshes' state, with its own matrices and look.
    void DrawSingleMesh(const GpuMesh& mesh, const glm::mat4& mvp, const glm::mat3& normalMatrix, const glm::vec4& tint,
                        const glm::vec2& lighting);
    // Which screen winding is the front for a mesh drawn with this matrix (back faces are culled).
    static void FrontFaceFor(const glm::mat4& mvp);
    // How a mesh is lit: ambient and diffuse shares by its material and render layer.
    glm::vec2 LightingFor(const Material* material, int layer) const;

    // Counts a draw call and hands the queued draws on when their turn has come.
    void Submitted();
    static bool InMask(unsigned cullingMask, int layer) {
        return layer >= 0 && layer < 32 && ((cullingMask >> layer) & 1u);
    }
    static void Release(GpuMesh& mesh);
    static void Release(unsigned& texture);
    const GpuMesh* MeshFor(const MeshPtr& mesh);
    unsigned TextureFor(const SpritePtr& sprite);

    // Quad batches: triangles gathered per texture, drawn with one upload.
    void PushTriangle(unsigned texture, bool roundDot, const QuadVertex& a, const QuadVertex& b,
                      const QuadVertex& c);
    void PushQuad(unsigned texture, bool roundDot, const glm::vec3 corners[4], const glm::vec2 uv0,
                  const glm::vec2 uv1, const glm::vec4& color);
    void FlushQuads(const glm::mat4& viewProjection);

    std::unique_ptr<TextRenderer> text_;
    Program mesh_, quad_, flat_;
    unsigned quadVao_ = 0, quadVbo_ = 0;
    size_t quadCapacity_ = 0;  // vertices the buffer holds
    unsigned white_ = 0;       // 1x1 texture for untextured quads
    GpuResourceTable<GpuMesh> meshes_;
    GpuResourceTable<unsigned> textures_;
    std::vector<QuadVertex> quadVertices_;
    std::vector<Batch> batches_;

    // This frame's drawables, taken from the engine's registries.
    std::vector<const Camera*> cameras_;
    std::vector<const MeshRenderer*> meshRenderers_;
    std::vector<const Canvas*> canvases_;
    std::vector<const TextMesh*> textMeshes_;
    std::vector<const SpriteRenderer*> spriteRenderers_;
    std::vector<const ParticleSystem*> particles_;
    std::vector<glm::ivec4> viewports_;  // per camera in cameras_, GL's x, y, w, h
    std::vector<MeshDraw> meshDraws_;    // the camera's visible meshes, nearest first

    // The canvas being drawn: its projection, the scissor now in force (GL's x, y, w, h)
    // and the screen height, for narrowing the scissor to a scroll view.
    struct UiPass {
        glm::mat4 projection{1.0f};
        glm::ivec4 scissor{0};
        int screenHeight = 0;
        int screenWidth = 0;
        bool depthCleared = false;  // meshes in this canvas test depth among themselves only
        int depthSlice = -1;        // which slice of the depth range the models drawn now use
        int drawCallsAfterMesh = -1;
        // A widget left out since the last model: the next model still takes a nearer
        // slice, as it did when that widget was drawn under the scissor.
        bool skippedSinceMesh = false;
        HeldFaces held;  // the pressed buttons' faces, drawn darker
    };
    UiPass ui_;

    int drawCalls_ = 0;
    UiQueued uiQueued_;
    // The plan's pass over the UI: queues as drawing does, but sums up what it would draw
    // into dryKey_ instead of calling GL.
    bool dry_ = false;
    std::uint64_t dryKey_ = 0;
    void AddToKey(const void* bytes, size_t size);
    size_t firstCanvas_ = 0;  // this frame's first canvas drawn, when covered
    long frame_ = 0;
};

}  // namespace engine
