#pragma once
// The per-ball result display of the HUD. Right after a hit a timing badge (early, perfect, late ...)
// pops up, holds and shrinks away. When the ball is dead its result (0 to 3 runs, a four, a six with
// its distance, or the kind of dismissal) zooms in on a plain or boundary background, stays for
// StayTime, and then the ball is ended: the end of this display is what ends every ball.
#include <array>
#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/sched/Sequence.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

// Result display of one ball (timing badge, result badge).
class BallResult : public engine::ComponentOf<BallResult> {
public:
    // How well a shot was timed; the value indexes the timing pictures.
    enum class HIT_TIMING : int {
        TOO_EARLY = 0,
        EARLY = 1,
        JUST_EARLY = 2,
        PERFECT = 3,
        JUST_LATE = 4,
        LATE = 5,
        TOO_LATE = 6,
    };

    // Scene references.
    engine::Image* BoundaryBg = nullptr;    // background of fours and sixes
    engine::Image* NormalBg = nullptr;      // background of every other result
    engine::Image* ResIcon = nullptr;       // the result icon
    engine::Text* SixDist = nullptr;        // a six's distance; its parent object is the distance panel
    engine::Image* TimingResult = nullptr;  // the timing badge
    // Pictures: one per timing; 0 to 3 runs, four, six; one per dismissal (bowled, caught, run out).
    std::array<std::string, 7> TimingResultSprites{"timing_too_early", "timing_early",     "timing_just_early",
                                                   "timing_perfect",   "timing_just_late", "timing_late",
                                                   "timing_too_late"};
    std::array<std::string, 6> AllResultSprite{"result_0", "result_1", "result_2", "result_3", "result_4", "result_6"};
    std::array<std::string, 3> OutSprites{"out_bowled", "out_caught", "out_runout"};
    float StayTime = 2;  // seconds the result stays fully shown
    // A catch is shown clear of the catcher: the banner moves to CatchHighY when the ball was taken
    // in the lower part of the screen (below CatchSplitY) and to CatchLowY otherwise (canvas units,
    // the display's parent space).
    float CatchSplitY = 40, CatchHighY = 240, CatchLowY = -130;

    // Canvas height of the banner for a catch taken at canvas height `catchY`.
    float CatchBannerY(float catchY) const { return catchY < CatchSplitY ? CatchHighY : CatchLowY; }

    bool isResultShowing = false;
    // The result shown last (ShowResult's score indicator and out type).
    int shownScore = 0;
    int shownOutType = 3;
    bool isTimingShowing = false;
    float updateTimer = 0;  // seconds accumulated by the badge's growth
    float accr = 0.5f;      // growth factor of the badge

    // Ends the ball when the display is done: the match controller's EndBallCycle. Only logged
    // while unset.
    std::function<void()> endBallCycle;

    // Everything hidden, nothing showing.
    void Reset();
    // Pops up the timing badge of a hit.
    void ShowTiming(HIT_TIMING t);
    // Shows the result of the ball, then ends it. `scoreIndecator` is the runs (0 to 4, or 6) or -1
    // for a dismissal; `outType` (a GamePlayController::OUT_TYPE value, passed as its number because
    // the controller's header includes this one) matters only for -1, `dist` only for a six. Only
    // the first result of a ball is shown.
    void ShowResult(int scoreIndecator, int outType, float dist);

    // A six's distance as shown: two decimals and " m".
    static std::string FormatSixDistance(float dist);

    void Start() override;
    void Update() override;

private:
    engine::Sequence TimingStay();
    engine::Sequence EmulateResult();
    void PlaceClearOfCatch();
    float homeY_ = 0;  // the display's own height, taken back at every reset
};
