#pragma once
// The pause menu of a match: resume, the music and commentary switches, and leaving the match
// through a quit confirmation. Every action except the music switch takes effect one second after
// the tap; the second before play goes on is counted down on the menu, so the player knows the
// moment the ball moves again. The component's own object is the pause screen; the quit popup is a
// separate object.
#include <string>

#include "engine/scene/Component.h"
#include "match/MatchCollaborators.h"

namespace engine {
class Button;
class Node;
class Text;
}  // namespace engine
struct ChallengeDataBundle;

// Pause menu of the match scene. While one tapped action waits for its second, further taps on
// the menu and its popup are ignored, and the match stays paused whenever either of them shows.
class PauseScreen : public engine::Component, public MatchPauseMenu {
public:
    static constexpr double ACTION_DELAY = 1.0;  // seconds from a tap to its effect

    engine::Button* BtnResume = nullptr;
    engine::Button* BtnSound = nullptr;        // shown while music is on; tapping switches it off
    engine::Button* BtnNoSound = nullptr;      // shown while music is off; tapping switches it on
    engine::Button* BtnCommentry = nullptr;    // shown while commentary is on
    engine::Button* BtnNoCommentry = nullptr;  // shown while commentary is off
    engine::Button* BtnHome = nullptr;
    engine::Node* QuitPopup = nullptr;
    engine::Button* BtnQuitContinue = nullptr;  // the quit box's buttons, held pressed while they wait
    engine::Button* BtnQuitClose = nullptr;
    engine::Text* ChallengeString = nullptr;
    int ChallengeLineLength = 0;              // longest line of the challenge line (0: one line)
    engine::Text* ResumeCountdown = nullptr;  // "Play in 0.6", shown while a resume is counted down
    bool showNextBall = false;                // the pause interrupted the next-ball panel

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

    // The menu or its quit popup is up (and not on its way out).
    bool Showing() const override;
    // The match asks for the menu: prepared (UpdatePauseDta) and opened.
    void ShowPauseMenu(bool nextballPause) override;
    // Seconds until a tapped Resume takes effect; 0 when none is counted down.
    double ResumeCountdownLeft() const;
    // The countdown's text for `secondsLeft`: "Play in 0.6".
    static std::string CountdownText(double secondsLeft);
    // Stops a resume being counted down (the player has left the window): the menu stays up.
    void CancelResume();
    // The back key while the menu or its popup is up: the menu resumes, the popup goes back to the
    // menu. A tap already counting down is left to finish.
    void OnBackKey();

    // Binds the menu's own buttons that have no handler yet (Sound and Commentry switch off, the
    // No buttons switch on) and shows the switches as the settings stand. The scene's builder calls
    // it, so that a menu built hidden is ready before its first showing.
    void Prepare();
    // Prepare(), then hides the menu and its popup, unless the menu was opened (UpdatePauseDta)
    // before its first frame.
    void Start() override;
    void Update() override;

private:
    void ShowSoundButtons();
    void ShowCommentryButtons();
    void ShowCountdown();
    // Starts a delayed action tapped on `tapped`; false (and nothing starts) while another is pending.
    bool BeginAction(engine::Button* tapped);
    // The pending action acts (or is called off).
    void EndAction();
    engine::Button* held_ = nullptr;  // the button drawn pressed until the pending action acts
    bool opened_ = false;             // UpdatePauseDta has prepared the menu for showing
    bool pending_ = false;            // a tapped action waits for its second
    double resumeAt_ = -1;            // game time at which a tapped Resume acts; < 0: none pending
    uint64_t resumeInvoke_ = 0;
};
