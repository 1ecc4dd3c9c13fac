/*
 * Reads the menu's settings from a JSON file and turns its team names into team ids. Load takes
 * the keys one after another, TeamList checks each team list while converting it, and StartApart
 * then settles which teams the two lists of a tab open on.
 */
#include "scenes/MenuData.h"

#include <algorithm>

#include "engine/platform/DataFile.h"

namespace runchase {

namespace {

// The teams of a list, each named once and each of its tab's league.
std::vector<TEAM_IDS> TeamList(const engine::DataFile& f, const char* key, bool national) {
    const engine::DataValue list = f[key];
    const size_t n = list.Array(1, size_t(TeamData::kTeamCount));
    std::vector<TEAM_IDS> out;
    for (size_t i = 0; i < n; ++i) {
        const std::string name = list[i].Text(64);
        const std::vector<TEAM_IDS> team = MenuData::Teams({name});
        // Teams drops unknown names, so an empty result for this single name means it is unknown.
        // Fail must not return, because the next line reads team[0].
        if (team.empty()) list[i].Fail("no team is named \"" + name + "\"");
        // The order of TEAM_IDS matters here: INDIA and the ids after it count as national, the
        // ids before it as franchise.
        if ((int(team[0]) >= int(TEAM_IDS::INDIA)) != national)
            list[i].Fail(name + (national ? " is not a national team" : " is not a franchise team"));
        if (std::find(out.begin(), out.end(), team[0]) != out.end()) list[i].Fail(name + " is in the list twice");
        out.push_back(team[0]);
    }
    return out;
}

}  // namespace

std::vector<TEAM_IDS> MenuData::Teams(const std::vector<std::string>& ids) {
    std::vector<TEAM_IDS> out;
    for (const std::string& id : ids) {
        TEAM_IDS team = TEAM_IDS::NONE;
        for (int i = 0; i < TeamData::kTeamCount; ++i)
            if (TeamData::TeamIdName(TEAM_IDS(i)) == id) team = TEAM_IDS(i);
        if (team != TEAM_IDS::NONE) out.push_back(team);
    }
    return out;
}

// Turns {A, B, C} into {B, C, A} when the user's list also starts with A. One turn is enough
// because a loaded list holds no team twice. A list of one team has no other to offer and stays as
// it is.
void MenuData::StartApart(const std::vector<TEAM_IDS>& user, std::vector<TEAM_IDS>& opp) {
    if (!user.empty() && opp.size() > 1 && opp.front() == user.front())
        std::rotate(opp.begin(), opp.begin() + 1, opp.end());
}

MenuData MenuData::Load() {
    const engine::DataFile f = engine::DataFile::Load("menu/menu.json");
    MenuData d;
    d.splashTime = f["SplashTime"].Float(0, 10);
    // Addresses and texts of the boxes: short enough for a line or a box, never a whole file.
    d.moreGamesAddress = f["MoreGamesAddress"].Text(1024);
    d.privacyAddress = f["PrivacyAddress"].Text(1024);
    d.rateAddressPrefix = f["RateAddressPrefix"].Text(1024);
    d.infoText = f["InfoText"].Text(4096);
    d.exitText = f["ExitText"].Text(1024);
    d.offerText = f["OfferText"].Text(1024);
    d.rewardText = f["RewardText"].Text(1024);
    d.retryText = f["RetryText"].Text(1024);
    d.nationalUser = TeamList(f, "NationalUserTeams", true);
    d.nationalOpp = TeamList(f, "NationalOppTeams", true);
    d.franchiseUser = TeamList(f, "FranchiseUserTeams", false);
    d.franchiseOpp = TeamList(f, "FranchiseOppTeams", false);
    StartApart(d.nationalUser, d.nationalOpp);
    StartApart(d.franchiseUser, d.franchiseOpp);
    return d;
}

}  // namespace runchase
