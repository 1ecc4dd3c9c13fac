#pragma once
// Starts the advertising service with the game's advertising identifier and names the placements.
// The identifier is a setting in data/ads.json ("androidID", empty unless configured); the service
// the game ships with is local and contacts no advertising network.
#include <string>

#include "engine/scene/Component.h"

// The advertising bootstrap; kept for the whole run once started.
class AdsIntegration : public engine::Component {
public:
    static constexpr const char* placementInterestitialId = "video";
    static constexpr const char* placementRewardId = "rewardedVideo";
    std::string placementId = "Banner";  // no banner is shown by the game
    std::string androidID;               // the advertising account's game identifier
    static constexpr int kDefaultInterstitialEvery = 3;

    // A kept object "AdsIntegration" with the identifier read from data/ads.json.
    static AdsIntegration* Create();
    // The "androidID" of a settings text; "" when it is missing or not a string.
    static std::string ReadGameId(const std::string& settingsText);
    // The identifier set in data/ads.json ("" without one).
    static std::string GameIdSetting();
    // The "InterstitialEvery" of a settings text: an integer of at least 1; 3 when it is missing,
    // and 3 with a warning when it is anything else.
    static int ReadInterstitialEvery(const std::string& settingsText);

    // Keeps its object across scenes and initialises the service with androidID.
    void Start() override;
    void HideBanner();
    uint8_t UsedHooks() const override { return 0; }
};
