/*
 * Keeps a team button's selected flag, glow and logo tint in step through one setter.
 */
#include "app/screens/LogoIconSelection.h"

#include "engine/scene/Image.h"
#include "engine/scene/Node.h"

void LogoIconSelection::SetSelected(bool select) {
    selected = select;
    if (SelectionGlow) SelectionGlow->SetActive(select);
    if (LogoBtn) LogoBtn->color = select ? engine::Color(1, 1, 1, 1) : engine::Color(0.5f, 0.5f, 0.5f, 1);
}
