#include "app/GameSetup.h"

#include "engine/Game.h"
#include "progression/LegacySaveImport.h"
#include "engine/core/EventLog.h"
#include "engine/prefs/PrefStore.h"
#include "engine/scenes/SceneManager.h"
#include "scenes/Scenes.h"

namespace runchase {

bool IsSceneName(const std::string& name) {
    for (const auto& n : KnownScenes())
        if (n == name) return true;
    return false;
}

std::string SceneNames() {
    std::string all;
    for (const auto& n : KnownScenes()) all += (all.empty() ? "" : ", ") + n;
    return all;
}

void SetUpGame(engine::Game& game, const std::string& scene) {
    RegisterArt(game);
    RegisterScenes(game.scenes());
    // The older edition's preferences are imported once, before any scene reads the store. (The
    // splash screen that shows this progress comes with the menus.)
    LegacySaveImport().Start();
    std::string first = scene.empty() ? FirstScene() : scene;
    game.events().Emit("game_start", {{"seed", game.random().GetSeed()}, {"scene", first}});
    game.scenes().LoadSceneNow(first);
}

void OnWindowFocus(engine::Game& game, bool lost) {
    (void)game;
    (void)lost;
}

void ShutDownGame(engine::Game& game) {
    game.events().Emit("game_end", {{"frames", game.clock().frameCount}});
    game.prefs().Flush();
}

}  // namespace runchase
