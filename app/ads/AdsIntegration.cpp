#include "app/ads/AdsIntegration.h"

#include <nlohmann/json.hpp>

#include "app/ads/AdHelper.h"
#include "engine/Game.h"
#include "engine/ads/AdService.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"

AdsIntegration* AdsIntegration::Create() {
    engine::Game& game = engine::Game::Current();
    auto* ads = game.world().PersistentRoot()->CreateChild("AdsIntegration")->AddComponent<AdsIntegration>();
    const std::string path = game.platform().Root() + "/data/ads.json";
    const auto text = engine::Platform::ReadAllText(path);
    if (!text) engine::Log::Warning("Advertising settings not found, no game identifier: " + path);
    ads->androidID = text ? ReadGameId(*text) : "";
    AdHelper::GetInstance()->InterstitialEvery = text ? ReadInterstitialEvery(*text) : kDefaultInterstitialEvery;
    return ads;
}

std::string AdsIntegration::GameIdSetting() {
    const std::string path = engine::Game::Current().platform().Root() + "/data/ads.json";
    if (auto text = engine::Platform::ReadAllText(path)) return ReadGameId(*text);
    engine::Log::Warning("Advertising settings not found, no game identifier: " + path);
    return "";
}

int AdsIntegration::ReadInterstitialEvery(const std::string& settingsText) {
    const nlohmann::json j = nlohmann::json::parse(settingsText, nullptr, false, true);
    if (!j.is_object()) return kDefaultInterstitialEvery;
    auto it = j.find("InterstitialEvery");
    if (it == j.end()) return kDefaultInterstitialEvery;
    if (it->is_number_integer() && it->get<int64_t>() >= 1 && it->get<int64_t>() <= 1000000) return int(it->get<int64_t>());
    engine::Log::Warning("data/ads.json: InterstitialEvery must be an integer of at least 1; using " +
                         std::to_string(kDefaultInterstitialEvery));
    return kDefaultInterstitialEvery;
}

std::string AdsIntegration::ReadGameId(const std::string& settingsText) {
    const nlohmann::json j = nlohmann::json::parse(settingsText, nullptr, false, true);
    if (!j.is_object()) return "";
    auto it = j.find("androidID");
    return it != j.end() && it->is_string() ? it->get<std::string>() : "";
}

void AdsIntegration::Start() {
    game().world().KeepAcrossScenes(node());
    game().ads().Initialize(androidID, false);
}

void AdsIntegration::HideBanner() { game().ads().HideBanner(); }
