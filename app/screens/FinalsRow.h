#pragma once
// One match of the knock-out bracket: two teams, each a logo and a name; "Not yet decided" and no
// logo until the team is known. A side keeps the team it once showed.
#include "engine/scene/Component.h"
#include "progression/TeamData.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class FinalsRow : public engine::ComponentOf<FinalsRow> {
public:
    static constexpr const char* UNDECIDED = "Not yet decided";

    uint8_t UsedHooks() const override { return 0; }
    engine::Image* Team1Logo = nullptr;
    engine::Image* Team2Logo = nullptr;
    engine::Text* Team1Name = nullptr;
    engine::Text* Team2Name = nullptr;

    // At creation: both logos hidden, both names "Not yet decided".
    void Init();
    // Shows each side's team; a side whose team is NONE shows "Not yet decided" and no logo.
    void SetTeams(TEAM_IDS t1, TEAM_IDS t2);
};
