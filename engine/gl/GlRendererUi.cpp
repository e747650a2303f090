// The UI pass: each canvas over its camera's viewport, widgets in hierarchy order.
#include "engine/core/Engine.h"
#include "engine/gl/GlRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

// Prepares `ui_` for one canvas, then walks its tree, queueing quads that go out at each flush.
// The area counts y from the top while GL counts from the bottom, so the scissor's y is flipped:
// with H 1080, an area at y 0 and 540 high gives sy 540. A dry run leaves GL alone but still fills
// `ui_`, because culling reads the scissor and height from it.
void GlRenderer::DrawCanvas(const Canvas& canvas, int W, int H) {
    const Canvas::Area a = canvas.area();
    const int sx = static_cast<int>(std::lround(a.x));
    const int sy = static_cast<int>(std::lround(H - (a.y + a.height)));
    const int sw = static_cast<int>(std::lround(a.width));
    const int sh = static_cast<int>(std::lround(a.height));
    if (sw <= 0 || sh <= 0) return;
    if (!dry_) {
        glViewport(0, 0, W, H);
        glEnable(GL_SCISSOR_TEST);
        glScissor(sx, sy, sw, sh);
        BlendedQuadState(false);
    }
    // Pixels with the origin at the top-left, as the layout counts them.
    ui_.projection = glm::ortho(0.0f, static_cast<float>(W), static_cast<float>(H), 0.0f, -1.0f, 1.0f);
    ui_.scissor = glm::ivec4(sx, sy, sw, sh);
    ui_.screenHeight = H;
    ui_.screenWidth = W;
    ui_.depthCleared = false;
    // With both values at -1, the canvas's first model finds a draw count that differs and opens a
    // slice of its own.
    ui_.depthSlice = -1;
    ui_.drawCallsAfterMesh = -1;
    ui_.skippedSinceMesh = false;
    ui_.held = HeldFaces(canvas.gameObject().engine());
    QueueUiTree(canvas.gameObject(), a.scale, true);
    // Quads queued since the last model or scroll view are still waiting; they must go out before
    // the next canvas replaces the projection and scissor.
    FlushQuads(ui_.projection);
    // glClear obeys the depth mask, so a later depth clear would do nothing if writes stayed off.
    if (!dry_) glDepthMask(GL_TRUE);
}

// Parents are queued before children and siblings in order, so later widgets lie over earlier
// ones. An inactive object drops its whole subtree, while a disabled component drops only itself.
void GlRenderer::QueueUiTree(const GameObject& o, float scale, bool isRoot) {
    if (!o.activeSelf()) return;
    if (!isRoot && o.GetComponent<Canvas>()) return;  // a nested canvas draws on its own
    if (const Image* image = o.GetComponent<Image>(); image && image->enabled) QueueImage(*image);
    if (const Text* text = o.GetComponent<Text>(); text && text->enabled) QueueText(*text, scale);
    if (const MeshRenderer* mesh = isRoot ? nullptr : o.GetComponent<MeshRenderer>(); mesh && mesh->enabled && mesh->mesh)
        DrawUiMesh(*mesh);
    const ScrollRect* view = ScrollRect::ClipperOf(o);
    if (!view) {
        for (const GameObject* child : o.children()) QueueUiTree(*child, scale, false);
        return;
    }
    // A scroll view shows its content only inside its own rectangle: draw what came
    // before under the outer scissor, then the subtree under the narrowed one.
    const ScreenRect r = view->screenRect();
    // Edges are rounded rather than sizes, so views that share an edge meet on the same pixel. On
    // a 1080 high screen, r.y 100 and height 300 give y0 680 and y1 980.
    const int x0 = static_cast<int>(std::lround(r.x)), x1 = static_cast<int>(std::lround(r.x + r.width));
    const int y0 = ui_.screenHeight - static_cast<int>(std::lround(r.y + r.height));
    const int y1 = ui_.screenHeight - static_cast<int>(std::lround(r.y));
    const glm::ivec4 outer = ui_.scissor;
    // Intersecting with the outer scissor keeps a nested view inside its parent view; z and w are
    // width and height, not far edges.
    const int cx0 = std::max(x0, outer.x), cy0 = std::max(y0, outer.y);
    const int cx1 = std::min(x1, outer.x + outer.z), cy1 = std::min(y1, outer.y + outer.w);
    if (cx1 <= cx0 || cy1 <= cy0) return;  // nothing of it is on screen
    // GL applies the scissor when it draws, not when a quad is queued, so each scissor change
    // needs a flush before it.
    FlushQuads(ui_.projection);
    SetUiScissor(glm::ivec4(cx0, cy0, cx1 - cx0, cy1 - cy0));
    for (const GameObject* child : o.children()) QueueUiTree(*child, scale, false);
    FlushQuads(ui_.projection);
    SetUiScissor(outer);
}

void GlRenderer::SetUiScissor(const glm::ivec4& scissor) {
    ui_.scissor = scissor;
    // The scissor changes what shows without changing the quads, so the key has to include it.
    if (dry_) AddToKey(&scissor, sizeof scissor);
    else glScissor(scissor.x, scissor.y, scissor.z, scissor.w);
}

bool GlRenderer::OutsideScissor(float x0, float y0, float x1, float y1) const {
    // Only pixels inside the scissor can change, so an edge on its boundary leaves nothing
    // to draw; the scissor counts rows from the bottom.
    const glm::ivec4& s = ui_.scissor;
    // Turns the scissor back to rows from the top: height 1080, s.y 680 and s.w 300 give top 100
    // and bottom 400.
    const float top = static_cast<float>(ui_.screenHeight - (s.y + s.w));
    const float bottom = static_cast<float>(ui_.screenHeight - s.y);
    return x1 <= static_cast<float>(s.x) || x0 >= static_cast<float>(s.x + s.z) || y1 <= top || y0 >= bottom;
}

void GlRenderer::QueueImage(const Image& image) {
    if (image.color.w <= 0.0f) return;
    ScreenRect r = image.screenRect();
    if (r.width <= 0.0f || r.height <= 0.0f) return;
    const unsigned tex = TextureFor(image.sprite);
    // Shrinks the rectangle around its centre to the sprite's shape. A 200x100 sprite in a 300x100
    // rectangle has aspect 2 against 3, so the width becomes 200 and x moves by 50. The size
    // checks prevent a division by zero.
    if (image.preserveAspect && image.sprite && image.sprite->image.width > 0 && image.sprite->image.height > 0) {
        const float aspect = static_cast<float>(image.sprite->image.width) / static_cast<float>(image.sprite->image.height);
        if (r.width / r.height > aspect) {
            const float w = r.height * aspect;
            r.x += (r.width - w) * 0.5f;
            r.width = w;
        } else {
            const float h = r.width / aspect;
            r.y += (r.height - h) * 0.5f;
            r.height = h;
        }
    }
    const float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
    // A full image takes the plain rectangle whatever its method; with method None the fill amount
    // is ignored, even at 0.
    const FillMethod method = fill >= 1.0f ? FillMethod::None : image.fillMethod;
    if (method != FillMethod::None && fill <= 0.0f) return;
    if (OutsideScissor(r.x, r.y, r.x + r.width, r.y + r.height)) {
        // Tells the next model to take a new depth slice, though this widget adds no draw call.
        ui_.skippedSinceMesh = true;
        return;
    }

    const glm::vec4 color = ui_.held.ColorOf(image);
    // A point of the rectangle, as a vertex with the texture coordinate of that place.
    auto vertex = [&](float x, float y) {
        // Texture coordinates follow the position, so a partial fill crops the picture instead of
        // squeezing it. With r.x 100 and width 200, x 150 gives u 0.25.
        return QuadVertex{glm::vec3(x, y, 0.0f), glm::vec2((x - r.x) / r.width, (y - r.y) / r.height), color};
    };
    const float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
    auto rect = [&](float ax, float ay, float bx, float by) {
        const QuadVertex tl = vertex(ax, ay), tr = vertex(bx, ay), br = vertex(bx, by), bl = vertex(ax, by);
        PushTriangle(tex, false, tl, tr, br);
        PushTriangle(tex, false, tl, br, bl);
    };
    switch (method) {
    case FillMethod::None:
        rect(x0, y0, x1, y1);
        break;
    case FillMethod::Horizontal:  // grows from the left edge
        rect(x0, y0, x0 + r.width * fill, y1);
        break;
    case FillMethod::Vertical:  // grows from the bottom edge
        rect(x0, y1 - r.height * fill, x1, y1);
        break;
    case FillMethod::Radial360: {
        // A fan from the centre, clockwise from twelve o'clock, clipped to the rectangle.
        const glm::vec2 c(x0 + r.width * 0.5f, y0 + r.height * 0.5f);
        const float hw = r.width * 0.5f, hh = r.height * 0.5f;
        auto edgePoint = [&](float angle) {
            const glm::vec2 d(std::sin(angle), -std::cos(angle));  // screen y points down
            // Distance along the ray to the left or right side; the nearer of tx and ty is where
            // it leaves the rectangle. The huge value stands in when the ray runs parallel to that
            // side.
            const float tx = std::abs(d.x) > 1e-6f ? hw / std::abs(d.x) : 1e30f;
            const float ty = std::abs(d.y) > 1e-6f ? hh / std::abs(d.y) : 1e30f;
            const glm::vec2 p = c + d * std::min(tx, ty);
            return vertex(p.x, p.y);
        };
        // Angle from twelve o'clock to the top right corner; the other three follow by symmetry. A
        // square gives 45, 135, 225 and 315 degrees.
        const float corner = std::atan2(hw, hh);
        const float kTwoPi = 6.2831853f;
        const float stops[4] = {corner, kTwoPi * 0.5f - corner, kTwoPi * 0.5f + corner, kTwoPi - corner};
        const float end = fill * kTwoPi;
        const QuadVertex centre = vertex(c.x, c.y);
        QuadVertex prev = edgePoint(0.0f);
        for (float s : stops) {
            // The fan needs a vertex at each corner it passes, or a triangle would cut that corner
            // off. On a square, fill 0.5 passes 45 and 135 degrees and ends at 180: three
            // triangles.
            if (s >= end) break;
            const QuadVertex next = edgePoint(s);
            PushTriangle(tex, false, centre, prev, next);
            prev = next;
        }
        PushTriangle(tex, false, centre, prev, edgePoint(end));
        break;
    }
    }
    ++uiQueued_.images;
}

void GlRenderer::QueueText(const Text& text, float scale) {
    if (text.text.empty() || text.color.w <= 0.0f) return;
    const ScreenRect r = text.screenRect();
    // Glyphs may overflow the text's rectangle, so each is tested on its own.
    bool queued = false;
    for (const GlyphQuad& q : text_->Layout(text.text, TextStyle::Of(text, scale), r.x, r.y, r.width, r.height)) {
        // The min and max make the test hold whichever way round a glyph's corners come.
        if (OutsideScissor(std::min(q.x0, q.x1), std::min(q.y0, q.y1), std::max(q.x0, q.x1), std::max(q.y0, q.y1))) {
            ui_.skippedSinceMesh = true;
            continue;
        }
        const glm::vec3 p[4] = {{q.x0, q.y0, 0}, {q.x1, q.y0, 0}, {q.x1, q.y1, 0}, {q.x0, q.y1, 0}};
        PushQuad(q.texture, false, p, glm::vec2(q.u0, q.v0), glm::vec2(q.u1, q.v1), text.color);
        queued = true;
    }
    // Counts the text once, however many glyphs it has, and not at all when every glyph was left
    // out.
    if (queued) ++uiQueued_.texts;
}

}  // namespace engine
