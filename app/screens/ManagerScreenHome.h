#pragma once
// The home screen: quick challenge, tournament, the music switch, the information box, the exit box
// and the rate button. The back key closes an open box first and asks before leaving; it never
// leaves the game by itself.
#include <string>

#include "engine/scene/Component.h"

namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine

class TimingCalibration;

class ManagerScreenHome : public engine::Component {
public:
    static constexpr double ACTION_DELAY = 1.0;  // seconds from a tap to the next screen
    static constexpr const char* RATE_PREFIX = "market://details?id=";

    engine::Image* ButtonSound = nullptr;
    std::string SoundOn = "btn_music_on", SoundOff = "btn_music_off";
    engine::Node* InfoBox = nullptr;
    engine::Node* ExitBox = nullptr;
    engine::Text* Version = nullptr;
    TimingCalibration* Timing = nullptr;  // the timing calibration's box

    void Start() override;
    void OnQuickChallenge();
    void OnTournament();
    void ForDelayOnOnQuickChallenge();
    void ForDelayOnTournament();
    void OnSound();
    void OnInfo();
    void OnInfoClose();
    void OpenExit();
    void OnExitBack();
    void OnExitConfirm();
    void OnRateUs();
    void OnTiming();
    void OnBackKey();
    // The music button's picture for the current setting.
    void ShowSoundState();

private:
    bool actionPending_ = false;  // a screen change was tapped and waits for its delay
};
