/*
 * Tracks which power-ups are chosen for a match and shows them in the HUD slots. SelectedList is
 * the shared state: clicks add and remove entries, UpdatePowerUpUsed spends them and lights a slot
 * for each, and CheckActive answers from it during play. Setup has to run first, since clicks are
 * matched against the elements it collects. The list and the elements' ticks must change together.
 */
#include "app/screens/MatchPowerUpSelect.h"

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "app/screens/PowerUpSelectElement.h"
#include "engine/Game.h"
#include "engine/core/EventLog.h"
#include "engine/core/Log.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"

void MatchPowerUpSelect::Setup() {
    PwElementList.clear();
    if (PwScrollContent) PwScrollContent->GetComponentsInChildren(PwElementList, true);
    SelectedList.clear();
    SelectedList.reserve(PowerUpData::KIND_COUNT);
    for (engine::Image* slot : PwHudSlots)
        if (slot) slot->node()->SetActive(false);
}

void MatchPowerUpSelect::OnPowerUpClick(int id) {
    const PW_ID pwid = PW_ID(id);
    if (PowerUpData::GetInstance()->GetPowerUpCount(pwid) == 0) return;
    auto it = std::find_if(PwElementList.begin(), PwElementList.end(),
                           [pwid](const PowerUpSelectElement* e) { return e->PowerUpID == pwid; });
    if (it == PwElementList.end()) return;
    PowerUpSelectElement* element = *it;
    element->ToggleSelecton();
    if (element->Selected()) {
        // Removes any other grade already chosen before this one is added, so a group never has
        // two grades selected through clicks.
        CheckGroupSelection(pwid);
        SelectedList.push_back(element->PowerUpID);
    } else {
        std::erase(SelectedList, element->PowerUpID);
    }
}

void MatchPowerUpSelect::CheckGroupSelection(PW_ID pwid) {
    for (PW_ID other : PowerUpData::OtherGrades(pwid)) {
        if (other == PW_ID::NONE) continue;
        auto it = std::find(SelectedList.begin(), SelectedList.end(), other);
        if (it == SelectedList.end()) continue;
        SelectedList.erase(it);
        // Deselecting works by toggling, so it is done only for a grade just found in the list; an
        // unselected element would be switched on instead.
        DeSelectElement(other);
    }
}

void MatchPowerUpSelect::DeSelectElement(PW_ID pwid) {
    for (PowerUpSelectElement* e : PwElementList) {
        if (e->PowerUpID != pwid) continue;
        e->ToggleSelecton();
        return;
    }
}

void MatchPowerUpSelect::UpdatePowerUpUsed() {
    PowerUpData* data = PowerUpData::GetInstance();
    nlohmann::json kinds = nlohmann::json::array();
    // A copy, because EnableHudShow may append to SelectedList, which could invalidate a loop
    // running over it.
    const std::vector<PW_ID> chosen = SelectedList;
    for (PW_ID pwid : chosen) {
        data->UsedPowerUp(pwid);
        EnableHudShow(pwid);
        kinds.push_back(PowerUpData::Name(pwid));
    }
    game().events().Emit("powerups_used", {{"kinds", kinds}});
}

void MatchPowerUpSelect::EnableHudShow(PW_ID pwid) {
    for (engine::Image* slot : PwHudSlots) {
        // Takes the first free slot; if none is free, the power-up gets no icon but still counts
        // as selected.
        if (!slot || slot->node()->ActiveSelf()) continue;
        slot->node()->SetActive(true);
        if (PowerUpData::IsKind(pwid)) slot->setPicture(PW_Icons[size_t(pwid)]);
        slot->SetNativeSize();
        break;
    }
    // Adds only what is missing, so the list holds no duplicates when called for an entry already
    // chosen.
    if (std::find(SelectedList.begin(), SelectedList.end(), pwid) == SelectedList.end()) SelectedList.push_back(pwid);
}

void MatchPowerUpSelect::HudShowDisableLast() {
    // Searches from the end: with the first two slots lit, the second goes dark and the first
    // stays.
    for (auto it = PwHudSlots.rbegin(); it != PwHudSlots.rend(); ++it) {
        if (!*it || !(*it)->node()->ActiveSelf()) continue;
        (*it)->node()->SetActive(false);
        break;
    }
    std::erase(SelectedList, PW_ID::SUPER_SHOT);
}

bool MatchPowerUpSelect::CheckActive(PW_ID pwid) const {
    const bool active = std::find(SelectedList.begin(), SelectedList.end(), pwid) != SelectedList.end();
    // Asked several times a tick during a shot: a debug line, formatted only when debug is on.
    RUNCHASE_LOG_DEBUG(std::string("Active ") + PowerUpData::Name(pwid) + " : " + (active ? "True" : "False"));
    return active;
}
