#include "scenes/MenuData.h"

#include <algorithm>

#include "engine/Game.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "match/MatchSceneData.h"

namespace runchase {

namespace {

std::string Str(const nlohmann::json& j, const char* key, const std::string& def) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : def;
}

std::vector<std::string> Names(const nlohmann::json& j, const char* key) {
    std::vector<std::string> out;
    auto it = j.find(key);
    if (it == j.end() || !it->is_array()) return out;
    for (const auto& v : *it)
        if (v.is_string()) out.push_back(v.get<std::string>());
    return out;
}

std::vector<TEAM_IDS> Range(int from, int to) {
    std::vector<TEAM_IDS> out;
    for (int i = from; i < to; ++i) out.push_back(TEAM_IDS(i));
    return out;
}

}  // namespace

std::vector<TEAM_IDS> MenuData::Teams(const std::vector<std::string>& ids) {
    std::vector<TEAM_IDS> out;
    for (const std::string& id : ids) {
        TEAM_IDS team = TEAM_IDS::NONE;
        for (int i = 0; i < TeamData::kTeamCount; ++i)
            if (TeamData::TeamIdName(TEAM_IDS(i)) == id) team = TEAM_IDS(i);
        if (team == TEAM_IDS::NONE) engine::Log::Warning("Menu data: no team named \"" + id + "\"");
        else out.push_back(team);
    }
    return out;
}

void MenuData::StartApart(const std::vector<TEAM_IDS>& user, std::vector<TEAM_IDS>& opp) {
    if (!user.empty() && opp.size() > 1 && opp.front() == user.front()) std::rotate(opp.begin(), opp.begin() + 1, opp.end());
}

MenuData MenuData::Load() {
    MenuData d;
    const std::string path = engine::Game::Current().platform().Root() + "/data/menu/menu.json";
    nlohmann::json j = nlohmann::json::object();
    if (auto text = engine::Platform::ReadAllText(path)) j = MatchSceneData::Parse(*text, path);
    else engine::Log::Warning("Menu data not found, using defaults: " + path);
    MatchSceneData::Read(j, "SplashTime", d.splashTime);
    d.splashTime = std::clamp(d.splashTime, 0.0f, 10.0f);
    d.moreGamesAddress = Str(j, "MoreGamesAddress", "https://example.org/runchase/more-games");
    d.privacyAddress = Str(j, "PrivacyAddress", "https://example.org/runchase/privacy");
    d.rateAddressPrefix = Str(j, "RateAddressPrefix", d.rateAddressPrefix);
    d.infoText = Str(j, "InfoText", "Swipe to bat, tap RUN to run.\nScore the runs before the balls run out.");
    d.exitText = Str(j, "ExitText", "Leave the game?");
    d.offerText = Str(j, "OfferText", "Watch a video for a free power-up!");
    d.rewardText = Str(j, "RewardText", "You got a free power-up!");
    d.retryText = Str(j, "RetryText", "Watch a video to play this match again.");
    d.nationalUser = Teams(Names(j, "NationalUserTeams"));
    d.nationalOpp = Teams(Names(j, "NationalOppTeams"));
    d.franchiseUser = Teams(Names(j, "FranchiseUserTeams"));
    d.franchiseOpp = Teams(Names(j, "FranchiseOppTeams"));
    const int firstNational = int(TEAM_IDS::INDIA);
    if (d.nationalUser.empty()) d.nationalUser = Range(firstNational, TeamData::kTeamCount);
    if (d.nationalOpp.empty()) d.nationalOpp = d.nationalUser;
    if (d.franchiseUser.empty()) d.franchiseUser = Range(0, firstNational);
    if (d.franchiseOpp.empty()) d.franchiseOpp = d.franchiseUser;
    StartApart(d.nationalUser, d.nationalOpp);
    StartApart(d.franchiseUser, d.franchiseOpp);
    return d;
}

}  // namespace runchase
