#pragma once
// An advertising service that tests control: which placements are ready and how each show ends.
#include <map>
#include <string>

#include "engine/ads/AdService.h"

namespace engine {

class ScriptedAdService : public AdService {
public:
    void Initialize(const std::string& gameId, bool testMode) override {
        gameId_ = gameId;
        initialized_ = true;
    }
    bool IsInitialized() const override { return initialized_; }
    bool IsReady(const std::string& placement) const override {
        auto it = ready_.find(placement);
        return it != ready_.end() && it->second;
    }
    // Shows end at once with the scripted result (Finished unless set).
    void Show(const std::string& placement) override;
    void HideBanner() override { bannerHidden_ = true; }

    void SetReady(const std::string& placement, bool ready);
    void SetResult(const std::string& placement, ShowResult result) { results_[placement] = result; }
    void FailWith(const std::string& message);
    const std::string& GameId() const { return gameId_; }
    int ShowCount(const std::string& placement) const {
        auto it = shows_.find(placement);
        return it == shows_.end() ? 0 : it->second;
    }
    bool BannerHidden() const { return bannerHidden_; }

private:
    std::string gameId_;
    bool initialized_ = false;
    bool bannerHidden_ = false;
    std::map<std::string, bool> ready_;
    std::map<std::string, ShowResult> results_;
    std::map<std::string, int> shows_;
};

}  // namespace engine
