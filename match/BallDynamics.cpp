/*
 * Moves the ball tick by tick through a delivery, a hit and a throw, and reports the outcome to
 * the Hud. FixedUpdate picks the update by BallState. For a delivery, SetBowlerParameters and
 * SetPitchPoint must come before SetBowlingParameter, which works out the speeds, and
 * StartBowlerBowl comes last. The node's position is the spot on the ground and the Ball child's y
 * is the height above it, while curBallLinearPos holds the path without swing. Two predictions run
 * ahead of the live ball: one tells the keeper where to take it, the other lists a struck ball's
 * landing points.
 */
#include "match/BallDynamics.h"

#include <algorithm>
#include <cmath>

#include "actors/KeeperManager.h"
#include "actors/RBTWControl.h"
#include "engine/Game.h"
#include "engine/core/Trig.h"
#include "engine/platform/DataFile.h"
#include "engine/scene/Node.h"
#include "engine/sched/Clock.h"
#include "match/GamePlayController.h"
#include "match/PitchPoint.h"
#include "match/TrailNode.h"
#include "match/WicketManager.h"

using engine::Vec2;
using engine::Vec3;
using BowlerType = BowlerAttribute::BOWLER_TYPE;
using PW = PW_ID;
using OUT = GamePlayController::OUT_TYPE;

namespace {

constexpr float kDt = float(engine::Clock::kFixedDelta);

// Base delivery speed of an off-spinner, units per second.
constexpr float kOffSpinBaseSpeed = 150;

// A bound on the keeper prediction, so a delivery that was never set up cannot hang the game.
constexpr int kMaxPredictionTicks = 100000;

// A struck ball that rolls along the ground by less than this a tick has come to rest: slowing as it
// does, it would creep on for under half a unit before its speed factor ran out, a second or two later.
constexpr float kRestStep = 0.05f;

}  // namespace

void BallDynamics::Awake() {
    sFieldPosition.clear();
    // One struck ball adds at most 90 landing points: the prediction stops once its factor is 0.01
    // or less, and 0.95^90 is about 0.0099. Clearing the list keeps this room, so a hit needs no
    // new allocation.
    sFieldPosition.reserve(90);
    curBallSpeed = {0, 0, 0};
    curBallAccr = ballTraverseTime = balldropTime = ballSpeedFactor = 0;
    curBallSwingAmount = curBallSpinAmount = 0;
    isPitchPointReached = isBallDroppedOnce = isBoundaryChecked = isBowled = isKept = false;
}

void BallDynamics::Start() {
    if (!Ball) Ball = node()->CreateChild("Ball");
    if (!Shadow) Shadow = node()->CreateChild("Shadow");
    BallState = BALL_STATE::INVISIBLE;
    groundScaleSpeed = 0.02f;
    ShowBall(false);
    PrewarmTrail();
}

void BallDynamics::ShowBall(bool shown) {
    if (Ball) Ball->SetActive(shown);
    if (Shadow) Shadow->SetActive(shown);
}

// Flight time is counted here in ticks, not read from a clock, so a pause freezes the ball and it
// resumes exactly where it was.
void BallDynamics::FixedUpdate() {
    GamePlayController* ctrl = GamePlayController::GetInstance();
    if (!ctrl || ctrl->GamePaused()) return;
    switch (BallState) {
        case BALL_STATE::BOWLER_BALL: UpdateBowledBall(*ctrl); break;
        case BALL_STATE::BALL_HIT_BATSMAN:
        case BALL_STATE::BALL_RETURN_KEEPER:
        case BALL_STATE::BALL_RETURN_DIRECT_HIT: UpdateAfterContact(*ctrl); break;
        case BALL_STATE::INVISIBLE: break;
    }
}

// ---- Delivery -------------------------------------------------------------------------------------

void BallDynamics::SetBowlerParameters(const BowlerAttribute::BowlerProfile& bowlerProfile, bool from_left) {
    // The z of a bowling position is the release height, not a depth: it goes to the Ball child
    // while the node itself stays at z 0. Swing, spin and speed arrive as percentages, so a speed
    // of 80 is held as 0.8 until SetBowlingParameter turns it into a real speed.
    Vec3 p{0, 0, 0};
    if (bowlerProfile.type == BowlerType::FAST) p = BowlingPosFast[from_left ? 0 : 1];
    else if (bowlerProfile.type == BowlerType::OFF_SPIN) p = BowlingPosOffSpin[from_left ? 0 : 1];
    bowlerType_ = bowlerProfile.type;
    whiteBallHeight = p.z;
    node()->localPosition = {p.x, p.y, 0};
    if (Ball) Ball->localPosition = {0, whiteBallHeight, 0};
    curBallSwingAmount = bowlerProfile.swing / 100;
    curBallSpinAmount = bowlerProfile.spin / 100;
    curBallSpeed.y = bowlerProfile.speed / 100;
}

void BallDynamics::SetPitchPoint(Vec3 pitch_pos) {
    // Kept even when there is no marker node, so that MarkerPosition still has an answer.
    markerPos_ = pitch_pos;
    if (!pitchPoint) return;
    pitchPoint->localPosition = pitch_pos;
    pitchPoint->SetActive(true);
    const GamePlayController* ctrl = GamePlayController::GetInstance();
    const float k = ctrl ? ctrl->DepthScale(pitch_pos.y) : 1;
    pitchPoint->localScale = {k, k, 1};
}

float BallDynamics::KeeperOffset(const GamePlayController& ctrl) {
    return ctrl.Keeper ? ctrl.Keeper->GetKeeperOffset() : 0;
}

Vec3 BallDynamics::StrikerPosition(const GamePlayController& ctrl) {
    return ctrl.Batsman ? ctrl.Batsman->GetBatsmanPosition() : Vec3{0, ctrl.StrikerBatPos, 0};
}

// The marker node wins when there is one, so moving that node also moves the point where the ball
// pitches.
Vec3 BallDynamics::MarkerPosition() const { return pitchPoint ? pitchPoint->localPosition : markerPos_; }

// Solves the flight so that the ball reaches the ground exactly at the marker. It scales the
// stored swing, spin and speed in place, so it must run once per SetBowlerParameters; a second
// call would scale values that are already scaled.
void BallDynamics::SetBowlingParameter(float speed_factor, float movement_factor_swing, float movement_factor_spin,
                                       float flight_speed) {
    const bool offSpin = bowlerType_ == BowlerType::OFF_SPIN;
    // The indicator takes the plain fractions, for example spin 0.8 with factor 0.5 shows 0.4, so
    // this has to come before the lines below overwrite them.
    if (PitchPoint* marker = pitchPoint ? pitchPoint->GetComponent<PitchPoint>() : nullptr) {
        if (offSpin)
            marker->SetIndicator(curBallSpinAmount * movement_factor_spin, curBallSpeed.y * speed_factor,
                                 BowlerType::OFF_SPIN);
        else
            marker->SetIndicator(curBallSwingAmount * movement_factor_swing, curBallSpeed.y * speed_factor,
                                 BowlerType::FAST);
    }
    curBallSpinAmount = curBallSpinAmount * movement_factor_spin * MAX_BOWL_MOVEMENT_SPIN;
    curBallSwingAmount = curBallSwingAmount * movement_factor_swing * MAX_BOWL_MOVEMENT_SWING;

    const float base = offSpin ? kOffSpinBaseSpeed : MIN_BOWL_SPEED;
    const float v = base + curBallSpeed.y * speed_factor * BOWL_SPEED_RANGE;
    curBallSpeed.y = v;
    const float a = 0.8f * v;
    curBallAccr = a;

    const Vec3 own = node()->localPosition;
    const Vec3 marker = MarkerPosition();
    const float d = own.y - marker.y;
    // Speed after covering d under constant acceleration, from which the time to the marker
    // follows. With v = 150, a = 120 and d = 90, vP is sqrt(22500 + 21600) = 210 and tP is 60 /
    // 120 = 0.5 s.
    const float vP = std::sqrt(v * v + 2 * a * d);
    const float tP = (vP - v) / a;

    curBallSpeed.z = flight_speed;
    curBallSpeed.x = (marker.x - own.x) / tP;
    // Chosen so that the height is zero at tP. Here z counts downwards: with release height 40,
    // flight speed 100 and tP 0.5, gravity is 2 * (50 - 40) / 0.25 = 80, and the drop at 0.5 s is
    // 50 - 10 = 40.
    curBallGravity = 2 * (tP * flight_speed - whiteBallHeight) / (tP * tP);
    // Makes the swing offset s * t * (1 - t / tP): zero at release, widest halfway and zero again
    // at the marker. With s = 20 and tP = 0.5 the ball is 2.5 units off its line at 0.25 s.
    curBallMoveFactor = 2 * curBallSwingAmount / tP;

    // The movement along the ground is added once per tick, so x, y and the acceleration become
    // per-tick values. z and the gravity stay per second, because the height is worked out from
    // the elapsed time.
    curBallSpeed.y *= kDt;
    curBallSpeed.x *= kDt;
    curBallAccr *= kDt;
    ballTraverseTime = balldropTime = 0;
}

void BallDynamics::StartBowlerBowl() {
    BallState = BALL_STATE::BOWLER_BALL;
    // Must be set before the prediction, which starts from this position.
    curBallLinearPos = node()->localPosition;
    SimulateBowlingBall();
    ShowBall(true);
}

// Replays the ticks of UpdateBowledBall on local copies to find where and when the ball reaches
// the keeper's line. A change to the order of steps, the swing or the bounce in one method must be
// made in the other, or the keeper will move to the wrong place.
void BallDynamics::SimulateBowlingBall() {
    const GamePlayController* ctrl = GamePlayController::GetInstance();
    const float keeperLine = ctrl ? ctrl->WicketKeeperPos : 0;
    const Vec3 marker = MarkerPosition();
    Vec3 L = curBallLinearPos;
    float vx = curBallSpeed.x;
    float t = 0;
    bool pitched = isPitchPointReached;
    float prevX = node()->localPosition.x;
    for (int i = 0; L.y > keeperLine && i < kMaxPredictionTicks; ++i) {
        t += kDt;
        const float S = curBallSpeed.y + curBallAccr * t;
        L.x += vx;
        L.y -= S;
        if (!pitched) {
            const float x = L.x + curBallSwingAmount * t - 0.5f * curBallMoveFactor * t * t;
            if (L.y <= marker.y + S) {
                pitched = true;
                // Matches the live bounce: the last sideways step, swing included, carries on and
                // the spin is added to it.
                vx = (x - prevX) + curBallSpinAmount;
            } else {
                prevX = x;
            }
        }
    }
    keeperTake = {L, t};
    if (ctrl && ctrl->Keeper) ctrl->Keeper->SetKeepBall(L, t);
}

// Before the marker, x is the straight path plus swing and the height falls from the release
// point. After it, x follows the straight path with a new sideways speed and the height is a fresh
// arc timed by balldropTime.
void BallDynamics::UpdateBowledBall(GamePlayController& ctrl) {
    const float t = ballTraverseTime + kDt;
    ballTraverseTime = t;
    Vec3& L = curBallLinearPos;
    L.x += curBallSpeed.x;
    const float S = curBallSpeed.y + t * curBallAccr;
    L.y -= S;

    float h = 0, x = 0;
    if (!isPitchPointReached) {
        x = L.x + curBallSwingAmount * t - 0.5f * curBallMoveFactor * t * t;
        const Vec3 marker = MarkerPosition();
        if (L.y <= marker.y + S) {
            // Pitches in this tick: the ball snaps to the marker and bounces.
            balldropTime = 0;
            isPitchPointReached = true;
            // Turns the downward speed at landing into a weaker upward one, since the height
            // formula after the bounce counts z upwards. With z = 100, gravity 80 and t = 0.5, the
            // ball lands at 60 and leaves at 36, under a gravity of 16.
            curBallSpeed.z = (curBallSpeed.z - curBallGravity * t) * 0.6f;
            curBallGravity *= 0.2f;
            // The node still holds the previous tick's x, so the difference is the sideways step
            // just made. This must stay above the line that moves the node to the marker.
            curBallSpeed.x = (x - node()->localPosition.x) + curBallSpinAmount;
            if (Ball) Ball->localPosition = {0, 0, 0};
            node()->localPosition = marker;
            return;
        }
        h = whiteBallHeight - (curBallSpeed.z * t - 0.5f * curBallGravity * t * t);
    } else {
        const float td = balldropTime + kDt;
        balldropTime = td;
        h = td * curBallSpeed.z - 0.5f * curBallGravity * td * td;
        x = L.x;
        const float W = ctrl.StrikerWicketPos;
        // True in the tick whose next step would carry the ball past the stumps. With W = 100 and
        // steps of 6, the positions 110, 104 and 98 give one hit, at 104, so the wicket is tested
        // once.
        if (W < L.y && L.y <= W + S) {
            const engine::Rect r = ctrl.Wickets ? ctrl.Wickets->WicketRect : ctrl.StumpsRect;
            // The height is added to y because that is where the Ball child is drawn; the wicket
            // rectangle is compared with this drawn point.
            const Vec2 p{x, L.y + h};
            if (p.x >= r.x && p.x < r.x + r.w && p.y >= r.y && p.y < r.y + r.h) {
                const MatchCollaborators& with = ctrl.collaborators;
                with.Sound().PlaySFX(SOUND_FILE_ID::SFX_BOWLED);
                with.Sound().PlayCommentry(COMMENTRY_ID::SOUND_OUT);
                // The ball flies on to the keeper after this. The flag tells BallKeeped not to
                // report a dot ball on top of the dismissal.
                isBowled = true;
                if (ctrl.Wickets) ctrl.Wickets->StrikerWicketBreak();
                with.Hud().ShowBallResult(-1, OUT::BOWLED, 0, 0);
            }
        } else if (L.y < ctrl.WicketKeeperPos) {
            BallKeeped();
        }
    }
    if (Ball) Ball->localPosition = {0, h, 0};
    node()->localPosition = {x, L.y, L.z};
    Set3DScale();
}

// ---- Struck ball ----------------------------------------------------------------------------------

void BallDynamics::SetBallHitParameter(float elevation, float hit_speed, float direction) {
    BallState = BALL_STATE::BALL_HIT_BATSMAN;
    struckBallEnd_ = node()->localPosition.xy();
    float V = hit_speed;
    if (const GamePlayController* ctrl = GamePlayController::GetInstance()) {
        const MatchPowerUps& p = ctrl->collaborators.PowerUps();
        // Only the strongest active strength counts, while the super shot multiplies on top of it.
        // A speed of 10 with silver and super shot becomes 18; 20 with gold and super shot would
        // be 45 and is capped at 30.
        if (p.CheckActive(PW::GOLD_STRENGTH)) V *= 1.5f;
        else if (p.CheckActive(PW::SILVER_STRENGTH)) V *= 1.2f;
        else if (p.CheckActive(PW::IRON_STRENGTH)) V *= 1.1f;
        if (p.CheckActive(PW::SUPER_SHOT)) V *= 1.5f;
    }
    V = std::min(V, 30.0f);
    const float rad = direction * 0.017453292f;
    // The updates subtract the y speed, so it is negated here and a positive angle sends the ball
    // towards larger y. At 30 degrees and speed 20, x is 17.3 and y is -10, with an acceleration
    // of 2 pulling it back towards smaller y.
    curBallSpeed = {V * engine::Cos(rad), -V * engine::Sin(rad), elevation};
    curBallAccr = std::fabs(4 * engine::Sin(rad));
    ballTraverseTime = balldropTime = 0;
    curBallLinearPos = node()->localPosition;
    ballSpeedFactor = 1;
    isBallDroppedOnce = isBoundaryChecked = false;
    if (CollissionEffect) {
        CollissionEffect->localPosition = node()->localPosition + (Ball ? Ball->localPosition : Vec3{});
        CollissionEffect->SetActive(true);
    }
    if (pitchPoint) pitchPoint->SetActive(false);
    // Runs last because it reads the speeds set above. It appends to sFieldPosition, which
    // ResetBall empties between balls.
    SimulateBallPathAfterHit();
}

// Works from landing to landing instead of tick by tick, storing each landing point with its time
// since the hit. It changes only the list, not the live ball.
void BallDynamics::SimulateBallPathAfterHit() {
    const float G = GRAVITY_FIELD;
    const GamePlayController* ctrl = GamePlayController::GetInstance();
    Vec3 p = node()->localPosition;
    float h = Ball ? Ball->localPosition.y : 0;
    float vx = curBallSpeed.x, vy = curBallSpeed.y, vz = curBallSpeed.z;
    float a = curBallAccr;

    // First landing: rise and fall back to the contact height, then the fall from it.
    float tau = 0;
    do {
        h = h - (vz + G * tau);
        tau = tau + kDt;
    } while (h >= 0);
    float T = 2 * vz / G + tau;
    // Rounded down to whole ticks, since the leg below is summed over a whole number of them.
    T = std::trunc(T / kDt) * kDt;
    float C = T, Ts = T, f = 1;

    for (;;) {
        const float n = Ts / kDt;
        p.x = p.x + f * vx * n;
        // The sum of the steps y + a * t over n ticks. For n = 3 the acceleration part is a * kDt
        // * (1 + 2 + 3), and 0.5 * (3 + 9) is the same 6.
        p.y = p.y - f * (vy * n + 0.5f * a * kDt * (n + n * n));
        sFieldPosition.emplace_back(p, C);
        vy *= 0.95f;
        vx *= 0.95f;
        vz = (vz - G * Ts) * -0.7f;
        if (vy < 0.01f && vx < 0.01f && vz < 0.01f) break;
        f *= 0.95f;
        // A low bounce could round down to no time at all; one tick is the least, so each leg
        // moves the total time on.
        Ts = std::max(std::trunc((2 * vz / G) / kDt) * kDt, kDt);
        if (f <= 0.01f) break;
        C = C + Ts;
        a *= 0.45f;
        // Tested after the point is stored and the next leg is timed, so the first landing beyond
        // the boundary is still in the list.
        if (ctrl && ctrl->CheckPositionOutOfBoundary({p.x, p.y})) break;
    }
}

void BallDynamics::UpdateAfterContact(GamePlayController& ctrl) {
    RBTWControl* runners = ctrl.Rbtw;
    const float f = ballSpeedFactor;
    const Vec3 L = curBallLinearPos;
    if (f <= 0.001f) return;  // stopped

    createTrailNode(L, Ball ? Ball->localPosition : Vec3{});
    const float t = ballTraverseTime + kDt;
    const float td = balldropTime + kDt;
    ballTraverseTime = t;
    balldropTime = td;

    if (BallState == BALL_STATE::BALL_RETURN_KEEPER) {
        const float D = Vec2::Distance({L.x, L.y}, {KeeperOffset(ctrl), ctrl.WicketKeeperPos});
        // The distance shrinks until the ball passes the keeper, so the first increase marks the
        // arrival: after 40, 15 and 10, a distance of 20 ends the throw. The keeper's offset is
        // read afresh each tick.
        if (tmpDist < D) {
            // Past its closest point to the keeper: the throw has arrived.
            const int R = runners ? runners->Runs() : 0;
            if (runners && runners->isRunning()) ctrl.collaborators.Hud().ShowBallResult(-1, OUT::RUNOUT, R, 0);
            else ctrl.collaborators.Hud().ShowBallResult(R, OUT::NOT_OUT, 0, 0);
            if (runners) runners->StopRBTW();
            BallState = BALL_STATE::INVISIBLE;
            ShowBall(false);
            return;
        }
        tmpDist = D;
    }

    const float S = curBallSpeed.y + curBallAccr * t;
    const float vx = curBallSpeed.x;
    const float h = Ball ? Ball->localPosition.y : 0;
    float h2 = h + curBallSpeed.z - GRAVITY_FIELD * td;
    if (h2 <= 0) {
        // Bounce; the new speeds act from the next tick on.
        curBallSpeed.z = (curBallSpeed.z - GRAVITY_FIELD * td) * -0.7f;
        curBallSpeed.x *= 0.95f;
        curBallSpeed.y *= 0.95f;
        curBallAccr *= 0.45f;
        ballSpeedFactor *= 0.95f;
        balldropTime = 0;
        isBallDroppedOnce = true;
        h2 = 0;
    }
    const Vec3 moved{L.x + f * vx, L.y - f * S, L.z};
    // Limited to a struck ball on purpose: a zero factor makes this method return at its top, so a
    // throw stopped this way would never reach its arrival test.
    if (BallState == BALL_STATE::BALL_HIT_BATSMAN && h2 <= 0 && curBallSpeed.z < 1 &&
        Vec2{f * vx, f * S}.Length() < kRestStep)
        ballSpeedFactor = 0;  // at rest
    if (Ball) Ball->localPosition.y = h2;
    curBallLinearPos = moved;
    node()->localPosition = moved;
    if (BallState == BALL_STATE::BALL_HIT_BATSMAN) struckBallEnd_ = moved.xy();
    Set3DScale();

    const engine::Rect& r = BallScreenRect;
    if (moved.x < r.x || moved.x > r.x + r.w || moved.y < r.y || moved.y > r.y + r.h) FollowBall(ctrl, f, vx, S);

    if (!isBoundaryChecked && ctrl.CheckPositionOutOfBoundary({moved.x, moved.y})) {
        // The bounce above sets this flag first, so a ball that lands and crosses in the same tick
        // counts as four. The ball may roll on afterwards; isBoundaryChecked keeps the result from
        // being reported again.
        if (isBallDroppedOnce) {
            ctrl.collaborators.Hud().ShowBallResult(4, OUT::NOT_OUT, 0, 0);
            ctrl.collaborators.Celebration().StartEfect(false);
        } else {
            // A six: the carry from the batsman to the first predicted landing point, in metres.
            const float carry = sFieldPosition.empty()
                                    ? 0.0f
                                    : Vec3::Distance(sFieldPosition.front().Position, StrikerPosition(ctrl)) / 25;
            ctrl.collaborators.Hud().ShowBallResult(6, OUT::NOT_OUT, 0, carry);
            ctrl.collaborators.Celebration().StartEfect(true);
        }
        if (runners) runners->StopRBTW();
        isBoundaryChecked = true;
    }
}

// Shrinks the field picture step by step to GroundEndScale and shifts it against the ball's own
// step for this tick, multiplied by the new scale.
void BallDynamics::FollowBall(GamePlayController& ctrl, float f, float vx, float S) {
    engine::Node* g = ctrl.FieldGround;
    if (!g) return;
    float sx = g->localScale.x, sy = g->localScale.y;
    if (GroundEndScale < sx) {
        // Stops exactly on the end scale instead of stepping past it: from 1.0 with a step of 0.02
        // and an end of 0.99, the result is 0.99 and not 0.98.
        if (sx - groundScaleSpeed < GroundEndScale) {
            sx = sy = GroundEndScale;
        } else {
            sx -= groundScaleSpeed;
            sy -= groundScaleSpeed;
        }
        g->localScale.x = sx;
        g->localScale.y = sy;
    }
    float px = g->localPosition.x, py = g->localPosition.y;
    if (GroundRectMin.x <= px && px <= GroundRectMax.x) px = px - sx * f * vx;
    if (GroundRectMin.y <= py && py <= GroundRectMax.y) py = py + sy * f * S;
    g->localPosition.x = std::clamp(px, GroundRectMin.x, GroundRectMax.x);
    g->localPosition.y = std::clamp(py, GroundRectMin.y, GroundRectMax.y);
}

// ---- Throw ----------------------------------------------------------------------------------------

void BallDynamics::SetBallReturnToKeeper(Vec2 fromPos, float height, bool toWicket) {
    if (CollissionEffect) CollissionEffect->SetActive(false);
    const GamePlayController* ctrl = GamePlayController::GetInstance();
    Vec2 target;
    float reference = 500;
    if (toWicket) {
        // At the striker's stumps; no fielder asks for this yet and its arrival is not decided here.
        BallState = BALL_STATE::BALL_RETURN_DIRECT_HIT;
        target = {0, ctrl ? ctrl->StrikerWicketPos : 0};
        reference = 300;
    } else {
        BallState = BALL_STATE::BALL_RETURN_KEEPER;
        target = {ctrl ? KeeperOffset(*ctrl) : 0, ctrl ? ctrl->WicketKeeperPos : 0};
    }
    const float D = Vec2::Distance(target, fromPos);
    // Longer throws are faster: at the reference distance the speed is AVG_THROW_SPEED, and at
    // twice that distance it is 6 more. D / s is then the number of ticks the throw is planned to
    // take.
    const float s = ((D - reference) / reference) * 6 + AVG_THROW_SPEED;
    tmpDist = D;
    const float n = D / s;
    if (n > 0) {
        curBallSpeed.x = (target.x - fromPos.x) / n;
        curBallSpeed.y = -(target.y - fromPos.y) / n;
    } else {
        // Thrown from the target itself: it is there, and arrives on the next tick.
        curBallSpeed.x = curBallSpeed.y = 0;
        // No distance is below -1, so the arrival test in UpdateAfterContact passes on its first
        // look.
        tmpDist = -1;
    }
    curBallSpeed.z = engine::Game::Current().random().Range(8.0f, 15.0f);
    node()->localPosition = {fromPos.x, fromPos.y, 0};
    if (Ball) Ball->localPosition = {0, height, 0};
    curBallAccr = std::fabs(4 * engine::Sin(engine::Atan2(-curBallSpeed.y, curBallSpeed.x)));
    ballTraverseTime = balldropTime = 0;
    curBallLinearPos = node()->localPosition;
    ballSpeedFactor = 1;
    ShowBall(true);
}

// ---- End of flight --------------------------------------------------------------------------------

void BallDynamics::SetBallFielded() {
    if (CollissionEffect) CollissionEffect->SetActive(false);
    BallState = BALL_STATE::INVISIBLE;
    ShowBall(false);
}

void BallDynamics::BallKeeped() {
    if (CollissionEffect) CollissionEffect->SetActive(false);
    SetBallFielded();
    isKept = true;
    // A bowled batsman has already been reported by UpdateBowledBall, so only a ball that missed
    // the stumps is reported as no run.
    if (!isBowled) {
        if (GamePlayController* ctrl = GamePlayController::GetInstance())
            ctrl->collaborators.Hud().ShowBallResult(0, OUT::NOT_OUT, 0, 0);
    }
}

float BallDynamics::GetBallHeight() const { return Ball ? Ball->localPosition.y : 0; }

// Clears what the last ball left behind. The flags for the first bounce and the boundary are not
// touched here; SetBallHitParameter clears them when the next ball is struck.
void BallDynamics::ResetBall() {
    sFieldPosition.clear();
    curBallSwingAmount = curBallSpinAmount = curBallAccr = 0;
    isBowled = isKept = false;
    ballSpeedFactor = 0;
    isPitchPointReached = false;
    groundScaleSpeed = 0.02f;
    BallState = BALL_STATE::INVISIBLE;
    ballTraverseTime = balldropTime = 0;
    ShowBall(false);
    if (CollissionEffect) CollissionEffect->SetActive(false);
}

void BallDynamics::Set3DScale() {
    const GamePlayController* ctrl = GamePlayController::GetInstance();
    const float k = ctrl ? ctrl->DepthScale(node()->localPosition.y) : 1;
    if (Ball) Ball->localScale = {k, k, 1};
    if (Shadow) Shadow->localScale = {k, k, 1};
}

// ---- Trail ----------------------------------------------------------------------------------------

void BallDynamics::createTrailNode(Vec3 ballPos, Vec3 actualBallPos) {
    GamePlayController* ctrl = GamePlayController::GetInstance();
    if (!pf_trail || !ctrl || !ctrl->FieldGround) return;
    TrailNode* trail = AcquireTrailNode(ctrl->FieldGround);
    if (!trail) return;
    const TrailNode* tmpl = pf_trail->GetComponent<TrailNode>();
    const float stay = tmpl ? tmpl->StayTime : trailStayTime_;
    engine::Node* n = trail->node();
    n->localPosition = curBallLinearPos + actualBallPos;
    const float k = ctrl->DepthScale(ballPos.y);
    n->localScale = {k, k, 1};
    // The stay time shrinks with the speed factor, so the trail gets shorter as the ball loses
    // pace with each bounce.
    trail->Pop(stay * ballSpeedFactor);
}

TrailNode* BallDynamics::AcquireTrailNode(engine::Node* parent) {
    if (parent != trailParent_) {
        // A new field picture: the old pool went with the old one.
        trailPool_.clear();
        trailNext_ = 0;
        trailParent_ = parent;
    }
    // Starts after the node handed out last and wraps round: with 3 nodes and trailNext_ at 2 it
    // tries 2, 0 and 1. An empty pool skips the loop, so the modulo never divides by zero.
    for (size_t i = 0; i < trailPool_.size(); ++i) {
        const size_t k = (trailNext_ + i) % trailPool_.size();
        TrailNode* t = trailPool_[k].get();
        if (t && !t->InUse()) {
            trailNext_ = (k + 1) % trailPool_.size();
            return t;
        }
    }
    // Every node is in use: grow the pool by one.
    engine::Node* copy = pf_trail->Clone(parent);
    if (!copy) return nullptr;
    copy->SetActive(false);
    TrailNode* t = copy->GetComponent<TrailNode>();
    if (!t) t = copy->AddComponent<TrailNode>();
    trailPool_.emplace_back(t);
    return t;
}

void BallDynamics::PrewarmTrail() {
    GamePlayController* ctrl = GamePlayController::GetInstance();
    if (!pf_trail || !ctrl || !ctrl->FieldGround) return;
    const TrailNode* tmpl = pf_trail->GetComponent<TrailNode>();
    const float stay = tmpl ? tmpl->StayTime : trailStayTime_;
    // A node is shown for about 1.6 stay times (rise, fade, the tick that notices it is gone);
    // keep a few spare.
    const size_t wanted = size_t(std::ceil(1.6f * stay / kDt)) + 4;
    if (ctrl->FieldGround != trailParent_) {
        trailPool_.clear();
        trailNext_ = 0;
        trailParent_ = ctrl->FieldGround;
    }
    // Room for twice the wanted number, so that AcquireTrailNode can grow the pool a good way
    // without moving it in memory.
    trailPool_.reserve(wanted * 2);
    while (trailPool_.size() < wanted) {
        engine::Node* copy = pf_trail->Clone(ctrl->FieldGround);
        // A partly filled pool is still usable, because AcquireTrailNode adds nodes when it runs
        // out.
        if (!copy) return;
        copy->SetActive(false);
        TrailNode* t = copy->GetComponent<TrailNode>();
        if (!t) t = copy->AddComponent<TrailNode>();
        trailPool_.emplace_back(t);
    }
}

// ---- Scene data -----------------------------------------------------------------------------------

void BallDynamics::LoadSceneValues(const engine::DataFile& f) {
    BallScreenRect = f["BallScreenRect"].Box(-5000, 5000, 10, 10000);
    GroundRectMin = f["GroundRectMin"].Point(-10000, 10000);
    GroundRectMax = f["GroundRectMax"].Point(-10000, 10000);
    // The follow camera clamps the field picture between the two corners.
    if (GroundRectMin.x > GroundRectMax.x || GroundRectMin.y > GroundRectMax.y)
        f["GroundRectMax"].Fail("must not lie below or left of GroundRectMin");
    GroundEndScale = f["GroundEndScale"].Float(0.05f, 10);
    // Entry 0 is the position for a bowler coming from the left and entry 1 the other side, as
    // SetBowlerParameters picks them.
    for (size_t i = 0; i < 2; ++i) {
        f["BowlingPosFast"].Array(2, 2);
        f["BowlingPosOffSpin"].Array(2, 2);
        BowlingPosFast[i] = f["BowlingPosFast"][i].Point3(-5000, 5000);
        BowlingPosOffSpin[i] = f["BowlingPosOffSpin"][i].Point3(-5000, 5000);
    }
    // The trail's pool is sized from the stay time.
    trailStayTime_ = f["TrailStayTime"].Float(0, 2);
    if (pf_trail)
        if (TrailNode* t = pf_trail->GetComponent<TrailNode>()) t->StayTime = trailStayTime_;
}

void BallDynamics::LoadSceneData() { LoadSceneValues(engine::DataFile::Load("match/ball.json")); }
