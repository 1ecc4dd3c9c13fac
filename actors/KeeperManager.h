#pragma once
// The wicket-keeper behind the striker's stumps. He stands between balls, crouches when a ball
// starts, and when the ball flight knows where and when a delivery will reach him, schedules a take
// (close to the body, or diving to either side) so that the collecting frame shows as the ball
// arrives. He also tells the ball where his gloves are, for a throw or a missed ball.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

class AnimationManager;

// The wicket-keeper figure.
class KeeperManager : public engine::ComponentOf<KeeperManager> {
public:
    enum class KEEPER_ANIM_STATE : int { IDLE = 0, KEEP_NORMAL = 1, KEEP_JUMP = 2, SIT_DOWN = 3 };

    // Scene references.
    AnimationManager* KeeperIdle = nullptr;
    AnimationManager* KeeperSit = nullptr;
    AnimationManager* KeeperKeepNormal = nullptr;  // at least 5 frames
    AnimationManager* KeeperKeepJump = nullptr;    // at least 6 frames

    AnimationManager* currentKeeperAnim = nullptr;
    KEEPER_ANIM_STATE curState = KEEPER_ANIM_STATE::IDLE;
    bool animFlipped = false;

    // A take and the delay before it starts, for a delivery reaching `x` in `reachTime` seconds.
    struct Take {
        KEEPER_ANIM_STATE state = KEEPER_ANIM_STATE::KEEP_NORMAL;
        float delay = 0;
        bool mirrored = false;
    };
    Take ChooseTake(float x, float reachTime) const;

    // Between balls: standing.
    void Reset();
    // A ball's run-up has started: crouching.
    void KeeperReady();
    // Schedules the take of a delivery reaching `pos` in `reachTime` seconds.
    void SetKeepBall(engine::Vec3 pos, float reachTime);
    // x of the gloves for the current take.
    float GetKeeperOffset() const;

    void Start() override;

private:
    engine::Sequence TriggerKeeperKeep(float t, KEEPER_ANIM_STATE keepState, bool isFlip);
    void Show(AnimationManager* anim);
};
