#include "match/GamePlayController.h"

#include <algorithm>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Game.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "engine/scenes/SceneManager.h"
#include "match/BallDynamics.h"
#include "match/BallEvents.h"
#include "match/MatchSceneData.h"

GamePlayController* GamePlayController::instance = nullptr;

GamePlayController::GamePlayController()
    : neutralEvents_(std::make_unique<BallEvents>()), events_(neutralEvents_.get()) {}

GamePlayController::~GamePlayController() {
    if (instance == this) instance = nullptr;
}

void GamePlayController::Awake() {
    batHitRegionRange = 80;
    ballCollideBat = false;
    paused = true;
    instance = this;
    neutralEvents_->batsmanPosition = {0, StrikerBatPos, 0};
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
}

void GamePlayController::FixedUpdate() {
    if (!paused) CheckBatHit();
}

void GamePlayController::CheckBatHit() {
    using PW = BallEvents::PW_ID;
    if (ballCollideBat || !Batsman || !Batsman->isPlayingShot() || !Ball) return;
    BallEvents& ev = events();
    const engine::Vec3 ballPos = Ball->node()->localPosition;

    float R = batHitRegionRange;
    if (ev.CheckActive(PW::GOLD_TIMING)) R *= 1.5f;
    else if (ev.CheckActive(PW::SILVER_TIMING)) R *= 1.2f;
    else if (ev.CheckActive(PW::IRON_TIMING)) R *= 1.1f;

    const float M = ev.MoveOffset();
    if ((ballPos.y < StrikerBatPos - R || ballPos.y > StrikerBatPos + R) && !ev.CheckActive(PW::SUPER_SHOT)) return;

    float O = ballPos.x - M;
    float E = 0;
    if (ev.CheckActive(PW::GOLD_ACCURACY)) O *= 0.5f, E = 120;
    else if (ev.CheckActive(PW::SILVER_ACCURACY)) O *= 0.8f, E = 80;
    else if (ev.CheckActive(PW::IRON_ACCURACY)) O *= 0.9f, E = 40;
    std::ostringstream line;
    line << "Ball connect offset: " << O;
    engine::Log::Info(line.str());

    const BatsmanManager::ShotHitData H = Batsman->GetHitData(O, E);
    if (!H.shouldConnect && !ev.CheckActive(PW::SUPER_SHOT)) return;

    // Contact.
    ev.PlaySFX(SOUND_FILE_ID::SFX_BALL_HIT);
    const float width = game().input().screenWidth();
    const ContactHit hit = ComputeContactHit(H, ev.SwipeDistance(), width, ev.CheckActive(PW::SUPER_SHOT));
    ev.ShowTiming(hit.timing);
    Ball->SetBallHitParameter(hit.elevation, hit.speed, hit.direction);
    ev.SetUIControlState(false);
    ev.ShowRunningControl();
    ballCollideBat = true;
    ev.SelectProperFielder();
}

void GamePlayController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void GamePlayController::SetPauseState(bool state) {
    paused = state;
    if (PauseButton) PauseButton->SetActive(!state);
}

bool GamePlayController::CheckPositionOutOfBoundary(engine::Vec2 pos) const {
    const float dx = pos.x - GroundOrigin.x;
    const float dy = pos.y - 2 * GroundOrigin.y;
    return (dx * dx) / (GroundSize.x * GroundSize.x) + (dy * dy) / (GroundSize.y * GroundSize.y) > 1;
}

GamePlayController::HitTiming GamePlayController::TimingClass(int D) {
    using T = BallResult::HIT_TIMING;
    if (D >= 4) return {T::LATE, 0.8f, 1, 0.7f};
    if (D >= 2) return {T::JUST_LATE, 0.9f, 1, 0.85f};
    if (D >= -1) return {T::PERFECT, 1, 1, 1};
    if (D >= -3) return {T::JUST_EARLY, 1.15f, 0.85f, 0.85f};
    return {T::EARLY, 1.3f, 0.6f, 0.7f};
}

GamePlayController::ContactHit GamePlayController::ComputeContactHit(const BatsmanManager::ShotHitData& H,
                                                                   float swipeDistance, float screenWidth,
                                                                   bool superShot) {
    float P = screenWidth > 0 ? swipeDistance / (0.4f * screenWidth) : 0;
    int D = H.perfectFrame - H.connectFrame;
    if (superShot) {
        D = 0;
        P = 1;
    }
    const HitTiming t = TimingClass(D);
    float elevation = H.elevation * t.elevationFactor;
    float speed = H.speed * t.speedFactor;
    P = std::min(P * t.powerFactor, 1.0f);
    elevation *= P;
    speed *= P;
    return {t.timing, elevation, speed, H.direction};
}

void GamePlayController::SetEvents(BallEvents* e) { events_ = e ? e : neutralEvents_.get(); }

void GamePlayController::LoadSceneValues(const nlohmann::json& j) {
    MatchSceneData::Read(j, "ScaleFactor100p", ScaleFactor100p);
    MatchSceneData::Read(j, "StrikerWicketPos", StrikerWicketPos);
    MatchSceneData::Read(j, "StrikerBatPos", StrikerBatPos);
    MatchSceneData::Read(j, "WicketKeeperPos", WicketKeeperPos);
    MatchSceneData::Read(j, "InitialGroundPos", InitialGroundPos);
    MatchSceneData::Read(j, "InitialGroundScale", InitialGroundScale);
    MatchSceneData::Read(j, "GroundOrigin", GroundOrigin);
    MatchSceneData::Read(j, "GroundSize", GroundSize);
    neutralEvents_->batsmanPosition = {0, StrikerBatPos, 0};
}

void GamePlayController::LoadSceneData() {
    LoadSceneValues(MatchSceneData::Load("controller.json"));
    MatchSceneData::Read(MatchSceneData::Load("wickets.json"), "WicketRect", neutralEvents_->wicketRect);
}
