#pragma once
// The home screen: quick challenge, tournament, the daily chase, the records, the music switch, the information box,
// the exit box and the rate button. The back key closes an open box first and asks before leaving; it never leaves the
// game by itself.
#include <string>

#include "engine/scene/Component.h"

namespace engine {
class Button;
class Image;
class Node;
class Text;
}  // namespace engine
class ManagerScreenDaily;
class ManagerScreenRecords;

class TimingCalibration;

class ManagerScreenHome : public engine::Component {
public:
    static constexpr double ACTION_DELAY = 1.0;  // seconds from a tap to the next screen
    static constexpr const char* RATE_PREFIX = "market://details?id=";

    engine::Image* ButtonSound = nullptr;
    std::string SoundOn = "btn_music_on", SoundOff = "btn_music_off";
    engine::Button* BtnQuickChallenge = nullptr;  // held pressed while its screen change waits
    engine::Button* BtnTournament = nullptr;
    engine::Node* InfoBox = nullptr;
    engine::Node* ExitBox = nullptr;
    engine::Text* Version = nullptr;
    ManagerScreenDaily* Daily = nullptr;      // opened in place of this screen
    ManagerScreenRecords* Records = nullptr;  // opened in place of this screen
    TimingCalibration* Timing = nullptr;      // the timing calibration's box

    void Start() override;
    void OnQuickChallenge();
    void OnTournament();
    void ForDelayOnOnQuickChallenge();
    void ForDelayOnTournament();
    void OnDaily();
    void OnRecords();
    void OnSound();
    void OnInfo();
    void OnInfoClose();
    void OpenExit();
    void OnExitBack();
    void OnExitConfirm();
    void OnRateUs();
    void OnTiming();
    // Closes an open box, else asks before leaving; nothing while a tapped screen change waits
    // (the player has already chosen where to go).
    void OnBackKey();
    // The music button's picture for the current setting.
    void ShowSoundState();

private:
    // A tapped screen change acts: the press is let go and open boxes close.
    void Leave();
    bool actionPending_ = false;  // a screen change was tapped and waits for its delay
};
