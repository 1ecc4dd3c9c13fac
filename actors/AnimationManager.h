#pragma once
// The player of one flip-book: an object whose child objects are its frames, of which at most one is
// visible at a time. Figures choose what to play and react to the listener's two callbacks; they
// never step frames themselves. The frames advance in game time, each at its own moment (on the
// simulation tick at or after it, so at any frame rate alike), and hold while the scene's pause
// source says the match is paused.
#include <string>
#include <vector>

#include "actors/AnimEventListener.h"
#include "actors/FrameManager.h"
#include "engine/scene/Component.h"
#include "engine/scene/FrameSet.h"

class AnimationManager : public engine::ComponentOf<AnimationManager, engine::FrameSet> {
public:
    // Attaches an event key to a frame at run time.
    struct EventData {
        int frame_id = 0;
        std::string event_key;
        EventData() = default;
        EventData(int id, std::string key) : frame_id(id), event_key(std::move(key)) {}
    };

    uint8_t UsedHooks() const override { return 0; }
    AnimEventListener* attachedListener = nullptr;
    bool isListenerAttached = false;
    std::vector<FrameManager*> FrameList;
    int curIndex = 0;
    int totalFrames = 0;
    float totalTime = 0;
    bool Loop = false;
    bool playing = false;

    void Awake() override;
    // Hides and recolours every frame, attaches events and (when given) the listener.
    void Init(engine::Color color, const engine::MaterialRef& targetMaterial, AnimEventListener* listener,
              const std::vector<EventData>* events);
    // Stores the listener; it counts as attached only while present (a destroyed one is absent).
    void SetListener(AnimEventListener* listener);
    // Restarts playback at frame 0.
    void PlayAnim(bool loop);
    // Restarts playback as if it had begun at game time `startTime` (at most now): the frame due by
    // now shows, and the rest keep to the times they would have had. Frames passed over raise no
    // event; a playback that would have ended shows its last frame and ends at the next time pass.
    void PlayAnimFrom(bool loop, double startTime);
    // Stops and hides every frame.
    void Reset();
    // Stops, keeping the current frame visible.
    void PauseAnim();

    int GetTotalFrameCount() const { return totalFrames; }
    int GetActiveFrameIndex() const { return curIndex; }
    float PlayingTime() const { return totalTime; }
    bool PlayingAnim() const { return playing; }
    // Time from the start of playback until frame `fid` ends; 0 for a negative index.
    float GetTimeTillFrame(int fid) const;
    // Time from the start of playback until the first frame carrying `evnt` shows; the whole cycle
    // time when no frame carries it.
    float GetTimeTillEvent(const std::string& evnt) const;

    void OnDisable() override { tick_ = {}; }

private:
    engine::Sequence UpdateFrames(double firstStay);
    void ShowFrame(int index, bool show);
    bool ListenerPresent() const;

    engine::SequenceHandle tick_;
    engine::Weak<engine::Component> listenerObject_;  // set when the listener is a scene component
};
