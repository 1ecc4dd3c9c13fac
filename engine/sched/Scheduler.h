#pragma once
// Resumes step sequences and fires delayed calls. Sequences waiting for a tick resume after each
// simulation tick's FixedUpdate; sequences waiting on time or for the next frame resume after Update.
// A sequence resumes at most once per pass, and a time wait counts from the moment the previous wait
// was due (not from the frame that noticed it), so chained waits do not drift.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/sched/Clock.h"
#include "engine/sched/Sequence.h"

namespace engine {

class Component;

// Identifies a started sequence; stays safe to use after the sequence ended.
struct SequenceHandle {
    uint64_t id = 0;
    bool Valid() const { return id != 0; }
    bool operator==(const SequenceHandle&) const = default;
};

class Scheduler {
public:
    explicit Scheduler(Clock& clock) : clock_(clock) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Runs `seq` at once up to its first wait and keeps it until it ends or is stopped.
    SequenceHandle Start(Component* owner, Sequence seq);
    // Stops a sequence (and the nested sequence it awaits). A sequence that stops itself from inside
    // finishes the step it is in and ends at its next wait.
    void Stop(SequenceHandle handle);
    void StopAll(Component* owner);
    bool IsRunning(SequenceHandle handle) const;
    size_t RunningCount() const { return live_; }

    // Calls `fn` once after `seconds` of game time. Returns an id for Cancel.
    uint64_t Invoke(Component* owner, std::function<void()> fn, double seconds);
    void CancelInvoke(uint64_t id);
    void CancelInvokes(Component* owner);
    bool IsInvoking(const Component* owner) const;

    // The passes the frame loop runs.
    void RunTickPass();
    void RunFramePass();

    // Used by Sequence's child awaiter.
    bool StartChild(Sequence::Handle parent, Sequence::Handle child);

private:
    struct Entry {
        Sequence::Handle handle;
        Component* owner = nullptr;
        uint32_t generation = 1;
        bool live = false;
        bool running = false;
        bool stopped = false;
        WaitKind wait = WaitKind::None;
        double deadline = 0;
        uint64_t readyFrame = 0;
        uint64_t readyTick = 0;
        uint64_t lastPass = 0;  // pass in which it last ran (or was started)
        int32_t parent = -1;
        int32_t child = -1;
    };
    struct Delayed {
        Component* owner;
        std::function<void()> fn;
        double deadline;
        uint64_t id;
    };

    uint32_t Allocate();
    void Drop(Delayed& d);
    void Resume(uint32_t slot);
    void Finish(uint32_t slot);
    void Kill(uint32_t slot);
    static uint64_t MakeId(uint32_t slot, uint32_t gen) { return (uint64_t(gen) << 32) | (uint64_t(slot) + 1); }
    int32_t SlotOf(SequenceHandle h) const;

    Clock& clock_;
    std::vector<Entry> entries_;
    std::vector<uint32_t> free_;
    size_t live_ = 0;
    uint64_t pass_ = 1;
    std::vector<Delayed> delayed_;
    uint64_t nextInvokeId_ = 1;
};

struct Sequence::ChildAwaiter {
    Sequence::Handle child;
    bool await_ready() const noexcept { return !child; }
    bool await_suspend(Sequence::Handle parent) noexcept {
        Scheduler* s = parent.promise().scheduler;
        return s->StartChild(parent, std::exchange(child, {}));
    }
    void await_resume() const noexcept {}
    ~ChildAwaiter() { if (child) child.destroy(); }
};

inline Sequence::ChildAwaiter Sequence::operator co_await() && { return ChildAwaiter{Release()}; }

}  // namespace engine
