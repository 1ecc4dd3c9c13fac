#pragma once
// The local advertising service: a full-screen card of the game's own with a countdown, skippable
// after 2 s, ready after a short warm-up. It reports ready, start and finish (finished, skipped or
// failed) like a network service would.
#include <string>

#include "engine/ads/AdService.h"

namespace engine {

class HouseAdService : public AdService {
public:
    static constexpr double kWarmUp = 1.0;      // seconds after Initialize until placements are ready
    static constexpr double kSkippableAfter = 2.0;
    static constexpr double kLength = 5.0;      // a card runs this long unless skipped

    void Initialize(const std::string& gameId, bool testMode) override;
    bool IsInitialized() const override { return initialized_; }
    bool IsReady(const std::string& placement) const override;
    void Show(const std::string& placement) override;
    void HideBanner() override {}
    bool Showing() const { return showing_; }

private:
    friend class HouseAdCard;
    void Finish(ShowResult result);
    bool initialized_ = false;
    bool showing_ = false;
    double readyAt_ = 0;
    std::string placement_;
};

}  // namespace engine
