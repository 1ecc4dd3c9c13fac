/*
 * Turns the first touch into an aimed shot and keeps the arrow pictures in step with it. ReadInput
 * passes each touch phase to a handler, and each handler asks Guard first. The start of a touch
 * fixes the origin and picks the pictures, movement past the threshold shows and stretches them
 * and sets isPressed, and the release plays the shot only if isPressed is set. Reset then clears
 * the state for the next swipe.
 */
#include "match/SwipeControl.h"

#include <cmath>

#include "engine/Game.h"
#include "engine/core/Trig.h"
#include "engine/input/Input.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "match/BattingControl.h"
#include "match/GamePlayController.h"
#include "match/InputOffset.h"

namespace {

void Show(engine::Image* image, bool shown) {
    if (image) image->node()->SetActive(shown);
}

bool Shown(const engine::Image* image) { return image && image->node()->ActiveSelf(); }

void Place(engine::Image* image, engine::Vec3 p) {
    if (image) image->node()->localPosition = p;
}

// The drawn width of an arrow picture; a picture that is not there yet counts as one unit wide.
float WidthOf(const engine::Image* image) {
    const float w = image->size().x;
    return w > 0 ? w : 1;
}

}  // namespace

void SwipeControl::Awake() {
    shotSwipeEnable = true;
    positionOffset = {0, 0, 0};
    loftedArrow = arrow_d0;
    directionIndicator = loftedArrowShadow;
    Reset();
}

void SwipeControl::Start() {
    // The preference is in milliseconds and the clock in seconds, so 80 becomes 0.08. It is read
    // once here, so a later change to the preference does not reach this control until Start runs
    // again.
    inputOffset_ = InputOffset::ReadMs(game().prefs()) / 1000.0;
    // The scene hands over the arrows after the control is created.
    if (!loftedArrow) loftedArrow = arrow_d0;
    // Pictures picked in Awake are kept; only those still null are filled in, before Reset hides
    // them.
    if (!directionIndicator) directionIndicator = loftedArrowShadow;
    Reset();
}

BattingControl* SwipeControl::Batting() const {
    GamePlayController* ctrl = GamePlayController::GetInstance();
    return ctrl ? ctrl->BattingUI : nullptr;
}

bool SwipeControl::Lofted() const {
    const BattingControl* b = Batting();
    return b && b->ShotTypeSelection() == BattingControl::SHOT_TYPE::LOFTED;
}

engine::Image* SwipeControl::ArrowOf(LoftedArrowKind kind) const {
    switch (kind) {
        case LoftedArrowKind::D90: return arrow_d90;
        case LoftedArrowKind::D45: return arrow_d45;
        case LoftedArrowKind::D0: return arrow_d0;
    }
    return arrow_d0;
}

SwipeControl::LoftedArrowKind SwipeControl::LoftedArrowFor(float A) {
    // The steep ranges must be tested first because the diagonal ranges below contain them. An
    // angle of 90 gives D90, 60 and exactly 75 give D45, and 20 or 170 fall through to D0.
    if ((75 < A && A <= 105) || (-105 <= A && A < -75)) return LoftedArrowKind::D90;
    if ((30 < A && A <= 150) || (-150 <= A && A < -30)) return LoftedArrowKind::D45;
    return LoftedArrowKind::D0;
}

float SwipeControl::SwipeAngle(engine::Vec2 from, engine::Vec2 to) {
    // Atan2 gives radians; the factor is 180 divided by pi. A swipe from (0, 0) to (10, 10) gives
    // 45 degrees.
    return engine::Atan2(to.y - from.y, to.x - from.x) * 57.29578f;
}

// Ends any swipe in progress and enables swiping again. swipeLength is left alone, so
// SwipeDistance still gives the last swipe's length after the release.
void SwipeControl::Reset() {
    isPressed = false;
    shotSwipeEnable = true;
    if (directionIndicator) {
        directionIndicator->node()->localScale = {0, 0, 0};
        Show(directionIndicator, false);
    }
    if (Lofted() && loftedArrow) {
        loftedArrow->node()->localScale = {0, 0, 0};
        Show(loftedArrow, false);
    }
}

// A missing controller counts as a reason to ignore the touch, so code after a passed guard may
// use the controller without a null check. A missing BattingControl does not block the touch.
bool SwipeControl::Guard() const {
    if (!shotSwipeEnable) return false;
    const GamePlayController* ctrl = GamePlayController::GetInstance();
    if (!ctrl || ctrl->GamePaused() || ctrl->CheckBallHit()) return false;
    const BattingControl* b = Batting();
    return !(b && b->BatsmanPlayingShot());
}

void SwipeControl::ReadInput() {
    engine::Input& input = game().input();
    if (input.touchCount() < 1) return;
    const engine::Touch& t = input.GetTouch(0);
    switch (t.phase) {
        case engine::TouchPhase::Began: OnTouchBegan(t.position); break;
        case engine::TouchPhase::Moved: OnTouchMove(t.position); break;
        case engine::TouchPhase::Ended:
        // A touch cancelled by the system is handled like a release, so it can play the shot too.
        case engine::TouchPhase::Canceled: OnTouchEnd(t.position, t.time); break;
        case engine::TouchPhase::Stationary: break;
    }
}

void SwipeControl::OnTouchBegan(engine::Vec2 point) {
    if (!Guard()) return;
    swipeLength = 0;
    swipeStart = point;
    const BattingControl* b = Batting();
    // The batsman's position is taken once per touch; pictures swapped in later during the same
    // swipe are placed at this same point.
    positionOffset = b ? b->BatsmanPosition() : engine::Vec3{};
    if (Lofted()) {
        directionIndicator = loftedArrowShadow;
        Place(loftedArrow, positionOffset);
    } else {
        directionIndicator = normalArrow;
    }
    Place(directionIndicator, positionOffset);
}

void SwipeControl::OnTouchMove(engine::Vec2 point) {
    if (!Guard()) return;
    swipeLength = engine::Vec2::Distance(swipeStart, point);
    // Up to and including 10 pixels the touch still counts as a tap: nothing is drawn and
    // isPressed keeps its value.
    if (swipeLength <= 10) return;
    const bool lofted = Lofted();
    if (directionIndicator && !Shown(directionIndicator)) {
        Show(directionIndicator, true);
        if (lofted) Show(loftedArrow, true);
    }
    const float A = SwipeAngle(swipeStart, point);
    if (directionIndicator) {
        // Scaling by length over picture width makes the arrow as long as the swipe: 200 pixels
        // with a picture 100 wide gives 2.
        const float s = swipeLength / WidthOf(directionIndicator);
        directionIndicator->node()->localScale = {s, s, 1};
        directionIndicator->node()->localRotation = A;
    }
    if (lofted) {
        engine::Image* arrow = ArrowOf(LoftedArrowFor(A));
        // When the swipe turns into another angle range, the old picture is hidden before the new
        // one takes its place, so two lofted arrows are not shown together.
        if (arrow != loftedArrow) {
            Show(loftedArrow, false);
            loftedArrow = arrow;
            Place(loftedArrow, positionOffset);
            Show(loftedArrow, true);
        }
        if (loftedArrow) {
            const float s = swipeLength / WidthOf(loftedArrow);
            loftedArrow->node()->localRotation = A;
            // Turning a picture by more than 90 degrees would leave it upside down; the negative y
            // scale flips it upright again.
            loftedArrow->node()->localScale = {s, MirrorLoftedArrow(A) ? -s : s, 1};
        }
    }
    isPressed = true;
    // The batting controls are switched off while the swipe is being aimed and come back once the
    // shot is played.
    if (BattingControl* b = Batting()) b->SetUIControlState(false);
}

void SwipeControl::OnTouchEnd(engine::Vec2 point, double time) {
    if (!Guard()) return;
    const GamePlayController* ctrl = GamePlayController::GetInstance();
    if (isPressed && !ctrl->GamePaused()) {
        swipeEnd = point;
        swipeLength = engine::Vec2::Distance(swipeStart, swipeEnd);
        const float A = SwipeAngle(swipeStart, swipeEnd);
        if (BattingControl* b = Batting()) {
            const double end = time < 0 ? game().clock().time : time;
            // A release at 12.50 with an offset of 0.08 starts the shot at 12.42. Without an
            // offset `time` is passed on as it came, negative values included.
            b->PlayShot(A, inputOffset_ > 0 ? end - inputOffset_ : time);
            b->SetUIControlState(true);
        }
    }
    // A tap that never became a swipe also ends here, without a shot.
    Reset();
}
