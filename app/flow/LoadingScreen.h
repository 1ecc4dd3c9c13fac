#pragma once
// The pre-match card, used twice: in the menu scene as the loading overlay shown while the match
// loads (a turning spinner and a pulsing caption), and in the match scene as the card that waits for
// a tap before the first ball. Both show the two sides' logos, names and score lines and the target.
#include <string>

#include "engine/scene/Component.h"
#include "engine/sched/Sequence.h"

namespace engine {
class Image;
class Text;
}  // namespace engine
struct ChallengeDataBundle;
class HUDManager;

class LoadingScreen : public engine::Component {
public:
    bool LoadingDone = false;  // false: the menu's overlay; true: the match's tap-to-start card
    engine::Image* T1Logo = nullptr;
    engine::Image* T2Logo = nullptr;
    engine::Text* T1Name = nullptr;
    engine::Text* T2Name = nullptr;
    engine::Text* T1Score = nullptr;
    engine::Text* T2Score = nullptr;
    engine::Text* ChallengeText = nullptr;
    engine::Image* LoadingCircle = nullptr;
    engine::Text* LoadingText = nullptr;
    HUDManager* Hud = nullptr;  // on the match's card: the HUD whose power-up list takes the chosen power-ups

    // "45/2 (3.3 Over)": runs, wickets and overs.
    static std::string ScoreLine(int runs, int wickets, int balls);
    // "Score 30 runs in 18 balls to help KKR win."
    static std::string TargetText(const ChallengeDataBundle& c);

    // Fills the card from the current challenge.
    void Fill();
    void OnEnable() override;
    void Start() override;
    // The card's full-screen tap area: starts the first ball, once. Does nothing on the overlay.
    void OnScreenTap();
    engine::Sequence StartEffect();

private:
    bool effectStarted_ = false;
    bool tapped_ = false;
};
