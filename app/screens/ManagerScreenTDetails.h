#pragma once
// The tournament status screen, rebuilt from the season each time it opens: the league table and
// the knock-out bracket as two tabs; while matches remain, the next match (both teams and the
// chase) with a play button; once the season is over, the winner and how far the player's team got,
// with a reset button that asks before it clears the season.
#include <string>

#include "engine/scene/Component.h"
#include "progression/IPLTournament.h"

namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine
class TournamentStandingPanel;
class TournamentFinalsPanel;

class ManagerScreenTDetails : public engine::Component {
public:
    uint8_t UsedHooks() const override { return 0; }
    TournamentStandingPanel* PointTable = nullptr;
    TournamentFinalsPanel* KnockOutTable = nullptr;
    engine::Node* PointsActive = nullptr;
    engine::Node* PointsBtn = nullptr;
    engine::Node* KOStageActive = nullptr;
    engine::Node* KOStageBtn = nullptr;
    engine::Node* TournamentComplete = nullptr;
    engine::Image* WinnerTeamLogo = nullptr;
    engine::Text* WinnerTeamName = nullptr;
    engine::Text* UserFinishState = nullptr;
    engine::Node* NextMatchInfo = nullptr;
    engine::Image* UserTeamLogo = nullptr;
    engine::Text* UserTeamName = nullptr;
    engine::Image* OppTeamLogo = nullptr;
    engine::Text* OppTeamName = nullptr;
    engine::Text* ChallengeString = nullptr;
    engine::Node* BtnEnter = nullptr;
    engine::Node* BtnReset = nullptr;
    engine::Node* ResetConfirmation = nullptr;  // a pop-up

    // At creation: the confirmation hidden, the league table shown.
    void Init();
    void OnPointTable();
    void OnKOState();
    void OnBack();
    void OnPlay();
    void OnReset();
    void OnResetConfirm();
    // Closes the confirmation without resetting.
    void OnResetCancel();
    // The back key closes the confirmation first, else acts as the back button.
    void OnBackKey();
    // The next match, or the outcome of a finished season; picks the tab to show.
    void SetNextChallenge();

    // The line under the winner: how far the player's team `shortName` got.
    static std::string FinishText(IPLTournament::FINISH_STATE state, const std::string& shortName);

private:
    void ShowTab(bool table);
};
