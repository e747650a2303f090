#include "engine/core/Engine.h"
#include "engine/core/TreePlace.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/TextMesh.h"
#include "engine/ui/UiElement.h"
#include "engine/ui/UiPartSlot.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace engine {

Canvas::Area Canvas::area() const {
    const Engine& e = gameObject().engine();
    const float W = static_cast<float>(e.screenWidth());
    const float H = static_cast<float>(e.screenHeight());
    ViewportRect r = camera ? camera->rect : ViewportRect{};
    Area a{r.x * W, (1.0f - r.y - r.height) * H, r.width * W, r.height * H, 1.0f};
    // The whole reference fits, as the cameras' views fit above the banner: the shorter
    // side sets the scale and the longer one gains room, where edge-anchored widgets move
    // out to the screen's edges. Scaling by a mean of the two instead ran a tall phone's
    // layout past its sides.
    a.scale = std::min(a.width / kReferenceWidth, a.height / kReferenceHeight);
    return a;
}

void Canvas::OnAttached(Engine& engine) {
    engine.canvases().Add(this);
    uipart::Attached(gameObject().uiParts().canvas, *this);
}
void Canvas::OnDetached(Engine& engine) {
    engine.canvases().Remove(this);
    uipart::Detached(gameObject(), gameObject().uiParts().canvas, *this);
}
Canvas* Canvas::On(const GameObject& o) { return uipart::Find(o, o.uiParts().canvas); }

namespace {
const Canvas* FindCanvas(const GameObject& o) {
    for (const GameObject* p = &o; p; p = p->parent())
        if (const Canvas* c = Canvas::On(*p)) return c;
    return nullptr;
}
}  // namespace

float UiElement::canvasScale() const {
    const Canvas* c = FindCanvas(gameObject());
    return c ? c->area().scale : 1.0f;
}

namespace {
// The rectangle and the canvas scale of a widget, worked out from the root down in one walk.
struct Placed {
    ScreenRect rect;
    float scale = 1.0f;
};

// A widget's place inside `parent`: the parent widget's place, else the canvas's area.
Placed PlaceIn(const UiElement& e, const Placed& parent) {
    const ScreenRect& r = parent.rect;
    const float s = parent.scale;
    const float x0 = r.x + e.anchorMin.x * r.width + e.offsetMin.x * s;
    const float y0 = r.y + e.anchorMin.y * r.height + e.offsetMin.y * s;
    const float x1 = r.x + e.anchorMax.x * r.width + e.offsetMax.x * s;
    const float y1 = r.y + e.anchorMax.y * r.height + e.offsetMax.y * s;
    return Placed{ScreenRect{x0, y0, x1 - x0, y1 - y0}, s};
}

Placed CanvasPlace(const Canvas& c) {
    const Canvas::Area a = c.area();
    return Placed{ScreenRect{a.x, a.y, a.width, a.height}, a.scale};
}

Placed ScreenPlace(const Engine& eng) {
    return Placed{ScreenRect{0, 0, static_cast<float>(eng.screenWidth()), static_cast<float>(eng.screenHeight())}, 1.0f};
}

Placed PlaceOnScreen(const UiElement& e) {
    const GameObject* up = e.gameObject().parent();
    if (const UiElement* parentElement = up ? UiElement::On(*up) : nullptr)
        return PlaceIn(e, PlaceOnScreen(*parentElement));
    if (const Canvas* c = FindCanvas(e.gameObject())) return PlaceIn(e, CanvasPlace(*c));
    return PlaceIn(e, ScreenPlace(e.gameObject().engine()));
}
}  // namespace

ScreenRect UiElement::screenRect() const { return PlaceOnScreen(*this).rect; }

void UiElement::OnAttached(Engine& engine) {
    engine.uiElements().Add(this);
    GameObject::UiParts& parts = gameObject().uiParts();
    if (parts.elementCount < GameObject::UiParts::kListed) parts.elements[parts.elementCount] = this;
    ++parts.elementCount;
}
void UiElement::OnDetached(Engine& engine) {
    engine.uiElements().Remove(this);
    GameObject::UiParts& parts = gameObject().uiParts();
    // Rare: list the ones that stay afresh.
    --parts.elementCount;
    int n = 0;
    for (const auto& c : gameObject().components())
        if (c.get() != this && !c->destroyed())
            if (auto* e = dynamic_cast<UiElement*>(c.get()); e && n < GameObject::UiParts::kListed) parts.elements[n++] = e;
    for (int i = n; i < GameObject::UiParts::kListed; ++i) parts.elements[i] = nullptr;
}
UiElement* UiElement::On(const GameObject& o) { return uipart::Find(o, o.uiParts().element()); }
void TextMesh::OnAttached(Engine& engine) { engine.textMeshes().Add(this); }
void TextMesh::OnDetached(Engine& engine) { engine.textMeshes().Remove(this); }
void SpriteRenderer::OnAttached(Engine& engine) { engine.spriteRenderers().Add(this); }
void SpriteRenderer::OnDetached(Engine& engine) { engine.spriteRenderers().Remove(this); }

Button::Button(const Button& o)
    : Behaviour(o),
      interactable(o.interactable),
      targetGraphic(o.targetGraphic),
      pressedShade(o.pressedShade),
      bindings_(o.bindings_),
      copiedFrom_(&o.gameObject()) {}

void Button::OnAttached(Engine& engine) {
    UiElement::OnAttached(engine);
    // A copy's subtree is there before its components are attached.
    if (copiedFrom_ && targetGraphic) targetGraphic = SamePlaceIn(*copiedFrom_, gameObject(), targetGraphic);
    copiedFrom_ = nullptr;
}

void Button::OnDetached(Engine& engine) {
    // No pointer goes on holding a button that is gone.
    for (Button*& pressed : engine.pressedButtons())
        if (pressed == this) pressed = nullptr;
    UiElement::OnDetached(engine);
}

const Image* Button::face() const { return targetGraphic ? targetGraphic : gameObject().GetComponent<Image>(); }

HeldFaces::HeldFaces(Engine& engine) {
    for (const Button* b : engine.pressedButtons())
        if (b && b->held())
            if (const Image* image = b->face()) faces_[static_cast<size_t>(count_++)] = Face{image, b->pressedShade};
}

glm::vec4 HeldFaces::ColorOf(const Image& image) const {
    for (int i = 0; i < count_; ++i) {
        const Face& f = faces_[static_cast<size_t>(i)];
        if (f.image == &image) return glm::vec4(glm::vec3(image.color) * f.shade, image.color.a);
    }
    return image.color;
}

void Button::Bind(Component& target, std::string_view operation, int argument) {
    Add(target, FindOperation(target.Operations(), operation), operation, argument);
}

void Button::Add(Component& target, const Operation* op, std::string_view name, int argument) {
    if (!op)
        throw std::invalid_argument("button '" + gameObject().name + "': " + target.typeName() + " on '" +
                                    target.gameObject().name + "' has no operation named '" + std::string(name) +
                                    "'");
    bindings_.push_back(Binding{&target, op, argument});
}

void Button::Click() {
    if (!interactable || !isActiveAndEnabled()) return;
    // Copy first: a handler may rebind or hide this button.
    const std::vector<Binding> calls = bindings_;
    for (const Binding& b : calls) b.operation->call(*b.target, b.argument);
}

namespace EventSystem {

namespace {
// What the widgets of an object are placed in, handed down the walk so that no widget
// works its place out from the root again: the place of the parent's widget if it has
// one, and that of the nearest canvas at or above the parent (none: the screen).
struct Above {
    const Placed* widget;
    const Placed* canvas;
};

// The same for a walk that starts at `o`: worked out from its parent once.
struct AboveStart {
    Placed widget, canvas;
    Above above{nullptr, nullptr};
    explicit AboveStart(const GameObject& o) {
        const GameObject* up = o.parent();
        if (!up) return;
        if (const UiElement* e = UiElement::On(*up)) {
            widget = PlaceOnScreen(*e);
            above.widget = &widget;
        }
        if (const Canvas* c = FindCanvas(*up)) {
            canvas = CanvasPlace(*c);
            above.canvas = &canvas;
        }
    }
    AboveStart(const AboveStart&) = delete;
};

// One object's step of such a walk: the place its widgets go in (`base`, as screenRect() works
// it out) and, given its own widget's place, what its children are placed in.
struct Placing {
    Placed ownCanvas, screen;
    Above above;
    Placing(const GameObject& o, Above a) : above(a) {
        // A widget is placed in its parent widget; without one, in the nearest canvas (its own first).
        if (const Canvas* c = Canvas::On(o)) {
            ownCanvas = CanvasPlace(*c);
            above.canvas = &ownCanvas;
        }
        if (!above.widget && !above.canvas) {
            screen = ScreenPlace(o.engine());
            above.canvas = &screen;
        }
    }
    Placing(const Placing&) = delete;
    const Placed& base() const { return above.widget ? *above.widget : *above.canvas; }
    Above Below(const Placed* ownWidget) const { return Above{ownWidget, above.canvas == &screen ? nullptr : above.canvas}; }
};

// Depth-first in drawing order; the last hit is the top-most.
void HitTree(const GameObject& o, glm::vec2 p, Above above, UiElement*& hit) {
    if (!o.activeSelf()) return;
    const Placing here(o, above);
    Placed own;
    const Placed* ownWidget = nullptr;
    if (auto* e = UiElement::On(o)) {
        own = PlaceIn(*e, here.base());
        ownWidget = &own;
        if (e->enabled && e->raycastTarget && own.rect.Contains(p)) hit = e;
    }
    // Scrolled-away content is not there to touch.
    if (const ScrollRect* view = ScrollRect::ClipperOf(o); view && !PlaceIn(*view, here.base()).rect.Contains(p)) return;
    if (o.children().empty()) return;
    const Above below = here.Below(ownWidget);
    for (const GameObject* child : o.children()) HitTree(*child, p, below, hit);
}

// The nearest component of type T on the hit widget's object or above it.
template <class T>
T* Enclosing(UiElement* hit) {
    for (GameObject* o = hit ? &hit->gameObject() : nullptr; o; o = o->parent())
        if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
}
}  // namespace

UiElement* Raycast(Engine& engine, glm::vec2 p) {
    // Canvases by sort order, ties in creation order; later ones draw over earlier ones.
    constexpr int kMaxCanvases = 32;
    std::pair<int, int> order[kMaxCanvases];
    Canvas* canvases[kMaxCanvases];
    int n = 0;
    for (Canvas* cv : engine.canvases().items)
        if (cv && n < kMaxCanvases && cv->gameObject().activeInHierarchy()) {
            order[n] = {cv->sortOrder, n};
            canvases[n] = cv;
            ++n;
        }
    std::sort(order, order + n);
    UiElement* hit = nullptr;
    for (int i = 0; i < n; ++i) {
        const GameObject& root = canvases[order[i].second]->gameObject();
        const AboveStart start(root);
        HitTree(root, p, start.above, hit);
    }
    return hit;
}

// A click on a button's label or icon presses the button.
Button* ButtonAt(Engine& engine, glm::vec2 p) { return Enclosing<Button>(Raycast(engine, p)); }

void ProcessPointers(Engine& engine) {
    Input& input = engine.input();
    auto& pressed = engine.pressedButtons();
    // Held is worked out afresh from this frame's pointers.
    for (Button* b : pressed)
        if (b) b->SetHeld(false);
    const auto hold = [](Button* b) {
        if (b && b->interactable && b->isActiveAndEnabled()) b->SetHeld(true);
    };
    for (int i = 0; i < input.touchCount(); ++i) {
        const Touch& t = input.GetTouch(i);
        const size_t slot = static_cast<size_t>(t.fingerId < 0 ? 0 : t.fingerId + 1);
        if (slot >= pressed.size()) continue;
        if (t.phase == TouchPhase::Began) {
            UiElement* hit = Raycast(engine, t.position);
            pressed[slot] = Enclosing<Button>(hit);
            hold(pressed[slot]);
            // A touch on a text field focuses it; one anywhere else lets the focused one go.
            InputField* field = Enclosing<InputField>(hit);
            if (field && field->enabled && field->interactable) field->Focus();
            else if (InputField* focused = engine.focusedInputField()) focused->Unfocus();
            if (ScrollRect* view = Enclosing<ScrollRect>(hit); view && view->enabled)
                view->BeginDrag(t.fingerId, t.position);
            // A tap that also ends in this frame is seen as Ended next frame.
            continue;
        }
        if (ScrollRect* view = ScrollRect::FollowedBy(engine, t.fingerId)) {
            // Scrolling is not pressing: the button under the finger lets go.
            if (view->Drag(t.position, engine.deltaTime())) pressed[slot] = nullptr;
            if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled)
                view->EndDrag(t.phase == TouchPhase::Ended);
        }
        if (t.phase == TouchPhase::Ended) {
            Button* down = pressed[slot];
            pressed[slot] = nullptr;
            if (down && ButtonAt(engine, t.position) == down) down->Click();
        } else if (t.phase == TouchPhase::Canceled) {
            pressed[slot] = nullptr;
        } else if (Button* down = pressed[slot]) {
            // Slid off, it lets go of its look (a release there will not click); back on, it holds again.
            if (ButtonAt(engine, t.position) == down) hold(down);
        }
    }
    // Typing goes to the focused field while it is shown; a hidden one loses its focus.
    if (InputField* field = engine.focusedInputField()) {
        if (!field->isActiveAndEnabled()) field->Unfocus();
        else if (!input.inputString().empty()) field->Type(input.inputString());
    }
}

namespace {
// Whether a shown, unclipped, pointer-taking widget under `o` covers p. A hidden object
// hides its whole tree and a scroll view missing p cuts away all below it, so the walk
// leaves those trees out instead of testing each widget in them.
bool TargetUnder(const GameObject& o, glm::vec2 p, Above above) {
    if (!o.activeSelf()) return false;
    const Placing here(o, above);
    const Placed& base = here.base();
    // Template widgets are in no registry and never take pointers.
    const GameObject::UiParts& parts = o.uiParts();
    const auto takes = [p, &base](const UiElement* e) {
        return e->raycastTarget && e->enabled && PlaceIn(*e, base).rect.Contains(p);
    };
    if (parts.elementCount > 0 && !o.isAsset()) {
        if (parts.elementCount <= GameObject::UiParts::kListed) {
            for (int i = 0; i < parts.elementCount; ++i)
                if (takes(parts.elements[i])) return true;
        } else {
            for (const auto& c : o.components())
                if (const auto* e = c->destroyed() ? nullptr : dynamic_cast<const UiElement*>(c.get()); e && takes(e))
                    return true;
        }
    }
    if (const ScrollRect* view = ScrollRect::ClipperOf(o); view && !PlaceIn(*view, base).rect.Contains(p)) return false;
    if (o.children().empty()) return false;
    Placed own;
    const Placed* ownWidget = nullptr;
    if (const UiElement* e = UiElement::On(o)) {
        own = PlaceIn(*e, base);
        ownWidget = &own;
    }
    const Above below = here.Below(ownWidget);
    for (const GameObject* child : o.children())
        if (TargetUnder(*child, p, below)) return true;
    return false;
}
}  // namespace

bool IsPointerOverGameObject(int pointerId) {
    Engine& engine = Engine::Current();
    glm::vec2 p;
    if (!engine.input().PointerPosition(pointerId, p)) return false;
    // Any pointer-taking widget will do; which one is on top does not matter here.
    for (const GameObject* root : engine.uiRoots())
        if (TargetUnder(*root, p, Above{nullptr, nullptr})) return true;
    return false;
}

}  // namespace EventSystem

}  // namespace engine
