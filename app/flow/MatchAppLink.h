#pragma once
// The app's side of the match: plays the match's sounds and commentary through the game's sound
// player and commentary, looked up when a sound plays. The match scene puts one on its root and
// installs it as the controller's sound collaborator; it uninstalls itself when destroyed.
#include "engine/scene/Component.h"
#include "match/MatchCollaborators.h"

class GamePlayController;

// The match's sound collaborator.
class MatchAppLink : public engine::Component, public MatchSound {
public:
    // Makes this the controller's sound collaborator.
    void Install(GamePlayController* controller);

    void PlaySFX(SOUND_FILE_ID id) override;
    void PlayCommentry(COMMENTRY_ID id) override;

    uint8_t UsedHooks() const override { return 0; }
    void OnDestroy() override;

private:
    GamePlayController* installedOn_ = nullptr;
};
