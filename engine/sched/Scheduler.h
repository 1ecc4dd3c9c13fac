#pragma once
// Resumes step sequences and fires delayed calls. Waits on game time and delayed calls come due in
// the time pass before each simulation tick: each resumes in the order of the moments they are due,
// with the clock reading that moment, so what they start counts from there and the same waits give
// the same game at any frame rate. Sequences waiting for a tick resume after each tick's FixedUpdate;
// sequences waiting for the next frame resume after Update. A time wait counts from the moment the
// previous wait was due (not from the pass that noticed it), so chained waits do not drift; a chain
// of waits shorter than a tick catches up within one time pass.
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

    // The passes the frame loop runs: timed waits and delayed calls due by `now`, tick waits, frame waits.
    void RunTimePass(double now);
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
        double madeAt;  // game time it was made at
    };
    // A wait or delayed call that is due in the current time pass.
    struct Due {
        double deadline;
        uint32_t index;  // entry slot, or place in delayed_
        bool delayed;
        uint32_t generation;  // of the entry (sequences)
        uint64_t id;          // of the delayed call
    };

    uint32_t Allocate();
    void Drop(Delayed& d);
    void Resume(uint32_t slot);
    void Finish(uint32_t slot);
    void Kill(uint32_t slot);
    // In a time pass, a sequence that has just started and waits on time joins it when due.
    void JoinTimePass(uint32_t slot);

    static uint64_t MakeId(uint32_t slot, uint32_t gen) { return (uint64_t(gen) << 32) | (uint64_t(slot) + 1); }
    int32_t SlotOf(SequenceHandle h) const;

    Clock& clock_;
    std::vector<Entry> entries_;
    std::vector<uint32_t> free_;
    size_t live_ = 0;
    uint64_t pass_ = 1;
    std::vector<Delayed> delayed_;
    // Heap order of due items: earliest first.
    static bool DueLater(const Due& a, const Due& b);
    std::vector<Due> due_;       // reused by every time pass
    double timePassUntil_ = -1;  // while a time pass runs: the moment it runs to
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
    ~ChildAwaiter() {
        if (child) child.destroy();
    }
};

inline Sequence::ChildAwaiter Sequence::operator co_await() && { return ChildAwaiter{Release()}; }

}  // namespace engine
