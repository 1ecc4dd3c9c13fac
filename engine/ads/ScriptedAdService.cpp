/*
 * Plays a whole ad inside one Show call: start and finish are told before it returns, with the
 * outcome looked up from what was set beforehand.
 */
#include "engine/ads/ScriptedAdService.h"

namespace engine {

void ScriptedAdService::Show(const std::string& placement) {
    // Refused shows count too.
    ++shows_[placement];
    if (!IsReady(placement)) {
        Tell([&](AdListener& l) { l.OnAdFinish(placement, ShowResult::Failed); });
        return;
    }
    // The result is copied before listeners run, so a SetResult made in OnAdStart counts from the
    // next show.
    auto it = results_.find(placement);
    ShowResult result = it == results_.end() ? ShowResult::Finished : it->second;
    Tell([&](AdListener& l) { l.OnAdStart(placement); });
    Tell([&](AdListener& l) { l.OnAdFinish(placement, result); });
}

void ScriptedAdService::SetReady(const std::string& placement, bool ready) {
    bool was = IsReady(placement);
    ready_[placement] = ready;
    // Setting true twice reports ready once.
    if (ready && !was) Tell([&](AdListener& l) { l.OnAdReady(placement); });
}

void ScriptedAdService::FailWith(const std::string& message) {
    Tell([&](AdListener& l) { l.OnAdError(message); });
}

}  // namespace engine
