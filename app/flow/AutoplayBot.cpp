#include "app/flow/AutoplayBot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "art/FlipBookLibrary.h"
#include "engine/Game.h"
#include "engine/core/EventLog.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "engine/scene/World.h"

namespace {

using engine::Vec2;

constexpr float kBatLine = 0;        // where the striker meets the ball, field y
constexpr float kWindowTop = 80;     // the ball can be hit from here down, field y
constexpr float kKeeperEnd = -160;   // where returns are aimed, field y
constexpr double kSwipeTime = 0.09;  // from finger down to finger up
constexpr float kSwipeLength = 260;  // virtual pixels: a full-power swipe

// The shots a grounded or lofted swipe gives, with the swipe angle that plays each, the direction
// the ball leaves the bat and the lateral offsets of the ball each can reach (learned by playing).
struct ShotChoice {
    float swipeAngle;
    float direction;
    float reachLow, reachHigh;  // grounded / lofted share them closely enough for a player
    int groundedId;
};
constexpr ShotChoice kShots[] = {
    {15, 15, 35, 185, 0},    {47.5f, 47.5f, 5, 140, 1}, {82.5f, 82.5f, -95, 95, 2}, {115, 115, -115, 5, 3},
    {145, 145, -125, 55, 4}, {180, 180, -165, 25, 5},
};
constexpr int kPerfectFrame[19] = {6, 7, 6, 7, 9, 9, 6, 8, 6, 7, 6, 7, 9, 9, 6, 8, 6, 7, 6};

// Seconds from the start of a shot until its best frame shows (the feel a player has for it).
double LeadTime(int shotId) {
    const art::FlipBookDef* def = art::FlipBookLibrary::GetInstance()->Find("bat_shot_" + std::to_string(shotId));
    double t = 0;
    if (def)
        for (int i = 0; i < kPerfectFrame[shotId] && i < int(def->frames.size()); ++i) t += def->frames[size_t(i)].stayTime;
    return t > 0 ? t : 0.3;
}

}  // namespace

AutoplayBot* AutoplayBot::Create(float skill) {
    engine::World& world = engine::Game::Current().world();
    engine::Node* node = world.PersistentRoot()->CreateChild("AutoplayBot");
    auto* bot = node->AddComponent<AutoplayBot>();
    bot->skill = std::clamp(skill, 0.0f, 1.0f);
    return bot;
}

engine::Node* AutoplayBot::Find(const char* name) const {
    engine::World& world = game().world();
    if (foundGeneration_ != world.SceneGeneration()) {
        found_.clear();
        foundGeneration_ = world.SceneGeneration();
    }
    for (const auto& [n, node] : found_)
        if (n == name) return node;
    engine::Node* node = world.SceneRoot()->FindDeep(name);
    found_.emplace_back(name, node);
    return node;
}

bool AutoplayBot::Shown(const char* name) const {
    engine::Node* n = Find(name);
    return n && n->ActiveInHierarchy();
}

Vec2 AutoplayBot::ScreenOf(engine::Node* node) const { return engine::Input::CanvasToScreen(node->WorldPosition()); }

void AutoplayBot::Tap(Vec2 screen, double delay) {
    const double t = game().clock().time + delay;
    plan_.push_back({t, {engine::RawTouchEvent::Down, 0, screen}});
    plan_.push_back({t + 0.06, {engine::RawTouchEvent::Up, 0, screen}});
}

void AutoplayBot::Swipe(Vec2 from, float angleDeg, float length, double at) {
    const float rad = angleDeg * engine::kDeg2Rad;
    const Vec2 to = from + Vec2{std::cos(rad), std::sin(rad)} * length;
    plan_.push_back({at, {engine::RawTouchEvent::Down, 0, from}});
    for (int i = 1; i <= 4; ++i)
        plan_.push_back({at + kSwipeTime * i / 5, {engine::RawTouchEvent::Move, 0, from + (to - from) * (float(i) / 5)}});
    plan_.push_back({at + kSwipeTime, {engine::RawTouchEvent::Up, 0, to}});
}

AutoplayBot::BallSight AutoplayBot::SeeBall() const {
    BallSight s;
    engine::Node* image = Find("BallImage");
    engine::Node* ball = Find("Ball");
    if (!image || !ball || !image->ActiveInHierarchy()) return s;
    s.visible = true;
    s.field = ball->localPosition.xy();
    s.height = image->localPosition.y;
    return s;
}

float AutoplayBot::RequiredRate() const {
    // The score line reads "Score <runs> runs from <balls> balls".
    engine::Node* info = Find("InfoString");
    auto* text = info ? info->GetComponent<engine::Text>() : nullptr;
    int runs = 0, balls = 0;
    if (!text || std::sscanf(text->text.c_str(), "Score %d runs from %d balls", &runs, &balls) != 2 || balls <= 0) return 1;
    return float(runs) / float(balls);
}

void AutoplayBot::Update() {
    engine::Game& g = game();
    const double now = g.clock().time;
    // Touches planned for now go to the screen.
    size_t kept = 0;
    for (const Planned& p : plan_) {
        if (p.t <= now) g.input().Push(p.event);
        else plan_[kept++] = p;
    }
    plan_.resize(kept);
    if (Busy()) return;

    if (Shown("TapToStart")) {
        if (now >= nextLook_) {
            Tap(ScreenOf(Find("TapToStart")), 0.4);
            nextLook_ = now + 1;
        }
        return;
    }
    if (Shown("FaceButton") && !Shown("PauseScreen")) {
        swipePlanned_ = false;
        sawRelease_ = false;
        lastRunCount_ = -1;
        if (now - lastPanelTap_ < 1.0) return;
        if (!Shown("ShotType")) return;
        ChooseShotType();
        if (Busy()) return;
        Tap(ScreenOf(Find("FaceButton")), 0.5);
        lastPanelTap_ = now + 0.5;
        return;
    }
    if (Shown("RunPanel")) {
        CallRuns();
        return;
    }
    WatchDelivery();
}

void AutoplayBot::ChooseShotType() {
    // Chase hard when the rate climbs; keep the ball on the ground otherwise.
    const float rate = RequiredRate();
    const char* want = rate > 1.45f ? "shot_type_lofted" : "shot_type_grounded";
    engine::Node* button = Find("ShotType");
    auto* image = button ? button->GetComponent<engine::Image>() : nullptr;
    if (image && image->picture() != want) Tap(ScreenOf(button), 0.25);
}

float AutoplayBot::ChooseGap(bool lofted) const {
    // The direction (0 right .. 180 left) furthest in angle from any fielder on that side; a lofted
    // shot looks for deep gaps, a grounded one for the infield's.
    float best = 82.5f, bestScore = -1;
    for (const ShotChoice& s : kShots) {
        float score = 180;
        for (int i = 0; i < 11; ++i) {
            engine::Node* f = Find(("Fielder" + std::to_string(i)).c_str());
            if (!f) continue;
            const Vec2 p = f->localPosition.xy();
            if (p.y < -40) continue;  // behind the batsman
            const float dist = p.Length();
            if (lofted ? dist < 500 : dist > 700) continue;
            const float bearing = std::atan2(p.y, p.x) * engine::kRad2Deg;
            score = std::min(score, std::fabs(bearing - s.direction));
        }
        if (s.direction > 100 && !lofted) score *= 0.9f;  // the off side is the surer side
        if (score > bestScore) bestScore = score, best = s.direction;
    }
    return best;
}

void AutoplayBot::WatchDelivery() {
    engine::Game& g = game();
    const double now = g.clock().time;
    const BallSight ball = SeeBall();
    if (!ball.visible || swipePlanned_) {
        lastBallTime_ = 0;
        return;
    }
    if (lastBallTime_ == 0 || now - lastBallTime_ > 0.2) {
        lastBall_ = ball.field;
        lastBallTime_ = now;
        return;
    }
    const double dt = now - lastBallTime_;
    if (dt <= 0) return;
    const Vec2 v = (ball.field - lastBall_) / float(dt);
    lastBall_ = ball.field;
    lastBallTime_ = now;
    if (v.y > -50) return;  // not coming towards the bat
    // Time until the ball enters the hitting window, and where it will be across the crease.
    const double toWindow = (ball.field.y - kWindowTop) / -v.y;
    const float lateral = ball.field.x + v.x * float((ball.field.y - kBatLine) / -v.y);
    const bool lofted = RequiredRate() > 1.45f;
    const float gap = ChooseGap(lofted);
    // The shot nearest the gap that can reach the ball.
    const ShotChoice* shot = nullptr;
    for (const ShotChoice& s : kShots)
        if (lateral >= s.reachLow && lateral <= s.reachHigh &&
            (!shot || std::fabs(s.direction - gap) < std::fabs(shot->direction - gap)))
            shot = &s;
    if (!shot) shot = &kShots[2];
    const int id = shot->groundedId + (lofted ? 8 : 0);
    const double lead = LeadTime(id);
    const double ideal = now + toWindow - lead;  // the finger leaves the screen then
    const double start = ideal - kSwipeTime;
    if (start - now > 0.05) return;  // look again nearer the moment
    engine::Random& rnd = g.random();
    const double timingError = rnd.Gaussian(0, (1 - skill) * 0.2f);
    const float aimError = rnd.Gaussian(0, (1 - skill) * 25);
    swipePlanned_ = true;
    Swipe({270, 300}, shot->swipeAngle + aimError, kSwipeLength, std::max(now, start + timingError));
    g.events().Emit("bot_swipe", {{"shot", id}, {"angle", shot->swipeAngle + aimError}, {"timingError", timingError},
                                   {"lateral", lateral}, {"gap", gap}});
}

void AutoplayBot::CallRuns() {
    engine::Game& g = game();
    const double now = g.clock().time;
    if (now < runDecisionAt_) return;
    runDecisionAt_ = now + 0.1;
    engine::Node* button = Find("RunButton");
    if (!button || !button->ActiveInHierarchy()) return;
    auto* face = button->GetComponent<engine::Image>();
    if (!face || face->picture() != "rbtw_take_run") return;  // running already
    const BallSight ball = SeeBall();
    if (!ball.visible) return;  // a fielder has it: stay home
    const Vec2 keeper{0, kKeeperEnd};
    const float toKeeper = Vec2::Distance(ball.field, keeper);
    float nearestFielder = 1e9f;
    for (int i = 0; i < 11; ++i)
        if (engine::Node* f = Find(("Fielder" + std::to_string(i)).c_str()))
            nearestFielder = std::min(nearestFielder, Vec2::Distance(f->localPosition.xy(), ball.field));
    // A run takes 0.7 s; a throw covers about 500 units a second.
    const bool safe = toKeeper > 560 && nearestFielder > 90;
    if (safe) Tap(ScreenOf(button), 0.15);
}
