#include "engine/scene/World.h"

#include <algorithm>

namespace engine {

World::World(Game& game) : game_(game) {
    sceneRoot_ = std::make_unique<Node>(this, "Scene");
    persistentRoot_ = std::make_unique<Node>(this, "Persistent");
}

World::~World() {
    sceneRoot_.reset();
    persistentRoot_.reset();
}

void World::ReplaceSceneRoot(std::string sceneName) {
    DestroyNow(sceneRoot_.get());
    sceneRoot_.reset();
    // A scene may be replaced from inside a component's hook while the frame loop walks the list.
    if (iterating_ == 0) Compact();
    sceneRoot_ = std::make_unique<Node>(this, std::move(sceneName));
    ++sceneGeneration_;
}

void World::Register(Component* c) {
    c->worldIndex_ = components_.size();
    components_.push_back(c);
    const uint8_t hooks = c->UsedHooks();
    if (hooks & Component::kUsesFixedUpdate) {
        c->tickIndex_ = tickers_.size();
        tickers_.push_back(c);
    }
    if (hooks & Component::kUsesUpdate) {
        c->updateIndex_ = updaters_.size();
        updaters_.push_back(c);
    }
    if (hooks & Component::kUsesReadInput) {
        c->readerIndex_ = readers_.size();
        readers_.push_back(c);
    }
    c->uiRole_ = c->UiRole();
    if (c->uiRole_ != Component::kUiNone) {
        c->uiIndex_ = uiTargets_.size();
        uiTargets_.push_back(c);
    }
    if (c->IsActive()) QueueStart(c);
}

void World::QueueStart(Component* c) {
    if (c->started_ || c->startQueued_) return;
    c->startQueued_ = true;
    pendingStart_.push_back(c);
}

void World::Unregister(Component* c) {
    // Each component knows its place, so removing many (a whole scene) stays linear. The list is
    // compacted once, after the frame loop's walk.
    if (c->worldIndex_ < components_.size() && components_[c->worldIndex_] == c) {
        components_[c->worldIndex_] = nullptr;
        ++removed_;
        if (c->tickIndex_ < tickers_.size() && tickers_[c->tickIndex_] == c) tickers_[c->tickIndex_] = nullptr;
        if (c->updateIndex_ < updaters_.size() && updaters_[c->updateIndex_] == c) updaters_[c->updateIndex_] = nullptr;
        if (c->readerIndex_ < readers_.size() && readers_[c->readerIndex_] == c) readers_[c->readerIndex_] = nullptr;
        if (c->uiIndex_ < uiTargets_.size() && uiTargets_[c->uiIndex_] == c) uiTargets_[c->uiIndex_] = nullptr;
    }
    if (c->startQueued_) std::replace(pendingStart_.begin(), pendingStart_.end(), c, static_cast<Component*>(nullptr));
}

void World::Compact() {
    if (removed_ == 0) return;
    size_t kept = 0;
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (!c) continue;
        c->worldIndex_ = kept;
        components_[kept++] = c;
    }
    components_.resize(kept);
    removed_ = 0;
    auto compact = [](std::vector<Component*>& list, size_t Component::*index) {
        size_t k = 0;
        for (Component* c : list) {
            if (!c) continue;
            c->*index = k;
            list[k++] = c;
        }
        list.resize(k);
    };
    compact(tickers_, &Component::tickIndex_);
    compact(updaters_, &Component::updateIndex_);
    compact(readers_, &Component::readerIndex_);
    compact(uiTargets_, &Component::uiIndex_);
}

void World::RunStarts() {
    // Only shown components are in line; a hidden one joins when it is first shown. Start may add
    // or show components: they join the end of the line and start in this same pass.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i];
        if (!c) continue;
        c->startQueued_ = false;
        if (!c->started_ && c->IsActive()) {
            c->started_ = true;
            c->Start();
        }
    }
    pendingStart_.clear();
}

void World::StartPending() {
    if (!pendingStart_.empty()) RunStarts();
}

void World::Visit(std::vector<Component*>& list, void (Component::*hook)()) {
    if (!pendingStart_.empty()) RunStarts();
    ++iterating_;
    // Components added meanwhile join the end of the list and wait for the next pass.
    size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (c && c->started_ && c->node_->ActiveInHierarchy() && !c->IsDestroyed()) (c->*hook)();
    }
    --iterating_;
    if (iterating_ == 0) Compact();
}

void World::Tick() { Visit(tickers_, &Component::FixedUpdate); }

void World::ReadInput() { Visit(readers_, &Component::ReadInput); }

void World::UpdateAll() { Visit(updaters_, &Component::Update); }

void World::RequestDestroy(Node* node) {
    node->destroyRequested_ = true;
    node->pendingDestroyIndex_ = pendingDestroy_.size();
    pendingDestroy_.push_back(node);
}

void World::FlushDestroys() {
    // Walked by index: OnDestroy hooks may ask for more destroys (they join the end and go in this
    // same flush), and a node deleted with an ancestor has its entry cleared by DestroyNow. The
    // component list is compacted once at the end.
    if (pendingDestroy_.empty()) return;
    ++iterating_;
    for (size_t i = 0; i < pendingDestroy_.size(); ++i) {
        Node* n = pendingDestroy_[i];
        if (!n) continue;
        pendingDestroy_[i] = nullptr;
        // A node whose ancestor is also going (later in the list) is destroyed with it.
        bool ancestorGoing = false;
        for (Node* p = n->parent_; p; p = p->parent_)
            if (p->destroyRequested_) {
                ancestorGoing = true;
                break;
            }
        if (!ancestorGoing) DestroyNow(n);
    }
    pendingDestroy_.clear();
    --iterating_;
    if (iterating_ == 0) Compact();
}

void World::DestroyNow(Node* node) {
    if (!node) return;
    std::vector<Node*> all;
    node->CollectSubtree(all);
    for (Node* n : all) {
        for (auto& c : n->components_) {
            if (c->IsDestroyed()) continue;
            if (c->enabled_) {
                c->enabled_ = false;
                c->OnDisable();
            }
            c->StopAllSequences();
            c->CancelInvokes();
            c->OnDestroy();
            *c->alive_ = false;
        }
    }
    // Pending destroys of nodes in the subtree go with it.
    for (Node* n : all) {
        n->activeInHierarchy_ = false;
        if (n->destroyRequested_ && n->pendingDestroyIndex_ < pendingDestroy_.size() &&
            pendingDestroy_[n->pendingDestroyIndex_] == n)
            pendingDestroy_[n->pendingDestroyIndex_] = nullptr;
    }
    if (Node* p = node->parent_) {
        auto& list = p->children_;
        auto it = std::find_if(list.begin(), list.end(), [node](const auto& q) { return q.get() == node; });
        if (it != list.end()) {
            ++iterating_;
            list.erase(it);  // deletes the subtree
            --iterating_;
        }
    }
    if (iterating_ == 0) Compact();
}

}  // namespace engine
