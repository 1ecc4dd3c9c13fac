#pragma once
// Start-up of the game proper: pictures, scenes and the first scene.
#include <string>

namespace engine {
class Game;
struct GameOptions;
}  // namespace engine

namespace runchase {

bool IsSceneName(const std::string& name);
std::string SceneNames();
struct CommandLine;

// The installed game's application identifier (the setting "application_identifier" may name another).
inline constexpr const char* kApplicationIdentifier = "com.runchase.cricket";
// The game's name in the window's title and its application identifier, for the engine's options.
void SetGameIdentity(engine::GameOptions& options);

// Registers art and scenes and loads `scene` (or the default first scene).
void SetUpGame(engine::Game& game, const std::string& scene);
// The same with the match settings of the command line (teams, matches, the bot), after checking
// every file of data/ (scenes/DataCheck.h): false, after one line on stderr naming the damaged file
// and key, when the game cannot start on them (exit status 2).
bool SetUpGame(engine::Game& game, const CommandLine& commandLine);
// Before every frame of the loop, with the step it will run (the match's replay records it).
void BeforeFrame(engine::Game& game, double dt);
// The window lost focus (true) this frame.
void OnWindowFocus(engine::Game& game, bool lost);
// The longest a ball takes from its release to its result; one live longer is frozen.
constexpr double kLongestBallSeconds = 30;
// What is wrong when the match's ball has been live longer than kLongestBallSeconds of game time, or "".
std::string FrozenBall();
// Ends the run: the last event, the final save. False, after one line on stderr, when the run could not
// save what it played or could not write the events it was asked for.
bool ShutDownGame(engine::Game& game);

}  // namespace runchase
