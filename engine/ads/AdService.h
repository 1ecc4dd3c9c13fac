#pragma once
// The advertising service: interstitial ("video"), rewarded ("rewardedVideo") and banner ("Banner")
// placements. Listeners hear ready, error, start and finish (finished, skipped or failed).
#include <algorithm>
#include <string>
#include <vector>

namespace engine {

enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };

// "failed", "skipped" or "finished".
inline const char* ShowResultName(ShowResult r) {
    return r == ShowResult::Finished ? "finished" : r == ShowResult::Skipped ? "skipped" : "failed";
}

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
    static constexpr const char* kDefaultPlacement = "video";

    virtual ~AdService() = default;
    virtual void Initialize(const std::string& gameId, bool testMode) = 0;
    virtual bool IsInitialized() const = 0;
    virtual bool IsReady(const std::string& placement) const = 0;
    virtual void Show(const std::string& placement) = 0;
    // Shows the service's default placement, the interstitial "video".
    void ShowDefault() { Show(kDefaultPlacement); }
    virtual void HideBanner() = 0;
    // A video covers the game: the back key belongs to it (see BackKey).
    virtual bool Covering() const { return false; }
    // The back key while a video covers the game: skips it where skipping is allowed, else nothing.
    virtual void BackKey() {}
    // A listener registered again stays registered once and hears each report once.
    void AddListener(AdListener* l) {
        if (std::find(listeners_.begin(), listeners_.end(), l) == listeners_.end()) listeners_.push_back(l);
    }
    void RemoveListener(AdListener* l) { std::erase(listeners_, l); }

    bool HasListener(const AdListener* l) const {
        return std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end();
    }

protected:
    // Copies the list so that a listener may remove itself while it is told; a short list is copied
    // without touching the heap.
    template <class F>
    void Tell(F&& f) {
        constexpr size_t kLocal = 16;
        AdListener* local[kLocal];
        std::vector<AdListener*> heap;
        AdListener** copy = local;
        const size_t n = listeners_.size();
        if (n <= kLocal) std::copy(listeners_.begin(), listeners_.end(), local);
        else heap = listeners_, copy = heap.data();
        for (size_t i = 0; i < n; ++i)
            if (std::find(listeners_.begin(), listeners_.end(), copy[i]) != listeners_.end()) f(*copy[i]);
    }
    std::vector<AdListener*> listeners_;
};

}  // namespace engine
