#pragma once
// A behaviour or element attached to a node. Hooks: Awake at creation, Start before the first tick or
// frame it sees, OnEnable/OnDisable when its node is shown or hidden, ReadInput at every input step
// (before each simulation tick, with the touches due by then), FixedUpdate every simulation tick,
// Update every rendered frame, OnDestroy when its node is destroyed. Hiding or destroying the
// node stops the component's step sequences.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>

#include "engine/sched/Scheduler.h"

namespace engine {

class Node;
class Game;

class Component {
public:
    Component() = default;
    // Copies made for clones carry the data of a component, never its place in the scene.
    Component(const Component&) : alive_(std::make_shared<bool>(true)) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    Node* node() const { return node_; }
    // Shown: its node and every parent are active, and the component is not destroyed.
    bool IsActive() const;
    bool IsDestroyed() const { return !*alive_; }
    // A token that turns false when the component is destroyed (see Weak).
    const std::shared_ptr<bool>& AliveToken() const { return alive_; }

    virtual void Awake() {}
    virtual void Start() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void ReadInput() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void OnDestroy() {}

    // Which per-tick and per-frame hooks this kind of component uses. Kinds that use neither (pictures,
    // labels, frames) say so, and the frame loop does not visit them.
    enum : uint8_t { kUsesFixedUpdate = 1, kUsesUpdate = 2, kUsesReadInput = 4 };
    virtual uint8_t UsedHooks() const { return kUsesFixedUpdate | kUsesUpdate | kUsesReadInput; }

    // What this kind of component is to touch input: buttons, drag handles and pictures (which block
    // touches when they are raycast targets) are kept in the world's registry of input targets.
    enum : uint8_t { kUiNone = 0, kUiButton, kUiDragHandle, kUiImage };
    virtual uint8_t UiRole() const { return kUiNone; }
    uint8_t uiRole() const { return uiRole_; }

    // A copy of this component for a cloned node; nullptr means it is left out of clones.
    virtual std::unique_ptr<Component> CloneComponent() const { return nullptr; }

    SequenceHandle StartSequence(Sequence seq);
    void StopSequence(SequenceHandle& handle);
    void StopAllSequences();
    bool IsSequenceRunning(SequenceHandle handle) const;
    uint64_t Invoke(std::function<void()> fn, double seconds);
    void CancelInvoke(uint64_t id);
    void CancelInvokes();

    Game& game() const;

private:
    friend class Node;
    friend class World;
    friend class Scheduler;
    Node* node_ = nullptr;
    bool started_ = false;
    bool enabled_ = false;           // has had OnEnable and not yet the OnDisable that answers it
    bool startQueued_ = false;       // waiting in the world's list of Starts to run
    size_t worldIndex_ = 0;          // place in the world's component list
    size_t tickIndex_ = SIZE_MAX;    // place in the world's list of FixedUpdate users
    size_t updateIndex_ = SIZE_MAX;  // place in the world's list of Update users
    size_t readerIndex_ = SIZE_MAX;  // place in the world's list of ReadInput users
    size_t uiIndex_ = SIZE_MAX;      // place in the world's registry of input targets
    uint8_t uiRole_ = kUiNone;       // UiRole(), read once at registration
    uint32_t sequenceCount_ = 0;     // live step sequences owned (so hiding is cheap when none)
    uint32_t invokeCount_ = 0;       // pending delayed calls owned
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Gives a component type the copy used for clones, and tells the frame loop which of the per-tick
// and per-frame hooks the type defines (a type that defines neither is never visited by it). `Base`:
// a component class it extends (Component itself unless given).
template <class T, class Base = Component>
class ComponentOf : public Base {
public:
    std::unique_ptr<Component> CloneComponent() const override {
        return std::make_unique<T>(static_cast<const T&>(*this));
    }
    uint8_t UsedHooks() const override {
        // &T::Update names Component::Update, with that type, unless T (or a class between) defines it.
        constexpr bool tick = !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
        constexpr bool frame = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
        constexpr bool reads = !std::is_same_v<decltype(&T::ReadInput), void (Component::*)()>;
        return uint8_t((tick ? Component::kUsesFixedUpdate : 0) | (frame ? Component::kUsesUpdate : 0) |
                       (reads ? Component::kUsesReadInput : 0));
    }
};

// A reference to a component that knows when the component is gone.
template <class T>
class Weak {
public:
    Weak() = default;
    Weak(T* p)
        : ptr_(p),
          alive_(p ? std::weak_ptr<bool>(static_cast<const Component*>(p)->AliveToken()) : std::weak_ptr<bool>()) {}
    T* get() const {
        if (!ptr_) return nullptr;
        auto a = alive_.lock();
        return (a && *a) ? ptr_ : nullptr;
    }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<bool> alive_;
};

}  // namespace engine
