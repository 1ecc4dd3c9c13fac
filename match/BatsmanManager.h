#pragma once
// The striker: plays the batsman's flip-books (standing, getting ready, stance and 19 shots), turns a
// swipe angle and the shot type into a shot, keeps the batsman where the move control put him, and
// gives the bat contact the hit data of the shot being played. The frame of the shot is read from
// `curBatsmanAnim` when one is set, else from `standInFrameIndex` (tests without flip-books).
#include <functional>

#include "actors/AnimationManager.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "match/BattingControl.h"

// The batsman: animations, shot choice, shot tables and hit data.
class BatsmanManager : public engine::ComponentOf<BatsmanManager>, public AnimEventListener {
public:
    // Ids 0-7 grounded shots, 8-15 the same lofted, 16-18 defensive; then the non-shot animations.
    enum class BATSMAN_ANIM_ID : int {
        NORMAL_COVER_DRIVE = 0,
        NORMAL_OFF_DRIVE = 1,
        NORMAL_STRAIGHT_DRIVE = 2,
        NORMAL_ON_DRIVE = 3,
        NORMAL_PULL = 4,
        NORMAL_FLICK = 5,
        NORMAL_SWEEP = 6,
        NORMAL_SQUARE_CUT = 7,
        LOFTED_COVER_DRIVE = 8,
        LOFTED_OFF_DRIVE = 9,
        LOFTED_STRAIGHT_DRIVE = 10,
        LOFTED_ON_DRIVE = 11,
        LOFTED_PULL = 12,
        LOFTED_FLICK = 13,
        LOFTED_SWEEP = 14,
        LOFTED_SQUARE_CUT = 15,
        DEFENCE_OFF_DRIVE = 16,
        DEFENCE_STRAIGHT_DRIVE = 17,
        DEFENCE_ON_DRIVE = 18,
        STAND_IDLE = 19,
        GETTING_READY = 20,
        STANCE = 21,
    };

    // How the ball leaves the bat for the shot being played, and the frames that decide the timing.
    struct ShotHitData {
        float speed = 0;             // field units per tick
        float direction = 0;         // degrees: 0 to the right, 90 straight up the screen
        float elevation = 0;         // vertical speed, field units per tick
        int connectFrame = 0;        // frame of the shot animation at the moment asked
        int perfectFrame = 0;        // the frame at which this shot meets the ball best
        bool shouldConnect = false;  // the ball is within reach of this shot
        // The kind of shot: ids 0-7 grounded, 8-15 lofted, 16-18 defensive; NONE for anything else.
        enum class Stroke { NONE, GROUNDED, LOFTED, DEFENSIVE } stroke = Stroke::NONE;
    };

    // The reach of a shot for a lateral offset: low <= offset <= high, or always.
    struct HitWindow {
        float low = 0;
        float high = 0;
        float centre = 0;
        bool always = false;
        bool Contains(float offset) const { return always || (low <= offset && offset <= high); }
    };

    BatsmanManager();

    // Shot tables, by index within their group (built at construction).
    float NormalDirection[8];
    float LoftedDirection[8];
    float DefenceDirection[3];
    float NormalHitSpeed[8];
    float LoftedHitSpeed[8];
    float DefenceHitSpeed[3];
    float NormalElevation[8];
    float LoftedElevation[8];
    float DefenceElevation[3];
    int PerfectConnectFrame[19];
    // The perfect frame of each shot id 0-18, the table every batsman is built with.
    static constexpr int kPerfectConnectFrame[19] = {6, 7, 6, 7, 9, 9, 6, 8, 6, 7, 6, 7, 9, 9, 6, 8, 6, 7, 6};

    // Scene: the animations, shots in id order.
    AnimationManager* NormalShots[8] = {};
    AnimationManager* LoftedShots[8] = {};
    AnimationManager* DefenseShots[3] = {};
    AnimationManager* PlayerStand = nullptr;
    AnimationManager* GettingReady = nullptr;
    AnimationManager* Stance = nullptr;

    // The animation shown now (its active frame is the connect frame of a shot).
    AnimationManager* curBatsmanAnim = nullptr;
    // The connect frame while no animation is set, and how long it stays.
    int standInFrameIndex = 0;
    float standInFrameStayTime = 0;
    // Seconds the shown frame of the current animation stays.
    float ActiveFrameStayTime() const;

    bool isPlayingShot() const { return playingShot; }
    BATSMAN_ANIM_ID CurrentAnimId() const { return curAnim; }

    // The shot for a swipe angle (degrees, -180 to 180) and shot type; any other shot type keeps
    // `current`.
    static BATSMAN_ANIM_ID ChooseShot(BattingControl::SHOT_TYPE curShotType, float degree, BATSMAN_ANIM_ID current);
    // The id's name as the game writes it ("LOFTED_PULL").
    static const char* AnimIdName(BATSMAN_ANIM_ID id);
    // The reach window of a shot id 0-18 with range extension `rangeExtention`.
    static HitWindow GetHitWindow(BATSMAN_ANIM_ID id, float rangeExtention);

    // Plays the shot for the swipe, begun at game time `startTime` (the swipe's end; at most now, and
    // now when negative): chooses it and marks a shot as playing.
    void PlayShotAnim(BattingControl::SHOT_TYPE curShotType, float degree, double startTime = -1);
    // Hit data of the shot being played, for the ball's lateral offset, the accuracy extension and
    // the accuracy narrowing (1 without an accuracy boost).
    ShotHitData GetHitData(float dirOffset, float rangeExtention, float narrow = 1);
    // The rule behind GetHitData, with the connect frame and the super shot given. Draws one random
    // number (the deviation size in [2, 20]). An accuracy boost narrows the offset for the reach test
    // and scales the deviation the unboosted offset gives by the same factor: narrowing the offset
    // itself can move it onto the shot's centre, where the deviation is largest, so a boosted swing
    // could leave the bat worse than the same swing without the boost.
    ShotHitData ComputeHitData(BATSMAN_ANIM_ID id, float dirOffset, float rangeExtention, int connectFrame,
                               bool superShot, float narrow = 1) const;

    // Back to standing between balls.
    void Reset();
    // Every animation gets the batting team's kit and this batsman as listener.
    void LoadAllAnimations();
    // Getting ready as the bowler runs in.
    void MakeBatsmanReady();
    // Local position of the current animation (the batsman's place on the field).
    engine::Vec3 GetBatsmanPosition() const;
    // Moves the current animation sideways to `x`.
    void MoveBatsman(float x);
    // Hides the current animation (the running figures take over).
    void DisableShotAnim();
    // The animation that plays shot `id` (nullptr for a non-shot id or a missing animation).
    AnimationManager* ShotAnimation(BATSMAN_ANIM_ID id) const;

    void Start() override;
    void OnAnimCycleEnd(AnimationManager* anim) override;
    void OnFrameEventTrigger(AnimationManager*, FrameManager*) override {}

private:
    float MoveOffset() const;
    void ForEachAnimation(const std::function<void(AnimationManager*)>& fn) const;
    bool playingShot = false;
    BATSMAN_ANIM_ID curAnim = BATSMAN_ANIM_ID::STAND_IDLE;
};
