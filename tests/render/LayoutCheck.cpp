#include "tests/render/LayoutCheck.h"

#include "engine/core/GameObject.h"
#include "engine/gl/TextRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

namespace layout_check {

namespace {

using engine::GameObject;
using engine::ScreenRect;

constexpr float kSlack = 0.5f;      // pixels: boxes come from fractional canvas units
constexpr float kGlyphSlack = 2.0f;  // pixels: a glyph's quad holds a clear fringe around its ink
constexpr float kMinOverlap = 1.0f;  // square pixels two boxes must share to overlap
constexpr float kOpaque = 0.5f;      // a dialog's box is at least this opaque

float Right(const ScreenRect& r) { return r.x + r.width; }
float Bottom(const ScreenRect& r) { return r.y + r.height; }

ScreenRect Intersect(const ScreenRect& a, const ScreenRect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(Right(a), Right(b)), y1 = std::min(Bottom(a), Bottom(b));
    return ScreenRect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}
float Area(const ScreenRect& r) { return r.width * r.height; }
bool Inside(const ScreenRect& inner, const ScreenRect& outer, float slack = kSlack) {
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack && Right(inner) <= Right(outer) + slack &&
           Bottom(inner) <= Bottom(outer) + slack;
}
bool Covers(const ScreenRect& r, const ScreenRect& whole) { return Inside(whole, r); }

std::string Box(const ScreenRect& r) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.0f, %.0f, %.0fx%.0f)", static_cast<double>(r.x), static_cast<double>(r.y),
                  static_cast<double>(r.width), static_cast<double>(r.height));
    return buf;
}

bool Draws(const engine::Image& image) {
    if (!image.enabled || image.color.a <= 0.01f) return false;
    return image.fillMethod == engine::FillMethod::None || image.fillAmount > 0.0f;
}
bool Draws(const engine::Text& text) { return text.enabled && !text.text.empty() && text.color.a > 0.01f; }

// Whether the screen rooted at `root` is a dialog: its box (or, for a group, a box right
// under it) takes touches and hides what is behind it.
bool IsDialog(const GameObject& root) {
    auto opaqueTarget = [](const GameObject& o) {
        const engine::Image* image = o.activeSelf() ? o.GetComponent<engine::Image>() : nullptr;
        return image && Draws(*image) && image->raycastTarget && image->color.a >= kOpaque;
    };
    if (engine::UiElement::On(root)) return opaqueTarget(root);
    return std::any_of(root.children().begin(), root.children().end(),
                       [&](const GameObject* c) { return opaqueTarget(*c); });
}

// A shown widget of a checked screen, in drawing order.
struct Shown {
    const GameObject* object = nullptr;
    std::string path;
    ScreenRect visible;  // its box as the scroll views above it leave it
    ScreenRect ink;      // where it draws: a text's glyphs, else its visible box
    bool draws = false;
    bool isText = false, isButton = false;
    bool wholeCanvas = false;
    bool cover = false;   // a panel, opaque and taking touches: hides what lies wholly under it
    bool hidden = false;  // wholly under a cover drawn after it
    std::vector<std::string> faults;  // its own, reported unless it is hidden
};

bool Above(const GameObject& ancestor, const GameObject& o) {
    for (const GameObject* p = o.parent(); p; p = p->parent())
        if (p == &ancestor) return true;
    return false;
}
bool Related(const Shown& a, const Shown& b) { return Above(*a.object, *b.object) || Above(*b.object, *a.object); }

class Walk {
public:
    Walk(const engine::Canvas& canvas, engine::TextRenderer& text) : text_(text) {
        const engine::Canvas::Area a = canvas.area();
        canvasRect_ = ScreenRect{a.x, a.y, a.width, a.height};
        scale_ = a.scale;
    }

    void Screen(const GameObject& root) {
        constexpr float kFar = 1e9f;  // no scroll view above a screen's root
        Visit(root, root.name, ScreenRect{-kFar, -kFar, 2 * kFar, 2 * kFar}, nullptr, nullptr);
    }

    // Buttons on buttons, and texts and buttons under what is drawn after them.
    void CheckOverlaps() {
        for (size_t j = 0; j < shown_.size(); ++j)
            if (shown_[j].cover)
                for (size_t i = 0; i < j; ++i)
                    if (!Above(*shown_[i].object, *shown_[j].object) && Inside(shown_[i].visible, shown_[j].visible))
                        shown_[i].hidden = true;
        std::erase_if(shown_, [](const Shown& e) { return e.hidden; });
        for (const Shown& e : shown_) faults_.insert(faults_.end(), e.faults.begin(), e.faults.end());
        for (size_t i = 0; i < shown_.size(); ++i) {
            const Shown& e = shown_[i];
            if (e.wholeCanvas || Area(e.visible) <= 0.0f) continue;
            if (e.isButton)
                for (size_t j = 0; j < i; ++j) {
                    const Shown& b = shown_[j];
                    if (b.isButton && !b.wholeCanvas && !Related(e, b) &&
                        Area(Intersect(e.visible, b.visible)) >= kMinOverlap)
                        faults_.push_back(e.path + " overlaps the button " + b.path);
                }
            if (!e.isText && !e.isButton) continue;
            const ScreenRect mine = e.isText ? e.ink : e.visible;
            for (size_t j = i + 1; j < shown_.size(); ++j) {
                const Shown& w = shown_[j];
                if (!w.draws || w.wholeCanvas || Related(e, w)) continue;
                // An icon on a button's face, drawn over it, is part of the button.
                if (e.isButton && Inside(w.ink, e.visible)) continue;
                if (Area(Intersect(mine, w.ink)) >= kMinOverlap) faults_.push_back(e.path + " lies under " + w.path);
            }
        }
    }

    std::vector<std::string> faults() { return std::move(faults_); }

private:
    void Visit(const GameObject& o, const std::string& path, const ScreenRect& clip, const ScreenRect* onBox,
               const ScreenRect* buttonBox) {
        if (!o.activeSelf()) return;
        const engine::UiElement* element = engine::UiElement::On(o);
        const engine::Image* image = o.GetComponent<engine::Image>();
        const engine::Text* text = o.GetComponent<engine::Text>();
        const engine::Button* button = o.GetComponent<engine::Button>();
        std::optional<ScreenRect> own;
        if (element) {
            Shown s;
            s.object = &o;
            s.path = path;
            const ScreenRect box = element->screenRect();
            own = box;
            s.visible = Intersect(box, clip);
            s.ink = s.visible;
            s.isButton = button && button->enabled;
            s.wholeCanvas = Covers(box, canvasRect_);
            s.draws = image && Draws(*image);
            s.cover = s.draws && !button && image->raycastTarget && image->color.a >= kOpaque;
            if (text && Draws(*text)) {
                s.draws = s.isText = true;
                s.ink = CheckText(*text, path, box, Inside(box, clip) ? onBox : nullptr, buttonBox, s.faults);
                if (Area(s.ink) <= 0.0f) s.draws = s.isText = false;
                else s.ink = Intersect(s.ink, clip);
            }
            if (s.draws && Area(s.visible) > 0.0f && !Inside(s.visible, canvasRect_))
                s.faults.push_back(path + " " + Box(s.visible) + " runs off the screen " + Box(canvasRect_));
            if (Area(s.visible) > 0.0f) shown_.push_back(std::move(s));
        }
        ScreenRect inner = clip;
        if (const engine::ScrollRect* view = engine::ScrollRect::ClipperOf(o)) inner = Intersect(clip, view->screenRect());
        if (Area(inner) <= 0.0f) return;
        // What the children sit on: this widget's box when it draws or takes touches.
        const ScreenRect* on = onBox;
        if (own && ((image && Draws(*image)) || button)) on = &*own;
        // A button as large as the canvas is a tap anywhere, not a box its labels fill.
        const ScreenRect* buttonOn = own && button && !Covers(*own, canvasRect_) ? &*own : buttonBox;
        for (const GameObject* child : o.children()) Visit(*child, path + "/" + child->name, inner, on, buttonOn);
    }

    // The text's own faults; returns the bounds of its glyphs (empty when it draws none).
    ScreenRect CheckText(const engine::Text& t, const std::string& path, const ScreenRect& box,
                         const ScreenRect* onBox, const ScreenRect* buttonBox, std::vector<std::string>& faults) {
        const std::vector<engine::GlyphQuad>& glyphs =
            text_.Layout(t.text, engine::TextStyle::Of(t, scale_), box.x, box.y, box.width, box.height);
        const engine::TextLayout& layout = text_.lastLayout();
        const std::string quoted = "\"" + t.text + "\"";
        std::string lines;
        for (const engine::TextLine& l : layout.lines())
            lines += (lines.empty() ? "" : " / ") + t.text.substr(l.byteBegin, l.byteEnd - l.byteBegin);
        if (text_.lastLineCount() < layout.lines().size())
            faults.push_back(path + " " + quoted + " leaves lines out: shows " + std::to_string(text_.lastLineCount()) +
                              " of " + lines);
        if (t.wrap && layout.splitWord()) faults.push_back(path + " " + quoted + " breaks inside a word: " + lines);
        if (t.wrap && layout.strandedLine())
            faults.push_back(path + " " + quoted + " strands marks on a line of their own: " + lines);
        if (glyphs.empty()) return ScreenRect{};
        float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
        for (const engine::GlyphQuad& q : glyphs) {
            x0 = std::min(x0, q.x0);
            y0 = std::min(y0, q.y0);
            x1 = std::max(x1, q.x1);
            y1 = std::max(y1, q.y1);
        }
        const ScreenRect ink{x0, y0, x1 - x0, y1 - y0};
        if (!Inside(ink, box, kGlyphSlack))
            faults.push_back(path + " " + quoted + " " + Box(ink) + " leaves its box " + Box(box));
        else if (onBox && !Inside(ink, *onBox, kGlyphSlack))
            faults.push_back(path + " " + quoted + " " + Box(ink) + " leaves the widget it is on " + Box(*onBox));
        // A caption, not a paragraph that happens to sit on a button.
        if (buttonBox && text_.lastLineCount() == 1) {
            const int size = text_.lastPixelSize();
            if (static_cast<float>(size) < buttonBox->height / 3.0f - 1.0f)
                faults.push_back(path + " " + quoted + " is " + std::to_string(size) + " pixels in a button " +
                                  std::to_string(static_cast<int>(std::lround(buttonBox->height))) + " pixels high");
        }
        return ink;
    }

    engine::TextRenderer& text_;
    ScreenRect canvasRect_;
    float scale_ = 1.0f;
    std::vector<Shown> shown_;
    std::vector<std::string> faults_;
};

}  // namespace

std::vector<std::string> Faults(const engine::Canvas& canvas, engine::TextRenderer& text) {
    const GameObject& root = canvas.gameObject();
    // Only the last dialog and what is drawn after it are in view.
    size_t first = 0;
    for (size_t i = 0; i < root.children().size(); ++i)
        if (root.children()[i]->activeSelf() && IsDialog(*root.children()[i])) first = i;
    Walk walk(canvas, text);
    for (size_t i = first; i < root.children().size(); ++i) walk.Screen(*root.children()[i]);
    walk.CheckOverlaps();
    return walk.faults();
}

}  // namespace layout_check
