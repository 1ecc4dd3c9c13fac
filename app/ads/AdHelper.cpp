/*
 * Turns the readiness of the advertising service into two flags and spends one flag on each show.
 * Update raises the flags and the two show methods lower them. ShowRewardAd attaches the facade as
 * a listener, and OnAdsDidFinish detaches it and pays the reward. The separate recorder stays
 * attached throughout, so its log does not depend on who asked for a video.
 */
#include "app/ads/AdHelper.h"

#include <algorithm>

#include "app/flow/MenuController.h"
#include "engine/Game.h"
#include "engine/core/EventLog.h"
#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"

// The instance is held by a weak reference in the game's services, so the node owns the component
// and the registry does not. Awake does the registering, not this method.
AdHelper* AdHelper::GetInstance() {
    engine::Game& game = engine::Game::Current();
    if (AdHelper* a = game.services().Get<Registration>().instance.get()) return a;
    engine::Node* holder = game.world().PersistentRoot()->CreateChild("AdHelper");
    return holder->AddComponent<AdHelper>();
}

void AdHelper::Awake() {
    Registration& reg = game().services().Get<Registration>();
    // A second copy leaves here, before it adds its recorder; otherwise each video would be logged
    // twice.
    if (AdHelper* other = reg.instance.get(); other && other != this) {
        node()->Destroy();
        return;
    }
    reg.instance = this;
    game().world().KeepAcrossScenes(node());
    AdActive = true;
    interstitialAdAvailable = false;
    rewardAdAvailable = false;
    game().ads().AddListener(&recorder_);
}

// The service holds plain pointers to both listeners, so they must be taken out before the
// component goes. The facade itself may still be attached if a rewarded video is showing.
void AdHelper::OnDestroy() {
    engine::AdService& ads = game().ads();
    ads.RemoveListener(&recorder_);
    ads.RemoveListener(this);
}

void AdHelper::Update() {
    engine::AdService& ads = game().ads();
    // The service can be replaced while the game runs; the recorder follows it.
    if (!ads.HasListener(&recorder_)) ads.AddListener(&recorder_);
    // Comes after the recorder check, so videos are still logged while the facade is switched off.
    if (!AdActive) return;
    // A flag stays set until a show uses it.
    if (!interstitialAdAvailable && ads.IsReady(kInterstitial)) interstitialAdAvailable = true;
    if (!rewardAdAvailable && ads.IsReady(kRewarded)) rewardAdAvailable = true;
}

void AdHelper::ShowInterstitialAd() {
    const bool show = AdActive && interstitialAdAvailable;
    engine::Log::Info(show ? "Interstitial requested: showing it" : "Interstitial requested: none ready");
    if (!show) return;
    // Update raises the flag again once the service has a video ready.
    interstitialAdAvailable = false;
    game().ads().Show(kInterstitial);
}

bool AdHelper::TakeBackKey() {
    engine::AdService& ads = game().ads();
    if (!ads.Covering()) return false;
    ads.BackKey();
    return true;
}

void AdHelper::ShowInterstitialIfDue() {
    engine::PrefStore& prefs = game().prefs();
    // A negative stored count is treated as 0, so -5 becomes 1 here.
    const int count = std::max(0, prefs.GetInt(COUNT_KEY, 0)) + 1;
    prefs.SetInt(COUNT_KEY, count);
    prefs.Flush();
    const int every = std::max(1, InterstitialEvery);
    // With an interval of 3 this shows after matches 3, 6 and 9; with 1 it starts at match 2. The
    // count is already saved, so if no video is ready the turn is lost and the next comes a full
    // interval later.
    if (count >= 2 && count % every == 0) ShowInterstitialAd();
}

void AdHelper::ShowRewardAd(bool isPowerUp) {
    if (!AdActive || !rewardAdAvailable) return;
    isRewardedPowerUp = isPowerUp;
    rewardAdAvailable = false;
    engine::AdService& ads = game().ads();
    ads.AddListener(this);
    // Only the end of this show pays: the service may report other videos while the facade listens.
    rewardShowing_ = true;
    // Called last, because a report arriving during the call would be missed without the listener
    // and the flag.
    ads.Show(kRewarded);
}

void AdHelper::OnAdsDidFinish(const std::string& placementId, engine::ShowResult result) {
    if (!rewardShowing_ || placementId != kRewarded) return;
    // Cleared before the reward is handed over, so a repeated report is turned away by the check
    // above.
    rewardShowing_ = false;
    game().ads().RemoveListener(this);
    // Only Finished gets past the switch; the other two results return without a reward.
    switch (result) {
        case engine::ShowResult::Failed: engine::Log::Error("Video failed to show"); return;
        case engine::ShowResult::Skipped: engine::Log::Warning("Video was skipped - Do NOT reward the player"); return;
        case engine::ShowResult::Finished: break;
    }
    engine::Log::Info("Video completed - Offer a reward to the player");
    if (RewardReceiver) RewardReceiver(isRewardedPowerUp);
    else if (MenuController* menu = MenuController::Instance()) menu->RewardPowerUpReceived(isRewardedPowerUp);
    else engine::Log::Info("No menu takes the reward of the video");
}

void AdHelper::EventRecorder::OnAdStart(const std::string& placement) {
    engine::Game::Current().events().Emit("ad_shown", {{"placement", placement}});
}

void AdHelper::EventRecorder::OnAdFinish(const std::string& placement, engine::ShowResult result) {
    engine::Game::Current().events().Emit("ad_finished",
                                          {{"placement", placement}, {"result", engine::ShowResultName(result)}});
}
