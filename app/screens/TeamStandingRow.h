#pragma once
// One row of the league table: the team's name, matches played, won and lost, points and run rate.
#include <string>

#include "engine/scene/Component.h"
#include "progression/TeamData.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class TeamStandingRow : public engine::ComponentOf<TeamStandingRow> {
public:
    uint8_t UsedHooks() const override { return 0; }
    engine::Text* TeamName = nullptr;
    engine::Text* MatchPlayed = nullptr;
    engine::Text* MatchWon = nullptr;
    engine::Text* MatchLost = nullptr;
    engine::Text* TotalPoint = nullptr;
    engine::Text* RunRate = nullptr;
    engine::Image* Highlight = nullptr;  // the band behind the player's own team

    // Fills the row; `team` is a full name, `rr` is shown cut toward zero to two decimals.
    void SetData(const std::string& team, int played, int won, int lost, int point, float rr);
    // Marks the row as the player's team (or not).
    void SetHighlighted(bool on);
    // The team of the row (read from its name); qualified because the accessor shares the type's name.
    ::TEAM_IDS TEAM_IDS() const { return team_id; }

    // rr cut toward zero to two decimals, in the shortest decimal form: 1.256 -> "1.25",
    // 2 -> "2", -0.504 -> "-0.5", -1.005 -> "-1".
    static std::string RunRateText(float rr);
    // The same figure as a whole number of hundredths (1.256 -> 125, -1.005 -> -100).
    static long long RunRateHundredths(float rr);

private:
    ::TEAM_IDS team_id = ::TEAM_IDS::NONE;
};
