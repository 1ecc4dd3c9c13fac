#pragma once
// The match HUD: the hub through which every ball's outcome is booked in the active challenge and
// then shown (footer and result display), and the two power-up buttons of a ball, super shot and
// reverse ball, with the reverse-ball confirmation.
#include <string>

#include "engine/scene/Component.h"
#include "match/GamePlayController.h"
#include "progression/PowerUpData.h"

namespace engine {
class Node;
class Text;
}  // namespace engine
class HUDFooter;
class MiniGround;
class BallResult;
class MatchPowerUpSelect;
class PowerUpSelectElement;

// Match HUD: books ball outcomes and runs the power-up buttons.
class HUDManager : public engine::Component, public MatchHud, public MatchPowerUps {
public:
    using OUT_TYPE = GamePlayController::OUT_TYPE;

    HUDFooter* FooterManager = nullptr;
    MiniGround* MiniGroundManager = nullptr;
    BallResult* BallCycleFeedBack = nullptr;
    // The match's power-up selector; without one nothing is active and the HUD slots stay empty.
    MatchPowerUpSelect* PowerUpUI = nullptr;
    PowerUpSelectElement* PwBtn_ReverseBall = nullptr;
    PowerUpSelectElement* PwBtn_SuperShot = nullptr;
    engine::Node* ReverseBallPopup = nullptr;  // asks to confirm the reverse ball
    engine::Text* ReverseBallCost = nullptr;   // the box's line: what the undo costs, how many are left

    // "It costs 1 reverse ball.\nYou have 3 left."
    static std::string ReverseBallCostText(int left);
    // The running control's panel: put away when the ball's result is shown, so the banner stands
    // alone (the ball reset closes it for good).
    engine::Node* RunningPanel = nullptr;

    // The single entry for a ball's outcome: books max(score, 0) + addedRun runs, and a wicket when
    // score is -1; refreshes the footer; starts the result display (without one, only logged).
    // A delivery books one outcome: every later report for the same delivery (a bowled ball struck
    // on its way to the keeper, a throw from beyond the rope) is refused and only logged, as the
    // event "result_refused".
    void ShowBallResult(int score, OUT_TYPE outState, int addedRun, float dist) override;
    // The timing of a contact, on the ball result display.
    void ShowTiming(BallResult::HIT_TIMING t) override;
    // Before a ball: disarms a still armed super shot without cost, shows the super-shot button while
    // super shots are left and the reverse-ball button from the second ball on while reverse balls
    // are left, and refreshes both counts.
    void ShowPowerUpButtons(bool isFirstBall) override;
    // The super-shot button: arms or disarms the super shot (spent only when the ball is faced).
    void OnSuperShot();
    // The batsman faces the bowler: an armed super shot is spent now.
    void SpendArmedSuperShot() override;
    // The reverse-ball button: asks for confirmation while reverse balls are left.
    void OnReverseBall();
    // The confirmation: undoes the last ball's booking and spends one reverse ball.
    void ReverseBallConfirm();

    // Whether a power-up is active in this match (the selector's answer; false without one).
    bool CheckActive(PW_ID pwid) const override;
    // An out state by its name, as the event log writes it ("RUNOUT").
    static const char* OutTypeName(OUT_TYPE t);

    void Start() override;

private:
    int bookedDelivery_ = -1;  // the delivery whose outcome is booked (-1: none yet)
};
