/*
 * Keeps a tree of nodes in which a parent owns its children through unique_ptr and a child points
 * back with a bare parent_. Whether a node is shown is cached in activeInHierarchy_, so changes to
 * the active flag or the parent go through RefreshActive, which updates the subtree and runs the
 * enable and disable hooks. World transforms are not cached: each request walks up to the root.
 * Hooks may change the tree while it is being walked, so the loops around them go by index and
 * read the state again.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/World.h"

namespace engine {

Node::Node(World* world, std::string n) : name(std::move(n)), world_(world) {}

Node::~Node() {
    // Children first, then own components, newest first.
    children_.clear();
    // Each component leaves the world's lists while it is still alive, so that they hold no
    // pointer to freed memory.
    while (!components_.empty()) {
        if (world_) world_->Unregister(components_.back().get());
        components_.pop_back();
    }
}

int Node::SiblingIndex() const {
    if (!parent_) return 0;
    for (size_t i = 0; i < parent_->children_.size(); ++i)
        if (parent_->children_[i].get() == this) return int(i);
    return -1;
}

// The index counts places after the node has been taken out: in A, B, C, moving A to 1 gives B, A,
// C. Values out of range are clamped, so a negative one means first and a large one last.
void Node::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& list = parent_->children_;
    int from = SiblingIndex();
    std::unique_ptr<Node> self = std::move(list[size_t(from)]);
    list.erase(list.begin() + from);
    index = std::clamp(index, 0, int(list.size()));
    list.insert(list.begin() + index, std::move(self));
}

Node* Node::CreateChild(std::string childName) {
    auto child = std::make_unique<Node>(world_, std::move(childName));
    child->parent_ = this;
    // Set directly, without hooks, as the new node has no components or children yet. The default
    // of true would be wrong under a hidden parent.
    child->activeInHierarchy_ = activeInHierarchy_;
    Node* raw = child.get();
    children_.push_back(std::move(child));
    return raw;
}

// Here a negative or too large index means last, unlike in SetSiblingIndex. With the parent
// unchanged, a negative index leaves the order as it is.
void Node::SetParent(Node* parent, int index) {
    if (!parent || parent == parent_) {
        if (parent && parent == parent_ && index >= 0) SetSiblingIndex(index);
        return;
    }
    // A root cannot move, and a node cannot go below itself.
    if (!parent_) return;
    for (const Node* p = parent; p; p = p->parent_)
        if (p == this) return;
    std::unique_ptr<Node> self;
    if (parent_) {
        auto& list = parent_->children_;
        auto it = std::find_if(list.begin(), list.end(), [this](const auto& p) { return p.get() == this; });
        self = std::move(*it);
        list.erase(it);
    }
    parent_ = parent;
    auto& list = parent->children_;
    if (index < 0 || index > int(list.size())) index = int(list.size());
    list.insert(list.begin() + index, std::move(self));
    // Runs last, so that hooks set off by the move find the node already in its new place.
    RefreshActive(parent->activeInHierarchy_);
}

// Follows one name per step and takes the first child that matches, without going back: if two
// children are named "a" and only the second holds "b", "a/b" gives nullptr. An empty path gives
// the node itself.
Node* Node::Find(std::string_view path) const {
    const Node* cur = this;
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Node* next = nullptr;
        for (const auto& c : cur->children_)
            if (c->name == part) {
                next = c.get();
                break;
            }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Node*>(cur);
}

Node* Node::FindDeep(std::string_view childName) const {
    for (const auto& c : children_) {
        if (c->name == childName) return c.get();
        if (Node* n = c->FindDeep(childName)) return n;
    }
    return nullptr;
}

void Node::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // A root counts as having a shown parent. Below a hidden parent only the node's own flag
    // changes, and the hooks wait until that parent is shown.
    RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void Node::RefreshActive(bool parentActive) {
    // A node marked for destruction stays hidden, even if SetActive(true) is called on it.
    bool now = parentActive && activeSelf_ && !destroyRequested_;
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        // Components added by these hooks got their own OnEnable when attached, and a hook that
        // flips the node again has already told the rest; each OnDisable answers one OnEnable.
        const size_t count = components_.size();
        for (size_t i = 0; i < count && activeInHierarchy_ == now; ++i) {
            Component* c = components_[i].get();
            if (c->IsDestroyed()) continue;
            if (now) {
                if (c->enabled_) continue;
                c->enabled_ = true;
                c->OnEnable();
                // Checked after OnEnable, since that hook may have destroyed the component.
                if (world_ && !c->started_ && !c->IsDestroyed()) world_->QueueStart(c);
            } else {
                if (c->enabled_) {
                    c->enabled_ = false;
                    c->OnDisable();
                }
                // Outside the enabled_ test, so sequences stop even on a component that never had
                // its OnEnable.
                c->StopAllSequences();
            }
        }
    }
    // Passes on the current flag rather than `now`, which a hook may have made stale. The child
    // count is read at each step because hooks can add children.
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActive(activeInHierarchy_);
}

void Node::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->node_ = this;
    components_.push_back(std::move(c));
    if (world_) world_->Register(raw);
    raw->Awake();
    // Awake may itself have hidden and shown the node, in which case RefreshActive has already
    // sent OnEnable; enabled_ prevents a second one.
    if (activeInHierarchy_ && !raw->IsDestroyed() && !raw->enabled_) {
        raw->enabled_ = true;
        raw->OnEnable();
    }
}

std::unique_ptr<Node> Node::CopyTree(bool parentShown) const {
    auto copy = std::make_unique<Node>(world_, name);
    copy->localPosition = localPosition;
    copy->localScale = localScale;
    copy->localRotation = localRotation;
    copy->lookScale = lookScale;
    copy->activeSelf_ = activeSelf_;
    copy->activeInHierarchy_ = parentShown && activeSelf_;
    for (const auto& child : children_) {
        std::unique_ptr<Node> c = child->CopyTree(copy->activeInHierarchy_);
        c->parent_ = copy.get();
        copy->children_.push_back(std::move(c));
    }
    return copy;
}

Node* Node::Clone(Node* parent) const {
    if (!parent) parent = parent_;
    if (!parent) return nullptr;
    // Build the whole tree first, then attach the copied components, so that each Awake sees the
    // finished subtree (as a template's components saw theirs). The tree is built and paired with
    // the template before it is placed, so that a clone placed inside its own template is not
    // copied into itself.
    std::unique_ptr<Node> tree = CopyTree(parent->activeInHierarchy_);
    Node* copy = tree.get();
    std::vector<const Node*> from;
    std::vector<Node*> to;
    struct Walk {
        static void Run(const Node* a, Node* b, std::vector<const Node*>& fa, std::vector<Node*>& fb) {
            fa.push_back(a);
            fb.push_back(b);
            for (size_t i = 0; i < a->children_.size(); ++i) Run(a->children_[i].get(), b->children_[i].get(), fa, fb);
        }
    };
    // Pairs nodes by child index, which works because CopyTree copies every child in order.
    // from[i] is then the template of to[i].
    Walk::Run(this, copy, from, to);
    copy->parent_ = parent;
    parent->children_.push_back(std::move(tree));
    std::vector<std::pair<Node*, Component*>> attached;
    for (size_t i = 0; i < from.size(); ++i) {
        for (const auto& c : from[i]->components_) {
            if (c->IsDestroyed()) continue;
            std::unique_ptr<Component> cc = c->CloneComponent();
            if (!cc) continue;
            Component* raw = cc.get();
            raw->node_ = to[i];
            to[i]->components_.push_back(std::move(cc));
            if (world_) world_->Register(raw);
            attached.emplace_back(to[i], raw);
        }
    }
    // Awake runs only once all the copies are attached and registered, and OnEnable only after the
    // last Awake.
    for (auto& [n, c] : attached) c->Awake();
    for (auto& [n, c] : attached)
        if (n->activeInHierarchy_ && !c->IsDestroyed() && !c->enabled_) {
            c->enabled_ = true;
            c->OnEnable();
        }
    return copy;
}

void Node::Destroy() {
    if (destroyRequested_) return;
    if (world_) world_->RequestDestroy(this);
}

void Node::CollectSubtree(std::vector<Node*>& out) {
    out.push_back(this);
    for (auto& c : children_) c->CollectSubtree(out);
}

// Scales and turns the local position by the parent's transform, then adds the parent's position.
// With a parent at (100, 50), scale 2 and rotation 90, a child at (10, 0) is scaled to (20, 0),
// turned to (0, 20) and lands at (100, 70).
WorldTransform Node::Transform(bool looks) const {
    const float k = looks ? lookScale : 1;
    if (!parent_) return {{localPosition.x, localPosition.y}, {localScale.x * k, localScale.y * k}, localRotation};
    WorldTransform p = parent_->Transform(looks);
    float rad = p.rotation * kDeg2Rad;
    float c = std::cos(rad), s = std::sin(rad);
    float lx = localPosition.x * p.scale.x, ly = localPosition.y * p.scale.y;
    WorldTransform w;
    w.position = {p.position.x + c * lx - s * ly, p.position.y + s * lx + c * ly};
    w.scale = {p.scale.x * localScale.x * k, p.scale.y * localScale.y * k};
    // A mirrored parent (one axis flipped) turns its children the other way.
    w.rotation = p.rotation + (p.scale.x * p.scale.y < 0 ? -localRotation : localRotation);
    return w;
}

Vec2 Node::LocalToWorld(Vec2 local) const {
    WorldTransform w = GetWorldTransform();
    float rad = w.rotation * kDeg2Rad;
    float c = std::cos(rad), s = std::sin(rad);
    float lx = local.x * w.scale.x, ly = local.y * w.scale.y;
    return {w.position.x + c * lx - s * ly, w.position.y + s * lx + c * ly};
}

// Undoes LocalToWorld in reverse order: subtract the position, turn back, divide by the scale. An
// axis with scale 0 has no inverse and gives 0.
Vec2 Node::WorldToLocal(Vec2 world) const {
    WorldTransform w = GetWorldTransform();
    float rad = -w.rotation * kDeg2Rad;
    float c = std::cos(rad), s = std::sin(rad);
    Vec2 d = world - w.position;
    Vec2 r{c * d.x - s * d.y, s * d.x + c * d.y};
    return {w.scale.x != 0 ? r.x / w.scale.x : 0, w.scale.y != 0 ? r.y / w.scale.y : 0};
}

// Converts through the parent's space because localPosition is relative to the parent; z is left
// as it was.
void Node::SetWorldPosition(Vec2 p) {
    Vec2 local = parent_ ? parent_->WorldToLocal(p) : p;
    localPosition.x = local.x;
    localPosition.y = local.y;
}

}  // namespace engine
