#pragma once
// Start-up of the game proper: pictures, scenes and the first scene.
#include <string>

namespace engine { class Game; }

namespace runchase {

bool IsSceneName(const std::string& name);
std::string SceneNames();
struct CommandLine;

// Registers art and scenes and loads `scene` (or the default first scene).
void SetUpGame(engine::Game& game, const std::string& scene);
// The same with the match settings of the command line (teams, matches, the bot).
void SetUpGame(engine::Game& game, const CommandLine& commandLine);
// The window lost focus (true) this frame.
void OnWindowFocus(engine::Game& game, bool lost);
void ShutDownGame(engine::Game& game);

}  // namespace runchase
