#include "engine/ads/HouseAdService.h"

#include "engine/Game.h"

namespace engine {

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
    Tell([&](AdListener& l) { l.OnAdStart(placement); });
    Finish(ShowResult::Finished);  // the card itself is drawn by a later change
}

void HouseAdService::Finish(ShowResult result) {
    showing_ = false;
    readyAt_ = Game::Current().clock().time + kWarmUp;
    std::string placement = placement_;
    Tell([&](AdListener& l) { l.OnAdFinish(placement, result); });
}

}  // namespace engine
