#include "app/screens/HUDFooter.h"

#include "engine/scene/Image.h"
#include "engine/scene/Text.h"
#include "progression/ChallengeManager.h"
#include "progression/TeamData.h"

std::string HUDFooter::ScoreText(const ChallengeDataBundle& c) {
    return std::to_string(c.currentRun) + "/" + std::to_string(c.currentWicket);
}

std::string HUDFooter::OverText(const ChallengeDataBundle& c) {
    return std::to_string(c.currentBall / 6) + "." + std::to_string(c.currentBall % 6);
}

void HUDFooter::Start() {
    if (Logo) Logo->setPicture(TeamData::GetLogo(ChallengeManager::GetInstance()->GetBattingTeamID()));
    UpdateResult();
}

void HUDFooter::UpdateResult() {
    const ChallengeManager& challenges = *ChallengeManager::GetInstance();
    const ChallengeDataBundle c = challenges.CurrentChallenge();
    if (Score) Score->text = ScoreText(c);
    if (Over) Over->text = OverText(c);
    if (InfoString) InfoString->text = challenges.GetChallengeString();
}
