/*
 * Runs an inventory row from the tap to the reward. A tap registers the row as an ad listener and
 * starts a sequence that waits for a rewarded video and shows it; the end is reported back through
 * OnAdFinish. Two fields decide whether that report counts: current, which holds the row's ID from
 * the tap until listening stops, and showing_, set just before the video is shown.
 */
#include "app/screens/PowerUpRow.h"

#include "app/ads/AdHelper.h"
#include "app/ads/RewardResultPopup.h"
#include "app/ui/PopupTransform.h"
#include "engine/Game.h"
#include "engine/core/Log.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "engine/sched/Sequence.h"

const char* PowerUpRow::KindTitle(PW_ID pwid) {
    // Indexed by the numeric value of PW_ID, so the order here must follow the enum.
    static const char* const titles[PowerUpData::KIND_COUNT] = {
        "Golden Strength", "Golden Accuracy", "Golden Timing", "Silver Strength", "Silver Accuracy", "Silver Timing",
        "Iron Strength",   "Iron Accuracy",   "Iron Timing",   "Super Shot",      "Ball Reverse"};
    return PowerUpData::IsKind(pwid) ? titles[int(pwid)] : "";
}

void PowerUpRow::Setup() {
    engine::Log::Info(std::string("Icon ") + PowerUpData::Name(PowerId) + " loaded ");
    if (PowerUpIcon) PowerUpData::GetInstance()->ConnectPowerUpSprite(PowerId, PowerUpIcon->picture());
    ID = node()->name;
    RefreshCount();
    RefreshCounter();
}

void PowerUpRow::RefreshCount() {
    if (CountText) CountText->text = std::to_string(PowerUpData::GetInstance()->GetPowerUpCount(PowerId));
}

void PowerUpRow::RefreshCounter() {
    // Counts down: with 3 videos needed and 1 watched, the label reads 2.
    if (CounterLabel) CounterLabel->text = std::to_string(AdsNeededToShow - AdViewed);
}

void PowerUpRow::OnEnable() {
    if (!CountText) return;  // not built yet
    RefreshCount();
    engine::Log::Info(std::string("Setting Count: ") + PowerUpData::Name(PowerId) + " = " + CountText->text);
    RefreshCounter();
    ID = node()->name;
}

void PowerUpRow::StopListening() {
    game().ads().RemoveListener(this);
    current.clear();
    showing_ = false;
}

// A video this row started pays even when the inventory closed behind it.
void PowerUpRow::OnDisable() {
    if (!showing_) StopListening();
}
void PowerUpRow::OnDestroy() { StopListening(); }

void PowerUpRow::OnAddMore() {
    game().ads().AddListener(this);
    engine::Log::Info("Watch a video for " + node()->name);
    current = ID;
    // Ends the wait left by an earlier tap, so that two sequences do not each show a video.
    StopSequence(sequence_);
    sequence_ = StartSequence(AdSequence(true));
}

void PowerUpRow::ShowAd() {
    StopSequence(sequence_);
    sequence_ = StartSequence(AdSequence(false));
}

engine::Sequence PowerUpRow::AdSequence(bool counted) {
    engine::AdService& ads = game().ads();
    ads.Initialize(gameId, false);
    while (!ads.IsReady(AdHelper::kRewarded)) co_await engine::WaitSeconds(0.5);
    // Decided after the wait, since StopListening may have cleared current meanwhile; that video
    // would still play but not count.
    showing_ = counted && current == ID;
    ads.Show(AdHelper::kRewarded);
}

void PowerUpRow::OnAdReady(const std::string& placement) {
    if (current == ID) engine::Log::Info("Ready");
}

void PowerUpRow::OnAdFinish(const std::string& placement, engine::ShowResult result) {
    // Only the end of the video this row started counts; other videos' reports pass by.
    if (current != ID || !showing_ || placement != AdHelper::kRewarded) return;
    // Cleared before the inventory closes below: if closing disables this row, OnDisable then
    // stops listening instead of waiting for a video that has ended.
    showing_ = false;
    // With another result AdViewed keeps its value and the row goes on listening.
    if (result == engine::ShowResult::Finished) {
        ++AdViewed;
        RefreshCounter();
        if (AdViewed >= AdsNeededToShow) {
            if (Inventory) Inventory->OnClosePopUp();
            if (RewardResult) RewardResult->ShowRewardResult(PowerId);
            AdViewed = 0;
            RefreshCounter();
            StopListening();
        }
    }
    RefreshCount();
}
