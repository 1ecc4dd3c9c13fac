#pragma once
// The panel shown before every ball: it names the coming bowler and his side of the wicket, offers
// the batting move control and the power-up buttons, and holds the match paused until the player
// taps its button to face the ball.
#include <string>

#include "actors/BowlerAttribute.h"
#include "engine/scene/Component.h"

namespace engine {
class Node;
class Text;
}  // namespace engine
class BowlerManager;

// The next-ball panel; the component's own object is the panel.
class NextBallInfo : public engine::Component {
public:
    engine::Text* BowlInfo = nullptr;  // bowler description
    engine::Text* BowlSide = nullptr;  // side of the wicket

    // "Off Spin" or "Right Arm Fast".
    static std::string BowlerInfoText(BowlerAttribute::BOWLER_TYPE type);
    // "Over the Wicket" or "Round the Wicket".
    static std::string BowlerSideText(bool overTheWicket);

    // Fills and opens the panel, shows the batting move control and lets the HUD refresh its power-up
    // buttons (the reverse ball is never offered for the first ball).
    void ShowNextBallInfo(const std::string& info, const std::string& side, bool isFirstBall);
    // The same with the texts of `bowler` as it stands now.
    void ShowNextBallInfo(const BowlerManager& bowler, bool isFirstBall);
    // The panel's button: closes the panel, ends the match pause so the run-up can start, hides the
    // move control and spends an armed super shot.
    void OnFaceBowler();
    bool Showing() const;
};
