#pragma once
// The game's scenes, registered by name.
#include <string>
#include <vector>

namespace engine {
class Game;
class SceneManager;
}  // namespace engine

namespace runchase {

const std::vector<std::string>& KnownScenes();
const std::string& FirstScene();
void RegisterScenes(engine::SceneManager& scenes);
// Registers every procedural picture (drawn lazily when first shown).
void RegisterArt(engine::Game& game);

}  // namespace runchase
