#pragma once
// The ball's and the contact's calls into the match scene that the batting controls, the stumps, the
// pitch marker, the batsman and the HUD answer. (The keeper, the runners and the fielders answer
// theirs through MatchActorEvents, which hands everything else on to this.) The boundary's ribbon
// burst goes to the scene's celebration effect.
#include "engine/scene/Component.h"
#include "match/BallEvents.h"

class ParticleEffect;

class MatchSceneEvents : public engine::ComponentOf<MatchSceneEvents>, public BallEvents {
public:
    bool CheckActive(PW_ID pwid) override;
    void ShowBallResult(int score, GamePlayController::OUT_TYPE outState, int addedRun, float dist) override;
    void SetIndicator(float movement, float speed, BowlerAttribute::BOWLER_TYPE type) override;
    engine::Rect WicketRect() override;
    void StrikerWicketBreak() override;
    engine::Vec3 GetBatsmanPosition() override;
    float MoveOffset() override;
    float SwipeDistance() override;
    void SetUIControlState(bool state) override;
    void ShowTiming(BallResult::HIT_TIMING t) override;
    void StartEfect(bool isDouble) override;

    ParticleEffect* Celebration = nullptr;  // the boundary's ribbon burst
};
