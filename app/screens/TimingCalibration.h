#pragma once
// The timing calibration, opened from the home screen: balls are bowled down a strip of pitch to the
// batting crease one after another, and the player swipes as each one reaches the crease. How late
// the swipes come (the median over kBalls balls: a screen's touch lag and the player's own) is saved
// as the input offset, and every shot then starts that much earlier than the swipe's end.
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

class TimingCalibration : public engine::ComponentOf<TimingCalibration> {
public:
    static constexpr int kBalls = 5;         // swipes measured
    static constexpr double kFlight = 0.9;   // seconds from the top of the strip to the crease
    static constexpr double kGap = 0.8;      // seconds from one ball's arrival to the next release
    static constexpr double kWindow = 0.35;  // a swipe this near a ball's arrival counts for it
    static constexpr float kMinSwipe = 10;   // pixels: a shorter touch is a tap, not a swipe

    // Scene: the ball picture (moved down the strip from `Top` to `Crease`, canvas y in its parent),
    // the caption under the strip and the pop-up that holds it all.
    engine::Node* Ball = nullptr;
    engine::Text* Caption = nullptr;
    engine::Node* Box = nullptr;
    float Top = 0;
    float Crease = 0;

    // Opens the box and bowls the first ball.
    void Open();
    void Close();
    // The measured lateness of the swipes so far (seconds, late positive).
    const std::vector<double>& Lateness() const { return lateness_; }
    bool Finished() const { return finished_; }
    // Game time at which the current ball reaches the crease.
    double ArrivesAt() const { return arriveAt_; }

    void ReadInput() override;
    void FixedUpdate() override;

private:
    void Bowl(double release);
    void ShowProgress();
    void Finish();

    std::vector<double> lateness_;
    double arriveAt_ = 0;
    bool measured_ = false;  // the current ball has its swipe
    bool finished_ = true;
    bool swiping_ = false;
    engine::Vec2 swipeStart_;
};
