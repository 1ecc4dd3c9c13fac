/*
 * Opens and closes a pop-up by its node's active flag, or through its PopupTransform when it has
 * one. Open and Close ask IsOpen first, so a repeated call changes nothing and logs nothing.
 */
#include "app/screens/MenuPopups.h"

#include "app/ui/PopupTransform.h"
#include "engine/Game.h"
#include "engine/core/EventLog.h"
#include "engine/scene/Node.h"

// Pop-ups with their motion tell the event log themselves; plain boxes are told here.
void MenuPopups::Open(engine::Node* popup) {
    if (!popup || IsOpen(popup)) return;
    if (auto* motion = popup->GetComponent<PopupTransform>(); motion && popup->ActiveSelf()) {
        motion->ShowPopup();  // on its way out: it rises again
        return;
    }
    popup->SetActive(true);
    if (!popup->GetComponent<PopupTransform>())
        engine::Game::Current().events().Emit("popup", {{"name", popup->name}, {"shown", true}});
}

void MenuPopups::Close(engine::Node* popup) {
    if (!popup || !IsOpen(popup)) return;
    if (auto* motion = popup->GetComponent<PopupTransform>()) {
        motion->OnClosePopUp();
        return;
    }
    popup->SetActive(false);
    engine::Game::Current().events().Emit("popup", {{"name", popup->name}, {"shown", false}});
}

bool MenuPopups::IsOpen(const engine::Node* popup) {
    if (!popup || !popup->ActiveSelf()) return false;
    const auto* motion = popup->GetComponent<PopupTransform>();
    // A plain box is open while active. With a motion, a node still active but falling away counts
    // as closed, so Open can turn it round.
    return !motion || motion->IsOpen();
}
