#pragma once
// The callbacks through which the owner of a flip-book learns that a cycle ended or that a frame
// carrying an event key became visible.

class AnimationManager;
class FrameManager;

class AnimEventListener {
public:
    virtual ~AnimEventListener() = default;
    // `anim` reached the end of its last frame.
    virtual void OnAnimCycleEnd(AnimationManager* anim) = 0;
    // `frame` of `anim`, whose EventKey is not empty, has just become visible.
    virtual void OnFrameEventTrigger(AnimationManager* anim, FrameManager* frame) = 0;
};
