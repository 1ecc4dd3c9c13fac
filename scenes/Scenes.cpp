#include "scenes/Scenes.h"

#include "art/TeamLogos.h"
#include "engine/Game.h"
#include "engine/scenes/SceneManager.h"
#include "scenes/DemoScene.h"

namespace runchase {

const std::vector<std::string>& KnownScenes() {
    static const std::vector<std::string> names = {"Demo"};
    return names;
}

const std::string& FirstScene() { return KnownScenes().front(); }

void RegisterScenes(engine::SceneManager& scenes) { scenes.Register("Demo", BuildDemoScene); }

void RegisterArt(engine::Game& game) {
    (void)game;
    TeamLogos::Register();
}

}  // namespace runchase
