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
    // Where it rests: a pressed button's shrink does not move what a touch finds.
    WorldTransform w = n->GetRestingTransform();
    if (size.x == 0 && size.y == 0)
        if (auto* img = n->GetComponent<Image>()) size = img->size();
    Vec2 s{std::fabs(size.x * w.scale.x), std::fabs(size.y * w.scale.y)};
    return Rect{w.position.x - s.x / 2, w.position.y - s.y / 2, s.x, s.y};
}
}  // namespace

Rect Button::CanvasRect() const { return AreaOf(*this, size); }

void Button::SetHeld(bool held) {
    held_ = held;
    ShowState();
}

void Button::SetPressed(bool pressed) {
    pressed_ = pressed;
    ShowState();
}

void Button::ShowState() {
    if (node()) node()->lookScale = pressed_ || held_ ? pressedScale : 1;
}

void Button::OnDestroy() {
    if (node()) node()->lookScale = 1;
}
Rect DragHandle::CanvasRect() const { return AreaOf(*this, size); }

namespace {
// The root a node hangs from.
const Node* RootOf(const Node* n) {
    while (n->Parent()) n = n->Parent();
    return n;
}

int Depth(const Node* n) {
    int d = 0;
    for (; n->Parent(); n = n->Parent()) ++d;
    return d;
}

int IndexOn(const Node* n, const Component* c) {
    for (size_t i = 0; i < n->ComponentCount(); ++i)
        if (n->ComponentAt(i) == c) return int(i);
    return -1;
}

// True when `a` is drawn after `b` (so lies over it): the persistent tree after the scene, parents
// before children, siblings in order, a node's components in order. Both are in the same world's trees.
bool DrawnAfter(const Component* a, const Component* b, const Node* persistentRoot) {
    const Node* na = a->node();
    const Node* nb = b->node();
    if (na == nb) return IndexOn(na, a) > IndexOn(nb, b);
    const Node* ra = RootOf(na);
    const Node* rb = RootOf(nb);
    if (ra != rb) return ra == persistentRoot;
    int da = Depth(na), db = Depth(nb);
    const Node* pa = na;
    const Node* pb = nb;
    while (da > db) pa = pa->Parent(), --da;
    while (db > da) pb = pb->Parent(), --db;
    // Both sides now stand at the same depth. If they meet, one node lay on the other's path to
    // the root; pa differs from na only when `a` was the deeper one.
    if (pa == pb) return na != pa;  // one is the other's ancestor: the descendant comes later
    while (pa->Parent() != pb->Parent()) pa = pa->Parent(), pb = pb->Parent();
    // pa and pb are now the siblings where the two branches part, so their order decides for all
    // below them: for A/x/y against B/z, A and B are compared.
    return pa->SiblingIndex() > pb->SiblingIndex();
}
}  // namespace

Component* UiInput::HitTest(World& world, Vec2 p) {
    // The registry holds every button, drag handle and picture; of those shown under the point, the
    // one drawn last takes the touch.
    const Node* sceneRoot = world.SceneRoot();
    const Node* persistentRoot = world.PersistentRoot();
    Component* top = nullptr;
    for (Component* c : world.UiTargets()) {
        // Unregister leaves nullptr in the list until the next Compact.
        if (!c) continue;
        // The cheap refusals first: most pictures are not raycast targets.
        const uint8_t role = c->uiRole();
        if (role == Component::kUiImage && !static_cast<Image*>(c)->raycastTarget) continue;
        if (role == Component::kUiButton && !static_cast<Button*>(c)->interactable) continue;
        if (!c->IsActive()) continue;
        Rect r;
        if (role == Component::kUiButton) r = static_cast<Button*>(c)->CanvasRect();
        else if (role == Component::kUiDragHandle) r = static_cast<DragHandle*>(c)->CanvasRect();
        else r = AreaOf(*c, static_cast<Image*>(c)->size());
        if (!r.Contains(p)) continue;
        const Node* root = RootOf(c->node());
        // DrawnAfter relies on this check: it ranks two different trees only by which one is the
        // persistent tree.
        if (root != sceneRoot && root != persistentRoot) continue;
        if (!top || DrawnAfter(c, top, persistentRoot)) top = c;
    }
    return top;
}

void UiInput::Dispatch(Input& input, World& world) {
    if (input.touchCount() == 0) {
        if (Button* b = pressed_.get()) b->SetPressed(false);
        pressed_ = nullptr;
        dragging_ = nullptr;
        return;
    }
    const Touch& t = input.GetTouch(0);
    Vec2 p = Input::ScreenToCanvas(t.position);
    switch (t.phase) {
        case TouchPhase::Began: {
            Component* hit = HitTest(world, p);
            const uint8_t role = hit ? hit->uiRole() : uint8_t(Component::kUiNone);
            if (role == Component::kUiButton) {
                auto* b = static_cast<Button*>(hit);
                b->SetPressed(true);
                pressed_ = b;
            } else if (role == Component::kUiDragHandle) {
                auto* d = static_cast<DragHandle*>(hit);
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
            if (Button* b = pressed_.get()) b->SetPressed(b->CanvasRect().Contains(p));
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
                b->SetPressed(false);
                if (t.phase == TouchPhase::Ended && b->interactable && b->IsActive() && b->CanvasRect().Contains(p))
                    b->Click();
            }
            break;
        }
        case TouchPhase::Stationary: break;
    }
}

}  // namespace engine
