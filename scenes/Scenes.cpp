/*
 * Connects scene names to the functions that build them and registers the game's pictures. Each
 * builder is wrapped so that a "scene" event goes out before any of the scene's nodes are made.
 */
#include "scenes/Scenes.h"

#include "art/Art.h"
#include "art/MatchArt.h"
#include "art/MenuArt.h"
#include "art/TeamLogos.h"
#include "art/TournamentArt.h"
#include "engine/Game.h"
#include "engine/core/EventLog.h"
#include "engine/scene/SceneManager.h"
#include "scenes/DemoScene.h"
#include "scenes/GameScene.h"
#include "scenes/MenuScene.h"
#include "scenes/SplashScene.h"

namespace runchase {

// The order matters: FirstScene takes entry 0. Names here must match those passed to
// RegisterScenes.
const std::vector<std::string>& KnownScenes() {
    static const std::vector<std::string> names = {"Boot", "Menu", "Game", "Demo"};
    return names;
}

// The start-up scene with the splash.
const std::string& FirstScene() { return KnownScenes()[0]; }

void RegisterScenes(engine::SceneManager& scenes) {
    // Every scene tells the event log when it is built.
    auto withEvent = [](std::string name, void (*build)(engine::Node*)) {
        // The wrapper owns its copy of the name, since it outlives this call and runs whenever the
        // scene is built.
        return [name = std::move(name), build](engine::Node* root) {
            engine::Game::Current().events().Emit("scene", {{"name", name}});
            build(root);
        };
    };
    scenes.Register("Boot", withEvent("Boot", BuildSplashScene));
    scenes.Register("Menu", withEvent("Menu", BuildMenuScene));
    scenes.Register("Game", withEvent("Game", BuildGameScene));
    scenes.Register("Demo", withEvent("Demo", BuildDemoScene));
}

void RegisterArt(engine::Game& game) {
    (void)game;
    art::MatchArt::RegisterAll();
    art::MenuArt::RegisterAll();
    art::TournamentArt::RegisterAll();
    TeamLogos::Register();
}

}  // namespace runchase
