/*
 * Keeps one element's selected flag in step with its tick and label colour; Setup resets all three
 * and takes the count from PowerUpData.
 */
#include "app/screens/PowerUpSelectElement.h"

#include <string>

#include "engine/core/Color.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"

void PowerUpSelectElement::Setup() {
    isSelected = false;
    if (Tick) Tick->SetActive(false);
    if (CountText) CountText->color = engine::Color::White();
    SetElementData(PowerUpData::GetInstance()->GetPowerUpCount(PowerUpID));
}

void PowerUpSelectElement::ToggleSelecton() {
    isSelected = !isSelected;
    if (Tick) Tick->SetActive(isSelected);
    if (CountText) CountText->color = isSelected ? engine::Color{0, 1, 0, 1} : engine::Color::White();
}

void PowerUpSelectElement::SetElementData(int count) {
    // Changes the text alone, so the colour set by the selection stays.
    if (CountText) CountText->text = "x" + std::to_string(count);
}
