#include "app/flow/AutoplayBot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>

#include "app/flow/MenuBot.h"
#include "app/flow/MenuController.h"
#include "art/FlipBookLibrary.h"
#include "engine/Game.h"
#include "engine/core/EventLog.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "engine/scene/World.h"
#include "match/BatsmanManager.h"

namespace {

using engine::Vec2;

constexpr float kBatLine = 0;                   // where the striker meets the ball, field y
constexpr float kWindowTop = 80;                // the ball can be hit from here down, field y
constexpr float kKeeperEnd = -160;              // where returns are aimed, field y
constexpr float kDeepThrow = 620;               // a throw from further than this (25 m) gives time for another run
constexpr float kRiskyThrow = 900;              // a throw still this far out may be beaten when runs are needed
constexpr double kSwipeTime = 0.09;             // from finger down to finger up
constexpr float kFullPowerLength = 0.4f * 540;  // virtual pixels: 0.4 of the width
constexpr float kSwipeLength = 220;             // just over a full-power swipe
// How far back the eye follows the ball, seconds.
constexpr double kSightWindow = 0.24;

// The shots a grounded or lofted swipe gives, with the swipe angle that plays each, the direction
// the ball leaves the bat and the lateral offsets of the ball each can reach (learned by playing).
struct ShotChoice {
    float swipeAngle;
    float direction;
    float reachLow, reachHigh;  // grounded / lofted share them closely enough for a player
    int groundedId;
};
constexpr ShotChoice kShots[] = {
    {15, 15, 35, 185, 0},   {47.5f, 47.5f, 5, 140, 1}, {82.5f, 82.5f, -95, 95, 2},
    {115, 115, -115, 5, 3}, {145, 145, -125, 55, 4},   {180, 180, -165, 25, 5},
};
constexpr const int (&kPerfectFrame)[19] = BatsmanManager::kPerfectConnectFrame;

// Seconds from the start of a shot until the middle of its best frame (the feel a player has for
// it).
double LeadTime(int shotId) {
    const art::FlipBookDef* def = art::FlipBookLibrary::GetInstance()->Find("bat_shot_" + std::to_string(shotId));
    double t = 0;
    if (def) {
        const int n = int(def->frames.size());
        for (int i = 0; i < kPerfectFrame[shotId] && i < n; ++i) t += def->frames[size_t(i)].stayTime;
        if (kPerfectFrame[shotId] < n) t += def->frames[size_t(kPerfectFrame[shotId])].stayTime / 2;
    }
    return t > 0 ? t : 0.2;
}

}  // namespace

AutoplayBot::Style AutoplayBot::StyleFromName(const std::string& name) {
    if (name == "lofted") return Style::Lofted;
    if (name == "grounded") return Style::Grounded;
    if (name == "lofted-pull") return Style::LoftedPull;
    if (name == "defensive") return Style::Defensive;
    return Style::Mixed;
}

AutoplayBot* AutoplayBot::Create(float skill) {
    engine::World& world = engine::Game::Current().world();
    engine::Node* node = world.PersistentRoot()->CreateChild("AutoplayBot");
    auto* bot = node->AddComponent<AutoplayBot>();
    bot->skill = std::clamp(skill, 0.0f, 1.0f);
    bot->random_.Seed(engine::Game::Current().random().GetSeed() ^ 0xB07B07B07ull);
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

engine::Node* AutoplayBot::Find(Looked which) const {
    static const char* const kNames[] = {"TapToStart", "FaceButton", "PauseScreen", "ShotType",  "RunPanel",
                                         "BallImage",  "Ball",       "InfoString",  "RunButton", "Fielder0",
                                         "Fielder1",   "Fielder2",   "Fielder3",    "Fielder4",  "Fielder5",
                                         "Fielder6",   "Fielder7",   "Fielder8",    "Fielder9",  "Fielder10"};
    static_assert(std::size(kNames) == size_t(Looked::Count));
    engine::World& world = game().world();
    if (lookedGeneration_ != world.SceneGeneration()) {
        std::fill(std::begin(lookedUp_), std::end(lookedUp_), false);
        lookedGeneration_ = world.SceneGeneration();
    }
    const size_t i = size_t(which);
    if (!lookedUp_[i]) {
        looked_[i] = world.SceneRoot()->FindDeep(kNames[i]);
        lookedUp_[i] = true;
    }
    return looked_[i];
}

bool AutoplayBot::Shown(Looked which) const {
    engine::Node* n = Find(which);
    return n && n->ActiveInHierarchy();
}

Vec2 AutoplayBot::ScreenOf(engine::Node* node) const { return engine::Input::CanvasToScreen(node->WorldPosition()); }

void AutoplayBot::Tap(Vec2 screen, double delay) {
    const double t = game().clock().time + delay;
    plan_.Add(t, {engine::RawTouchEvent::Down, 0, screen});
    plan_.Add(t + 0.06, {engine::RawTouchEvent::Up, 0, screen});
}

void AutoplayBot::Swipe(Vec2 from, float angleDeg, float length, double at) {
    const float rad = angleDeg * engine::kDeg2Rad;
    const Vec2 to = from + Vec2{std::cos(rad), std::sin(rad)} * length;
    plan_.Add(at, {engine::RawTouchEvent::Down, 0, from});
    for (int i = 1; i <= 4; ++i)
        plan_.Add(at + kSwipeTime * i / 5, {engine::RawTouchEvent::Move, 0, from + (to - from) * (float(i) / 5)});
    plan_.Add(at + kSwipeTime, {engine::RawTouchEvent::Up, 0, to});
}

bool AutoplayBot::Busy() const { return plan_.Pending(game().clock().time); }

AutoplayBot::BallSight AutoplayBot::SeeBall() const {
    BallSight s;
    engine::Node* image = Find(Looked::BallImage);
    engine::Node* ball = Find(Looked::Ball);
    if (!image || !ball || !image->ActiveInHierarchy()) return s;
    s.visible = true;
    s.field = ball->localPosition.xy();
    s.height = image->localPosition.y;
    return s;
}

bool AutoplayBot::ReadTarget(int& runs, int& balls) const {
    // The score line reads "Score <runs> runs from <balls> balls".
    engine::Node* info = Find(Looked::InfoString);
    auto* text = info ? info->GetComponent<engine::Text>() : nullptr;
    return text && std::sscanf(text->text.c_str(), "Score %d runs from %d balls", &runs, &balls) == 2 && balls > 0;
}

float AutoplayBot::RequiredRate() const {
    int runs = 0, balls = 0;
    return ReadTarget(runs, balls) ? float(runs) / float(balls) : 1.0f;
}

bool AutoplayBot::WantLofted() const {
    if (style != Style::Mixed) return style == Style::Lofted || style == Style::LoftedPull;
    // Chase hard when the rate climbs or time runs short; work the gaps on the ground while there
    // are balls enough.
    int runs = 0, balls = 0;
    if (!ReadTarget(runs, balls)) return false;
    const float rate = float(runs) / float(balls);
    return rate > 1.7f || (rate > 1.2f && balls <= 12);
}

void AutoplayBot::Update() {
    engine::Game& g = game();
    const double now = g.clock().time;
    // Touches planned for now go to the screen.
    plan_.Release(now, g.input());
    if (Busy()) return;

    if (HandleVideo()) return;
    // An instant replay shows a ball that is over: a tap skips it.
    if (engine::Node* replay = Find("InstantReplayOverlay"); replay && replay->ActiveInHierarchy()) {
        if (skipReplays && now >= nextLook_) {
            Tap({270, 480}, 0.05);
            nextLook_ = now + 0.5;
        }
        return;
    }
    if (Shown(Looked::TapToStart)) {
        if (!SelectPowerUps()) return;
        if (now >= nextLook_) {
            Tap(ScreenOf(Find(Looked::TapToStart)), 0.4);
            nextLook_ = now + 1;
        }
        return;
    }
    if (Shown(Looked::FaceButton) && !Shown(Looked::PauseScreen)) {
        swipePlanned_ = false;
        sawRelease_ = false;
        ballFielded_ = false;
        lastBallSeen_ = {};
        lastRunCount_ = -1;
        if (now - lastPanelTap_ < 1.0) return;
        if (!Shown(Looked::ShotType)) return;
        if (now < settleUntil_) return;  // the last tap on the shot type is still showing
        if (ArmSuperShot()) {
            settleUntil_ = now + 0.6;
            return;
        }
        ChooseShotType();
        if (Busy()) {
            settleUntil_ = now + 0.6;
            return;
        }
        Tap(ScreenOf(Find(Looked::FaceButton)), 0.5);
        lastPanelTap_ = now + 0.5;
        return;
    }
    if (Shown(Looked::RunPanel)) {
        CallRuns();
        return;
    }
    WatchDelivery();
}

bool AutoplayBot::HandleVideo() {
    engine::Node* card = MenuBot::Video(game().world());
    if (!card) return false;
    // Over the menu the menu bot, when there is one, deals with the video.
    if (MenuController::Instance() && game().world().PersistentRoot()->Find("MenuBot")) return true;
    engine::Node* control = MenuBot::VideoControl(card);
    if (control && game().clock().time >= nextLook_) {
        Tap(ScreenOf(control), 0.3);
        nextLook_ = game().clock().time + 1;
    }
    return true;
}

bool AutoplayBot::SelectPowerUps() {
    engine::World& world = game().world();
    if (cardGeneration_ != world.SceneGeneration()) {
        cardGeneration_ = world.SceneGeneration();
        tappedOnCard_.clear();
    }
    for (PW_ID kind : powerUps) {
        if (kind == PW_ID::SUPER_SHOT) continue;
        if (std::find(tappedOnCard_.begin(), tappedOnCard_.end(), kind) != tappedOnCard_.end()) continue;
        tappedOnCard_.push_back(kind);
        engine::Node* element = Find((std::string("PwSelect_") + PowerUpData::Name(kind)).c_str());
        if (!element || !element->ActiveInHierarchy()) continue;
        engine::Node* tick = element->Find("Tick");
        if (tick && tick->ActiveSelf()) continue;  // ticked already
        Tap(ScreenOf(element), 0.3);
        return false;
    }
    return true;
}

bool AutoplayBot::ArmSuperShot() {
    if (std::find(powerUps.begin(), powerUps.end(), PW_ID::SUPER_SHOT) == powerUps.end()) return false;
    engine::Node* button = Find("PwBtn_SuperShot");
    if (!button || !button->ActiveInHierarchy()) return false;
    engine::Node* tick = button->Find("Tick");
    if (tick && tick->ActiveSelf()) return false;  // armed
    Tap(ScreenOf(button), 0.25);
    return true;
}

void AutoplayBot::ChooseShotType() {
    const char* want = style == Style::Defensive ? "shot_type_defensive"
                       : WantLofted()            ? "shot_type_lofted"
                                                 : "shot_type_grounded";
    engine::Node* button = Find(Looked::ShotType);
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
            engine::Node* f = Find(Fielder(i));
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
        seen_.clear();
        return;
    }
    // The ball as the eye follows it: where it was seen over the last moments, each sighting at the
    // time the ball was there (the last tick), so the history spans the same time at any frame rate.
    const double seenAt = g.clock().fixedTime;
    if (!seen_.empty() && (seenAt - seen_.back().t > 0.2 || ball.field.y > seen_.back().p.y)) seen_.clear();
    if (!seen_.empty() && seenAt <= seen_.back().t) return;
    seen_.push_back({seenAt, ball.field});
    while (seen_.front().t < seenAt - kSightWindow) seen_.erase(seen_.begin());
    if (seen_.size() < 4 || seen_.back().t - seen_.front().t < 0.05) return;
    // Its pace and how it picks up (the delivery speeds up on its way): y(t) = y0 + v t + a t^2 / 2
    // fitted to the sightings, t from now.
    double s0 = 0, s1 = 0, s2 = 0, s3 = 0, s4 = 0, r0 = 0, r1 = 0, r2 = 0;
    for (const Seen& o : seen_) {
        const double t = o.t - now, y = o.p.y;
        s0 += 1, s1 += t, s2 += t * t, s3 += t * t * t, s4 += t * t * t * t;
        r0 += y, r1 += y * t, r2 += y * t * t;
    }
    // Normal equations of the quadratic, solved by Cramer's rule.
    const double det = s0 * (s2 * s4 - s3 * s3) - s1 * (s1 * s4 - s3 * s2) + s2 * (s1 * s3 - s2 * s2);
    if (std::fabs(det) < 1e-12) return;
    const double c0 = (r0 * (s2 * s4 - s3 * s3) - s1 * (r1 * s4 - s3 * r2) + s2 * (r1 * s3 - s2 * r2)) / det;
    const double c1 = (s0 * (r1 * s4 - r2 * s3) - r0 * (s1 * s4 - s3 * s2) + s2 * (s1 * r2 - r1 * s2)) / det;
    const double c2 = (s0 * (s2 * r2 - s3 * r1) - s1 * (s1 * r2 - s3 * r0) + r0 * (s1 * s3 - s2 * s2)) / det;
    if (c1 > -50) return;  // not coming towards the bat
    // Seconds from now until the ball is down to field y `line`.
    auto when = [&](float line) {
        const double a = c2, b = c1, c = c0 - line;
        if (std::fabs(a) < 1e-6) return -c / b;
        const double disc = b * b - 4 * a * c;
        if (disc < 0) return -c / b;
        const double r1x = (-b - std::sqrt(disc)) / (2 * a), r2x = (-b + std::sqrt(disc)) / (2 * a);
        const double lo = std::min(r1x, r2x), hi = std::max(r1x, r2x);
        return lo >= 0 ? lo : hi;
    };
    const double toWindow = when(kWindowTop);
    const double toBat = when(kBatLine);
    // Where it will be across the crease, from its sideways drift over the last sightings.
    const Seen& first = seen_[seen_.size() - 4];
    const double vx = (seen_.back().p.x - first.p.x) / (seen_.back().t - first.t);
    const float lateral = ball.field.x + float(vx * toBat);
    const bool lofted = WantLofted();
    const float gap = ChooseGap(lofted);
    // The shot nearest the gap that can reach the ball.
    const ShotChoice* shot = nullptr;
    for (const ShotChoice& s : kShots)
        if (lateral >= s.reachLow && lateral <= s.reachHigh &&
            (!shot || std::fabs(s.direction - gap) < std::fabs(shot->direction - gap)))
            shot = &s;
    if (!shot) shot = &kShots[2];
    if (style == Style::LoftedPull) shot = &kShots[4];
    // A defensive swipe blocks off (below 45 degrees), straight (below 135) or on the leg side.
    const int id = style == Style::Defensive ? (shot->swipeAngle < 45    ? 16
                                                : shot->swipeAngle < 135 ? 17
                                                                         : 18)
                                             : shot->groundedId + (lofted ? 8 : 0);
    const double lead = LeadTime(id);
    // The finger leaves the screen then: the shot starts at that moment, at any frame rate.
    const double ideal = now + toWindow - lead;
    const double start = ideal - kSwipeTime;
    // Commit early enough that a hurried swipe can still come as early as the error makes it.
    const double spread = (1 - skill) * 0.2;
    if (start - now > 0.05 + 3 * spread) return;  // look again nearer the moment
    engine::Random& rnd = random_;
    const double timingError = rnd.Gaussian(0, float(spread));
    const float aimError = rnd.Gaussian(0, (1 - skill) * 25);
    swipePlanned_ = true;
    const float length = power > 0 ? power * kFullPowerLength : kSwipeLength;
    Swipe({270, 300}, shot->swipeAngle + aimError, length, std::max(now, start + timingError));
    g.events().Emit("bot_swipe", {{"shot", id},
                                  {"angle", shot->swipeAngle + aimError},
                                  {"timingError", timingError},
                                  {"lateral", lateral},
                                  {"gap", gap},
                                  {"batLineAt", now + toBat}});
}

void AutoplayBot::CallRuns() {
    engine::Game& g = game();
    const double now = g.clock().time;
    if (now < runDecisionAt_) return;
    runDecisionAt_ = now + 0.1;
    engine::Node* button = Find(Looked::RunButton);
    if (!button || !button->ActiveInHierarchy()) return;
    auto* face = button->GetComponent<engine::Image>();
    if (!face || face->picture() != "rbtw_take_run") return;  // running already
    const BallSight ball = SeeBall();
    const Vec2 keeper{0, kKeeperEnd};
    if (!ball.visible) {
        // A fielder has it. A deep one still has to throw it all the way: one more is on then.
        if (!ballFielded_ && lastBallSeen_.y > 0) {
            float holder = 1e9f;
            Vec2 at = lastBallSeen_;
            for (int i = 0; i < 11; ++i)
                if (engine::Node* f = Find(Fielder(i))) {
                    const float d = Vec2::Distance(f->localPosition.xy(), lastBallSeen_);
                    if (d < holder) holder = d, at = f->localPosition.xy();
                }
            if (Vec2::Distance(at, keeper) > kDeepThrow) Tap(ScreenOf(button), 0.1);
        }
        ballFielded_ = true;
        return;
    }
    // Once a fielder has had the ball, it is on its way back: stay home, unless the chase is
    // pressing and the throw is still far out.
    if (ballFielded_) {
        if (RequiredRate() > 1.5f && Vec2::Distance(ball.field, keeper) > kRiskyThrow) Tap(ScreenOf(button), 0.05);
        ballFielded_ = true;
        return;
    }
    lastBallSeen_ = ball.field;
    const float toKeeper = Vec2::Distance(ball.field, keeper);
    float nearestFielder = 1e9f;
    for (int i = 0; i < 11; ++i)
        if (engine::Node* f = Find(Fielder(i)))
            nearestFielder = std::min(nearestFielder, Vec2::Distance(f->localPosition.xy(), ball.field));
    // A run takes about 0.7 s. The nearest fielder runs about 250 units a second to the ball, then
    // his throw covers about 600 a second; go when that leaves a margin.
    const float fieldTime = nearestFielder / 250 + toKeeper / 600;
    const bool safe = toKeeper > 560 && nearestFielder > 90 && fieldTime > 1.2f;
    if (safe) Tap(ScreenOf(button), 0.15);
}
