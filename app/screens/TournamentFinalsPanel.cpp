/*
 * Hands the tournament's knock-out pairs to the display rows by position, so the array here must
 * keep the rows' order; null rows and rows past the fourth are skipped.
 */
#include "app/screens/TournamentFinalsPanel.h"

#include "app/screens/FinalsRow.h"
#include "progression/IPLTournament.h"

void TournamentFinalsPanel::SetFinalsData() {
    const IPLTournament* t = IPLTournament::GetInstance();
    const IPLTournament::Pair* pairs[] = {&t->Q1Teams, &t->E1Teams, &t->Q2Teams, &t->FinalTeams};
    for (size_t i = 0; i < DisplayRows.size() && i < 4; ++i)
        if (DisplayRows[i]) DisplayRows[i]->SetTeams((*pairs[i])[0], (*pairs[i])[1]);
}
