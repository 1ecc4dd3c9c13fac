#pragma once
// The tournament team choice: a national and a franchise tab, each with its list of eight teams; the
// chosen team's logo, name and batting and bowling strength bars; back to the home screen, or play
// to start (or resume) the season of the chosen team. The last team played is remembered across
// runs and chosen again when the screen is first shown.
#include <cstdint>

#include "engine/scene/Component.h"
#include "progression/TeamData.h"

namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine
class TournamentTeamSelect;

class ManagerScreenTSelect : public engine::Component {
public:
    uint8_t UsedHooks() const override { return 0; }
    TournamentTeamSelect* InternationalPanel = nullptr;
    TournamentTeamSelect* IPLPanel = nullptr;
    engine::Node* InternationalHeadActive = nullptr;
    engine::Node* InternationalHeadBtn = nullptr;
    engine::Node* IPLHeadActive = nullptr;
    engine::Node* IPLHeadBtn = nullptr;
    engine::Image* SelectedUserLogo = nullptr;
    engine::Text* SelectedUserName = nullptr;
    engine::Image* BarBat = nullptr;
    engine::Image* BarBowl = nullptr;
    int32_t lastSelectedTeam = -1;

    // First shown: the national tab, then the remembered team (and its tab) when there is one.
    void Start() override;
    void OnIPLHead();
    void OnInternationalHead();
    void OnBack();
    void OnPlay();
    // Shows the selected team of the tab shown: logo, full name and the two strength bars.
    void SelectTeamData();
    // The list of the tab shown (national when its panel is shown).
    TournamentTeamSelect* ShownPanel() const;

private:
    void ShowTab(bool national);
};
