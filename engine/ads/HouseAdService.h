#pragma once
// The local advertising service: a full-screen card of the game's own with a countdown, skippable
// after 2 s and closed by the player once it has run its time; ready after a short warm-up. Nothing
// is fetched and nothing is tracked. It reports ready, start and finish (finished, skipped or
// failed) like a network service would.
#include <string>

#include "engine/ads/AdService.h"
#include "engine/scene/Component.h"

namespace engine {

class HouseAdCard;

class HouseAdService : public AdService {
public:
    static constexpr double kWarmUp = 1.0;  // seconds after Initialize until placements are ready
    static constexpr double kSkippableAfter = 2.0;
    static constexpr double kLength = 5.0;  // then the card can be closed, unless skipped

    HouseAdService() = default;
    ~HouseAdService() override;
    HouseAdService(const HouseAdService&) = delete;
    HouseAdService& operator=(const HouseAdService&) = delete;

    void Initialize(const std::string& gameId, bool testMode) override;
    bool IsInitialized() const override { return initialized_; }
    bool IsReady(const std::string& placement) const override;
    // Puts the card over everything (under the objects kept across scenes) and reports the start.
    void Show(const std::string& placement) override;
    void HideBanner() override {}
    bool Showing() const { return showing_; }
    bool Covering() const override { return showing_; }
    // Skips the card once its Skip button shows; before that, and once it can be closed, nothing.
    void BackKey() override;
    // The card on screen, or nullptr.
    HouseAdCard* Card() const { return card_.get(); }

private:
    friend class HouseAdCard;
    // Starts the warm-up: the placements become ready kWarmUp seconds from now, and listeners hear so.
    void WarmUp();
    void Finish(ShowResult result);
    // The card went away without ending (its node was destroyed from outside).
    void CardLost();
    bool initialized_ = false;
    bool showing_ = false;
    double readyAt_ = 0;
    uint64_t readyCall_ = 0;  // the delayed call that reports the placements ready
    std::string placement_;
    Weak<HouseAdCard> card_;
};

}  // namespace engine
