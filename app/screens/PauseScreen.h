#pragma once
// The pause menu of a match: resume, the music and commentary switches, and leaving the match
// through a quit confirmation. Every action except the music switch takes effect one second after
// the tap. The component's own object is the pause screen; the quit popup is a separate object.
#include <string>

#include "engine/scene/Component.h"

namespace engine {
class Button;
class Node;
class Text;
}  // namespace engine
struct ChallengeDataBundle;

// Pause menu of the match scene.
class PauseScreen : public engine::Component {
public:
    static constexpr double ACTION_DELAY = 1.0;  // seconds from a tap to its effect

    engine::Button* BtnResume = nullptr;
    engine::Button* BtnSound = nullptr;        // shown while music is on; tapping switches it off
    engine::Button* BtnNoSound = nullptr;      // shown while music is off; tapping switches it on
    engine::Button* BtnCommentry = nullptr;    // shown while commentary is on
    engine::Button* BtnNoCommentry = nullptr;  // shown while commentary is off
    engine::Button* BtnHome = nullptr;
    engine::Node* QuitPopup = nullptr;
    engine::Text* ChallengeString = nullptr;
    bool showNextBall = false;  // the pause interrupted the next-ball panel

    // "Only <runsToMake> runs remaining from <ballToFace> balls to complete this challenge".
    static std::string ChallengeText(const ChallengeDataBundle& c);

    // Prepares the menu before it is shown.
    void UpdatePauseDta(bool nextballPause);
    void OnResume();
    void OnHome();
    void OnQuitPopClose();
    void OnQuitContinue();
    // Non-zero: music and effects off; 0: both on. Acts at once.
    void OnSound(int state);
    // 0: commentary on; non-zero: off.
    void OnCommentry(int state);

    void OnResumeDelay();
    void OnHomeDelay();
    void OnQuitPopCloseDelay();
    void OnQuitContinueDelay();
    void OnCommentryDelay(int state);

    // The menu or its quit popup is up.
    bool Showing() const;

    // Binds the menu's own buttons that have no handler yet (Sound and Commentry switch off, the
    // No buttons switch on).
    void Start() override;

private:
    void ShowSoundButtons();
    void ShowCommentryButtons();
};
