/*
 * Flips a power-up button between selected and unselected and writes its count label, skipping the
 * tick or label when its pointer is null.
 */
#include "progression/PowerUpStandIn.h"

#include "engine/core/Color.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"

void PowerUpStandIn::Button::ToggleSelecton() {
    isSelected = !isSelected;
    if (Tick) Tick->SetActive(isSelected);
    if (CountText) CountText->color = isSelected ? engine::Color{0, 1, 0, 1} : engine::Color::White();
}

void PowerUpStandIn::Button::SetElementData(int count) {
    if (CountText) CountText->text = "x" + std::to_string(count);
}
