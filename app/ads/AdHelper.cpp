#include "app/ads/AdHelper.h"

#include "engine/Game.h"
#include "engine/core/Log.h"

AdHelper* AdHelper::GetInstance() { return &engine::Game::Current().services().Get<AdHelper>(); }

void AdHelper::ShowRewardAd(bool isPowerUp) {
    engine::Log::Info(std::string("No rewarded video is ready (") + (isPowerUp ? "free power-up" : "retry") + ")");
}
