/*
 * Polls the ad helper while the pop-up is shown and turns the watch button on when a reward is
 * available. One setter keeps the button, its fade and the waiting sign in step.
 */
#include "app/screens/RewardAdPopUp.h"

#include "app/ads/AdHelper.h"
#include "engine/scene/Button.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"

void RewardAdPopUp::OnEnable() {
    if (BtnShowPop) BtnShowPop->SetActive(false);
    if (BtnShowAd) SetWatchEnabled(AdHelper::GetInstance()->CheckRewardAvailable());
}

void RewardAdPopUp::Update() {
    // Polling stops once the button is on, so availability is next read at the following OnEnable.
    if (BtnShowAd && !BtnShowAd->interactable) SetWatchEnabled(AdHelper::GetInstance()->CheckRewardAvailable());
}

// Callers check BtnShowAd first, as it is used here without a test; the image and the waiting sign
// are optional.
void RewardAdPopUp::SetWatchEnabled(bool enabled) {
    BtnShowAd->interactable = enabled;
    // A disabled button is drawn faded.
    if (auto* image = BtnShowAd->node()->GetComponent<engine::Image>()) image->alpha = enabled ? 1.0f : 0.45f;
    if (WaitingForVideo) WaitingForVideo->SetActive(!enabled);
}

void RewardAdPopUp::OnShowAd() { AdHelper::GetInstance()->ShowRewardAd(true); }

void RewardAdPopUp::OnClose() {
    if (BtnShowPop) BtnShowPop->SetActive(true);
}

void RewardAdPopUp::SetContentString(const std::string& text) {
    if (TextContent) TextContent->text = text;
}
