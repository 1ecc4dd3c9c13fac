#pragma once
// The advertising facade through which all game code asks for videos: it polls once a frame which
// placements are ready, shows the interstitial when the player leaves a match and the rewarded video
// when he asks for one, and hands the reward of a rewarded video it started, once, to whoever takes
// rewards (the menu). Every video's start and end go to the event log. It lives on an object that
// survives scene changes; a second copy destroys itself.
#include <functional>
#include <string>

#include "engine/ads/AdService.h"
#include "engine/scene/Component.h"

// The game's advertising facade.
class AdHelper : public engine::Component, public engine::AdListener {
public:
    static constexpr const char* kInterstitial = "video";
    static constexpr const char* kRewarded = "rewardedVideo";

    // The facade, created on first use on a kept object named "AdHelper".
    static AdHelper* GetInstance();

    bool AdActive = true;                  // master switch: when false nothing shows or counts as ready
    bool interstitialAdAvailable = false;  // reported ready and not shown since
    bool rewardAdAvailable = false;
    bool isRewardedPowerUp = false;  // what the rewarded video being shown pays: power-up or retry
    // Takes the reward of a finished rewarded video in place of the menu's RewardPowerUpReceived
    // (which takes it when this is unset and the menu is loaded; otherwise it is only logged).
    std::function<void(bool isPowerUp)> RewardReceiver;

    // Preference counting the matches left through the result screen (finished or quit, not retried).
    static constexpr const char* COUNT_KEY = "interstitial_count";
    // An interstitial is due at most once every this many such matches (data/ads.json, >= 1).
    int InterstitialEvery = 3;

    // Shows an interstitial if one is ready; nothing is awaited.
    void ShowInterstitialAd();
    // The player has left a result screen for the menu: counts the match and shows an interstitial
    // when one is due (every InterstitialEvery-th match, never after the player's first).
    void ShowInterstitialIfDue();
    // Shows a rewarded video if one is ready; `isPowerUp` comes back with its reward.
    void ShowRewardAd(bool isPowerUp);
    // Whether ShowRewardAd would show a video now.
    bool CheckRewardAvailable() const { return AdActive && rewardAdAvailable; }
    // The back key: true when a video covers the game and took it (skipped where allowed), so
    // nothing behind the video acts on it.
    bool TakeBackKey();
    // A rewarded video this facade started is on the screen.
    bool RewardedShowing() const { return rewardShowing_; }

    // Reports of the service while the facade listens (from a rewarded show to its end).
    void OnAdsReady(const std::string& placementId) {}
    void OnAdsDidError(const std::string& message) {}
    void OnAdsDidStart(const std::string& placementId) {}
    void OnAdsDidFinish(const std::string& placementId, engine::ShowResult result);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    uint8_t UsedHooks() const override { return kUsesUpdate; }

    void OnAdReady(const std::string& placement) override { OnAdsReady(placement); }
    void OnAdError(const std::string& message) override { OnAdsDidError(message); }
    void OnAdStart(const std::string& placement) override { OnAdsDidStart(placement); }
    void OnAdFinish(const std::string& placement, engine::ShowResult result) override {
        OnAdsDidFinish(placement, result);
    }

private:
    struct Registration {
        engine::Weak<AdHelper> instance;
    };
    // Writes "ad_shown" and "ad_finished" for every video of the service, whoever asked for it.
    class EventRecorder : public engine::AdListener {
    public:
        void OnAdStart(const std::string& placement) override;
        void OnAdFinish(const std::string& placement, engine::ShowResult result) override;
    };

    bool rewardShowing_ = false;  // a rewarded video started here has not reported its end
    EventRecorder recorder_;
};
