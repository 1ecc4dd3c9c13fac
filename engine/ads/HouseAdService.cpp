/*
 * Runs the house ad's cycle: warm up, report ready, show one card, warm up again. Show opens the
 * card, and the card ends the showing through Finish, or through CardLost when its node is
 * destroyed from outside; both start the next warm-up. Readiness is shared, so one showing makes
 * every placement unready.
 */
#include "engine/ads/HouseAdService.h"

#include <algorithm>

#include "engine/Game.h"
#include "engine/ads/HouseAdCard.h"
#include "engine/scene/World.h"

namespace engine {

HouseAdService::~HouseAdService() {
    // The pending call captures this, so it must not outlive the service.
    if (readyCall_) Game::Current().scheduler().CancelInvoke(readyCall_);
    if (HouseAdCard* card = card_.get()) card->Detach();
}

void HouseAdService::Initialize(const std::string& gameId, bool testMode) {
    initialized_ = true;
    WarmUp();
}

void HouseAdService::WarmUp() {
    Game& game = Game::Current();
    readyAt_ = game.clock().time + kWarmUp;
    if (readyCall_) game.scheduler().CancelInvoke(readyCall_);
    readyCall_ = game.scheduler().Invoke(
        nullptr,
        [this] {
            readyCall_ = 0;
            // The call may come a hair before the clock reads the ready time; the warm-up is over.
            readyAt_ = std::min(readyAt_, Game::Current().clock().time);
            if (!IsReady(kDefaultPlacement)) return;
            for (const char* placement : {"video", "rewardedVideo"})
                Tell([&](AdListener& l) { l.OnAdReady(placement); });
        },
        kWarmUp);
}

bool HouseAdService::IsReady(const std::string& placement) const {
    return initialized_ && !showing_ && Game::Current().clock().time >= readyAt_;
}

void HouseAdService::Show(const std::string& placement) {
    if (!IsReady(placement)) {
        // A refused Show still reports a finish, with no start before it.
        Tell([&](AdListener& l) { l.OnAdFinish(placement, ShowResult::Failed); });
        return;
    }
    placement_ = placement;
    showing_ = true;
    card_ = HouseAdCard::Open(Game::Current().world(), this, placement == "rewardedVideo");
    Tell([&](AdListener& l) { l.OnAdStart(placement); });
}

void HouseAdService::BackKey() {
    if (HouseAdCard* card = card_.get()) card->Skip();
}

void HouseAdService::Finish(ShowResult result) {
    showing_ = false;
    card_ = nullptr;
    WarmUp();
    // Copied because a listener told of the finish may call Show, which can overwrite placement_.
    std::string placement = placement_;
    Tell([&](AdListener& l) { l.OnAdFinish(placement, result); });
}

// Listeners get no finish report for a lost card.
void HouseAdService::CardLost() {
    showing_ = false;
    card_ = nullptr;
    WarmUp();
}

}  // namespace engine
