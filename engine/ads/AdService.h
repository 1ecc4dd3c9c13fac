#pragma once
// The advertising service: interstitial ("video"), rewarded ("rewardedVideo") and banner ("Banner")
// placements. Listeners hear ready, error, start and finish (finished, skipped or failed).
#include <string>
#include <algorithm>
#include <vector>

namespace engine {

enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };

class AdListener {
public:
    virtual ~AdListener() = default;
    virtual void OnAdReady(const std::string& placement) {}
    virtual void OnAdError(const std::string& message) {}
    virtual void OnAdStart(const std::string& placement) {}
    virtual void OnAdFinish(const std::string& placement, ShowResult result) {}
};

class AdService {
public:
    virtual ~AdService() = default;
    virtual void Initialize(const std::string& gameId, bool testMode) = 0;
    virtual bool IsInitialized() const = 0;
    virtual bool IsReady(const std::string& placement) const = 0;
    virtual void Show(const std::string& placement) = 0;
    virtual void HideBanner() = 0;
    void AddListener(AdListener* l) { listeners_.push_back(l); }
    void RemoveListener(AdListener* l) { std::erase(listeners_, l); }

protected:
    // Copies the list so that a listener may remove itself while it is told.
    template <class F>
    void Tell(F&& f) {
        std::vector<AdListener*> copy = listeners_;
        for (AdListener* l : copy)
            if (std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end()) f(*l);
    }
    std::vector<AdListener*> listeners_;
};

}  // namespace engine
