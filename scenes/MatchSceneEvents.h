#pragma once
// The ball's and the contact's calls into the match scene that the batting controls, the stumps, the
// pitch marker and the batsman answer. (The keeper, the runners and the fielders answer theirs
// through MatchActorEvents, which hands everything else on to this.)
#include "engine/scene/Component.h"
#include "match/BallEvents.h"

class MatchSceneEvents : public engine::ComponentOf<MatchSceneEvents>, public BallEvents {
public:
    void SetIndicator(float movement, float speed, BowlerAttribute::BOWLER_TYPE type) override;
    engine::Rect WicketRect() override;
    void StrikerWicketBreak() override;
    engine::Vec3 GetBatsmanPosition() override;
    float MoveOffset() override;
    float SwipeDistance() override;
    void SetUIControlState(bool state) override;
};
