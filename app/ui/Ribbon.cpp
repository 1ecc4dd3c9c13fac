/*
 * Throws one ribbon and moves it a fixed step at a time: Launch resets its state and activates the
 * node, and FixedUpdate deactivates it below kFloorY, which InFlight reads as the end.
 */
#include "app/ui/Ribbon.h"

#include "engine/Game.h"
#include "engine/core/Color.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/sched/Clock.h"

namespace {
constexpr engine::Color kColors[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 0.92f, 0.016f, 1}, {0, 1, 1, 1}};
}

void Ribbon::Launch() {
    engine::Random& random = game().random();
    if (RibbonImage) RibbonImage->color = kColors[random.Range(0, int(std::size(kColors)))];
    spdX = random.Range(-10.0f, 10.0f);
    spdY = random.Range(15.0f, 25.0f);
    spdR = random.Range(-3.0f, 3.0f);
    const float s = random.Range(0.8f, 1.5f);
    node()->localScale = {s, s, 1};
    node()->localRotation = 0;
    timer = 0;
    node()->SetActive(true);
}

bool Ribbon::InFlight() const { return node()->ActiveSelf(); }

void Ribbon::FixedUpdate() {
    engine::Node* n = node();
    timer += float(engine::Clock::kFixedDelta);
    n->localRotation += spdR;
    n->localPosition.x += spdX;
    // The upward step shrinks by GRAVITY each second: a throw at 20 stops rising after 2 seconds.
    n->localPosition.y += spdY - GRAVITY * timer;
    spdX *= 0.999f;
    if (n->localPosition.y < kFloorY) n->SetActive(false);
}
