#include "scenes/Scenes.h"

#include "art/Art.h"
#include "art/MatchArt.h"
#include "art/TeamLogos.h"
#include "engine/Game.h"
#include "engine/scenes/SceneManager.h"
#include "scenes/DemoScene.h"
#include "scenes/GameScene.h"

namespace runchase {

const std::vector<std::string>& KnownScenes() {
    static const std::vector<std::string> names = {"Demo", "Game"};
    return names;
}

// The match, until the menus arrive to open first.
const std::string& FirstScene() { return KnownScenes()[1]; }

void RegisterScenes(engine::SceneManager& scenes) {
    scenes.Register("Demo", BuildDemoScene);
    scenes.Register("Game", BuildGameScene);
}

void RegisterArt(engine::Game& game) {
    (void)game;
    art::MatchArt::RegisterAll();
    TeamLogos::Register();
}

}  // namespace runchase
