#pragma once
// Answers the ball flight's calls into the scene with the real wicket-keeper and running control
// (found through the match controller's references), and hands every other call on to `Next` (the
// HUD, sound and the rest when the scene has them; the neutral behaviour otherwise). A scene installs
// one on its controller with Install; it uninstalls itself when destroyed.
#include "engine/scene/Component.h"
#include "match/BallEvents.h"

class KeeperManager;
class RBTWControl;

// The ball's view of the keeper and the runners, backed by the scene's actors.
class MatchActorEvents : public engine::Component, public BallEvents {
public:
    BallEvents* Next = nullptr;  // receives everything else; nullptr: neutral behaviour

    // Makes this the controller's scene events; without a `Next`, the events it had so far take
    // every call this class does not answer itself.
    void Install(GamePlayController* controller);

    void SetKeepBall(engine::Vec3 pos, float reachTime) override;
    float GetKeeperOffset() override;
    bool isRunning() override;
    int Runs() override;
    void StopRBTW() override;

    bool CheckActive(PW_ID pwid) override;
    void ShowBallResult(int score, GamePlayController::OUT_TYPE outState, int addedRun, float dist) override;
    void PlaySFX(SOUND_FILE_ID id) override;
    void PlayCommentry(COMMENTRY_ID id) override;
    void SetIndicator(float movement, float speed, BowlerAttribute::BOWLER_TYPE type) override;
    engine::Rect WicketRect() override;
    void StrikerWicketBreak() override;
    engine::Vec3 GetBatsmanPosition() override;
    void StartEfect(bool isDouble) override;

    void OnDestroy() override;

private:
    KeeperManager* Keeper() const;
    RBTWControl* Rbtw() const;

    GamePlayController* installedOn_ = nullptr;
};
