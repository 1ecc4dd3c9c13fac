#include "match/GamePlayController.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "actors/BowlerManager.h"
#include "actors/FielderManager.h"
#include "actors/KeeperManager.h"
#include "actors/NextBallInfo.h"
#include "actors/RBTWControl.h"
#include "engine/Game.h"
#include "engine/ads/AdService.h"
#include "engine/core/EventLog.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/DataFile.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/sched/Clock.h"
#include "match/BallDynamics.h"
#include "match/BattingControl.h"
#include "match/MovementControl.h"
#include "match/SwipeControl.h"
#include "match/UmpireManager.h"
#include "match/WicketManager.h"
#include "progression/ChallengeManager.h"
#include "progression/ChallengeRecordJson.h"
#include "progression/MatchTally.h"

GamePlayController* GamePlayController::instance = nullptr;

GamePlayController::GamePlayController() = default;

GamePlayController::~GamePlayController() {
    // Clears the pointer only if it is still this controller; one that has since taken over in its
    // own Awake stays registered.
    if (instance == this) instance = nullptr;
}

void GamePlayController::Awake() {
    batHitRegionRange = 80;
    ballCollideBat = false;
    paused = true;
    instance = this;
    // The scene's figures (flip-books) hold while the match is paused.
    game().scenes().SetPauseSource([] {
        const GamePlayController* c = GetInstance();
        return c && c->GamePaused();
    });
}

void GamePlayController::Start() {
    if (FieldGround) {
        FieldGround->localPosition = InitialGroundPos;
        FieldGround->localScale = InitialGroundScale;
    }
    if (BattingUI) {
        BattingUI->node()->SetActive(true);
        BattingUI->SetUIControlState(true);
    }
    ShowNextBallPanel(true);
}

void GamePlayController::ShowNextBallPanel(bool isFirstBall) {
    if (NextBallPause && Bowler) NextBallPause->ShowNextBallInfo(*Bowler, isFirstBall);
}

void GamePlayController::InitiateNextBall() {
    if (!Bowler || !Ball) return;
    matchUnderWay_ = true;
    ++deliveryNumber_;
    engine::Random& rnd = game().random();
    const BowlerManager& b = *Bowler;
    const float L = rnd.Range(b.PitchLengthStart, b.PitchLengthEnd);
    const float B = rnd.Range(b.PitchLineStart, b.PitchLineEndTop);
    const float X = (L - b.PitchLengthStart) / (b.PitchLengthEnd - b.PitchLengthStart) *
                        (b.PitchLineEndBottom - b.PitchLineEndTop) +
                    B;
    Ball->SetPitchPoint({X, L, 0});
    const BowlerAttribute::BowlerProfile profile = b.CurrentBowler();
    Ball->SetBowlerParameters(profile, true);
    const float a = rnd.Range(0.2f, 1.0f);
    const float bb = rnd.Range(-0.5f, 0.5f);
    const float c = rnd.Range(-0.6f, 0.3f);
    const float d = rnd.Range(20.0f, 80.0f);
    if (profile.type == BowlerAttribute::BOWLER_TYPE::FAST) Ball->SetBowlingParameter(a, bb, 0, d);
    else Ball->SetBowlingParameter(0.7f * a, 0, c, 2 * d);
    game().events().Emit("delivery",
                         {{"bowler", profile.type == BowlerAttribute::BOWLER_TYPE::FAST ? "FAST" : "OFF_SPIN"},
                          {"side", b.OverTheWicket ? "OVER" : "ROUND"},
                          {"pitch", {X, L}},
                          {"speed_factor", a},
                          {"swing_factor", bb},
                          {"spin_factor", c},
                          {"flight_speed", d}});
    StartSequence(StartBallCycle());
}

engine::Sequence GamePlayController::StartBallCycle() {
    co_await engine::WaitSeconds(2.0);
    // The pause is checked every tick, so play goes on at the same moment at any frame rate.
    while (paused) co_await engine::WaitSeconds(engine::Clock::kFixedDelta);
    if (Bowler) Bowler->StartBowlerRun();
    if (Keeper) Keeper->KeeperReady();
    if (Batsman) Batsman->MakeBatsmanReady();
    co_await engine::WaitSeconds(0.95);
    const engine::Vec3 target{0, -100, 0};
    for (;;) {
        if (!FieldGround) break;
        if (FieldGround->localPosition.y >= target.y - 1) {
            if (!ballCollideBat) {
                FieldGround->localPosition = target;
                FieldGround->localScale = {1, 1, 1};
            }
            co_await engine::WaitFrame();
            break;
        }
        if (ballCollideBat) break;
        if (paused) {
            co_await engine::WaitSeconds(engine::Clock::kFixedDelta);
            continue;
        }
        engine::Vec3& s = FieldGround->localScale;
        engine::Vec3& p = FieldGround->localPosition;
        s = {engine::Lerp(s.x, 1, 0.05f), engine::Lerp(s.y, 1, 0.05f), engine::Lerp(s.z, 1, 0.05f)};
        p = {engine::Lerp(p.x, target.x, 0.05f), engine::Lerp(p.y, target.y, 0.05f),
             engine::Lerp(p.z, target.z, 0.05f)};
        co_await engine::WaitTick();
    }
}

void GamePlayController::EndBallCycle() {
    paused = true;
    // The match is being left (a quit from the pause menu): the quit wins over the ball's end, whose
    // next ball would stop the menu load.
    if (leavingMatch_) return;
    ResultBundle result = ChallengeManager::GetInstance()->CheckChallengeComplete();
    if (result.isValid) {
        game().events().Emit(
            "match_end", {{"isUserWin", result.isUserWin}, {"challenge", ChallengeRecordJson(result.challengeData)}});
        LoadMenu();
        return;
    }
    ShowNextBallPanel(false);
    if (Ball) Ball->ResetBall();
    StopAllSequences();
    StartSequence(ResetBallCycle());
}

engine::Sequence GamePlayController::ResetBallCycle() {
    if (Batsman) Batsman->Reset();
    if (Bowler) Bowler->Reset();
    if (Keeper) Keeper->Reset();
    if (Fielders) Fielders->Reset();
    if (Wickets) Wickets->ResetWickets();
    if (BattingUI) BattingUI->Reset();
    if (Umpire) Umpire->Reset();
    // Must be false before the next StartBallCycle, whose easing loop quits at once on a struck
    // ball, and before CheckBatHit can test again.
    ballCollideBat = false;
    deadBallDecided_ = false;
    if (FieldGround) {
        FieldGround->localPosition = InitialGroundPos;
        FieldGround->localScale = InitialGroundScale;
    }
    co_await engine::WaitSeconds(0.2);
    InitiateNextBall();
}

void GamePlayController::ShowInterstial() { game().ads().Show("video"); }

bool GamePlayController::BallAtRest() const {
    // A ball that has already crossed the rope has its result; it may come to rest beyond it.
    return Ball && ballCollideBat && Ball->StruckBallAtRest();
}

bool GamePlayController::BallIsDead() const { return BallAtRest() && !(Fielders && Fielders->ShouldField()); }

void GamePlayController::BallReleased() {
    liveDelivery_ = deliveryNumber_;
    liveSeconds_ = 0;
}

void GamePlayController::BallBooked() { liveDelivery_ = 0; }

void GamePlayController::FixedUpdate() {
    if (paused) return;
    if (liveDelivery_ > 0) liveSeconds_ += engine::Clock::kFixedDelta;
    CheckBatHit();
    if (!BallAtRest()) return;
    if (!BallIsDead()) {
        // The fielder set to field the ball goes to where it lies if he is not on his way there
        // already (he ran for a predicted landing point that the ball never reached).
        Fielders->FieldBallAtRest(Ball->node()->localPosition.xy());
        return;
    }
    // Nobody is set to field it: a dead ball, with the runs completed when it came to rest.
    if (deadBallDecided_) return;
    deadBallDecided_ = true;
    const int runs = Rbtw ? Rbtw->Runs() : 0;
    if (Rbtw) Rbtw->StopRBTW();
    game().events().Emit("dead_ball", {{"runs", runs}});
    collaborators.Hud().ShowBallResult(runs, OUT_TYPE::NOT_OUT, 0, 0);
}

void GamePlayController::CheckBatHit() {
    using PW = PW_ID;
    if (!Batsman || !Ball) return;
    // A delivery that has hit the stumps or reached the keeper's gloves has its outcome.
    if (Ball->DeliveryFinished()) return;
    const MatchPowerUps& powerUps = collaborators.PowerUps();
    const engine::Vec3 ballPos = Ball->node()->localPosition;
    // How far the ball came since the last tick: where it will be at the next one.
    const engine::Vec2 ballStep = ballPos.xy() - lastBallPos_;
    lastBallPos_ = ballPos.xy();
    if (ballCollideBat || !Batsman->isPlayingShot()) return;

    const float boost = TimingBoost(powerUps);
    const float R = batHitRegionRange * boost;

    const float M = BattingUI && BattingUI->MoveBatsman ? BattingUI->MoveBatsman->MoveOffset() : 0;
    if ((ballPos.y < StrikerBatPos - R || ballPos.y > StrikerBatPos + R) && !powerUps.CheckActive(PW::SUPER_SHOT))
        return;

    const float rawOffset = ballPos.x - M;
    float E = 0, narrow = 1;
    if (powerUps.CheckActive(PW::GOLD_ACCURACY)) narrow = 0.5f, E = 120;
    else if (powerUps.CheckActive(PW::SILVER_ACCURACY)) narrow = 0.8f, E = 80;
    else if (powerUps.CheckActive(PW::IRON_ACCURACY)) narrow = 0.9f, E = 40;
    const float O = rawOffset * narrow;
    if (engine::Log::DebugEnabled()) {
        std::ostringstream line;
        line << "Ball connect offset: " << O;
        engine::Log::Write(engine::LogLevel::Debug, line.str());
    }

    const BatsmanManager::ShotHitData H = Batsman->GetHitData(rawOffset, E, narrow);
    const bool superShot = powerUps.CheckActive(PW::SUPER_SHOT);
    if (!H.shouldConnect && !superShot) return;
    // A timing boost gives the bat a longer window, not an earlier one: the swing meets the ball at
    // the tick nearest its perfect frame, not at the first tick the ball is in reach.
    if (boost > 1 && !superShot) {
        const float nextY = ballPos.y + ballStep.y;
        const bool staysInWindow = ballStep.y < 0 && nextY >= StrikerBatPos - R;
        const bool staysInReach =
            BatsmanManager::GetHitWindow(Batsman->CurrentAnimId(), E).Contains(O + ballStep.x * narrow);
        if (staysInWindow && staysInReach &&
            NearerPerfectNextTick(H.perfectFrame - H.connectFrame, Batsman->ActiveFrameStayTime()))
            return;
    }

    // Contact.
    collaborators.Sound().PlaySFX(SOUND_FILE_ID::SFX_BALL_HIT);
    const float width = game().input().screenWidth();
    const float swipe = BattingUI && BattingUI->SwipwBatting ? BattingUI->SwipwBatting->SwipeDistance() : 0;
    const ContactHit hit = ComputeContactHit(H, swipe, width, superShot, boost);
    collaborators.Hud().ShowTiming(hit.timing);
    MatchTally::GetInstance()->OnContact(hit.timing == BallResult::HIT_TIMING::PERFECT);
    MatchTally::GetInstance()->OnTiming(int(hit.timing));
    static const char* const timings[] = {"TOO_EARLY", "EARLY", "JUST_EARLY", "PERFECT",
                                          "JUST_LATE", "LATE",  "TOO_LATE"};
    game().events().Emit("contact", {{"timing", timings[int(hit.timing)]},
                                     {"frameDifference", H.perfectFrame - H.connectFrame},
                                     {"speed", hit.speed},
                                     {"direction", hit.direction},
                                     {"elevation", hit.elevation},
                                     {"offset", O}});
    Ball->SetBallHitParameter(hit.elevation, hit.speed, hit.direction);
    if (BattingUI) BattingUI->SetUIControlState(false);
    if (Rbtw) Rbtw->node()->SetActive(true);  // the running control
    ballCollideBat = true;
    if (Fielders) Fielders->SelectProperFielder();
}

void GamePlayController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void GamePlayController::SetPauseState(bool state) {
    paused = state;
    if (PauseButton) PauseButton->SetActive(!state);
}

void GamePlayController::OnGamePause() {
    if (leavingMatch_ || collaborators.Pause().Showing()) return;
    SetPauseState(true);
    const bool nextballPause = NextBallPause && NextBallPause->Showing();
    if (nextballPause) NextBallPause->node()->SetActive(false);
    game().events().Emit("pause", {{"nextBall", nextballPause}});
    collaborators.Pause().ShowPauseMenu(nextballPause);
}

void GamePlayController::LoadMenu() {
    // Once is enough: a second request (a quit as the last ball ends) would leave twice.
    if (leavingMatch_) return;
    leavingMatch_ = true;
    StartSequence(LoadMenuScene());
}

engine::Sequence GamePlayController::LoadMenuScene() {
    co_await engine::WaitSeconds(0.5);
    // The game state change to the menu; until it exists the "Menu" scene is loaded directly.
    engine::Log::Info("Leaving the match for the menu");
    if (collaborators.leaveMatch) collaborators.leaveMatch();
    else if (game().scenes().Has("Menu")) game().scenes().LoadSceneAsync("Menu");
}

// With the default values the centre is (0, 200): (0, 1500) gives exactly 1 and is inside, (0,
// 1501) is outside.
bool GamePlayController::CheckPositionOutOfBoundary(engine::Vec2 pos) const {
    const float dx = pos.x - GroundOrigin.x;
    const float dy = pos.y - 2 * GroundOrigin.y;
    return (dx * dx) / (GroundSize.x * GroundSize.x) + (dy * dy) / (GroundSize.y * GroundSize.y) > 1;
}

float GamePlayController::TimingBoost(const MatchPowerUps& powerUps) {
    using PW = PW_ID;
    if (powerUps.CheckActive(PW::GOLD_TIMING)) return 1.5f;
    if (powerUps.CheckActive(PW::SILVER_TIMING)) return 1.2f;
    if (powerUps.CheckActive(PW::IRON_TIMING)) return 1.1f;
    return 1;
}

bool GamePlayController::NearerPerfectNextTick(int D, float frameStayTime) {
    // At or past the perfect frame waiting only moves the contact further from it.
    if (D <= 0 || !(frameStayTime > 0)) return false;
    const float framesPerTick = float(engine::Clock::kFixedDelta) / frameStayTime;
    return std::fabs(float(D) - framesPerTick) < float(D);
}

GamePlayController::HitTiming GamePlayController::TimingClass(float D, BatsmanManager::ShotHitData::Stroke stroke) {
    using T = BallResult::HIT_TIMING;
    using S = BatsmanManager::ShotHitData::Stroke;
    // On whole frames: 4 or more late, 2 to 3 just late, -1 to 1 perfect, -3 to -2 just early,
    // -4 or less early. A boosted difference (a fraction) is classed by the same bounds, so one
    // nearer zero is never classed further from perfect.
    // A lofted shot met late or just late comes off the lower bat short of its pace, so it more often
    // drops in front of the deep men (a catch or a run) instead of carrying them for four.
    if (D >= 4) return {T::LATE, 0.8f, stroke == S::LOFTED ? kLoftedLateSpeed : 1, 0.7f};
    if (D >= 2) return {T::JUST_LATE, 0.9f, stroke == S::LOFTED ? kLoftedJustLateSpeed : 1, 0.85f};
    if (D > -2) return {T::PERFECT, 1, 1, 1};
    if (D > -4) return {T::JUST_EARLY, 1.15f, 0.85f, 0.85f};
    return {T::EARLY, 1.3f, 0.6f, 0.7f};
}

GamePlayController::ContactHit GamePlayController::ComputeContactHit(const BatsmanManager::ShotHitData& H,
                                                                     float swipeDistance, float screenWidth,
                                                                     bool superShot, float timingBoost) {
    float P = screenWidth > 0 ? swipeDistance / (0.4f * screenWidth) : 0;
    float D = float(H.perfectFrame - H.connectFrame) / std::max(timingBoost, 1.0f);
    if (superShot) {
        D = 0;
        P = 1;
    }
    const HitTiming t = TimingClass(D, H.stroke);
    float elevation = H.elevation * t.elevationFactor;
    float speed = H.speed * t.speedFactor;
    P = std::min(P * t.powerFactor, 1.0f);
    elevation *= P;
    speed *= P;
    return {t.timing, elevation, speed, H.direction};
}

void GamePlayController::LoadSceneValues(const engine::DataFile& f) {
    // A depth scale that stays positive over the whole ground (about 1,200 units deep).
    ScaleFactor100p = f["ScaleFactor100p"].Float(0, 0.08f);
    StrikerWicketPos = f["StrikerWicketPos"].Float(-1000, 1000);
    StrikerBatPos = f["StrikerBatPos"].Float(-1000, 1000);
    WicketKeeperPos = f["WicketKeeperPos"].Float(-1000, 1000);
    InitialGroundPos = f["InitialGroundPos"].Point3(-5000, 5000);
    InitialGroundScale = f["InitialGroundScale"].Point3(0.05f, 10);
    GroundOrigin = f["GroundOrigin"].Point(-1000, 1000);
    GroundSize = f["GroundSize"].Point(100, 5000);
}

void GamePlayController::LoadSceneData() {
    LoadSceneValues(engine::DataFile::Load("match/controller.json"));
    StumpsRect = WicketManager::ReadWicketRect(engine::DataFile::Load("match/wickets.json"));
}
