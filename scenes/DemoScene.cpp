/*
 * Builds a small scene in which a figure idles in a loop and plays a shot when the button is
 * pressed. BuildDemoScene makes the nodes first, then hands the two flip-books and the caption to
 * a controller on the root, which is also their animation listener. A press runs PlayShot, which
 * swaps the idle loop for the shot; the end of the shot's cycle comes back through OnAnimCycleEnd,
 * which swaps them again.
 */
#include "scenes/DemoScene.h"

#include <memory>

#include "actors/AnimationManager.h"
#include "actors/FlipBook.h"
#include "app/audio/ButtonSound.h"
#include "app/audio/SoundHelper.h"
#include "engine/Game.h"
#include "engine/core/EventLog.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Button.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "scenes/FlipBooks.h"

namespace runchase {

namespace {

// Plays the idle loop, a shot on the button, and goes back to idle when the shot ends.
class DemoController : public engine::ComponentOf<DemoController>, public AnimEventListener {
public:
    // Filled in by BuildDemoScene: idle, shot and caption must be set before the controller is
    // used, while click may stay null.
    AnimationManager* idle = nullptr;
    AnimationManager* shot = nullptr;
    engine::Text* caption = nullptr;
    ButtonSound* click = nullptr;
    int shots = 0;

    void Start() override {
        idle->PlayAnim(true);
        SoundHelper::GetInstance()->PlayLoopSound(SOUND_FILE_ID::BG_MUSIC_MENU, true);
    }

    // The back key leaves the demo.
    void ReadInput() override {
        if (game().input().backPressed()) game().platform().Quit();
    }

    void PlayShot() {
        if (click) click->OnButtonClick();
        SoundHelper::GetInstance()->PlaySFX(SOUND_FILE_ID::SFX_BALL_HIT);
        // The direction is drawn only for the logged event; the shot that is played does not
        // depend on it.
        float direction = game().random().Range(-60.0f, 60.0f);
        ++shots;
        game().events().Emit("demo_shot", {{"shot", shots}, {"direction", direction}});
        caption->text = "Shot " + std::to_string(shots);
        // A shot without frames is still counted, logged and shown in the caption, but the idle
        // loop keeps running, since only the end of a shot's cycle would bring it back.
        if (shot->GetTotalFrameCount() == 0) return;
        idle->Reset();
        shot->PlayAnim(false);
    }

    // Both flip-books report here, so the end of an idle cycle has to be told apart and ignored.
    void OnAnimCycleEnd(AnimationManager* anim) override {
        if (anim == shot) {
            shot->Reset();
            idle->PlayAnim(true);
        }
    }
    void OnFrameEventTrigger(AnimationManager*, FrameManager*) override {}
};

}  // namespace

void BuildDemoScene(engine::Node* root) {
    engine::Node* field = root->CreateChild("Field");
    field->AddComponent<engine::Image>("demo_field");

    // Both flip-books share this one material, so the figure keeps the same kit when they swap.
    auto kit = std::make_shared<engine::Material>();
    kit->name = "DemoKit";
    kit->hasTrim = true;
    kit->trim = *engine::Color::Parse("#F2C230");
    const engine::Color kitColour = *engine::Color::Parse("#3A2A7A");

    engine::Node* figure = root->CreateChild("Batsman");
    figure->localPosition = {0, -170, 0};
    figure->localScale = {1.6f, 1.6f, 1};
    AnimationManager* idle = BuildFlipBook(figure, "Idle", FlipBookFrames("demo_batsman_idle"));
    AnimationManager* shot = BuildFlipBook(figure, "Shot", FlipBookFrames("demo_batsman_shot"));

    engine::Node* title = root->CreateChild("Title");
    title->localPosition = {0, 380, 0};
    auto* titleText = title->AddComponent<engine::Text>("Run Chase", 64);
    titleText->bold = true;
    titleText->outline = 3;
    engine::Node* sub = root->CreateChild("Caption");
    sub->localPosition = {0, 310, 0};
    auto* caption = sub->AddComponent<engine::Text>("Tap the button to play a shot", 28);
    caption->outline = 2;

    engine::Node* button = root->CreateChild("ShotButton");
    button->localPosition = {0, -400, 0};
    button->AddComponent<engine::Image>("ui_button")->color = *engine::Color::Parse("#E8562A");
    auto* b = button->AddComponent<engine::Button>();
    b->size = {240, 80};
    engine::Node* label = button->CreateChild("Label");
    auto* labelText = label->AddComponent<engine::Text>("Play shot", 32);
    labelText->bold = true;

    auto* controller = root->AddComponent<DemoController>();
    controller->idle = idle;
    controller->shot = shot;
    controller->caption = caption;
    // The controller has to exist by now, since each flip-book takes it as the listener for its
    // cycle end.
    idle->Init(kitColour, kit, controller, nullptr);
    shot->Init(kitColour, kit, controller, nullptr);
    controller->click = button->AddComponent<ButtonSound>();
    b->onClick = [controller] { controller->PlayShot(); };
}

}  // namespace runchase
