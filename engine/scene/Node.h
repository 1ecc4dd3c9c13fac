#pragma once
// A display object: a name, an active flag, a parent and ordered children, a local transform and
// components. A node is shown when it and all its parents are active. Children are drawn after their
// parent, siblings in order. Destroy is deferred to the end of the frame.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class World;

// The place, size and turn of a node on the canvas, all parents applied.
struct WorldTransform {
    Vec2 position;
    Vec2 scale{1, 1};
    float rotation = 0;  // degrees, counter-clockwise
};

class Node {
public:
    explicit Node(World* world, std::string name = "Node");
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    std::string name;
    Vec3 localPosition;
    Vec3 localScale{1, 1, 1};
    float localRotation = 0;  // degrees about the screen normal
    // A uniform factor on top of localScale for how the node and its subtree look (a pressed button
    // shrinks by it). Hit areas leave it out (GetRestingTransform), so a touch finds what it would
    // find without it.
    float lookScale = 1;

    World* world() const { return world_; }
    Node* Parent() const { return parent_; }
    size_t ChildCount() const { return children_.size(); }
    Node* Child(size_t i) const { return children_[i].get(); }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    Node* CreateChild(std::string childName);
    // Moves this node under `parent` (keeping its local transform), at `index` or last.
    void SetParent(Node* parent, int index = -1);
    // The descendant at "a/b/c", or nullptr.
    Node* Find(std::string_view path) const;
    // The first descendant (depth-first, self excluded) with this name.
    Node* FindDeep(std::string_view childName) const;

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) return t;
        return nullptr;
    }
    // Components of type T on this node and below, depth-first in scene order.
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) out.push_back(t);
        for (const auto& child : children_) child->GetComponentsInChildren(out, includeInactive);
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (const auto& child : children_)
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    size_t ComponentCount() const { return components_.size(); }
    Component* ComponentAt(size_t i) const { return components_[i].get(); }

    // A copy of this subtree with copies of its components, placed under `parent` (or this node's
    // parent). The copies get Awake, and OnEnable where shown.
    Node* Clone(Node* parent = nullptr) const;
    // Destroys this node and its subtree at the end of the frame.
    void Destroy();
    bool IsDestroyed() const { return destroyRequested_; }

    // Where the node is drawn, every lookScale applied.
    WorldTransform GetWorldTransform() const { return Transform(true); }
    // Where the node rests: without any node's lookScale (hit areas).
    WorldTransform GetRestingTransform() const { return Transform(false); }
    Vec2 WorldPosition() const { return GetWorldTransform().position; }
    // Sets the local position so that the node lands at `p` on the canvas.
    void SetWorldPosition(Vec2 p);
    Vec2 LocalToWorld(Vec2 local) const;
    Vec2 WorldToLocal(Vec2 world) const;

private:
    friend class World;
    void Attach(std::unique_ptr<Component> c);
    WorldTransform Transform(bool looks) const;
    void RefreshActive(bool parentActive);
    std::unique_ptr<Node> CopyTree(bool parentShown) const;
    void CollectSubtree(std::vector<Node*>& out);

    World* world_;
    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyRequested_ = false;
    size_t pendingDestroyIndex_ = 0;  // place in the world's list of destroys to run
};

}  // namespace engine
