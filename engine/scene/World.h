#pragma once
// Everything that exists: the active scene's tree, the tree of objects that survive scene changes,
// and the flat list of components that the frame loop walks.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Node.h"

namespace engine {

class Game;

class World {
public:
    explicit World(Game& game);
    ~World();

    Game& game() const { return game_; }
    // The root of the active scene (replaced when a scene loads).
    Node* SceneRoot() const { return sceneRoot_.get(); }
    // Objects under this root survive scene changes.
    Node* PersistentRoot() const { return persistentRoot_.get(); }
    // Moves a node out of the scene so that scene changes keep it.
    void KeepAcrossScenes(Node* node) { node->SetParent(persistentRoot_.get()); }
    // Destroys the active scene tree at once and starts an empty one.
    void ReplaceSceneRoot(std::string sceneName);
    // Counts scene replacements, so that code holding nodes of a scene can tell it has gone.
    uint64_t SceneGeneration() const { return sceneGeneration_; }

    void ReadInput();      // Start where due, then ReadInput of every shown component
    void Tick();           // Start where due, then FixedUpdate of every shown component
    void UpdateAll();      // Start where due, then Update of every shown component
    void FlushDestroys();  // destroys nodes whose Destroy was requested
    void StartPending();   // Start of every shown component still waiting for it

    size_t ComponentCount() const { return components_.size() - removed_; }
    // Buttons, drag handles and pictures, in no particular order (entries may be nullptr).
    const std::vector<Component*>& UiTargets() const { return uiTargets_; }

    // Called by nodes.
    void Register(Component* c);
    void Unregister(Component* c);
    // Puts a shown component that has not started yet in line for its Start.
    void QueueStart(Component* c);
    void RequestDestroy(Node* node);
    void DestroyNow(Node* node);

private:
    uint64_t sceneGeneration_ = 0;
    void RunStarts();
    void Compact();

    Game& game_;
    std::unique_ptr<Node> sceneRoot_;
    std::unique_ptr<Node> persistentRoot_;
    std::vector<Component*> components_;
    std::vector<Component*> tickers_;   // those of components_ that use FixedUpdate, in order
    std::vector<Component*> updaters_;  // those that use Update, in order
    std::vector<Component*> readers_;   // those that use ReadInput, in order
    // Start where due, then `hook` of every shown, started component of `list`.
    void Visit(std::vector<Component*>& list, void (Component::*hook)());
    std::vector<Component*> uiTargets_;  // those that touches may land on
    std::vector<Component*> pendingStart_;
    std::vector<Node*> pendingDestroy_;
    size_t removed_ = 0;
    int iterating_ = 0;
};

}  // namespace engine
