#pragma once
// One team button of the menu's team lists: the team's logo, tinted grey unless selected, with a
// glow behind it while selected.
#include "engine/scene/Component.h"
#include "progression/TeamData.h"

namespace engine {
class Image;
class Node;
}  // namespace engine

class LogoIconSelection : public engine::ComponentOf<LogoIconSelection> {
public:
    uint8_t UsedHooks() const override { return 0; }
    engine::Node* SelectionGlow = nullptr;
    engine::Image* LogoBtn = nullptr;
    TEAM_IDS ThisTeam = TEAM_IDS::NONE;

    void SetSelected(bool select);
    bool isSelected() const { return selected; }

private:
    bool selected = false;
};
