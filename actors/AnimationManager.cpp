/*
 * Plays a flip-book by enabling one frame object at a time. Awake gathers the frames into
 * FrameList, Init recolours them and attaches event keys, and PlayAnim or PlayAnimFrom shows a
 * starting frame and launches the UpdateFrames sequence, which does the stepping and calls the
 * listener. Everything works from FrameList and totalFrames, so Awake has to run first. The handle
 * tick_ ties playback together: Reset and PauseAnim stop the running sequence through it.
 */
#include "actors/AnimationManager.h"

#include <algorithm>
#include <cmath>

#include "engine/Game.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"

namespace {
// Frames below `node` whose objects are enabled, in depth-first scene order. Whether the animation
// itself is shown does not matter: an animation is often built while hidden.
void CollectFrames(engine::Node* node, bool isRoot, std::vector<FrameManager*>& out) {
    // A disabled child drops its whole subtree, so frames switched off in the scene take up no
    // index.
    if (!isRoot && !node->ActiveSelf()) return;
    for (size_t i = 0; i < node->ComponentCount(); ++i)
        if (auto* f = dynamic_cast<FrameManager*>(node->ComponentAt(i)); f && !f->IsDestroyed()) out.push_back(f);
    for (size_t i = 0; i < node->ChildCount(); ++i) CollectFrames(node->Child(i), false, out);
}
}  // namespace

void AnimationManager::Awake() {
    FrameList.clear();
    // Collecting must come before the Reset below, which switches every frame off: CollectFrames
    // skips disabled children.
    CollectFrames(node(), true, FrameList);
    totalFrames = int(FrameList.size());
    totalTime = 0;
    for (FrameManager* f : FrameList) totalTime += f->StayTime;
    curIndex = 0;
    isListenerAttached = false;
    Reset();
}

void AnimationManager::ShowFrame(int index, bool show) {
    if (index >= 0 && index < totalFrames) FrameList[size_t(index)]->node()->SetActive(show);
}

bool AnimationManager::ListenerPresent() const {
    if (!isListenerAttached || !attachedListener) return false;
    // A listener that is a scene object counts as absent once destroyed.
    if (auto* asComponent = dynamic_cast<engine::Component*>(attachedListener))
        return listenerObject_.get() == asComponent;
    return true;
}

void AnimationManager::Init(engine::Color color, const engine::MaterialRef& targetMaterial, AnimEventListener* listener,
                            const std::vector<EventData>* events) {
    for (FrameManager* f : FrameList) {
        f->node()->SetActive(false);
        f->LoadFrameData(color, targetMaterial);
    }
    // Ids outside the frame list are skipped without a message, so such an event never fires.
    if (events)
        for (const EventData& e : *events)
            if (e.frame_id >= 0 && e.frame_id < totalFrames) FrameList[size_t(e.frame_id)]->SetEvent(e.event_key);
    // Passing null keeps the listener already set; only SetListener(nullptr) detaches it.
    if (listener) SetListener(listener);
}

void AnimationManager::SetListener(AnimEventListener* listener) {
    attachedListener = listener;
    auto* asComponent = dynamic_cast<engine::Component*>(listener);
    // For a listener that is no component this is null, and ListenerPresent then relies on the
    // flag and the pointer alone.
    listenerObject_ = asComponent;
    isListenerAttached = listener != nullptr && (!asComponent || !asComponent->IsDestroyed());
}

void AnimationManager::PlayAnim(bool loop) {
    Reset();
    Loop = loop;
    if (totalFrames == 0) return;  // nothing to play
    ShowFrame(0, true);
    playing = true;
    tick_ = StartSequence(UpdateFrames(FrameList[0]->StayTime));
}

void AnimationManager::PlayAnimFrom(bool loop, double startTime) {
    Reset();
    Loop = loop;
    if (totalFrames == 0) return;
    double elapsed = std::max(0.0, game().clock().time - startTime);
    // With a cycle of 2 s and 5 s elapsed, playback is 1 s into its third cycle. The check on
    // totalTime keeps fmod from dividing by zero.
    if (loop && totalTime > 0) elapsed = std::fmod(elapsed, double(totalTime));
    // The frame showing `elapsed` into the playback, and what is left of its stay.
    double end = 0;
    int index = 0;
    for (; index < totalFrames; ++index) {
        // With stays of 0.1, 0.2 and 0.3 and 0.25 elapsed, `end` goes 0.1, 0.3 and the loop stops
        // at index 1 with 0.05 left to wait.
        end += FrameList[size_t(index)]->StayTime;
        if (elapsed + 1e-6 < end) break;  // float stay times: a frame due now has begun
    }
    // A playback already over gets its last frame and a wait of zero, so UpdateFrames still
    // reports the cycle end.
    if (index == totalFrames) index = totalFrames - 1, end = elapsed;
    curIndex = index;
    ShowFrame(curIndex, true);
    playing = true;
    tick_ = StartSequence(UpdateFrames(end - elapsed));
}

void AnimationManager::Reset() {
    curIndex = 0;
    playing = false;
    for (FrameManager* f : FrameList) f->node()->SetActive(false);
    StopSequence(tick_);
}

void AnimationManager::PauseAnim() {
    playing = false;
    StopSequence(tick_);
}

float AnimationManager::GetTimeTillFrame(int fid) const {
    float t = 0;
    // The bound includes `fid` itself: stays of 0.1, 0.2 and 0.3 give 0.3 for frame 1. An index
    // past the end gives the whole cycle.
    for (int i = 0; i <= fid && i < totalFrames; ++i) t += FrameList[size_t(i)]->StayTime;
    return t;
}

float AnimationManager::GetTimeTillEvent(const std::string& evnt) const {
    float t = 0;
    for (FrameManager* f : FrameList) {
        if (!f->EventKey.empty() && f->EventKey == evnt) return t;
        t += f->StayTime;
    }
    return t;
}

engine::Sequence AnimationManager::UpdateFrames(double firstStay) {
    engine::Game& g = game();
    co_await engine::WaitSeconds(firstStay);
    for (;;) {
        // The pause is looked at only once a stay has run out; until it lifts, the current frame
        // stays up and the index does not move.
        if (g.scenes().IsPaused()) {
            // Checked again every tick, so the pause ends at the same moment at any frame rate.
            co_await engine::WaitSeconds(engine::Clock::kFixedDelta);
            continue;
        }
        ShowFrame(curIndex, false);
        ++curIndex;
        if (curIndex == totalFrames) {
            if (Loop) {
                curIndex = 0;
                if (ListenerPresent()) attachedListener->OnAnimCycleEnd(this);
            } else {
                curIndex = totalFrames - 1;
                // The last frame was hidden just above and is shown again, so a single playback
                // ends on it. The playing flag is cleared by Reset and PauseAnim, not here.
                ShowFrame(curIndex, true);
                if (ListenerPresent()) attachedListener->OnAnimCycleEnd(this);
                co_return;
            }
        }
        ShowFrame(curIndex, true);
        FrameManager* frame = FrameList[size_t(curIndex)];
        // Frame 0 raises its event only when a loop returns to it, because PlayAnim shows it
        // without passing through here.
        if (!frame->EventKey.empty() && ListenerPresent()) attachedListener->OnFrameEventTrigger(this, frame);
        co_await engine::WaitSeconds(FrameList[size_t(curIndex)]->StayTime);
    }
}
