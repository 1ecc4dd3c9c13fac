#include "app/screens/InstantReplay.h"

#include <algorithm>
#include <cmath>

#include "actors/AnimationManager.h"
#include "actors/BallResult.h"
#include "app/audio/SoundHelper.h"
#include "engine/Game.h"
#include "engine/core/EventLog.h"
#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "match/BallDynamics.h"
#include "match/GamePlayController.h"
#include "match/TrailNode.h"

bool InstantReplay::AutoReplaysOn() {
    const int v = engine::Game::Current().prefs().GetInt(PREF_AUTO, 1);
    if (v == 0 || v == 1) return v == 1;
    engine::Log::Warning(std::string("Saved value ") + PREF_AUTO + " = " + std::to_string(v) +
                         " is not 0 or 1; replays stay on");
    return true;
}

void InstantReplay::SetAutoReplays(bool on) {
    engine::PrefStore& prefs = engine::Game::Current().prefs();
    prefs.SetInt(PREF_AUTO, on ? 1 : 0);
    prefs.Flush();
}

void InstantReplay::Awake() {
    autoOn_ = AutoReplaysOn();
    StartSequence(EveryTick());
}

void InstantReplay::Track() {
    nodes_.clear();
    flipBook_.clear();
    if (!Field) return;
    // Every object of the field but the frames of flip-books (their player's frame stands for them)
    // and the trail dots (hidden while a replay plays).
    std::vector<engine::Node*> stack{Field};
    while (!stack.empty()) {
        engine::Node* n = stack.back();
        stack.pop_back();
        if (n->GetComponent<TrailNode>()) continue;
        const bool book = n->GetComponent<AnimationManager>() != nullptr;
        nodes_.push_back(n);
        flipBook_.push_back(book);
        if (book) continue;
        for (size_t i = n->ChildCount(); i-- > 0;) stack.push_back(n->Child(i));
    }
    last_.assign(nodes_.size(), Pose{});
    saved_.assign(nodes_.size(), Pose{});
    // A ball's clip holds some 1,000 changes (20 to 40 KB); room for a few times that is kept from
    // the start, and a very long ball grows it.
    changes_.reserve(nodes_.size() + 4096);
    tickStart_.reserve(kMaxTicks);
    hiddenTrail_.reserve(512);
    contactTiming_.reserve(32);
}

InstantReplay::Pose InstantReplay::Read(size_t i) const {
    const engine::Node* n = nodes_[i];
    Pose p;
    p.active = n->ActiveSelf();
    p.position = n->localPosition;
    p.scaleX = n->localScale.x;
    p.scaleY = n->localScale.y;
    if (flipBook_[i])
        for (size_t k = 0; k < n->ChildCount(); ++k)
            if (n->Child(k)->ActiveSelf()) {
                p.frame = int16_t(k);
                break;
            }
    return p;
}

void InstantReplay::Apply(size_t i, const Pose& p) {
    engine::Node* n = nodes_[i];
    n->localPosition = p.position;
    n->localScale.x = p.scaleX;
    n->localScale.y = p.scaleY;
    if (flipBook_[i])
        for (size_t k = 0; k < n->ChildCount(); ++k) {
            const bool shown = int(k) == p.frame;
            if (n->Child(k)->ActiveSelf() != shown) n->Child(k)->SetActive(shown);
        }
    if (n->ActiveSelf() != p.active) n->SetActive(p.active);
}

void InstantReplay::FixedUpdate() {
    // First in the tick, before the figures move: the field as the last tick and frame left it.
    if (!playing_) RecordTick();
}

engine::Sequence InstantReplay::EveryTick() {
    // A replay steps after every tick's own work, so nothing of the held match draws over it.
    for (;;) {
        co_await engine::WaitTick();
        if (playing_) PlayTick();
    }
}

void InstantReplay::BeginClip() {
    recording_ = true;
    recordedDelivery_ = Controller->DeliveryNumber();
    changes_.clear();
    tickStart_.clear();
    contactTick_ = resultTick_ = -1;
    contactTiming_.clear();
    playedThisBall_ = false;
    // The first tick holds every object.
    for (Pose& p : last_) p = Pose{};
    for (Pose& p : last_) p.frame = -2;
}

void InstantReplay::RecordTick() {
    if (!Controller || !Controller->Ball || nodes_.empty()) return;
    const BallDynamics* ball = Controller->Ball;
    if (!recording_ || recordedDelivery_ != Controller->DeliveryNumber()) {
        if (ball->BallState != BallDynamics::BALL_STATE::BOWLER_BALL || Controller->GamePaused()) return;
        BeginClip();
    }
    if (Controller->GamePaused()) return;  // the ball is over, or the pause menu holds it
    const int tick = int(tickStart_.size());
    if (tick >= kMaxTicks || (resultTick_ >= 0 && tick > resultTick_ + kTailTicks)) return;
    tickStart_.push_back(uint32_t(changes_.size()));
    for (size_t i = 0; i < nodes_.size(); ++i) {
        const Pose p = Read(i);
        if (p == last_[i]) continue;
        last_[i] = p;
        changes_.push_back({uint16_t(i), p});
    }
    if (contactTick_ < 0 && Controller->CheckBallHit()) {
        contactTick_ = tick;
        if (Result && Result->TimingResult) contactTiming_ = Result->TimingResult->picture();
    }
    if (resultTick_ < 0 && Result && Result->isResultShowing) {
        resultTick_ = tick;
        resultScore_ = Result->shownScore;
        resultOut_ = Result->shownOutType;
    }
}

bool InstantReplay::AutoDue() const {
    if (playedThisBall_ || tickStart_.empty() || resultTick_ < 0 || !autoOn_) return false;
    return resultScore_ == 4 || resultScore_ == 6 || resultScore_ == -1;
}

void InstantReplay::OnResultDisplayEnd(std::function<void()> then) {
    if (playing_) {
        pendingEnd_ = std::move(then);
        return;
    }
    if (AutoDue()) {
        pendingEnd_ = std::move(then);
        Play(true);
        return;
    }
    recording_ = false;
    if (then) then();
}

void InstantReplay::Request() {
    if (playing_ || tickStart_.empty() || !Controller) return;
    Play(false);
}

void InstantReplay::Play(bool automatic) {
    playing_ = true;
    playedThisBall_ = true;
    wasPaused_ = Controller->GamePaused();
    // The live ball holds still under the replay and goes on from the same place afterwards.
    if (!wasPaused_) Controller->SetPauseState(true);
    for (size_t i = 0; i < nodes_.size(); ++i) saved_[i] = Read(i);
    hiddenTrail_.clear();
    for (size_t i = 0; Field && i < Field->ChildCount(); ++i) {
        engine::Node* c = Field->Child(i);
        if (c->ActiveSelf() && c->GetComponent<TrailNode>()) {
            c->SetActive(false);
            hiddenTrail_.push_back(c);
        }
    }
    cursor_ = 0;
    shownTick_ = -1;
    ApplyTick(0);
    if (Overlay) Overlay->SetActive(true);
    if (TimingBadge) TimingBadge->node()->SetActive(false);
    game().events().Emit("replay_start",
                         {{"delivery", recordedDelivery_},
                          {"auto", automatic},
                          {"ticks", ClipTicks()},
                          {"bytes", changes_.size() * sizeof(Change) + tickStart_.size() * sizeof(uint32_t)}});
}

void InstantReplay::ApplyTick(int tick) {
    // Ticks are applied in order: each holds what changed since the one before.
    while (shownTick_ < tick && shownTick_ + 1 < int(tickStart_.size())) {
        const int t = ++shownTick_;
        const uint32_t end = t + 1 < int(tickStart_.size()) ? tickStart_[size_t(t) + 1] : uint32_t(changes_.size());
        for (uint32_t c = tickStart_[size_t(t)]; c < end; ++c) Apply(changes_[c].node, changes_[c].pose);
        SoundHelper* sound = SoundHelper::GetInstance();
        if (t == contactTick_) {
            sound->PlaySFX(SOUND_FILE_ID::SFX_BALL_HIT);
            if (TimingBadge && !contactTiming_.empty()) {
                TimingBadge->setPicture(contactTiming_);
                TimingBadge->node()->SetActive(true);
            }
        }
        if (t == resultTick_) {
            if (resultScore_ == 4 || resultScore_ == 6) sound->PlaySFX(SOUND_FILE_ID::SFX_CROWD_CHEER);
            else if (resultScore_ == -1 && resultOut_ == 0) sound->PlaySFX(SOUND_FILE_ID::SFX_BOWLED);
        }
    }
}

void InstantReplay::PlayTick() {
    // The match went on under it (the pause menu's resume): the replay gives way.
    if (Controller && !Controller->GamePaused()) {
        Finish(true);
        return;
    }
    // The pause menu (or a page put away) holds the replay where it is, as it holds the match.
    if (Controller && Controller->collaborators.Pause().Showing()) return;
    auto nearKey = [&](int key) { return key >= 0 && std::abs(cursor_ - float(key)) <= float(kSlowTicks); };
    cursor_ += nearKey(contactTick_) || nearKey(resultTick_) ? kSlowSpeed : 1.0f;
    const int end = int(tickStart_.size()) - 1;
    if (cursor_ > float(end)) {
        ApplyTick(end);
        Finish(false);
        return;
    }
    ApplyTick(int(std::floor(cursor_)));
}

void InstantReplay::Skip() {
    if (playing_) Finish(true);
}

void InstantReplay::Finish(bool skipped) {
    for (size_t i = 0; i < nodes_.size(); ++i) Apply(i, saved_[i]);
    for (engine::Node* n : hiddenTrail_)
        if (!n->IsDestroyed()) n->SetActive(true);
    hiddenTrail_.clear();
    if (Overlay) Overlay->SetActive(false);
    playing_ = false;
    game().events().Emit("replay_end", {{"delivery", recordedDelivery_}, {"skipped", skipped}});
    if (pendingEnd_) {
        recording_ = false;
        std::function<void()> then = std::move(pendingEnd_);
        pendingEnd_ = nullptr;
        then();
    } else if (!wasPaused_ && Controller) {
        Controller->SetPauseState(false);
    }
}

void InstantReplay::ToggleAuto() {
    autoOn_ = !autoOn_;
    SetAutoReplays(autoOn_);
    game().events().Emit("setting", {{"name", PREF_AUTO}, {"value", autoOn_ ? 1 : 0}});
}

void InstantReplay::Update() {
    // The Replay button shows on the result banner while there is a ball to show again.
    if (ReplayButton) {
        const bool shown = !playing_ && Result && Result->isResultShowing && !tickStart_.empty() && resultTick_ >= 0;
        if (ReplayButton->ActiveSelf() != shown) ReplayButton->SetActive(shown);
    }
    if (AutoToggleLabel) {
        const char* want = autoOn_ ? "REPLAYS ON" : "REPLAYS OFF";
        if (AutoToggleLabel->text != want) AutoToggleLabel->text = want;
    }
}
