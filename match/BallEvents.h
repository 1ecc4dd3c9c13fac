#pragma once
// What the ball flight and the bat contact ask of the rest of the match scene: the stumps, the
// wicket-keeper, the running batsmen, the batsman, the pitch marker's indicator, the
// batting controls and the fielders. The match controller owns one. Until a scene
// wires the actors in, their calls behave neutrally (nobody running, nothing broken), so the ball can
// fly on its own in tests and tools. What lies outside the match goes through the controller's
// collaborators.
#include "actors/BallResult.h"
#include "actors/BowlerAttribute.h"
#include "engine/core/Math.h"
#include "match/GamePlayController.h"
#include "progression/PowerUpData.h"

// The calls the ball makes into the scene around it; each default is the neutral behaviour.
class BallEvents {
public:
    // Power-up kinds, as the inventory numbers them.
    using PW_ID = ::PW_ID;

    virtual ~BallEvents() = default;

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

    // Batting controls: the batsman's sideways move (field units) and the batting swipe's length
    // (screen pixels); the shot-type button; the running control, shown once the ball is struck.
    virtual float MoveOffset() { return 0; }
    virtual float SwipeDistance() { return 0; }
    virtual void SetUIControlState(bool state) {}
    virtual void ShowRunningControl() {}
    // Fielders: send one to chase the struck ball.
    virtual void SelectProperFielder() {}

    // Values the neutral stand-ins answer with (set from the scene data).
    engine::Rect wicketRect{5, -75, 40, 105};
    engine::Vec3 batsmanPosition{0, 0, 0};
};
