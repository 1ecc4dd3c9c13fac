#pragma once
// What the ball flight and the bat contact ask of the rest of the match scene: the stumps, the
// wicket-keeper, the running batsmen, the HUD, the power-up list, sound, the pitch marker's
// indicator, the celebration effect, the batting controls and the fielders. The match controller
// owns one. Sound goes to the app through the controller's MatchAppEvents; until a scene wires the
// other actors in, their calls behave neutrally (nothing active, nobody running, results only logged),
// so the ball can fly on its own in tests and tools.
#include "actors/BallResult.h"
#include "actors/BowlerAttribute.h"
#include "engine/core/Math.h"
#include "match/GamePlayController.h"
#include "match/MatchSounds.h"
#include "progression/PowerUpData.h"

// The calls the ball makes into the scene around it; each default is the neutral behaviour.
class BallEvents {
public:
    // Power-up kinds, as the inventory numbers them.
    using PW_ID = ::PW_ID;

    virtual ~BallEvents() = default;

    // Power-up list of the HUD: whether a kind is active for this ball.
    virtual bool CheckActive(PW_ID pwid) { return false; }
    // HUD: one outcome of the ball (score -1 = a wicket), booked and shown.
    virtual void ShowBallResult(int score, GamePlayController::OUT_TYPE outState, int addedRun, float dist);
    // Sound player and commentary (the controller's app events by default).
    virtual void PlaySFX(SOUND_FILE_ID id);
    virtual void PlayCommentry(COMMENTRY_ID id);
    // Pitch marker: the swing or spin indicator of the coming delivery.
    virtual void SetIndicator(float movement, float speed, BowlerAttribute::BOWLER_TYPE type) {}
    // Stumps: where a delivery hits the striker's stumps, and breaking them.
    virtual engine::Rect WicketRect() { return wicketRect; }
    virtual void StrikerWicketBreak() {}
    // Wicket-keeper: the predicted take of a delivery, and where his gloves are for a throw.
    virtual void SetKeepBall(engine::Vec3 pos, float reachTime) {}
    virtual float GetKeeperOffset() { return 0; }
    // Running between the wickets.
    virtual bool isRunning() { return false; }
    virtual int Runs() { return 0; }
    virtual void StopRBTW() {}
    // Batsman: local position of the current batsman figure.
    virtual engine::Vec3 GetBatsmanPosition() { return batsmanPosition; }
    // Boundary celebration.
    virtual void StartEfect(bool isDouble) {}

    // Batting controls: the batsman's sideways move (field units) and the batting swipe's length
    // (screen pixels); the shot-type button; the running control, shown once the ball is struck.
    virtual float MoveOffset() { return 0; }
    virtual float SwipeDistance() { return 0; }
    virtual void SetUIControlState(bool state) {}
    virtual void ShowRunningControl() {}
    // Ball result display: the timing of a contact.
    virtual void ShowTiming(BallResult::HIT_TIMING t) {}
    // Fielders: send one to chase the struck ball.
    virtual void SelectProperFielder() {}

    // Values the neutral stand-ins answer with (set from the scene data).
    engine::Rect wicketRect{5, -75, 40, 105};
    engine::Vec3 batsmanPosition{0, 0, 0};
};
