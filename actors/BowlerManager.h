#pragma once
// The computer bowler: its standing figure and four run-ups (fast and off-spin, over and round the
// wicket), the release of the ball on the run-up's "release_ball" frame, the change of bowler every
// over, and the ranges from which the match controller picks the pitch point of each delivery.

#include "actors/AnimEventListener.h"
#include "actors/BowlerAttribute.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class DataFile;
}

class AnimationManager;

// The bowler figure and its run-up; alternates fast and off-spin every six balls.
class BowlerManager : public engine::Component, public AnimEventListener {
public:
    using BOWLER_TYPE = BowlerAttribute::BOWLER_TYPE;
    using BowlerProfile = BowlerAttribute::BowlerProfile;

    // Frame of each run-up that carries the release of the ball.
    static constexpr int FAST_RELEASE_FRAME = 15;
    static constexpr int OFF_SPIN_RELEASE_FRAME = 11;
    static constexpr const char* RELEASE_EVENT = "release_ball";

    // Scene references: the run-ups over (RO) and round (RR) the wicket, and the standing figure.
    AnimationManager* FastBowler_RO = nullptr;
    AnimationManager* FastBowler_RR = nullptr;
    AnimationManager* BowlerStand = nullptr;
    AnimationManager* OffSpinBowler_RO = nullptr;
    AnimationManager* OffSpinBowler_RR = nullptr;
    // Local position of the standing bowler for each type and side.
    engine::Vec2 FastPos_RO{40, 560};
    engine::Vec2 FastPos_RR{-40, 560};
    engine::Vec2 OffSpinPos_RO{30, 520};
    engine::Vec2 OffSpinPos_RR{-30, 520};

    AnimationManager* curBowlerAnim = nullptr;  // the animation shown now (stand or run-up)
    BowlerProfile curBowler{};
    bool OverTheWicket = false;

    // Pitch point ranges of a delivery (field units): length along the pitch, and a line band across
    // it that slides from [PitchLineStart, PitchLineEndTop] at the start of the length range by
    // (PitchLineEndBottom - PitchLineEndTop) towards its end.
    float PitchLengthStart = 60;
    float PitchLengthEnd = 220;
    float PitchLineStart = -25;
    float PitchLineEndTop = 25;
    float PitchLineEndBottom = 15;

    const BowlerProfile& CurrentBowler() const { return curBowler; }

    // Makes a bowler of `type` current, over the wicket when `isRight`, and moves the standing figure
    // to that bowler's mark.
    void SetBowler(BOWLER_TYPE type, bool isRight);
    // The run-up of the current bowler, played once. Its release frame lets the ball go.
    void StartBowlerRun();
    // After a ball: back to the standing figure; at the end of an over (balls bowled a multiple of
    // six) the other type of bowler takes over, round the wicket.
    void Reset();

    // The run-up and the standing position for a bowler type and side.
    AnimationManager* RunUpAnimation(BOWLER_TYPE type, bool overTheWicket) const;
    engine::Vec2 StandingPosition(BOWLER_TYPE type, bool overTheWicket) const;

    // Applies the values of bowler.json; each key is required and checked (engine::DataError
    // otherwise), and a length range of zero width is refused, since the line band is spread over it.
    void LoadSceneValues(const engine::DataFile& f);
    // Loads data/match/bowler.json.
    void LoadSceneData();

    void OnAnimCycleEnd(AnimationManager* anim) override;
    void OnFrameEventTrigger(AnimationManager* anim, FrameManager* frame) override;

    void Awake() override;
    void Start() override;

private:
    void PlaceStand();
};
