/*
 * Moves two HUD icons and two pitch figures in step, one tick at a time, while the batsmen run.
 * OnRunState picks the direction and figures and starts a sequence: RunForRun for a run,
 * RunForLife for the way back. Either calls Advance each tick until an end is reached, then Arrive
 * settles the figures and, for a completed run, raises the count. The two flags tell which
 * sequence may go on, and the signs of the speeds must agree with each other throughout.
 */
#include "actors/RBTWControl.h"

#include <cmath>
#include <utility>

#include "actors/AnimationManager.h"
#include "engine/scene/Button.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "match/BatsmanManager.h"
#include "match/GamePlayController.h"
#include "progression/TeamData.h"

namespace {

// Turns a speed per second into a step per fixed tick, the pace at which the sequences wake.
constexpr float kTick = float(engine::Clock::kFixedDelta);

void Place(AnimationManager* anim, engine::Vec3 pos) {
    if (anim) anim->node()->localPosition = pos;
}

engine::Vec3 PositionOf(const AnimationManager* anim) { return anim ? anim->node()->localPosition : engine::Vec3{}; }

void Play(AnimationManager* anim, bool loop) {
    if (anim) anim->PlayAnim(loop);
}

void ResetAnim(AnimationManager* anim) {
    if (anim) anim->Reset();
}

engine::Vec3 Moved(engine::Vec3 p, engine::Vec2 step, float sign) {
    return {p.x + sign * step.x, p.y + sign * step.y, p.z};
}

float IconX(const engine::Image* icon) { return icon ? icon->node()->localPosition.x : 0; }

void SetIconX(engine::Image* icon, float x) {
    if (icon) icon->node()->localPosition.x = x;
}

}  // namespace

// Gives the steps for a first run, which begins at groundStrikerPosStart and not at
// groundStrikerPosL. A 300-unit strip in 0.7 s is about 428.6 units a second, scaled to one tick.
// All three results point along a run with the striker leaving home.
void RBTWControl::ComputeSpeeds() {
    speed = pitchLength / runningTime * kTick;
    const engine::Vec3 s = groundRunnerPosL - groundStrikerPosStart;
    const engine::Vec3 r = groundStrikerPosR - groundRunnerPosR;
    groundSpeedStriker = engine::Vec2{s.x, s.y} / runningTime * kTick;
    groundSpeedRunner = engine::Vec2{r.x, r.y} / runningTime * kTick;
}

void RBTWControl::Create() {
    // Start, OnRunState and Reset all come here, so whichever runs first does the setup. The home
    // positions must be taken once, before the icons move.
    if (created_) return;
    created_ = true;
    runningTime = 0.7f;
    isTakingRun = isGoingBack = false;
    SetFace(TakeRun);
    runCount = 0;
    hudStrikerPos = Batsman ? Batsman->node()->localPosition : engine::Vec3{};
    hudRunnerPos = Runner ? Runner->node()->localPosition : engine::Vec3{};
    ComputeSpeeds();
    for (AnimationManager* a : {RBTW_RunFront, RBTW_RunBack, RBTW_ReachFront, RBTW_ReachBack, RunnerStand})
        if (a) a->Init(TeamData::BattingTeamColor(), TeamData::BattingTeamMaterial(), nullptr, nullptr);
    StrikerAnim = RBTW_ReachFront;
    RunnerAnim = RunnerStand;
    Play(StrikerAnim, false);
    Play(RunnerAnim, false);
    // A handler that is already set on the button is kept.
    if (RunStatusButton)
        if (auto* button = RunStatusButton->node()->GetComponent<engine::Button>(); button && !button->onClick)
            button->onClick = [this] { OnRunState(); };
}

void RBTWControl::Start() { Create(); }

void RBTWControl::ShowButton(bool shown) {
    if (RunStatusButton) RunStatusButton->node()->SetActive(shown);
}

void RBTWControl::SetFace(const std::string& face) {
    if (RunStatusButton) RunStatusButton->setPicture(face);
}

void RBTWControl::DisableShotAnim() {
    if (auto* ctrl = GamePlayController::GetInstance(); ctrl && ctrl->Batsman) ctrl->Batsman->DisableShotAnim();
}

void RBTWControl::OnRunState() {
    Create();
    DisableShotAnim();
    // Ends an earlier loop before a new one starts; two at once would move the batsmen twice per
    // tick.
    StopAllSequences();
    if (!isTakingRun) {
        SetFace(CancelRun);
        isTakingRun = true;
        isGoingBack = false;
        // Head for the end the striker's icon is not at.
        const bool negative = IconX(Batsman) > 0;
        // The three speeds flip together. After one run the striker's icon is at positive x while
        // speed is still positive, so all are negated for the second run; before the third they
        // flip back.
        if ((speed < 0) != negative) {
            speed = -speed;
            groundSpeedStriker = groundSpeedStriker * -1;
            groundSpeedRunner = groundSpeedRunner * -1;
        }
        // The outgoing figures are reset while the pointers still name them.
        ResetAnim(StrikerAnim);
        ResetAnim(RunnerAnim);
        // An even count means the striker is at his home end and runs away from the camera; an odd
        // count swaps the views and the starting points.
        if (runCount % 2 == 0) {
            StrikerAnim = RBTW_RunBack;
            Place(StrikerAnim, runCount == 0 ? groundStrikerPosStart : groundStrikerPosL);
            RunnerAnim = RBTW_RunFront;
            Place(RunnerAnim, groundRunnerPosR);
        } else {
            StrikerAnim = RBTW_RunFront;
            Place(StrikerAnim, groundRunnerPosL);
            RunnerAnim = RBTW_RunBack;
            Place(RunnerAnim, groundStrikerPosR);
        }
        Play(StrikerAnim, true);
        Play(RunnerAnim, true);
        StartSequence(RunForRun());
    } else {
        SetFace(TakeRun);
        // During the way back isTakingRun is false, so another tap would start a new run; the
        // button stays hidden until Arrive.
        ShowButton(false);
        isTakingRun = false;
        isGoingBack = true;
        // Both turn about on the spot.
        const engine::Vec3 strikerAt = PositionOf(StrikerAnim), runnerAt = PositionOf(RunnerAnim);
        ResetAnim(StrikerAnim);
        ResetAnim(RunnerAnim);
        // Swapping the figures makes each batsman face the other way. The positions were read
        // beforehand, since afterwards each would be given the other's place.
        std::swap(StrikerAnim, RunnerAnim);
        Place(StrikerAnim, strikerAt);
        Place(RunnerAnim, runnerAt);
        Play(StrikerAnim, true);
        Play(RunnerAnim, true);
        // A first run started from groundStrikerPosStart, but the way back finishes at
        // groundStrikerPosL, so the striker's step is taken from that path instead.
        if (runCount == 0) {
            const engine::Vec3 s = groundRunnerPosL - groundStrikerPosL;
            groundSpeedStriker = engine::Vec2{s.x, s.y} / runningTime * kTick;
        }
        StartSequence(RunForLife());
    }
}

// The sign of the step, not `dir` alone, decides which end is ahead: turning back in a second run
// has dir -1 and a negative speed, so the step is positive and the end is Far. For the middle
// check, an icon going from -4 to 4 crosses zero and hides the button.
RBTWControl::End RBTWControl::Advance(int dir, bool checkMiddle) {
    const float step = float(dir) * speed;  // the striker's icon; the non-striker's moves the other way
    const float oldStriker = IconX(Batsman);
    float striker = oldStriker + step;
    float runner = IconX(Runner) - step;
    const engine::Vec3 strikerFigure = Moved(PositionOf(StrikerAnim), groundSpeedStriker, float(dir));
    const engine::Vec3 runnerFigure = Moved(PositionOf(RunnerAnim), groundSpeedRunner, float(dir));

    // Past the middle a run can no longer be called off.
    if (checkMiddle && ((step > 0 && oldStriker < 0 && striker >= 0) || (step < 0 && oldStriker > 0 && striker <= 0)))
        ShowButton(false);

    // An icon within a hair of its end has reached it (the steps do not sum exactly).
    const float tol = 0.001f * std::abs(step);
    // Either icon can finish the run, with the striker's tested first. Only the icon that got
    // there is set exactly on its end.
    End end = End::None;
    if (step > 0 && striker >= hudRunnerPos.x - tol) {
        end = End::Far;
        striker = hudRunnerPos.x;
    } else if (step < 0 && striker <= hudStrikerPos.x + tol) {
        end = End::Home;
        striker = hudStrikerPos.x;
    } else if (step > 0 && runner <= hudStrikerPos.x + tol) {
        end = End::Far;
        runner = hudStrikerPos.x;
    } else if (step < 0 && runner >= hudRunnerPos.x - tol) {
        end = End::Home;
        runner = hudRunnerPos.x;
    }
    SetIconX(Batsman, striker);
    SetIconX(Runner, runner);
    // On arrival the figures are left alone, because Arrive puts new ones at fixed places.
    if (end == End::None) {
        Place(StrikerAnim, strikerFigure);
        Place(RunnerAnim, runnerFigure);
    }
    return end;
}

void RBTWControl::Arrive(End end, bool completesRun) {
    ShowButton(true);
    SetFace(TakeRun);
    if (completesRun) {
        ++runCount;
        if (end == End::Far) {
            // A run completed at the far end had positive speed, so this step is positive too; the
            // next OnRunState flips both. From now on the striker's path starts at
            // groundStrikerPosL.
            const engine::Vec3 s = groundRunnerPosL - groundStrikerPosL;
            groundSpeedStriker = engine::Vec2{s.x, s.y} / runningTime * kTick;
        }
    }
    ResetAnim(StrikerAnim);
    ResetAnim(RunnerAnim);
    if (end == End::Far) {
        StrikerAnim = RBTW_ReachBack;
        Place(StrikerAnim, groundRunnerPosL);
        RunnerAnim = RBTW_ReachFront;
        Place(RunnerAnim, {groundStrikerPosR.x, groundStrikerPosR.y - ReachAnimOffset, groundStrikerPosR.z});
    } else {
        StrikerAnim = RBTW_ReachFront;
        Place(StrikerAnim, {groundStrikerPosL.x, groundStrikerPosL.y - ReachAnimOffset, groundStrikerPosL.z});
        RunnerAnim = RBTW_ReachBack;
        Place(RunnerAnim, groundRunnerPosR);
    }
    Play(StrikerAnim, false);
    Play(RunnerAnim, false);
}

engine::Sequence RBTWControl::RunForRun() {
    for (;;) {
        co_await engine::WaitTick();
        // StopRBTW and Reset end the loop by clearing the flag, before another step is made.
        if (!isTakingRun) co_return;
        const End end = Advance(+1, true);
        if (end != End::None) {
            isTakingRun = false;
            Arrive(end, true);
            co_return;
        }
    }
}

engine::Sequence RBTWControl::RunForLife() {
    for (;;) {
        co_await engine::WaitTick();
        if (!isGoingBack) co_return;
        // A negative `dir` retraces the run with the stored speeds unchanged; Arrive then leaves
        // the count as it was.
        const End end = Advance(-1, false);
        if (end != End::None) {
            isGoingBack = false;
            Arrive(end, false);
            co_return;
        }
    }
}

void RBTWControl::StopRBTW() {
    if (isRunning()) {
        // isRunning answers false from here on, so a caller that needs the answer must ask first.
        // The unfinished run is not counted.
        isTakingRun = isGoingBack = false;
        if (StrikerAnim) StrikerAnim->PauseAnim();
        if (RunnerAnim) RunnerAnim->PauseAnim();
    }
    ShowButton(false);
}

void RBTWControl::Reset() {
    // Must come first: the home positions written back below are recorded there.
    Create();
    runCount = 0;
    isTakingRun = isGoingBack = false;
    SetFace(TakeRun);
    if (Batsman) Batsman->node()->localPosition = hudStrikerPos;
    if (Runner) Runner->node()->localPosition = hudRunnerPos;
    // Also undoes any sign flip left by the last run.
    ComputeSpeeds();
    ResetAnim(StrikerAnim);
    ResetAnim(RunnerAnim);
    RunnerAnim = RunnerStand;
    Play(RunnerAnim, false);
    // Shown before the whole panel is hidden, so the button is there when the panel is next
    // activated.
    ShowButton(true);
    node()->SetActive(false);
}
