#pragma once
// Answers the ball's and the contact's calls into the scene with the real wicket-keeper, running
// control and fielders (found through the match controller's references), and hands every other
// call on to `Next`: the HUD, the batting controls and the rest when the scene has them, the
// controller's neutral stand-ins otherwise. A scene installs one on its controller with Install; it
// uninstalls itself when destroyed.
#include "engine/scene/Component.h"
#include "match/BallEvents.h"

class KeeperManager;
class RBTWControl;
class FielderManager;

// The scene events, backed by the keeper, the runners and the fielders.
class MatchActorEvents : public engine::Component, public BallEvents {
public:
    BallEvents* Next = nullptr;  // receives everything else; nullptr: the neutral behaviour

    // Makes this the controller's scene events; without a `Next`, the events it had so far take
    // every call this class does not answer itself.
    void Install(GamePlayController* controller);

    // Answered by the actors (handed on when the scene lacks that actor).
    void SetKeepBall(engine::Vec3 pos, float reachTime) override;
    float GetKeeperOffset() override;
    bool isRunning() override;
    int Runs() override;
    void StopRBTW() override;
    void ShowRunningControl() override;  // shows the running panel
    void SelectProperFielder() override;

    // Handed on.
    void SetIndicator(float movement, float speed, BowlerAttribute::BOWLER_TYPE type) override;
    engine::Rect WicketRect() override;
    void StrikerWicketBreak() override;
    engine::Vec3 GetBatsmanPosition() override;
    float MoveOffset() override;
    float SwipeDistance() override;
    void SetUIControlState(bool state) override;

    void OnDestroy() override;

private:
    GamePlayController* Controller() const;
    KeeperManager* Keeper() const;
    RBTWControl* Rbtw() const;
    FielderManager* Fielders() const;

    GamePlayController* installedOn_ = nullptr;
};
