#pragma once
// A pop-up whose content jumps up from below the screen and settles at its resting place over a
// backdrop that fades in, and closes the same way downwards, hiding its own object at the end of the
// fall. It runs every time its object is shown. Every box and pop-up of the game uses one.
//
// Build one with Build (a hidden object holding the backdrop and an empty content object), put the
// box under ContentPanel, bind close controls to OnClosePopUp and show the object to open it.
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/sched/Sequence.h"

namespace engine {
class Image;
class Node;
}  // namespace engine

// The rise-settle-fall motion of a pop-up and its dimming backdrop.
class PopupTransform : public engine::ComponentOf<PopupTransform> {
public:
    engine::Node* ContentPanel = nullptr;  // the moving content
    engine::Image* BgPatch = nullptr;      // the backdrop that dims the screen behind it
    bool AutoClose = false;                // close by itself CloseDelay seconds after the backdrop is full
    float CloseDelay = 2;                  // seconds

    engine::Vec3 TargetPos;        // resting position of the content
    engine::Vec3 StartPosContent;  // below the screen: where the content rises from and falls to
    bool isTransformDone = false;  // the content has settled
    bool isPopupHidden = true;     // a close has been requested (true before the first showing)
    float gravity = 40;            // position units per step squared
    float upSpeed = 0;             // initial speed of the rise, per step
    float downSpeed = 0;           // initial speed of the closing motion, per step
    float timeDisplaced = 0;       // steps since the current motion began

    // The backdrop's alpha once it is fully shown.
    static constexpr float kBgAlpha = 200.0f / 255.0f;

    // A hidden pop-up object `name` under `parent` (a node at the canvas centre, such as a screen's
    // root): a full-screen backdrop ("BgPatch", dark, catching touches so nothing behind the pop-up
    // reacts) and an empty content object ("Content") at `contentAt`. A pop-up refers to its own
    // content and backdrop, so build each one rather than cloning another.
    static PopupTransform* Build(engine::Node* parent, const std::string& name, engine::Vec2 contentAt = {});

    // Takes the content's current position as its resting place and works out the motion; runs by
    // itself the first time the object is shown. Call it again after moving the content.
    void Init();

    // Starts the rise; runs whenever the object is shown.
    void ShowPopup();
    // Requests the close (bound to close controls). A request made while the content is still rising
    // is carried out as soon as it has settled.
    void OnClosePopUp();

    // True from the showing (the rise included) until the close has been requested.
    bool IsOpen() const;

    void OnEnable() override;
    void FixedUpdate() override;
    uint8_t UsedHooks() const override { return kUsesFixedUpdate; }

private:
    engine::Sequence AppearBg();
    engine::Sequence HideBg();
    void SetBgAlpha(float a);
    void RequestClose();

    bool initialised_ = false;
    bool closeWhenSettled_ = false;  // a close requested while the content was rising
    engine::SequenceHandle bgSequence_;
};
