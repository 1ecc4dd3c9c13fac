/*
 * Measures how late the player swipes at a series of bowled balls and stores the median as the
 * input offset. Open bowls the first ball; FixedUpdate then moves it and bowls again after a miss,
 * while ReadInput turns a swipe into a lateness and bowls the next. Both steer by arriveAt_, and
 * both go idle once finished_ is set.
 */
#include "app/screens/TimingCalibration.h"

#include <cmath>
#include <string>

#include "app/screens/MenuPopups.h"
#include "engine/Game.h"
#include "engine/core/EventLog.h"
#include "engine/input/Input.h"
#include "engine/prefs/PrefStore.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "match/InputOffset.h"

void TimingCalibration::Open() {
    lateness_.clear();
    finished_ = false;
    swiping_ = false;
    Bowl(game().clock().time + kGap);
    ShowProgress();
    if (Box) MenuPopups::Open(Box);
}

void TimingCalibration::Close() {
    finished_ = true;
    if (Ball) Ball->SetActive(false);
    if (Box) MenuPopups::Close(Box);
}

void TimingCalibration::Bowl(double release) {
    // Only the arrival is stored: a release at 10.0 arrives at 10.9, and FixedUpdate works the
    // release back from that.
    arriveAt_ = release + kFlight;
    measured_ = false;
}

void TimingCalibration::ShowProgress() {
    if (!Caption) return;
    Caption->text = "Swipe as the ball reaches the crease\nBall " + std::to_string(int(lateness_.size()) + 1) + " of " +
                    std::to_string(kBalls);
}

void TimingCalibration::FixedUpdate() {
    if (finished_ || !Ball) return;
    const double now = game().clock().time;
    const double t = now - (arriveAt_ - kFlight);
    if (now > arriveAt_ + kWindow) {
        // Gone past without a swipe: bowled again.
        Ball->SetActive(false);
        Bowl(now + kGap);
        return;
    }
    Ball->SetActive(t >= 0 && !measured_);
    // Not clamped at the crease: at t = 1.25, just before the ball counts as missed, it is about
    // 1.39 strip lengths from Top.
    if (t >= 0) Ball->localPosition.y = Top + (Crease - Top) * float(t / kFlight);
}

void TimingCalibration::ReadInput() {
    if (finished_) return;
    engine::Input& input = game().input();
    if (input.touchCount() < 1) return;
    const engine::Touch& touch = input.GetTouch(0);
    if (touch.phase == engine::TouchPhase::Began) {
        swiping_ = true;
        swipeStart_ = touch.position;
        return;
    }
    // swiping_ ties this end to a start seen since Open, so a touch begun before the box opened
    // cannot count.
    if (touch.phase != engine::TouchPhase::Ended || !swiping_) return;
    swiping_ = false;
    if (engine::Vec2::Distance(swipeStart_, touch.position) <= kMinSwipe) return;
    const double late = touch.time - arriveAt_;
    if (measured_ || std::fabs(late) > kWindow) return;
    measured_ = true;
    lateness_.push_back(late);
    if (Ball) Ball->SetActive(false);
    if (int(lateness_.size()) >= kBalls) return Finish();
    // Timed from the arrival, not the swipe, so the rhythm stays even: the next ball arrives 0.8 +
    // 0.9 = 1.7 s after this one, however early or late the swipe came.
    Bowl(arriveAt_ + kGap);
    ShowProgress();
}

void TimingCalibration::Finish() {
    finished_ = true;
    const int ms = InputOffset::MedianMs(lateness_);
    engine::PrefStore& prefs = game().prefs();
    InputOffset::SaveMs(prefs, ms);
    prefs.Flush();
    nlohmann::json late = nlohmann::json::array();
    for (double s : lateness_) late.push_back(std::lround(s * 1000));
    game().events().Emit("timing_calibration", {{"lateness_ms", late}, {"input_offset_ms", ms}});
    if (Caption)
        Caption->text = ms > 0
                            ? "Your swipes come " + std::to_string(ms) + " ms late:\nshots now start that much earlier"
                            : "Your swipes are on time:\nshots start as the swipe ends";
}
