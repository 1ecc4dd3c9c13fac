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
    Compact();
    sceneRoot_ = std::make_unique<Node>(this, std::move(sceneName));
}

void World::Register(Component* c) {
    components_.push_back(c);
    pendingStart_.push_back(c);
}

void World::Unregister(Component* c) {
    auto it = std::find(components_.begin(), components_.end(), c);
    if (it != components_.end()) {
        *it = nullptr;
        ++removed_;
    }
    std::replace(pendingStart_.begin(), pendingStart_.end(), c, static_cast<Component*>(nullptr));
    if (iterating_ == 0) Compact();
}

void World::Compact() {
    if (removed_ == 0) return;
    components_.erase(std::remove(components_.begin(), components_.end(), nullptr), components_.end());
    removed_ = 0;
}

void World::RunStarts() {
    // Components that are hidden wait for their Start until they are first shown.
    size_t kept = 0;
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i];
        if (!c) continue;
        if (c->IsActive()) {
            c->started_ = true;
            c->Start();
        } else {
            pendingStart_[kept++] = c;
        }
    }
    // Start may have added components; keep those too.
    pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(),
                                       [](Component* c) { return !c || c->started_; }),
                        pendingStart_.end());
    (void)kept;
}

void World::Tick() {
    if (!pendingStart_.empty()) RunStarts();
    ++iterating_;
    size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c && c->started_ && c->node_->ActiveInHierarchy() && !c->IsDestroyed()) c->FixedUpdate();
    }
    --iterating_;
    if (iterating_ == 0) Compact();
}

void World::UpdateAll() {
    if (!pendingStart_.empty()) RunStarts();
    ++iterating_;
    size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c && c->started_ && c->node_->ActiveInHierarchy() && !c->IsDestroyed()) c->Update();
    }
    --iterating_;
    if (iterating_ == 0) Compact();
}

void World::RequestDestroy(Node* node) {
    node->destroyRequested_ = true;
    pendingDestroy_.push_back(node);
}

void World::FlushDestroys() {
    while (!pendingDestroy_.empty()) {
        std::vector<Node*> batch;
        batch.swap(pendingDestroy_);
        for (Node* n : batch) {
            // A node whose ancestor is also going is destroyed with it.
            bool ancestorGoing = false;
            for (Node* p = n->parent_; p; p = p->parent_)
                if (p->destroyRequested_) { ancestorGoing = true; break; }
            if (!ancestorGoing) DestroyNow(n);
        }
    }
}

void World::DestroyNow(Node* node) {
    if (!node) return;
    std::vector<Node*> all;
    node->CollectSubtree(all);
    for (Node* n : all) {
        for (auto& c : n->components_) {
            if (c->IsDestroyed()) continue;
            if (n->activeInHierarchy_) c->OnDisable();
            c->StopAllSequences();
            c->CancelInvokes();
            c->OnDestroy();
            *c->alive_ = false;
        }
    }
    for (Node* n : all) n->activeInHierarchy_ = false;
    if (Node* p = node->parent_) {
        auto& list = p->children_;
        auto it = std::find_if(list.begin(), list.end(), [node](const auto& q) { return q.get() == node; });
        if (it != list.end()) {
            ++iterating_;
            list.erase(it);  // deletes the subtree
            --iterating_;
        }
    }
    // Pending destroys that pointed into the deleted subtree are gone.
    pendingDestroy_.erase(std::remove_if(pendingDestroy_.begin(), pendingDestroy_.end(),
                                         [&](Node* n) { return std::find(all.begin(), all.end(), n) != all.end(); }),
                          pendingDestroy_.end());
    if (iterating_ == 0) Compact();
}

}  // namespace engine
