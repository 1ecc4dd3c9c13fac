#include "engine/ads/HouseAdService.h"

#include "engine/Game.h"
#include "engine/ads/HouseAdCard.h"
#include "engine/scene/World.h"

namespace engine {

HouseAdService::~HouseAdService() {
    if (HouseAdCard* card = card_.get()) card->Detach();
}

void HouseAdService::Initialize(const std::string& gameId, bool testMode) {
    initialized_ = true;
    readyAt_ = Game::Current().clock().time + kWarmUp;
}

bool HouseAdService::IsReady(const std::string& placement) const {
    return initialized_ && !showing_ && Game::Current().clock().time >= readyAt_;
}

void HouseAdService::Show(const std::string& placement) {
    if (!IsReady(placement)) {
        Tell([&](AdListener& l) { l.OnAdFinish(placement, ShowResult::Failed); });
        return;
    }
    placement_ = placement;
    showing_ = true;
    card_ = HouseAdCard::Open(Game::Current().world(), this);
    Tell([&](AdListener& l) { l.OnAdStart(placement); });
}

void HouseAdService::Finish(ShowResult result) {
    showing_ = false;
    card_ = nullptr;
    readyAt_ = Game::Current().clock().time + kWarmUp;
    std::string placement = placement_;
    Tell([&](AdListener& l) { l.OnAdFinish(placement, result); });
}

void HouseAdService::CardLost() {
    showing_ = false;
    card_ = nullptr;
    readyAt_ = Game::Current().clock().time + kWarmUp;
}

}  // namespace engine
