// Meshes inside the UI: a model under a widget is drawn in the UI pass, in hierarchy
// order with the widgets, at the widget's centre. Its local units are canvas units (x
// right, y up, z away from the viewer, as a world camera looks), scaled by the canvas;
// the projection is orthographic. A scroll view's scissor clips it like any widget;
// models drawn one after the other hide each other by depth, and a model drawn after a
// widget lies over every model drawn before that widget. A widget's own rotation turns the
// models under it (the widget's quad itself stays flat).
#include "engine/core/Engine.h"
#include "engine/gl/GlRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderLayers.h"
#include "engine/ui/UiElement.h"

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>

namespace engine {

namespace {

constexpr float kUiDepthRange = 2000.0f;  // pixels toward and away from the viewer
// Models drawn after a widget lie over the models before it, as widgets do: each run of
// models between widgets gets its own slice of the depth range, nearer than the last.
constexpr int kDepthSlices = 1024;

glm::mat4 LocalMatrix(const Transform& t) {
    return glm::translate(glm::mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
           glm::scale(glm::mat4(1.0f), t.localScale());
}

// The nearest widget above `o`, and the pose of `o` relative to it. The layout places the
// widget; its own rotation still turns the models under it, so a widget tilted back shows
// its models from above, as a perspective camera would.
const UiElement* HostWidget(const GameObject& o, glm::mat4& local) {
    local = LocalMatrix(o.transform());
    for (const GameObject* p = o.parent(); p; p = p->parent()) {
        if (const UiElement* e = p->GetComponent<UiElement>()) {
            local = glm::mat4_cast(p->transform().localRotation()) * local;
            return e;
        }
        local = LocalMatrix(p->transform()) * local;
    }
    return nullptr;
}

}  // namespace

bool GlRenderer::UnderUi(const GameObject& object) {
    for (const GameObject* p = object.parent(); p; p = p->parent())
        if (p->GetComponent<UiElement>()) return true;
    return false;
}

glm::vec2 GlRenderer::LightingFor(const Material* material, int layer) const {
    if (material && material->unlit) return glm::vec2(1.0f, 0.0f);
    if (layer == kLayerDark) return glm::vec2(darkLevel, 0.0f);
    return glm::vec2(ambient, diffuse);
}

void GlRenderer::DrawUiMesh(const MeshRenderer& renderer) {
    glm::mat4 local;
    const UiElement* host = HostWidget(renderer.gameObject(), local);
    if (!host) return;
    const GpuMesh* m = MeshFor(renderer.mesh);
    if (!m) return;
    // Widgets queued so far lie under the model.
    FlushQuads(ui_.projection);

    const ScreenRect r = host->screenRect();
    const float k = host->canvasScale();
    // Canvas units to pixels: y turns downward as the screen counts it.
    const glm::mat4 toPixels = glm::translate(glm::mat4(1.0f), glm::vec3(r.x + r.width * 0.5f, r.y + r.height * 0.5f, 0.0f)) *
                               glm::scale(glm::mat4(1.0f), glm::vec3(k, -k, k));
    // A model whose bounding sphere lies wholly outside the scissor (a car of the list
    // scrolled away) is not drawn.
    const glm::mat4 toScreen = toPixels * local;
    const glm::vec3 centre = glm::vec3(toScreen * glm::vec4(m->centre, 1.0f));
    const float stretch = std::max({glm::length(glm::vec3(toScreen[0])), glm::length(glm::vec3(toScreen[1])),
                                    glm::length(glm::vec3(toScreen[2]))});
    const float reach = m->radius * stretch;
    const bool outside = OutsideScissor(centre.x - reach, centre.y - reach, centre.x + reach, centre.y + reach);
    const Material* mat = renderer.material.get();
    const glm::vec4 tint = mat ? mat->color : glm::vec4(1.0f);
    const glm::vec2 lighting = LightingFor(mat, renderer.gameObject().layer);
    if (dry_) {
        if (outside) return;
        const void* mesh = renderer.mesh.get();
        const int gpu[2] = {static_cast<int>(m->vao), m->indexCount};
        AddToKey(&mesh, sizeof mesh);
        AddToKey(gpu, sizeof gpu);
        AddToKey(&toScreen, sizeof toScreen);
        AddToKey(&tint, sizeof tint);
        AddToKey(&lighting, sizeof lighting);
        return;
    }

    // A model left out still takes its slice, so the ones drawn get the depths they would
    // get with it: their pixels stay the same to the last one.
    if (ui_.drawCallsAfterMesh != drawCalls_ || ui_.skippedSinceMesh) ++ui_.depthSlice;  // widgets came in between
    ui_.skippedSinceMesh = false;
    if (!ui_.depthCleared || ui_.depthSlice >= kDepthSlices) {
        // The world's depth (or the used-up slices) means nothing here. The whole screen's
        // depth is cleared: every camera has drawn and canvases before this one are done,
        // and a software GL clears a whole buffer at once but draws a quad for a scissored clear.
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_SCISSOR_TEST);
        ui_.depthCleared = true;
        ui_.depthSlice = 0;
    }
    if (outside) {
        ui_.drawCallsAfterMesh = drawCalls_;
        return;
    }
    ++uiQueued_.meshes;
    const double sliceFar = 1.0 - static_cast<double>(ui_.depthSlice) / kDepthSlices;
    glDepthRange(sliceFar - 1.0 / kDepthSlices, sliceFar);

    const glm::mat4 projection = glm::orthoLH_NO(0.0f, static_cast<float>(ui_.screenWidth),
                                                 static_cast<float>(ui_.screenHeight), 0.0f, -kUiDepthRange, kUiDepthRange);
    const glm::mat4 mvp = projection * toPixels * local;
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(local)));

    DrawSingleMesh(*m, mvp, normalMatrix, tint, lighting);
    ui_.drawCallsAfterMesh = drawCalls_;

    glDepthRange(0.0, 1.0);
    BlendedQuadState(false);
}

void GlRenderer::DrawSingleMesh(const GpuMesh& mesh, const glm::mat4& mvp, const glm::mat3& normalMatrix,
                                const glm::vec4& tint, const glm::vec2& lighting) {
    MeshState();
    glUseProgram(mesh_.id);
    // Seen as a world camera sees its view: the light keeps its direction.
    glUniform3fv(mesh_.toLight, 1, glm::value_ptr(toLight));
    glUniformMatrix4fv(mesh_.viewProjection, 1, GL_FALSE, glm::value_ptr(mvp));
    glUniformMatrix3fv(mesh_.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glUniform4fv(mesh_.tint, 1, glm::value_ptr(tint));
    glUniform2fv(mesh_.lighting, 1, glm::value_ptr(lighting));
    FrontFaceFor(mvp);
    glBindVertexArray(mesh.vao);
    glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);
    Submitted();
}

}  // namespace engine
