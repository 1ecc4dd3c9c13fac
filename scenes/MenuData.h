#pragma once
// The values of data/menu/menu.json. Every key is required and checked; the start-up check reads the
// file once before the game starts, so a damaged one never reaches the menus.
#include <string>
#include <vector>

#include "progression/TeamData.h"

namespace runchase {

struct MenuData {
    float splashTime = 1.0f;
    std::string moreGamesAddress, privacyAddress, rateAddressPrefix = "market://details?id=";
    std::string infoText, exitText, offerText, rewardText, retryText;
    std::vector<TEAM_IDS> nationalUser, nationalOpp, franchiseUser, franchiseOpp;

    // Reads data/menu/menu.json; engine::DataError naming the key when a value is missing or damaged.
    static MenuData Load();
    // `ids` as teams; unknown names are dropped. Two lists of one tab that would start on the same
    // team get the opponent list turned by one.
    static std::vector<TEAM_IDS> Teams(const std::vector<std::string>& ids);
    static void StartApart(const std::vector<TEAM_IDS>& user, std::vector<TEAM_IDS>& opp);
};

}  // namespace runchase
