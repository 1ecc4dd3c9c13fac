/*
 * Animates one reusable dot by changing its image's alpha on fixed ticks. Pop arms and shows the
 * node, FixedUpdate raises and then lowers the alpha, and deactivating the node is what makes
 * InUse false.
 */
#include "match/TrailNode.h"

#include "engine/Game.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/sched/Clock.h"
#include "match/GamePlayController.h"

void TrailNode::Pop(float stayTime) {
    StayTime = stayTime;
    effectImage = node()->GetComponent<engine::Image>();
    // stayTime must be above zero, since it divides the tick length.
    fadeSpeed = float(engine::Clock::kFixedDelta) / StayTime;
    isPopped = false;
    if (effectImage) effectImage->alpha = 0;
    poppedTick_ = game().clock().tickCount;
    node()->SetActive(true);
}

bool TrailNode::InUse() const { return node() && node()->ActiveSelf(); }

void TrailNode::FixedUpdate() {
    if (game().clock().tickCount == poppedTick_) return;
    GamePlayController* ctrl = GamePlayController::GetInstance();
    if (ctrl && ctrl->GamePaused()) return;
    float alpha = effectImage ? effectImage->alpha : 0;
    if (isPopped && alpha <= 0) {
        node()->SetActive(false);  // back to the pool
        return;
    }
    if (!isPopped) {
        // With a fadeSpeed of 0.1 the alpha runs 0.4, 0.8, 1.2 and then falls by 0.1 a tick.
        alpha += 4 * fadeSpeed;
        if (alpha >= 1) isPopped = true;
    } else {
        alpha -= fadeSpeed;
    }
    if (effectImage) effectImage->alpha = alpha;
}
