#pragma once
// The top of the game: whether the menu or a match is (being) shown, and the only switch between the
// "Menu" and "Game" scenes. Every switch stops all sound and loads the target scene asynchronously;
// entering a match dresses both teams from the current challenge first. One per running game.
#include <array>
#include <cstdint>
#include <string>

// The top-level state. The values are part of the game's vocabulary and must not change.
enum class GAME_STATE : int32_t { MENU = 0, INGAME = 1 };

class RootGameController {
public:
    // The single controller; the first call creates it (and the advertising facade with it).
    static RootGameController* GetController();
    RootGameController();

    std::array<std::string, 2> SceneIds{"Menu", "Game"};
    GAME_STATE CurrentState = GAME_STATE::MENU;

    // Stops all sound and loads the scene of `next` ("Menu" or "Game"); records `next`.
    void ChangeState(GAME_STATE next);

    // Matches entered from the menus, and how many to play before the game ends (0: no end).
    int matchesPlayed = 0;
    int matchesToPlay = 0;
    // The match scene was built for a challenge chosen in the menus: counts it and writes its
    // "match_start" event.
    void OnMatchStarted();
    // The match is over or quit: back to the menu.
    void LeaveMatch();
    // The player has seen the result of the last match and moves on; ends the game after the last
    // of `matchesToPlay`.
    void OnResultSeen();
};
