/*
 * Shows one bowler animation at a time, held in curBowlerAnim: the looping standing figure between
 * balls and a run-up during a delivery. StartBowlerRun swaps the stand for the run-up that matches
 * curBowler.type and OverTheWicket. The run-up's release frame comes back through
 * OnFrameEventTrigger, which sets the ball going, and Reset restores the stand and changes the
 * bowler when an over is complete.
 */
#include "actors/BowlerManager.h"

#include <vector>

#include "actors/AnimationManager.h"
#include "actors/FrameManager.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFile.h"
#include "engine/scene/Node.h"
#include "match/BallDynamics.h"
#include "match/GamePlayController.h"
#include "progression/ChallengeManager.h"
#include "progression/TeamData.h"

void BowlerManager::Awake() { curBowler = BowlerAttribute::Profile(BOWLER_TYPE::FAST); }

void BowlerManager::Start() {
    // Frames count from 0. Init skips ids past the end, so a run-up with too few frames would
    // never release the ball.
    const std::vector<AnimationManager::EventData> fastEvents{{FAST_RELEASE_FRAME, RELEASE_EVENT}};
    const std::vector<AnimationManager::EventData> spinEvents{{OFF_SPIN_RELEASE_FRAME, RELEASE_EVENT}};
    const engine::Color color = TeamData::BowlingTeamColor();
    const engine::MaterialRef material = TeamData::BowlingTeamMaterial();
    if (FastBowler_RO) FastBowler_RO->Init(color, material, this, &fastEvents);
    if (FastBowler_RR) FastBowler_RR->Init(color, material, this, &fastEvents);
    if (OffSpinBowler_RO) OffSpinBowler_RO->Init(color, material, this, &spinEvents);
    if (OffSpinBowler_RR) OffSpinBowler_RR->Init(color, material, this, &spinEvents);
    // The stand gets no release event, since it loops while no delivery is under way.
    if (BowlerStand) BowlerStand->Init(color, material, this, nullptr);

    // The first over: the fast bowler, round the wicket.
    OverTheWicket = false;
    if (BowlerStand) {
        const engine::Vec2 p = FastPos_RR;
        BowlerStand->node()->localPosition.x = p.x;
        BowlerStand->node()->localPosition.y = p.y;
    }
    curBowlerAnim = BowlerStand;
    if (curBowlerAnim) curBowlerAnim->PlayAnim(true);
}

AnimationManager* BowlerManager::RunUpAnimation(BOWLER_TYPE type, bool overTheWicket) const {
    // Every type other than FAST falls through to the off-spin figures, here and in
    // StandingPosition.
    if (type == BOWLER_TYPE::FAST) return overTheWicket ? FastBowler_RO : FastBowler_RR;
    return overTheWicket ? OffSpinBowler_RO : OffSpinBowler_RR;
}

engine::Vec2 BowlerManager::StandingPosition(BOWLER_TYPE type, bool overTheWicket) const {
    if (type == BOWLER_TYPE::FAST) return overTheWicket ? FastPos_RO : FastPos_RR;
    return overTheWicket ? OffSpinPos_RO : OffSpinPos_RR;
}

void BowlerManager::PlaceStand() {
    if (!BowlerStand) return;
    const engine::Vec2 p = StandingPosition(curBowler.type, OverTheWicket);
    // Only x and y are set, so the figure keeps its z.
    BowlerStand->node()->localPosition.x = p.x;
    BowlerStand->node()->localPosition.y = p.y;
}

void BowlerManager::SetBowler(BOWLER_TYPE type, bool isRight) {
    OverTheWicket = isRight;
    curBowler = BowlerAttribute::Profile(type);
    // Keeps the type equal to the one asked for, whatever the profile holds; run-up and mark are
    // both chosen by it.
    curBowler.type = type;
    // Reads the side and type set above, so it comes last. The animation being shown does not
    // change; the new run-up is picked at the next StartBowlerRun.
    PlaceStand();
}

void BowlerManager::StartBowlerRun() {
    // The old animation must be hidden before the pointer moves on, or it would stay visible
    // beside the run-up.
    if (curBowlerAnim) curBowlerAnim->Reset();
    curBowlerAnim = RunUpAnimation(curBowler.type, OverTheWicket);
    if (curBowlerAnim) curBowlerAnim->PlayAnim(false);
}

void BowlerManager::Reset() {
    if (curBowlerAnim) curBowlerAnim->Reset();
    curBowlerAnim = BowlerStand;
    PlaceStand();
    if (curBowlerAnim) curBowlerAnim->PlayAnim(true);
    // At 6 or 12 balls the types swap, at 7 they do not; a count of 0 also passes the test.
    // SetBowler then moves the stand to the new mark.
    if (ChallengeManager::GetInstance()->CurrentChallenge().currentBall % 6 == 0)
        SetBowler(curBowler.type == BOWLER_TYPE::FAST ? BOWLER_TYPE::OFF_SPIN : BOWLER_TYPE::FAST, false);
}

void BowlerManager::OnAnimCycleEnd(AnimationManager*) {
    // The run-up's last frame stays up until the next Reset.
}

void BowlerManager::OnFrameEventTrigger(AnimationManager*, FrameManager* frame) {
    if (!frame || frame->EventKey != RELEASE_EVENT) return;
    GamePlayController* ctrl = GamePlayController::GetInstance();
    if (!ctrl || !ctrl->Ball) {
        engine::Log::Warning("Bowler released the ball, but the scene has no ball");
        return;
    }
    ctrl->BallReleased();
    ctrl->Ball->StartBowlerBowl();
}

void BowlerManager::LoadSceneValues(const engine::DataFile& f) {
    FastPos_RO = f["FastPos_RO"].Point(-2000, 2000);
    FastPos_RR = f["FastPos_RR"].Point(-2000, 2000);
    OffSpinPos_RO = f["OffSpinPos_RO"].Point(-2000, 2000);
    OffSpinPos_RR = f["OffSpinPos_RR"].Point(-2000, 2000);
    const float lengthStart = f["PitchLengthStart"].Float(-2000, 2000);
    const float lengthEnd = f["PitchLengthEnd"].Float(-2000, 2000);
    // Checked on local copies, before either length is stored. Only equal ends are refused; a
    // descending range such as 220 to 60 passes.
    if (lengthStart == lengthEnd) f["PitchLengthEnd"].Fail("must differ from PitchLengthStart");
    PitchLengthStart = lengthStart;
    PitchLengthEnd = lengthEnd;
    PitchLineStart = f["PitchLineStart"].Float(-500, 500);
    PitchLineEndTop = f["PitchLineEndTop"].Float(-500, 500);
    PitchLineEndBottom = f["PitchLineEndBottom"].Float(-500, 500);
}

void BowlerManager::LoadSceneData() { LoadSceneValues(engine::DataFile::Load("match/bowler.json")); }
