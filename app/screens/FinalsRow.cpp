#include "app/screens/FinalsRow.h"

#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"

void FinalsRow::Init() {
    for (engine::Image* logo : {Team1Logo, Team2Logo})
        if (logo) logo->node()->SetActive(false);
    for (engine::Text* name : {Team1Name, Team2Name})
        if (name) name->text = UNDECIDED;
}

void FinalsRow::SetTeams(TEAM_IDS t1, TEAM_IDS t2) {
    // A slot with no team shows as undecided: a season reset or of another team must not show the
    // pairs of the season the row last showed.
    auto side = [](TEAM_IDS team, engine::Image* logo, engine::Text* name) {
        if (!TeamData::IsTeam(team)) {
            if (logo) logo->node()->SetActive(false);
            if (name) name->text = UNDECIDED;
            return;
        }
        if (logo) {
            logo->setPicture(TeamData::GetLogo(team));
            logo->node()->SetActive(true);
        }
        if (name) name->text = TeamData::TeamFullNameList[size_t(team)];
    };
    side(t1, Team1Logo, Team1Name);
    side(t2, Team2Logo, Team2Name);
}
