#include "engine/scene/UiInput.h"

#include <cmath>

#include "engine/input/Input.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"

namespace engine {

namespace {
Rect AreaOf(const Component& c, Vec2 size) {
    Node* n = c.node();
    WorldTransform w = n->GetWorldTransform();
    if (size.x == 0 && size.y == 0)
        if (auto* img = n->GetComponent<Image>()) size = img->size();
    Vec2 s{std::fabs(size.x * w.scale.x), std::fabs(size.y * w.scale.y)};
    return Rect{w.position.x - s.x / 2, w.position.y - s.y / 2, s.x, s.y};
}
}  // namespace

Rect Button::CanvasRect() const { return AreaOf(*this, size); }
Rect DragHandle::CanvasRect() const { return AreaOf(*this, size); }

void UiInput::Collect(Node* node) {
    if (!node->ActiveInHierarchy()) return;
    for (size_t i = 0; i < node->ComponentCount(); ++i) {
        Component* c = node->ComponentAt(i);
        if (c->IsDestroyed()) continue;
        if (auto* b = dynamic_cast<Button*>(c); b && b->interactable) targets_.push_back(c);
        else if (dynamic_cast<DragHandle*>(c)) targets_.push_back(c);
        else if (auto* img = dynamic_cast<Image*>(c); img && img->raycastTarget) targets_.push_back(c);
    }
    for (size_t i = 0; i < node->ChildCount(); ++i) Collect(node->Child(i));
}

Component* UiInput::HitTest(World& world, Vec2 p) {
    targets_.clear();
    Collect(world.SceneRoot());
    Collect(world.PersistentRoot());
    for (auto it = targets_.rbegin(); it != targets_.rend(); ++it) {
        Component* c = *it;
        Rect r;
        if (auto* b = dynamic_cast<Button*>(c)) r = b->CanvasRect();
        else if (auto* d = dynamic_cast<DragHandle*>(c)) r = d->CanvasRect();
        else r = AreaOf(*c, static_cast<Image*>(c)->size());
        if (r.Contains(p)) return c;
    }
    return nullptr;
}

void UiInput::Dispatch(Input& input, World& world) {
    if (input.touchCount() == 0) {
        if (Button* b = pressed_.get()) b->pressed_ = false;
        pressed_ = nullptr;
        dragging_ = nullptr;
        return;
    }
    const Touch& t = input.GetTouch(0);
    Vec2 p = Input::ScreenToCanvas(t.position);
    switch (t.phase) {
        case TouchPhase::Began: {
            Component* hit = HitTest(world, p);
            if (auto* b = dynamic_cast<Button*>(hit)) {
                b->pressed_ = true;
                pressed_ = b;
            } else if (auto* d = dynamic_cast<DragHandle*>(hit)) {
                dragging_ = d;
                if (d->onDragBegin) d->onDragBegin(p);
            }
            lastPos_ = p;
            break;
        }
        case TouchPhase::Moved:
            if (DragHandle* d = dragging_.get()) {
                if (d->onDrag) d->onDrag(p, p - lastPos_);
            }
            if (Button* b = pressed_.get()) b->pressed_ = b->CanvasRect().Contains(p);
            lastPos_ = p;
            break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled: {
            if (DragHandle* d = dragging_.get()) {
                if (d->onDragEnd) d->onDragEnd(p);
            }
            dragging_ = nullptr;
            Button* b = pressed_.get();
            pressed_ = nullptr;
            if (b) {
                b->pressed_ = false;
                if (t.phase == TouchPhase::Ended && b->interactable && b->IsActive() && b->CanvasRect().Contains(p)) b->Click();
            }
            break;
        }
        case TouchPhase::Stationary: break;
    }
}

}  // namespace engine
