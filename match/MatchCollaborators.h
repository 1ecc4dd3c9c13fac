#pragma once
// The one seam between the match and the game around it: everything the match (match/ and actors/)
// reaches outside itself. The app fills in the controller's MatchCollaborators; a member left null
// is neutral (plays nothing, shows nothing, nothing active), so the match runs on its own in tests
// and tools. Each collaborator's base class is its neutral behaviour. The match's own actors
// (keeper, runners, fielders, stumps, batsman, batting controls, pitch marker) are reached directly
// through the controller.
#include <functional>

#include "actors/BallResult.h"
#include "match/MatchSounds.h"
#include "progression/PowerUpData.h"

// How a ball ended for the batsman (GamePlayController::OUT_TYPE).
enum class BallOutType : int { BOWLED = 0, CAUGHT = 1, RUNOUT = 2, NOT_OUT = 3 };

// The sound player and the commentary.
class MatchSound {
public:
    virtual ~MatchSound() = default;
    virtual void PlaySFX(SOUND_FILE_ID id) {}
    virtual void PlayCommentry(COMMENTRY_ID id) {}
};

// The HUD: where each ball's outcome is booked and shown. Neutral: the outcome is only logged.
class MatchHud {
public:
    virtual ~MatchHud() = default;
    // One outcome of the ball (score -1 = a wicket).
    virtual void ShowBallResult(int score, BallOutType outState, int addedRun, float dist);
    // The timing of a contact, on the ball result display.
    virtual void ShowTiming(BallResult::HIT_TIMING t) {}
};

// The power-ups of the match: which kinds are active, and the per-ball power-up buttons.
class MatchPowerUps {
public:
    virtual ~MatchPowerUps() = default;
    virtual bool CheckActive(PW_ID pwid) const { return false; }
    // The buttons shown with the next-ball panel.
    virtual void ShowPowerUpButtons(bool isFirstBall) {}
    // The player faces the bowler: a super shot armed for this ball is spent.
    virtual void SpendArmedSuperShot() {}
};

// The pause menu.
class MatchPauseMenu {
public:
    virtual ~MatchPauseMenu() = default;
    virtual bool Showing() const { return false; }
    // Opens it; `nextballPause`: the next-ball panel comes back on resume.
    virtual void ShowPauseMenu(bool nextballPause) {}
};

// The boundary's celebration burst.
class MatchCelebration {
public:
    virtual ~MatchCelebration() = default;
    virtual void StartEfect(bool isDouble) {}
};

// The match's collaborators; null members are neutral.
struct MatchCollaborators {
    MatchSound* sound = nullptr;
    MatchHud* hud = nullptr;
    MatchPowerUps* powerUps = nullptr;
    MatchPauseMenu* pause = nullptr;
    MatchCelebration* celebration = nullptr;
    // Leaves the match once it is over or quit. Unset: the "Menu" scene is loaded when the game has one.
    std::function<void()> leaveMatch;

    // Each collaborator, or the neutral one of its kind.
    MatchSound& Sound() const { return Or(sound); }
    MatchHud& Hud() const { return Or(hud); }
    MatchPowerUps& PowerUps() const { return Or(powerUps); }
    MatchPauseMenu& Pause() const { return Or(pause); }
    MatchCelebration& Celebration() const { return Or(celebration); }

private:
    template <class T>
    static T& Or(T* c) {
        static T neutral;
        return c ? *c : neutral;
    }
};
