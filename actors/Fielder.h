#pragma once
// One fielder: a small state machine (idle, running, catching, picking up, throwing) drawn with
// facing-dependent flip-books. While running he moves every simulation tick; on reaching the ball
// he catches it if it has not touched the ground yet, else picks it up and throws it back to the
// wicket-keeper. The fielder's position is the local position of his own object on the ground.
#include <vector>

#include "actors/AnimEventListener.h"
#include "actors/FieldingAttribute.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

class AnimationManager;
class FielderActionAnim;

// A fielder of the computer's side.
class Fielder : public engine::ComponentOf<Fielder>, public AnimEventListener {
public:
    using ANIM = FieldingAttribute::FIELDER_ANIM_TYPE;
    using DIRECTION = FieldingAttribute::DIRECTION_ID;

    // A facing and whether the animation is mirrored.
    struct Facing {
        DIRECTION direction = DIRECTION::LEFT;
        bool mirrored = false;
        bool operator==(const Facing&) const = default;
    };

    // Scene references.
    FielderActionAnim* RunAction = nullptr;
    FielderActionAnim* CatchAction = nullptr;
    FielderActionAnim* PickUpAction = nullptr;
    FielderActionAnim* ThrowAction = nullptr;
    std::vector<AnimationManager*> IdleAnimations;  // one per DIRECTION_ID, under this fielder's object

    AnimationManager* curAnimation = nullptr;
    ANIM curAnimState = ANIM::IDLE;
    DIRECTION curDirection = DIRECTION::LEFT;
    bool isAnimFlipped = false;
    engine::Vec2 speed;      // displacement per tick while running
    engine::Vec3 targetRun;  // where the running fielder is heading
    // Seconds until the ball is due at `targetRun`, counted down while running. A fielder sent to the
    // point he already stands on (no step at all) waits there for the ball by it.
    float ballDueIn = 0;

    int FielderIndex() const { return fielderId; }
    engine::Vec2 Position() const;

    // The facing for a direction angle in degrees [0, 360): 16 sectors of 22.5 degrees.
    static Facing FacingForAngle(float degrees);

    // Takes the fielder id and dresses the four action sets.
    void Init(int id);
    // Stands at `pos` facing the striker's wicket.
    void Reset(engine::Vec3 pos);
    // Enters `state` at `pos`, facing `endPoint` (unchanged when the two coincide), with `spd` per tick.
    void SetFielderStateAnim(ANIM state, engine::Vec2 pos, engine::Vec2 endPoint, engine::Vec2 spd);

    void Start() override;
    void FixedUpdate() override;
    void OnAnimCycleEnd(AnimationManager* anim) override;
    void OnFrameEventTrigger(AnimationManager* anim, FrameManager* frame) override;

private:
    void EnsureCurrent();
    void PlaceAndScale();
    float StrikerWicketPos() const;

    int fielderId = -1;
};
