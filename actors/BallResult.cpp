/*
 * Runs two displays: the timing badge, which Update grows and TimingStay shrinks, and the result
 * banner, which EmulateResult zooms in. ShowResult picks icon, background and sounds, then
 * replaces all running sequences with EmulateResult, which holds the banner for StayTime, calls
 * Reset and finally endBallCycle. isResultShowing turns away further results until that Reset.
 */
#include "actors/BallResult.h"

#include <algorithm>
#include <cstdio>

#include "engine/Game.h"
#include "engine/core/Log.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "engine/sched/Clock.h"
#include "match/BallDynamics.h"
#include "match/GamePlayController.h"
#include "match/UmpireManager.h"

namespace {

void Show(engine::Image* image, bool shown) {
    if (image) image->node()->SetActive(shown);
}

// The distance panel: the parent object of the six's distance label.
engine::Node* DistancePanel(engine::Text* label) {
    // A label without a parent serves as its own panel.
    if (!label) return nullptr;
    return label->node()->Parent() ? label->node()->Parent() : label->node();
}

}  // namespace

std::string BallResult::FormatSixDistance(float dist) {
    // Rounds to two decimals, so 87.456 becomes "87.46 m". Even the largest finite float fits the
    // 48 characters.
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.2f m", double(dist));
    return buf;
}

void BallResult::Start() {
    // The height must be stored before Reset, which writes homeY_ back into the position.
    homeY_ = node()->localPosition.y;
    Reset();
}

void BallResult::Reset() {
    updateTimer = 0;
    accr = 0.5f;
    isResultShowing = false;
    isTimingShowing = false;
    // Undoes the move PlaceClearOfCatch made for a catch.
    node()->localPosition.y = homeY_;
    Show(NormalBg, false);
    Show(BoundaryBg, false);
    Show(ResIcon, false);
    Show(TimingResult, false);
    if (engine::Node* panel = DistancePanel(SixDist)) panel->SetActive(false);
}

void BallResult::ShowTiming(HIT_TIMING t) {
    if (!TimingResult) return;
    const int i = int(t);
    // A value outside the picture list keeps the previous picture, but the badge still pops up.
    if (i >= 0 && i < int(TimingResultSprites.size())) TimingResult->setPicture(TimingResultSprites[size_t(i)]);
    TimingResult->node()->SetActive(true);
    TimingResult->node()->localScale.x = 0;
    TimingResult->node()->localScale.y = 0;
    isTimingShowing = true;
}

void BallResult::Update() {
    if (!isTimingShowing || !TimingResult) return;
    updateTimer += float(game().clock().deltaTime);
    engine::Vec3& scale = TimingResult->node()->localScale;
    if (scale.x <= 1) {
        // The step grows with the time accumulated, so the badge speeds up. From a zero timer with
        // 0.1 s updates the scale runs 0.05, 0.15, 0.3, 0.5, 0.75, 1.05, and the next update trims
        // it to 1.
        const float s = scale.x + updateTimer * accr;
        scale.x = s;
        scale.y = s;
    } else {
        scale.x = 1;
        scale.y = 1;
        // Clearing the flag stops Update from touching the scale, which TimingStay owns from here
        // on.
        isTimingShowing = false;
        StartSequence(TimingStay());
    }
}

engine::Sequence BallResult::TimingStay() {
    co_await engine::WaitSeconds(0.5);
    while (TimingResult && TimingResult->node()->localScale.x > 0) {
        engine::Vec3& scale = TimingResult->node()->localScale;
        // Shrinking from 1 takes about 25 ticks. The last step is cut to exactly 0, which ends the
        // loop and keeps the scale from turning negative and mirroring the badge.
        if (scale.x - 0.04f < 0) {
            scale.x = 0;
            scale.y = 0;
        } else {
            scale.x -= 0.04f;
            scale.y -= 0.04f;
        }
        co_await engine::WaitTick();
    }
}

void BallResult::ShowResult(int scoreIndecator, int outType, float dist) {
    if (isResultShowing) return;
    isResultShowing = true;
    shownScore = scoreIndecator;
    shownOutType = outType;

    using Sound = SOUND_FILE_ID;
    using Line = COMMENTRY_ID;
    GamePlayController* ctrl = GamePlayController::GetInstance();
    auto sfx = [ctrl](Sound id) {
        if (ctrl) ctrl->collaborators.Sound().PlaySFX(id);
    };
    auto line = [ctrl](Line id) {
        if (ctrl) ctrl->collaborators.Sound().PlayCommentry(id);
    };
    std::string icon;
    switch (scoreIndecator) {
        case 0:
        case 1:
        case 2:
        case 3:
            Show(NormalBg, true);
            icon = AllResultSprite[size_t(scoreIndecator)];
            break;
        case 4:
            sfx(Sound::SFX_CROWD_CHEER);
            line(Line::SOUND_FOUR);
            Show(BoundaryBg, true);
            icon = AllResultSprite[4];
            break;
        case 6:
            sfx(Sound::SFX_CROWD_CHEER);
            line(Line::SOUND_SIX);
            Show(BoundaryBg, true);
            // No picture exists for five runs, so the six sits at index 5, not 6.
            icon = AllResultSprite[5];
            if (engine::Node* panel = DistancePanel(SixDist)) {
                panel->SetActive(true);
                SixDist->text = FormatSixDistance(dist);
            }
            break;
        case -1:
            line(Line::SOUND_OUT);
            if (ctrl && ctrl->Umpire) ctrl->Umpire->ShowOut();
            Show(NormalBg, true);
            // Only a dismissal has an out picture; a wicket reported as not out shows none.
            if (outType >= 0 && outType < int(OutSprites.size())) icon = OutSprites[size_t(outType)];
            else
                engine::Log::Warning("Ball result: a wicket without a dismissal kind, out type " +
                                     std::to_string(outType));
            if (outType == int(GamePlayController::OUT_TYPE::CAUGHT)) PlaceClearOfCatch();
            break;
        default: break;  // nothing to show; the ball still ends
    }
    // An empty icon leaves ResIcon hidden, yet the sequence below still runs, so the ball ends for
    // any score.
    if (ResIcon && !icon.empty()) {
        ResIcon->setPicture(icon);
        Show(ResIcon, true);
    }

    if (ResIcon) {
        ResIcon->SetNativeSize();
        // Starting values of the zoom in EmulateResult: five times the size and fully transparent.
        ResIcon->node()->localScale = {5, 5, 1};
        ResIcon->color.a = 0;
    }
    if (BoundaryBg) BoundaryBg->node()->localScale = {0, 1, 1};
    // Has to precede StartSequence, or it would stop the new sequence too. It also ends a
    // TimingStay still holding or shrinking the badge.
    StopAllSequences();
    StartSequence(EmulateResult());
}

void BallResult::PlaceClearOfCatch() {
    GamePlayController* ctrl = GamePlayController::GetInstance();
    if (!ctrl || !ctrl->Ball || !node()->Parent()) return;
    // Taking off the parent's height turns the ball's world height into the space of
    // localPosition. With the default split of 40, a catch at 10 puts the banner at 240 and one at
    // 100 puts it at -130.
    const float catchY = ctrl->Ball->node()->WorldPosition().y - node()->Parent()->WorldPosition().y;
    node()->localPosition.y = CatchBannerY(catchY);
}

engine::Sequence BallResult::EmulateResult() {
    constexpr float dt = float(engine::Clock::kFixedDelta);
    constexpr float acc = 80;
    Show(TimingResult, false);
    if (BoundaryBg && BoundaryBg->node()->ActiveSelf()) {
        float t = 0, w = 0;
        do {
            t += dt;
            // The background widens from its centre line value of 0 to full width with growing
            // speed; 0.5 * 80 * t * t reaches 1 after about 0.16 s.
            w = std::min(0.5f * acc * t * t, 1.0f);
            BoundaryBg->node()->localScale = {w, 1, 1};
            co_await engine::WaitTick();
        } while (w < 1);
    }
    float t = 0, f = 0;
    do {
        t += dt;
        // Reaches 1 after about 0.11 s. Halfway, at f = 0.5, the icon has scale 3 and alpha 0.5.
        f = std::min(acc * t * t, 1.0f);
        if (ResIcon) {
            ResIcon->node()->localScale = {5 - 4 * f, 5 - 4 * f, 1};
            ResIcon->color.a = f;
        }
        co_await engine::WaitTick();
    } while (f < 1);
    co_await engine::WaitSeconds(StayTime);
    // Reset comes before the callback, so that a result shown from within endBallCycle is neither
    // refused nor hidden again.
    Reset();
    if (endBallCycle) endBallCycle();
    else engine::Log::Info("Ball result shown; nothing is set to end the ball");
}
