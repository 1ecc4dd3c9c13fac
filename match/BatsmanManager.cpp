/*
 * Turns a swipe angle and shot type into a shot id, plays the flip-book for that id, and works out
 * how the ball would leave the bat. Two values carry the state: `curAnim`, the logical id, and
 * `curBatsmanAnim`, the flip-book being shown. They can differ when a scene lacks an animation.
 * Each change of animation resets the old flip-book, sets the new id and pointer, plays, and then
 * places the batsman, because the sideways position lives on each flip-book's own node. Hit data
 * combines the shot tables, the reach window and one random draw with the frame showing at that
 * moment.
 */
#include "match/BatsmanManager.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/Game.h"
#include "engine/scene/Node.h"
#include "match/BattingControl.h"
#include "match/GamePlayController.h"
#include "match/MovementControl.h"
#include "progression/TeamData.h"

using Id = BatsmanManager::BATSMAN_ANIM_ID;
using ShotType = BattingControl::SHOT_TYPE;

// Each table is indexed within its own group, so lofted id 11 reads element 3. Lofted shots trade
// pace for height: element 3 has speed 36 and elevation 5 grounded, but 28 and 20 lofted.
BatsmanManager::BatsmanManager()
    : NormalDirection{15, 47.5f, 82.5f, 115, 145, 180, 235, 325},
      LoftedDirection{15, 47.5f, 82.5f, 115, 145, 180, 235, 325},
      DefenceDirection{30, 85, 135.5f},
      NormalHitSpeed{32, 34, 34, 36, 34, 34, 32, 32},
      LoftedHitSpeed{26, 26, 28, 28, 28, 28, 26, 26},
      DefenceHitSpeed{10, 10, 10},
      NormalElevation{6, 4, 4, 5, 8, 7, 4, 7},
      LoftedElevation{22, 20, 20, 20, 22, 20, 20, 20},
      DefenceElevation{5, 5, 5},
      PerfectConnectFrame{} {
    // An array member cannot be initialised from another array, so it is zeroed above and filled
    // here. Each batsman gets a copy that can be changed without touching the shared constant.
    std::copy(std::begin(kPerfectConnectFrame), std::end(kPerfectConnectFrame), PerfectConnectFrame);
}

namespace {

// Index 0-7 of a grounded or lofted shot by swipe angle.
int DriveSector(float d) {
    // The second range in each test serves angles given as negatives: -340 is 20 less a full turn,
    // and both give sector 0.
    if ((d >= 0 && d < 30) || (d > -360 && d <= -330)) return 0;
    if ((d >= 30 && d < 65) || (d > -330 && d <= -295)) return 1;
    if ((d >= 65 && d < 100) || (d > -295 && d <= -260)) return 2;
    if ((d >= 100 && d < 130) || (d > -260 && d <= -230)) return 3;
    if ((d >= 130 && d < 160) || (d > -230 && d <= -200)) return 4;
    if ((d >= 160 && d < 200) || (d > -200 && d <= -160)) return 5;
    if ((d >= 200 && d < 270) || (d > -160 && d <= -110)) return 6;
    // Takes whatever no test above claimed, such as 315 or -45.
    return 7;
}

// Index 0-2 (off, straight, on) of a defensive shot by swipe angle.
int DefenceSector(float d) {
    // The defensive sectors mirror about the horizontal, so a swipe straight down (-90) picks the
    // same straight shot as one straight up (90).
    if ((d >= 0 && d < 45) || (d > -45 && d <= 0) || (d >= 315 && d < 360) || (d > -360 && d <= -315)) return 0;
    if ((d >= 45 && d < 135) || (d > -135 && d <= -45) || (d >= 225 && d < 315) || (d > -315 && d <= -225)) return 1;
    return 2;
}

}  // namespace

// The group's first id is added to the sector. A lofted swipe at -170 degrees falls in sector 5
// and gives 8 + 5 = 13, LOFTED_FLICK.
Id BatsmanManager::ChooseShot(ShotType curShotType, float degree, Id current) {
    switch (curShotType) {
        case ShotType::GROUNDED: return Id(DriveSector(degree));
        case ShotType::LOFTED: return Id(8 + DriveSector(degree));
        case ShotType::DEFENSIVE: return Id(16 + DefenceSector(degree));
    }
    return current;
}

// `E` pushes both ends of the reach outwards but leaves the centre alone: the grounded cover drive
// with E = 10 reaches from 20 to 200, still centred on 60. No shot has a centre of 0, which
// matters because ComputeHitData divides by offset minus centre, and a zero centre with a zero
// offset would give 0 / 0.
BatsmanManager::HitWindow BatsmanManager::GetHitWindow(Id id, float E) {
    switch (id) {
        case Id::NORMAL_COVER_DRIVE: return {30 - E, 190 + E, 60};
        case Id::NORMAL_OFF_DRIVE: return {-E, 140 + E, 40};
        case Id::NORMAL_STRAIGHT_DRIVE: return {-100 - E, 100 + E, 1};
        case Id::NORMAL_ON_DRIVE: return {-130 - E, 10 + E, -65};
        case Id::NORMAL_PULL: return {-150 - E, 60 + E, -30};
        case Id::NORMAL_FLICK: return {-190 - E, 30 + E, -95};
        case Id::NORMAL_SWEEP: return {-200 - E, 20 + E, -125};
        case Id::NORMAL_SQUARE_CUT: return {40 - E, 200 + E, 125};
        case Id::LOFTED_COVER_DRIVE: return {40 - E, 190 + E, 105};
        case Id::LOFTED_OFF_DRIVE: return {-E, 150 + E, 70};
        case Id::LOFTED_STRAIGHT_DRIVE: return {-100 - E, 120 + E, 30};
        case Id::LOFTED_ON_DRIVE: return {-120 - E, 100 + E, -35};
        case Id::LOFTED_PULL: return {-130 - E, 80 + E, -30};
        case Id::LOFTED_FLICK: return {-170 - E, 40 + E, -70};
        case Id::LOFTED_SWEEP: return {-200 - E, 20 + E, -120};
        case Id::LOFTED_SQUARE_CUT: return {40 - E, 200 + E, 115};
        // With `always` set, low and high are ignored; the centre still shapes the deviation.
        case Id::DEFENCE_OFF_DRIVE: return {0, 0, 60, true};
        case Id::DEFENCE_STRAIGHT_DRIVE: return {0, 0, 1, true};
        case Id::DEFENCE_ON_DRIVE: return {0, 0, -60, true};
        default: return {};  // not a shot: never within reach
    }
}

const char* BatsmanManager::AnimIdName(Id id) {
    // The order must follow the enum values, since the id is the index.
    static const char* const names[] = {"NORMAL_COVER_DRIVE",    "NORMAL_OFF_DRIVE",
                                        "NORMAL_STRAIGHT_DRIVE", "NORMAL_ON_DRIVE",
                                        "NORMAL_PULL",           "NORMAL_FLICK",
                                        "NORMAL_SWEEP",          "NORMAL_SQUARE_CUT",
                                        "LOFTED_COVER_DRIVE",    "LOFTED_OFF_DRIVE",
                                        "LOFTED_STRAIGHT_DRIVE", "LOFTED_ON_DRIVE",
                                        "LOFTED_PULL",           "LOFTED_FLICK",
                                        "LOFTED_SWEEP",          "LOFTED_SQUARE_CUT",
                                        "DEFENCE_OFF_DRIVE",     "DEFENCE_STRAIGHT_DRIVE",
                                        "DEFENCE_ON_DRIVE",      "STAND_IDLE",
                                        "GETTING_READY",         "STANCE"};
    const int i = int(id);
    return i >= 0 && i < int(std::size(names)) ? names[i] : "UNKNOWN";
}

AnimationManager* BatsmanManager::ShotAnimation(Id id) const {
    const int i = int(id);
    if (i >= 0 && i < 8) return NormalShots[i];
    if (i >= 8 && i < 16) return LoftedShots[i - 8];
    if (i >= 16 && i < 19) return DefenseShots[i - 16];
    return nullptr;
}

// Must reset the old flip-book before the pointer moves on. If the chosen shot has no animation,
// the previous flip-book plays again while `curAnim` still names the new shot, so hit data follows
// the swipe and not the picture.
void BatsmanManager::PlayShotAnim(ShotType curShotType, float degree, double startTime) {
    if (curBatsmanAnim) curBatsmanAnim->Reset();
    curAnim = ChooseShot(curShotType, degree, curAnim);
    if (AnimationManager* shot = ShotAnimation(curAnim)) curBatsmanAnim = shot;
    if (curBatsmanAnim) {
        if (startTime < 0) curBatsmanAnim->PlayAnim(false);
        else curBatsmanAnim->PlayAnimFrom(false, startTime);
    }
    // Comes after the switch so that the newly shown node gets the position.
    MoveBatsman(MoveOffset());
    playingShot = true;
}

float BatsmanManager::ActiveFrameStayTime() const {
    if (!curBatsmanAnim) return standInFrameStayTime;
    const int i = curBatsmanAnim->GetActiveFrameIndex();
    // An index outside the frame list counts as no stay time instead of reading past the list.
    if (i < 0 || i >= int(curBatsmanAnim->FrameList.size())) return 0;
    return curBatsmanAnim->FrameList[size_t(i)]->StayTime;
}

// Does not look at `playingShot`: once a shot's cycle has ended, `curAnim` still holds that shot,
// and this keeps answering for it until another animation is chosen.
BatsmanManager::ShotHitData BatsmanManager::GetHitData(float dirOffset, float rangeExtention, float narrow) {
    GamePlayController* ctrl = GamePlayController::GetInstance();
    const bool superShot = ctrl && ctrl->collaborators.PowerUps().CheckActive(PW_ID::SUPER_SHOT);
    const int frame = curBatsmanAnim ? curBatsmanAnim->GetActiveFrameIndex() : standInFrameIndex;
    return ComputeHitData(curAnim, dirOffset, rangeExtention, frame, superShot, narrow);
}

BatsmanManager::ShotHitData BatsmanManager::ComputeHitData(Id id, float O, float E, int connectFrame, bool superShot,
                                                           float narrow) const {
    const int i = int(id);
    float baseSpeed = 0, baseDirection = 0, baseElevation = 0;
    int perfect = 0;
    if (i >= 0 && i < 8) {
        baseSpeed = NormalHitSpeed[i], baseDirection = NormalDirection[i], baseElevation = NormalElevation[i];
    } else if (i >= 8 && i < 16) {
        baseSpeed = LoftedHitSpeed[i - 8], baseDirection = LoftedDirection[i - 8],
        baseElevation = LoftedElevation[i - 8];
    } else if (i >= 16 && i < 19) {
        baseSpeed = DefenceHitSpeed[i - 16], baseDirection = DefenceDirection[i - 16],
        baseElevation = DefenceElevation[i - 16];
    }
    // The perfect frame is passed on beside the connect frame for the caller to compare; timing
    // does not alter speed or direction here.
    if (i >= 0 && i < 19) perfect = PerfectConnectFrame[i];
    const HitWindow window = GetHitWindow(id, E);

    // Drawn before the shot is examined, so each call uses up one random number even for a
    // non-shot or a super shot.
    const float R = engine::Game::Current().random().Range(2.0f, 20.0f);
    const float c = window.centre;
    // Equal to R * c / (c - O); at O == c the quotient is infinite and the clamp gives -20.
    const bool isShot = i >= 0 && i < 19;
    // Example for the grounded cover drive (centre 60) with O = 120, R = 10 and narrow 1: 10 * (1
    // - 120 / 60) = -10 degrees, so direction 15 becomes 5. At O = 0 the deviation is R itself.
    // The clamp comes before the narrowing, so a boost of 0.5 caps it at 10 degrees.
    const float dev = isShot ? std::clamp(R * (1 - O / (O - c)), -20.0f, 20.0f) * narrow : 0.0f;
    // Share of the largest deviation, which costs up to 30% of speed and 10% of elevation. The
    // example above gives 0.5: speed 32 * 0.85 = 27.2 and elevation 6 * 0.95 = 5.7. A super shot
    // loses neither, though its direction still deviates.
    const float q = superShot ? 0.0f : std::fabs(dev) / 20;

    ShotHitData h;
    h.direction = baseDirection + dev;
    h.speed = baseSpeed * (1 - 0.3f * q);
    h.elevation = baseElevation * (1 - 0.1f * q);
    h.connectFrame = connectFrame;
    h.perfectFrame = perfect;
    // `isShot` is needed because the empty window of a non-shot has both ends at 0 and would
    // contain offset 0. A super shot connects at any offset.
    h.shouldConnect = (isShot && window.Contains(O * narrow)) || superShot;
    using S = ShotHitData::Stroke;
    h.stroke = i < 0 || i >= 19 ? S::NONE : i < 8 ? S::GROUNDED : i < 16 ? S::LOFTED : S::DEFENSIVE;
    return h;
}

// Reads as 0, the middle position, when the controller, the batting controls or the move control
// is absent.
float BatsmanManager::MoveOffset() const {
    GamePlayController* ctrl = GamePlayController::GetInstance();
    return ctrl && ctrl->BattingUI && ctrl->BattingUI->MoveBatsman ? ctrl->BattingUI->MoveBatsman->MoveOffset() : 0.0f;
}

// Empty slots are skipped, so a scene may supply just some of the flip-books.
void BatsmanManager::ForEachAnimation(const std::function<void(AnimationManager*)>& fn) const {
    for (AnimationManager* a : NormalShots)
        if (a) fn(a);
    for (AnimationManager* a : LoftedShots)
        if (a) fn(a);
    for (AnimationManager* a : DefenseShots)
        if (a) fn(a);
    for (AnimationManager* a : {PlayerStand, GettingReady, Stance})
        if (a) fn(a);
}

void BatsmanManager::LoadAllAnimations() {
    const engine::Color colour = TeamData::BattingTeamColor();
    const engine::MaterialRef material = TeamData::BattingTeamMaterial();
    ForEachAnimation([&](AnimationManager* a) { a->Init(colour, material, this, nullptr); });
}

// The animations are initialised before Reset plays one, and the standing one is made current
// first so that Reset has a flip-book to work on.
void BatsmanManager::Start() {
    LoadAllAnimations();
    curBatsmanAnim = PlayerStand;
    Reset();
}

void BatsmanManager::Reset() {
    if (curBatsmanAnim) {
        // Undoes DisableShotAnim. It has to happen before `curBatsmanAnim` moves to the standing
        // animation, as the pointer to the hidden node is lost after that.
        curBatsmanAnim->node()->SetActive(true);
        curBatsmanAnim->Reset();
    }
    curAnim = Id::STAND_IDLE;
    playingShot = false;
    if (PlayerStand) curBatsmanAnim = PlayerStand;
    if (curBatsmanAnim) curBatsmanAnim->PlayAnim(false);
    MoveBatsman(0);
}

void BatsmanManager::MakeBatsmanReady() {
    if (curBatsmanAnim) curBatsmanAnim->Reset();
    curAnim = Id::GETTING_READY;
    if (GettingReady) curBatsmanAnim = GettingReady;
    if (curBatsmanAnim) curBatsmanAnim->PlayAnim(false);
    MoveBatsman(MoveOffset());
}

engine::Vec3 BatsmanManager::GetBatsmanPosition() const {
    // The position is that of the shown flip-book's node; without one, the batsman is taken to
    // stand at x = 0 on the striker's line.
    if (curBatsmanAnim) return curBatsmanAnim->node()->localPosition;
    GamePlayController* ctrl = GamePlayController::GetInstance();
    return {0, ctrl ? ctrl->StrikerBatPos : 0.0f, 0};
}

void BatsmanManager::MoveBatsman(float x) {
    // Changes x alone, leaving the depth set in the scene, and touches just the current node,
    // which is why callers repeat it after switching animation.
    if (curBatsmanAnim) curBatsmanAnim->node()->localPosition.x = x;
}

void BatsmanManager::DisableShotAnim() {
    if (curBatsmanAnim) curBatsmanAnim->node()->SetActive(false);
}

// Ends the shot whichever animation reported, since the argument is ignored. A finished shot keeps
// its id and flip-book until Reset or another switch.
void BatsmanManager::OnAnimCycleEnd(AnimationManager*) {
    playingShot = false;
    if (curAnim == Id::GETTING_READY) {
        if (curBatsmanAnim) curBatsmanAnim->Reset();
        // Leaving GETTING_READY here means that later cycle ends of the stance do not start it
        // afresh.
        curAnim = Id::STANCE;
        if (Stance) curBatsmanAnim = Stance;
        if (curBatsmanAnim) curBatsmanAnim->PlayAnim(true);
        MoveBatsman(MoveOffset());
    }
}
