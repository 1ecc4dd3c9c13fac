#pragma once
// One row of the power-up inventory: the kind's icon, its count, and a watch button that plays
// rewarded videos; after the row's number of videos watched to the end it grants a pack of the
// kind through the reward result pop-up. Only the end of a video that this row itself asked the
// advertising service to show is counted.
#include <string>

#include "engine/ads/AdService.h"
#include "engine/scene/Component.h"
#include "progression/PowerUpData.h"

namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine
class PopupTransform;
class RewardResultPopup;

// A power-up inventory row.
class PowerUpRow : public engine::Component, public engine::AdListener {
public:
    engine::Text* CountText = nullptr;
    PW_ID PowerId = PW_ID::NONE;
    engine::Image* PowerUpIcon = nullptr;
    int32_t AdsNeededToShow = 1;  // videos watched to the end per pack
    int32_t AdViewed = 0;

    // What a row calls its kind ("Golden Timing", "Super Shot"); "" for no kind.
    static const char* KindTitle(PW_ID pwid);
    std::string ID;  // the row's object name
    engine::Text* CounterLabel = nullptr;
    std::string current;                        // ID while the row counts the videos it starts
    std::string gameId;                         // the advertising identifier the row starts the service with
    PopupTransform* Inventory = nullptr;        // closed when a pack is granted
    RewardResultPopup* RewardResult = nullptr;  // announces and adds the pack

    // At creation: registers the icon as the kind's icon and takes the object's name as ID.
    void Setup();
    // The watch button: listens to the service, counts this row's videos and starts the sequence.
    void OnAddMore();
    // Starts the sequence without listening: nothing is counted.
    void ShowAd();
    // A video this row asked for is on the screen.
    bool Showing() const { return showing_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    uint8_t UsedHooks() const override { return 0; }

    void OnAdReady(const std::string& placement) override;
    void OnAdFinish(const std::string& placement, engine::ShowResult result) override;

private:
    // Starts the service, then shows the rewarded video as soon as it is ready (polled every 0.5 s).
    engine::Sequence AdSequence(bool counted);
    void RefreshCount();
    void RefreshCounter();
    void StopListening();

    bool showing_ = false;  // the service is showing a video this row started while counting
    engine::SequenceHandle sequence_;
};
