/*
 * Builds a spinner with a caption and animates both in fixed steps. Start saves the caption as the
 * base text, and each time the timer runs out the text is rebuilt from that base plus the current
 * dots.
 */
#include "app/ui/LoadingRotator.h"

#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "engine/sched/Clock.h"

LoadingRotator* LoadingRotator::Build(engine::Node* parent, const std::string& name, const std::string& caption,
                                      engine::Vec2 at) {
    engine::Node* root = parent->CreateChild(name);
    root->localPosition = {at.x, at.y, 0};
    engine::Node* spinner = root->CreateChild("Spinner");
    auto* image = spinner->AddComponent<engine::Image>("loading_spinner");
    engine::Node* label = root->CreateChild("Caption");
    label->localPosition = {0, -80, 0};
    auto* text = label->AddComponent<engine::Text>(caption, 30);
    text->bold = true;
    text->outline = 2;
    auto* r = root->AddComponent<LoadingRotator>();
    r->RotaeImage = image;
    r->LoadingText = text;
    return r;
}

void LoadingRotator::Start() {
    // The base is read once, so a caption assigned later is overwritten at the next dot change.
    baseText = LoadingText ? LoadingText->text : std::string();
    dots.clear();
    dots.reserve(3);
    timer = interval;
}

void LoadingRotator::FixedUpdate() {
    // At 5 degrees a step, a full turn takes 72 steps.
    if (RotaeImage) RotaeImage->node()->localRotation += 5;
    timer -= float(engine::Clock::kFixedDelta);
    // A little slack so that whole numbers of steps are not lost to rounding.
    if (timer > 1e-5f) return;
    // Clearing after three dots makes the empty caption a state of its own, so the cycle has four
    // states, about 1.2 seconds at the default interval.
    if (dots.size() >= 3) dots.clear();
    else dots.push_back('.');
    if (LoadingText) {
        // Assigning in place keeps the caption's buffer once it has grown to its longest.
        LoadingText->text.assign(baseText);
        LoadingText->text.append(dots);
    }
    // The countdown restarts from the full interval; any small remainder is dropped, not carried
    // over.
    timer = interval;
}
