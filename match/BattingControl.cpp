/*
 * Holds the selected shot type and turns a swipe into a stroke by the match controller's current
 * batsman. Button clicks change the type and its picture together, and PlayShot reads the type
 * when the swipe arrives. The button is hidden in Awake, shown by the controller's Start and by
 * Reset, and hidden again by the controller on contact.
 */
#include "match/BattingControl.h"

#include "engine/Game.h"
#include "engine/core/EventLog.h"
#include "engine/scene/Button.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "match/BatsmanManager.h"
#include "match/GamePlayController.h"
#include "match/MovementControl.h"
#include "match/SwipeControl.h"

void BattingControl::Awake() {
    curShotType = SHOT_TYPE::LOFTED;
    if (SwipwBatting) SwipwBatting->Reset();
    SetUIControlState(false);
}

void BattingControl::Start() {
    if (ShotTypeButton) ShotTypeButton->onClick = [this] { SetShotButtonStateSwitch(); };
    switch (curShotType) {
        case SHOT_TYPE::LOFTED: ShowButtonPicture(LoftSprite); break;
        case SHOT_TYPE::GROUNDED: ShowButtonPicture(GroundSprite); break;
        case SHOT_TYPE::DEFENSIVE: ShowButtonPicture(DefenseSprite); break;
    }
    if (Rbtw) Rbtw->SetActive(false);
}

void BattingControl::ShowButtonPicture(const std::string& picture) {
    if (!ShotTypeButton) return;
    if (auto* image = ShotTypeButton->node()->GetComponent<engine::Image>()) image->setPicture(picture);
}

// Steps 0 -> 2 -> 1 -> 0 in enum values, so adding one to the value would give a different order.
void BattingControl::SetShotButtonStateSwitch() {
    switch (curShotType) {
        case SHOT_TYPE::LOFTED:
            curShotType = SHOT_TYPE::DEFENSIVE;
            ShowButtonPicture(DefenseSprite);
            break;
        case SHOT_TYPE::DEFENSIVE:
            curShotType = SHOT_TYPE::GROUNDED;
            ShowButtonPicture(GroundSprite);
            break;
        case SHOT_TYPE::GROUNDED:
            curShotType = SHOT_TYPE::LOFTED;
            ShowButtonPicture(LoftSprite);
            break;
    }
}

void BattingControl::SetUIControlState(bool visible) {
    if (ShotTypeButton) ShotTypeButton->node()->SetActive(visible);
}

namespace {
// Looked up on each call, since the controller sets its instance in Awake and clears it when
// destroyed; null means no controller or no batsman.
BatsmanManager* Striker() {
    GamePlayController* ctrl = GamePlayController::GetInstance();
    return ctrl ? ctrl->Batsman : nullptr;
}
}  // namespace

void BattingControl::PlayShot(float degree, double startTime) {
    BatsmanManager* b = Striker();
    if (!b) return;
    b->PlayShotAnim(curShotType, degree, startTime);
    // Indexed by the enum's value, so the names must stay in the order of SHOT_TYPE.
    static const char* const types[] = {"LOFTED", "GROUNDED", "DEFENSIVE"};
    game().events().Emit("shot", {{"shotType", types[int(curShotType)]},
                                  {"animId", BatsmanManager::AnimIdName(b->CurrentAnimId())},
                                  {"angle", degree},
                                  {"length", SwipwBatting ? SwipwBatting->SwipeDistance() : 0.0f}});
}

// Leaves curShotType alone, so the player's choice carries over to the next ball.
void BattingControl::Reset() {
    SetUIControlState(true);
    if (ResetRbtw) ResetRbtw();
    if (MoveBatsman) MoveBatsman->Reset();
}

bool BattingControl::BatsmanPlayingShot() const {
    const BatsmanManager* b = Striker();
    return b && b->isPlayingShot();
}

engine::Vec3 BattingControl::BatsmanPosition() const {
    const BatsmanManager* b = Striker();
    return b ? b->GetBatsmanPosition() : engine::Vec3{};
}

void BattingControl::MoveBatsmanTo(float x) {
    if (BatsmanManager* b = Striker()) b->MoveBatsman(x);
}
