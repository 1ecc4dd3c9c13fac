#include "app/screens/MenuPopups.h"

#include "engine/Game.h"
#include "engine/core/EventLog.h"
#include "engine/scene/Node.h"

void MenuPopups::Open(engine::Node* popup) {
    if (!popup || IsOpen(popup)) return;
    popup->SetActive(true);
    engine::Game::Current().events().Emit("popup", {{"name", popup->name}, {"shown", true}});
}

void MenuPopups::Close(engine::Node* popup) {
    if (!popup || !IsOpen(popup)) return;
    popup->SetActive(false);
    engine::Game::Current().events().Emit("popup", {{"name", popup->name}, {"shown", false}});
}

bool MenuPopups::IsOpen(const engine::Node* popup) { return popup && popup->ActiveSelf(); }
