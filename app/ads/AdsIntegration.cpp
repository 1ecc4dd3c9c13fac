/*
 * Connects the settings in ads.json with the advertising code. Create reads them, gives the match
 * interval to AdHelper and keeps the identifier in androidID, which Start later passes to the
 * service.
 */
#include "app/ads/AdsIntegration.h"

#include "app/ads/AdHelper.h"
#include "engine/Game.h"
#include "engine/ads/AdService.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFile.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"

AdsIntegration* AdsIntegration::Create() {
    engine::Game& game = engine::Game::Current();
    auto* ads = game.world().PersistentRoot()->CreateChild("AdsIntegration")->AddComponent<AdsIntegration>();
    const engine::DataFile settings = engine::DataFile::Load("ads.json");
    // Filled in after AddComponent, so this relies on Start running later than Create; an Awake
    // would see the field still empty.
    ads->androidID = ReadGameId(settings);
    // Replaces the facade's built-in interval of 3.
    AdHelper::GetInstance()->InterstitialEvery = ReadInterstitialEvery(settings);
    return ads;
}

std::string AdsIntegration::GameIdSetting() { return ReadGameId(engine::DataFile::Load("ads.json")); }

std::string AdsIntegration::ReadGameId(const engine::DataFile& settings) { return settings["androidID"].Text(256); }

int AdsIntegration::ReadInterstitialEvery(const engine::DataFile& settings) {
    return settings["InterstitialEvery"].Integer(1, 1000000);
}

void AdsIntegration::Start() {
    game().world().KeepAcrossScenes(node());
    game().ads().Initialize(androidID, false);
}

void AdsIntegration::HideBanner() { game().ads().HideBanner(); }
