/*
 * Reads the game identifier from the settings file and passes it to the advertising service.
 * Create stores it on the new component and Start hands it to Initialize, so androidID must be set
 * before Start runs.
 */
#include "app/ads/AdsIntegration.h"

#include <nlohmann/json.hpp>

#include "engine/Game.h"
#include "engine/ads/AdService.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"

AdsIntegration* AdsIntegration::Create() {
    engine::Game& game = engine::Game::Current();
    auto* ads = game.world().PersistentRoot()->CreateChild("AdsIntegration")->AddComponent<AdsIntegration>();
    ads->androidID = GameIdSetting();
    return ads;
}

std::string AdsIntegration::GameIdSetting() {
    const std::string path = engine::Game::Current().platform().Root() + "/data/ads.json";
    // A file that exists but holds no usable identifier gives "" without the warning below.
    if (auto text = engine::Platform::ReadAllText(path)) return ReadGameId(*text);
    engine::Log::Warning("Advertising settings not found, no game identifier: " + path);
    return "";
}

std::string AdsIntegration::ReadGameId(const std::string& settingsText) {
    // Exceptions are off and comments are allowed; malformed text yields a discarded value, which
    // fails the object check.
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
