#pragma once
// The knock-out bracket of the season loaded: the first qualifier, the eliminator, the second
// qualifier and the final, in that order.
#include <vector>

#include "engine/scene/Component.h"

class FinalsRow;

class TournamentFinalsPanel : public engine::ComponentOf<TournamentFinalsPanel> {
public:
    uint8_t UsedHooks() const override { return 0; }
    std::vector<FinalsRow*> DisplayRows;  // Q1, E1, Q2, final

    // Shows the tournament's four knock-out pairs.
    void SetFinalsData();
};
