/*
 * Fills the labels a row has and builds the run rate text from whole hundredths, so that its
 * digits come from integer arithmetic.
 */
#include "app/screens/TeamStandingRow.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"

long long TeamStandingRow::RunRateHundredths(float rr) {
    // Scaled in float, as the figure is kept, so that 0.29 reads 0.29 and not 0.28.
    const float scaled = rr * 100.0f;
    // NaN and infinity count as 0; the clamp keeps the cast in range, since converting a float too
    // large for long long is undefined.
    if (!std::isfinite(scaled)) return 0;
    return static_cast<long long>(std::clamp(scaled, -1e12f, 1e12f));
}

std::string TeamStandingRow::RunRateText(float rr) {
    const long long cents = RunRateHundredths(rr);
    const long long a = std::llabs(cents);
    // The sign comes from the cut figure, so -0.004 gives 0 hundredths and reads "0", while -50
    // hundredths keeps its minus and reads "-0.5".
    std::string out = (cents < 0 ? "-" : "") + std::to_string(a / 100);
    const long long frac = a % 100;
    // A fraction of 50 gives ".5", 5 gives ".05" and 25 gives ".25".
    if (frac % 10 == 0 && frac != 0) out += "." + std::to_string(frac / 10);
    else if (frac != 0) out += (frac < 10 ? ".0" : ".") + std::to_string(frac);
    return out;
}

void TeamStandingRow::SetData(const std::string& team, int played, int won, int lost, int point, float rr) {
    if (TeamName) TeamName->text = team;
    if (MatchPlayed) MatchPlayed->text = std::to_string(played);
    if (MatchWon) MatchWon->text = std::to_string(won);
    if (MatchLost) MatchLost->text = std::to_string(lost);
    if (TotalPoint) TotalPoint->text = std::to_string(point);
    if (RunRate) RunRate->text = RunRateText(rr);
    team_id = TeamData::GetIdFromName(team);
}

void TeamStandingRow::SetHighlighted(bool on) {
    if (Highlight) Highlight->node()->SetActive(on);
}
