#include "scenes/ReplayOverlay.h"

#include "actors/BallResult.h"
#include "app/screens/InstantReplay.h"
#include "engine/scene/Button.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "match/GamePlayController.h"

namespace runchase {

namespace {

engine::Text* Label(engine::Node* parent, const char* name, const char* text, float size, engine::Vec2 at) {
    engine::Node* n = parent->CreateChild(name);
    n->localPosition = {at.x, at.y, 0};
    auto* label = n->AddComponent<engine::Text>(text, size);
    label->bold = true;
    label->outline = 3;
    return label;
}

// A dark rounded panel that is a button, with a label on it.
engine::Button* PanelButton(engine::Node* parent, const char* name, const char* text, engine::Vec2 at,
                            engine::Vec2 size, engine::Text** labelOut = nullptr) {
    engine::Node* n = parent->CreateChild(name);
    n->localPosition = {at.x, at.y, 0};
    auto* image = n->AddComponent<engine::Image>("ui_panel");
    image->setSize(size);
    image->color = engine::Color(0.08f, 0.1f, 0.18f, 0.85f);
    auto* button = n->AddComponent<engine::Button>();
    button->size = size;
    engine::Text* label = Label(n, "Label", text, size.y * 0.48f, {});
    if (labelOut) *labelOut = label;
    return button;
}

}  // namespace

void BuildReplayOverlay(InstantReplay* replay, engine::Node* canvas, engine::Node* resultNode, engine::Node* pauseMenu,
                        GamePlayController* ctrl, BallResult* result) {
    replay->Controller = ctrl;
    replay->Result = result;
    replay->Field = ctrl->FieldGround;

    // A tap anywhere while the replay plays skips it (and reaches nothing below).
    engine::Node* overlay = canvas->CreateChild("InstantReplayOverlay");
    auto* shade = overlay->AddComponent<engine::Image>("ui_white");
    shade->setSize({540, 960});
    shade->color = engine::Color(0, 0, 0, 0);
    shade->raycastTarget = true;
    auto* skip = overlay->AddComponent<engine::Button>();
    skip->size = {540, 960};
    skip->pressedScale = 1;
    skip->onClick = [replay] { replay->Skip(); };
    engine::Text* tag = Label(overlay, "ReplayTag", "REPLAY", 40, {0, 300});
    tag->color = engine::Color(1.0f, 0.85f, 0.2f, 1);
    Label(overlay, "ReplaySkipHint", "tap to skip", 20, {0, 262})->color = engine::Color(1, 1, 1, 0.8f);
    engine::Node* badge = overlay->CreateChild("ReplayTiming");
    badge->localPosition = {0, 200, 0};
    replay->TimingBadge = badge->AddComponent<engine::Image>("timing_perfect");
    badge->SetActive(false);
    overlay->SetActive(false);
    replay->Overlay = overlay;

    // On the result banner, to its right, clear of the icon and of a six's distance.
    engine::Button* again = PanelButton(resultNode, "ReplayButton", "Replay", {175, -110}, {130, 50});
    again->onClick = [replay] { replay->Request(); };
    again->node()->SetActive(false);
    replay->ReplayButton = again->node();

    // In the pause menu, under the sound and commentary switches.
    if (pauseMenu) {
        engine::Text* label = nullptr;
        engine::Button* toggle = PanelButton(pauseMenu, "BtnAutoReplay", "REPLAYS ON", {0, -113}, {240, 44}, &label);
        toggle->onClick = [replay] { replay->ToggleAuto(); };
        replay->AutoToggleLabel = label;
    }

    // Every ball's result display ends through the replay, which may show the ball again first.
    replay->Track();
    result->endBallCycle = [replay, ctrl] { replay->OnResultDisplayEnd([ctrl] { ctrl->EndBallCycle(); }); };
}

}  // namespace runchase
