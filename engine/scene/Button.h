#pragma once
// A button: fires when a touch that began on it ends on it. Its hit area is `size` around the node's
// position, or the node's image when no size is set. While pressed (or held) it shrinks its node
// (the node's lookScale, so the hit area keeps its resting size and a scale tween on the node goes on
// under the press).
#include <functional>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Button : public ComponentOf<Button> {
public:
    uint8_t UsedHooks() const override { return 0; }
    uint8_t UiRole() const override { return kUiButton; }
    std::function<void()> onClick;
    bool interactable = true;
    Vec2 size;  // canvas units before scale; zero: the node's image size
    float pressedScale = 0.94f;
    // Shown pressed while held: a tapped action that waits shows its press until it acts.
    void SetHeld(bool held);
    bool held() const { return held_; }

    // The hit rectangle on the canvas (axis-aligned).
    Rect CanvasRect() const;
    bool pressed() const { return pressed_; }
    void Click() {
        if (onClick) onClick();
    }
    void OnDestroy() override;

private:
    friend class UiInput;
    void SetPressed(bool pressed);
    // The node's lookScale for the button's state.
    void ShowState();
    bool pressed_ = false;
    bool held_ = false;
};

// Receives drags that begin on its area (size, or the node's image).
class DragHandle : public ComponentOf<DragHandle> {
public:
    uint8_t UsedHooks() const override { return 0; }
    uint8_t UiRole() const override { return kUiDragHandle; }
    std::function<void(Vec2 canvasPos, Vec2 canvasDelta)> onDrag;
    std::function<void(Vec2 canvasPos)> onDragEnd;
    std::function<void(Vec2 canvasPos)> onDragBegin;
    Vec2 size;
    Rect CanvasRect() const;
};

}  // namespace engine
