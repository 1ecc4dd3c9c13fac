/*
 * Turns the active challenge's record into footer labels. Start sets the logo and team name once
 * and then calls UpdateResult, which HUDManager calls again after booking or undoing a ball.
 */
#include "app/screens/HUDFooter.h"

#include "engine/scene/Image.h"
#include "engine/scene/Text.h"
#include "progression/ChallengeManager.h"
#include "progression/TeamData.h"

std::string HUDFooter::ScoreText(const ChallengeDataBundle& c) {
    return std::to_string(c.currentRun) + "/" + std::to_string(c.currentWicket);
}

// Six balls make an over: 22 balls give "3.4" and 24 give "4.0".
std::string HUDFooter::OverText(const ChallengeDataBundle& c) {
    return std::to_string(c.currentBall / 6) + "." + std::to_string(c.currentBall % 6);
}

// Once a line grows too long, its last space becomes the break, so the text keeps its length: "to
// win now" at 6 becomes "to win" and "now". A word longer than the limit stays whole.
std::string HUDFooter::Wrapped(const std::string& text, int lineLength) {
    if (lineLength <= 0) return text;
    std::string out;
    size_t lineStart = 0, lastSpace = std::string::npos;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        if (text[i] == ' ') lastSpace = out.size() - 1;
        if (out.size() - lineStart > size_t(lineLength) && lastSpace != std::string::npos && lastSpace >= lineStart) {
            out[lastSpace] = '\n';
            lineStart = lastSpace + 1;
            lastSpace = std::string::npos;
        }
    }
    return out;
}

void HUDFooter::Start() {
    const TEAM_IDS team = ChallengeManager::GetInstance()->GetBattingTeamID();
    if (Logo) Logo->setPicture(TeamData::GetLogo(team));
    if (TeamName) TeamName->text = TeamData::IsTeam(team) ? TeamData::TeamShortNameList[size_t(team)] : std::string();
    UpdateResult();
}

void HUDFooter::UpdateResult() {
    const ChallengeManager& challenges = *ChallengeManager::GetInstance();
    const ChallengeDataBundle c = challenges.CurrentChallenge();
    if (Score) Score->text = ScoreText(c);
    if (Over) Over->text = OverText(c);
    if (InfoString) InfoString->text = Wrapped(challenges.GetChallengeString(), InfoLineLength);
}
