/*
 * Moves a pop-up's content on a parabola counted in fixed steps, while a separate sequence fades
 * the backdrop tick by tick. Showing the node runs OnEnable, which starts the rise through
 * ShowPopup; FixedUpdate lands the content at rest and, once isPopupHidden is set, drops it again
 * and deactivates the node. isTransformDone tells the two motions apart, and closeWhenSettled_
 * carries a close asked for during the rise over to the landing. bgSequence_ holds the running
 * fade, so that a new one can replace it.
 */
#include "app/ui/PopupTransform.h"

#include "engine/Game.h"
#include "engine/core/EventLog.h"
#include "engine/input/Input.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/sched/Clock.h"
#include "engine/sched/Scheduler.h"

PopupTransform* PopupTransform::Build(engine::Node* parent, const std::string& name, engine::Vec2 contentAt) {
    engine::Node* popup = parent->CreateChild(name);
    // Hiding comes first so that OnEnable waits for a later showing, when ContentPanel and BgPatch
    // are set.
    popup->SetActive(false);
    engine::Node* bg = popup->CreateChild("BgPatch");
    auto* bgImage = bg->AddComponent<engine::Image>("popup_backdrop");
    bgImage->setSize({engine::Input::kScreenWidth, engine::Input::kScreenHeight});
    bgImage->color = engine::Color(1, 1, 1, 0);
    bgImage->raycastTarget = true;
    engine::Node* content = popup->CreateChild("Content");
    content->localPosition = {contentAt.x, contentAt.y, 0};
    auto* p = popup->AddComponent<PopupTransform>();
    p->ContentPanel = content;
    p->BgPatch = bgImage;
    return p;
}

void PopupTransform::Init() {
    const float H = engine::Input::kScreenHeight;
    const float n = float(0.25 / engine::Clock::kFixedDelta);  // steps in a quarter second
    TargetPos = ContentPanel ? ContentPanel->localPosition : engine::Vec3{};
    StartPosContent = {TargetPos.x, TargetPos.y - H, TargetPos.z};
    isTransformDone = false;
    isPopupHidden = true;
    gravity = 40;
    timeDisplaced = 0;
    // After n steps the content stands 5 % of the screen above its resting place, already falling.
    upSpeed = (1.05f * H + 0.5f * gravity * n * n) / n;
    // The rise passes step n at speed upSpeed - n * gravity; this is that speed with its sign
    // turned, so the fall begins as the mirror of that moment.
    downSpeed = n * gravity - upSpeed;
    initialised_ = true;
}

void PopupTransform::OnEnable() {
    // Init must read the resting place before ShowPopup moves the content to its start.
    if (!initialised_) Init();
    ShowPopup();
}

void PopupTransform::ShowPopup() {
    if (ContentPanel) ContentPanel->localPosition = StartPosContent;
    isTransformDone = false;
    closeWhenSettled_ = false;
    timeDisplaced = 0;
    SetBgAlpha(0);
    StopSequence(bgSequence_);
    bgSequence_ = StartSequence(AppearBg());
    if (game().events().Enabled()) game().events().Emit("popup", {{"name", node()->name}, {"shown", true}});
}

void PopupTransform::OnClosePopUp() { RequestClose(); }

bool PopupTransform::IsOpen() const {
    // Rising with no close asked for, or settled and not closing.
    return IsActive() && (isTransformDone ? !isPopupHidden : !closeWhenSettled_);
}

void PopupTransform::RequestClose() {
    isPopupHidden = true;
    if (!IsActive()) return;  // already closed: nothing to move
    // Landing overwrites isPopupHidden, so a request during the rise is kept in this flag as well.
    if (!isTransformDone) closeWhenSettled_ = true;
    // The fade-out takes over from a fade-in still running, so the two never fight over the alpha.
    StopSequence(bgSequence_);
    bgSequence_ = StartSequence(HideBg());
}

void PopupTransform::FixedUpdate() {
    if (!ContentPanel) return;
    engine::Vec3& pos = ContentPanel->localPosition;
    if (!isTransformDone) {
        const float t = timeDisplaced = timeDisplaced + 1;
        const float y = StartPosContent.y + upSpeed * t - 0.5f * gravity * t * t;
        // Both tests are needed: on the way up y is also below the target, so only a downward
        // speed marks the landing.
        if (upSpeed - gravity * t < 0 && y <= TargetPos.y) {
            pos = TargetPos;
            isTransformDone = true;
            isPopupHidden = closeWhenSettled_;
            closeWhenSettled_ = false;
            timeDisplaced = 0;
        } else {
            pos.y = y;
        }
    } else if (isPopupHidden) {
        const float t = timeDisplaced = timeDisplaced + 1;
        const float y = TargetPos.y + downSpeed * t - 0.5f * gravity * t * t;
        if (downSpeed - gravity * t < 0 && y <= StartPosContent.y) {
            pos = StartPosContent;
            isTransformDone = false;
            timeDisplaced = 0;
            if (game().events().Enabled()) game().events().Emit("popup", {{"name", node()->name}, {"shown", false}});
            node()->SetActive(false);
        } else {
            pos.y = y;
        }
    }
}

void PopupTransform::SetBgAlpha(float a) {
    if (BgPatch) BgPatch->color.a = a < 0 ? 0 : (a > 1 ? 1 : a);
}

engine::Sequence PopupTransform::AppearBg() {
    float alpha = BgPatch ? BgPatch->color.a : 0;
    for (;;) {
        // From 0, 14 steps of 0.06 reach 0.84, and the next pass sets 200/255, about 0.784.
        // Stopping this sequence during the wait also drops the automatic close.
        if (alpha * 255 > 199.4f) {
            SetBgAlpha(kBgAlpha);
            if (AutoClose) {
                co_await engine::WaitSeconds(CloseDelay);
                isPopupHidden = true;
                if (!isTransformDone) closeWhenSettled_ = true;
                bgSequence_ = StartSequence(HideBg());
            }
            co_return;
        }
        alpha += 0.06f;
        SetBgAlpha(alpha);
        co_await engine::WaitTick();
    }
}

engine::Sequence PopupTransform::HideBg() {
    float alpha = BgPatch ? BgPatch->color.a : 0;
    for (;;) {
        // alpha runs on below zero while SetBgAlpha clamps what is shown: from 0.784 the 14th step
        // gives about -0.056, and the next pass ends.
        if (alpha * 255 <= 0) {
            SetBgAlpha(0);
            co_return;
        }
        alpha -= 0.06f;
        SetBgAlpha(alpha);
        co_await engine::WaitTick();
    }
}
