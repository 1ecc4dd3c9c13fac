#include "app/ui/BorderEmitter.h"

#include "engine/scene/Image.h"
#include "engine/scene/Node.h"

BorderEmitter* BorderEmitter::Attach(engine::Node* button, engine::Vec2 size, engine::Color color, float maxScale) {
    // The rings sit just before the button among its siblings, at its place: drawn under the whole
    // button, they show only where they grow past its edge and never cross its caption. They
    // follow the button's showing.
    engine::Node* parent = button->Parent() ? button->Parent() : button;
    engine::Node* rings = parent->CreateChild("Rings");
    if (parent != button) {
        rings->localPosition = button->localPosition;
        rings->SetSiblingIndex(button->SiblingIndex());
    }
    auto ring = [&](const char* name) {
        auto* image = rings->CreateChild(name)->AddComponent<engine::Image>("ui_ring");
        image->setSize(size);
        image->color = color;
        return image;
    };
    engine::Image* r1 = ring("R1");
    engine::Image* r2 = ring("R2");
    auto* e = rings->AddComponent<BorderEmitter>();
    e->R1 = r1;
    e->R2 = r2;
    e->MaxScale = maxScale;
    e->Target = button;
    e->finalScale = {maxScale, maxScale, 1};
    e->OnEnable();  // the rings exist now: start them afresh
    return e;
}

void BorderEmitter::Awake() {
    finalScale = {MaxScale, MaxScale, 1};
    fadeSpeed = 0.05f;
}

void BorderEmitter::Restart(engine::Image* ring) {
    ring->node()->localScale = {1, 1, 1};
    ring->alpha = 1;
    ring->node()->SetActive(true);
}

void BorderEmitter::OnEnable() {
    if (!R1 || !R2) return;
    // Every showing starts from the first ring, wherever the cycle stood when it was hidden.
    Restart(R1);
    R2->node()->localScale = {1, 1, 1};
    R2->node()->SetActive(false);
}

void BorderEmitter::Step(engine::Image* ring, engine::Image* other, float fraction) {
    engine::Node* n = ring->node();
    if (!n->ActiveSelf()) return;
    n->localScale = n->localScale + (finalScale - n->localScale) * fraction;
    ring->alpha -= fadeSpeed;
    if (ring->alpha <= 0.5f && !other->node()->ActiveSelf()) Restart(other);
    if (ring->alpha <= 0) n->SetActive(false);
}

void BorderEmitter::Update() {
    if (!R1 || !R2) return;
    if (Target && Target != node()->Parent()) {
        const bool shown = Target->ActiveSelf(), appeared = shown && !targetShown_;
        targetShown_ = shown;
        if (!shown) {
            R1->node()->SetActive(false);
            R2->node()->SetActive(false);
        }
        if (appeared) OnEnable();  // shown again: the first ring starts afresh
        if (!shown || appeared) return;
    }
    Step(R1, R2, 0.03f);
    Step(R2, R1, 0.3f);
}
