#pragma once
// Starts the advertising service with the game's advertising identifier and names the placements.
// The identifier is a setting in data/ads.json ("androidID", empty unless configured); the service
// the game ships with is local and contacts no advertising network.
#include <string>

#include "engine/scene/Component.h"

namespace engine {
class DataFile;
}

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
    // The "androidID" of ads.json: a text of at most 256 bytes ("" when no account is set up);
    // engine::DataError when it is missing or not a text.
    static std::string ReadGameId(const engine::DataFile& settings);
    // The identifier set in data/ads.json.
    static std::string GameIdSetting();
    // The "InterstitialEvery" of ads.json: a video card follows the result screen at most once every
    // this many matches; an integer from 1 to 1,000,000, engine::DataError otherwise.
    static int ReadInterstitialEvery(const engine::DataFile& settings);

    // Keeps its object across scenes and initialises the service with androidID.
    void Start() override;
    void HideBanner();
    uint8_t UsedHooks() const override { return 0; }
};
