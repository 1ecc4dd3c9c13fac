/*
 * Runs coroutines and delayed calls from two lists: a table of reusable slots for sequences and a
 * plain vector for calls. Starting a sequence resumes it to its first wait; Resume then copies
 * that wait from the promise into the entry, and the time, tick and frame passes look there for
 * what is ready. Resumed code may call back in to start, stop or cancel, so the lists can grow
 * during a resume: entries are looked up again afterwards, and a running sequence is only marked
 * stopped. The counts kept in each owner let StopAll and CancelInvokes return early.
 */
#include "engine/sched/Scheduler.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "engine/scene/Component.h"

namespace engine {

// ---- coroutine frame pool ---------------------------------------------------------------------
namespace {
constexpr std::size_t kBucketBytes = 64;
constexpr std::size_t kBuckets = 64;  // frames up to 4 KiB are pooled
struct FreeNode {
    FreeNode* next;
};
FreeNode* g_free[kBuckets] = {};
}  // namespace

// Sizes round up to whole buckets: 100 bytes gives (100 + 63) / 64 = 2, a block of 128. The full
// bucket is allocated because the block may later hold another frame of that bucket.
void* SequencePromise::operator new(std::size_t size) {
    std::size_t bucket = (size + kBucketBytes - 1) / kBucketBytes;
    if (bucket < kBuckets && g_free[bucket]) {
        FreeNode* n = g_free[bucket];
        g_free[bucket] = n->next;
        return n;
    }
    if (bucket < kBuckets) return ::operator new(bucket* kBucketBytes);
    return ::operator new(size);
}

// The bucket must come out as it did in operator new, or a block would join a list of the wrong
// size. The link overwrites the start of the dead frame. The lists have no lock, so frames must be
// made and freed on one thread.
void SequencePromise::operator delete(void* p, std::size_t size) noexcept {
    std::size_t bucket = (size + kBucketBytes - 1) / kBucketBytes;
    if (bucket < kBuckets) {
        auto* n = static_cast<FreeNode*>(p);
        n->next = g_free[bucket];
        g_free[bucket] = n;
        return;
    }
    ::operator delete(p);
}

// ---- scheduler ------------------------------------------------------------------------------------
Scheduler::~Scheduler() {
    for (auto& e : entries_)
        if (e.live && e.handle) e.handle.destroy();
}

// Growing entries_ may move it, so no Entry reference may be held across this call. A reused slot
// keeps its raised generation.
uint32_t Scheduler::Allocate() {
    if (!free_.empty()) {
        uint32_t slot = free_.back();
        free_.pop_back();
        return slot;
    }
    entries_.emplace_back();
    return uint32_t(entries_.size() - 1);
}

// Undoes MakeId: slot 2 with generation 3 has 3 in both halves of the id, and the low half less 1
// gives slot 2. A handle to an ended sequence fails the generation test even when its slot is in
// use again.
int32_t Scheduler::SlotOf(SequenceHandle h) const {
    if (!h.Valid()) return -1;
    uint32_t slot = uint32_t(h.id & 0xffffffffu) - 1;
    uint32_t gen = uint32_t(h.id >> 32);
    if (slot >= entries_.size()) return -1;
    const Entry& e = entries_[slot];
    return (e.live && e.generation == gen) ? int32_t(slot) : -1;
}

SequenceHandle Scheduler::Start(Component* owner, Sequence seq) {
    if (!seq.Valid()) return {};
    uint32_t slot = Allocate();
    Entry& e = entries_[slot];
    e.handle = seq.Release();
    e.owner = owner;
    e.live = true;
    e.running = false;
    e.stopped = false;
    e.wait = WaitKind::None;
    e.parent = e.child = -1;
    e.lastPass = pass_;
    e.handle.promise().scheduler = this;
    e.handle.promise().slot = slot;
    ++live_;
    if (owner) ++owner->sequenceCount_;
    // Made before the first resume, which may end the sequence and raise the generation, or grow
    // entries_ and leave e dangling.
    SequenceHandle handle{MakeId(slot, e.generation)};
    Resume(slot);
    JoinTimePass(slot);
    return handle;
}

// Called while the parent is being suspended, still inside its own Resume. True leaves the parent
// suspended; false lets it continue at once.
bool Scheduler::StartChild(Sequence::Handle parent, Sequence::Handle child) {
    uint32_t pslot = parent.promise().slot;
    if (entries_[pslot].stopped) {
        child.destroy();
        parent.promise().wait = WaitKind::None;
        return true;  // suspend; the parent is destroyed when its resume returns
    }
    uint32_t slot = Allocate();
    Entry& e = entries_[slot];
    e.handle = child;
    e.owner = entries_[pslot].owner;
    e.live = true;
    e.running = false;
    e.stopped = false;
    e.wait = WaitKind::None;
    e.parent = int32_t(pslot);
    e.child = -1;
    e.lastPass = pass_;
    child.promise().scheduler = this;
    child.promise().slot = slot;
    ++live_;
    if (e.owner) ++e.owner->sequenceCount_;
    entries_[pslot].child = int32_t(slot);
    parent.promise().wait = WaitKind::Child;
    uint32_t gen = e.generation;
    Resume(slot);
    JoinTimePass(slot);
    // The child may have ended at once: then the parent goes straight on.
    bool childAlive = entries_[slot].live && entries_[slot].generation == gen;
    if (!childAlive) {
        parent.promise().wait = WaitKind::None;
        entries_[pslot].child = -1;
        return false;
    }
    return true;
}

void Scheduler::Resume(uint32_t slot) {
    entries_[slot].running = true;
    entries_[slot].lastPass = pass_;
    WaitKind previous = entries_[slot].wait;
    double previousDeadline = entries_[slot].deadline;
    // Runs the sequence's code up to its next suspension. References into entries_ taken before
    // this may dangle after it.
    entries_[slot].handle.resume();
    Entry& e = entries_[slot];
    // Cleared before Kill, which would otherwise only mark the sequence as stopped again and keep
    // its frame.
    e.running = false;
    if (e.stopped) {
        Kill(slot);
        return;
    }
    if (e.handle.done()) {
        Finish(slot);
        return;
    }
    SequencePromise& p = e.handle.promise();
    e.wait = p.wait;
    switch (p.wait) {
        case WaitKind::Seconds: {
            // A chained wait counts from the moment the one before was due.
            const double base = previous == WaitKind::Seconds ? previousDeadline : clock_.time;
            e.deadline = base + p.seconds;
            break;
        }
        case WaitKind::Frame: e.readyFrame = clock_.frameCount + 1; break;
        case WaitKind::Tick: e.readyTick = clock_.tickCount + 1; break;
        default: break;
    }
}

void Scheduler::Finish(uint32_t slot) {
    // Read first, because Kill resets the link.
    int32_t parent = entries_[slot].parent;
    Kill(slot);
    if (parent >= 0) {
        Entry& p = entries_[parent];
        if (p.live && !p.stopped && p.child == int32_t(slot)) {
            p.child = -1;
            p.wait = WaitKind::None;
            // A parent still running is inside StartChild, which returns false to let it go on;
            // resuming it here would re-enter a coroutine that is not suspended.
            if (!p.running) Resume(uint32_t(parent));
        }
    }
}

void Scheduler::Kill(uint32_t slot) {
    Entry& e = entries_[slot];
    if (!e.live) return;
    if (e.running) {  // ends at its next wait, and belongs to no one from now on (the owner may go)
        e.stopped = true;
        if (e.owner) --e.owner->sequenceCount_;
        e.owner = nullptr;
        return;
    }
    int32_t child = e.child;
    Sequence::Handle h = e.handle;
    if (e.owner) --e.owner->sequenceCount_;
    e.live = false;
    e.stopped = false;
    e.handle = {};
    e.owner = nullptr;
    e.child = e.parent = -1;
    // Outdates old handles and queued due items. The entry is cleared before the frame is
    // destroyed, so destructors in the frame that call back find this sequence already gone.
    ++e.generation;
    --live_;
    free_.push_back(slot);
    if (child >= 0) Kill(uint32_t(child));
    if (h) h.destroy();
}

void Scheduler::Stop(SequenceHandle handle) {
    int32_t slot = SlotOf(handle);
    if (slot >= 0) Kill(uint32_t(slot));
}

void Scheduler::StopAll(Component* owner) {
    // Hiding and destroying call this for every component; most own no sequence.
    if (owner && owner->sequenceCount_ == 0) return;
    // Nested sequences share the owner, so one may already have ended with its parent; the live
    // test skips it. A null owner selects sequences that have none.
    for (uint32_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].live && entries_[i].owner == owner) Kill(i);
}

bool Scheduler::IsRunning(SequenceHandle handle) const {
    int32_t slot = SlotOf(handle);
    return slot >= 0 && !entries_[slot].stopped;
}

uint64_t Scheduler::Invoke(Component* owner, std::function<void()> fn, double seconds) {
    uint64_t id = nextInvokeId_++;
    if (!fn) return id;
    delayed_.push_back(Delayed{owner, std::move(fn), clock_.time + seconds, id, clock_.time});
    if (owner) ++owner->invokeCount_;
    return id;
}

// An empty fn marks a dead call. The element stays in place because a running time pass refers to
// calls by index; that pass erases dead ones at its end.
void Scheduler::Drop(Delayed& d) {
    if (!d.fn) return;
    d.fn = nullptr;
    if (d.owner) --d.owner->invokeCount_;
}

void Scheduler::CancelInvoke(uint64_t id) {
    for (auto& d : delayed_)
        if (d.id == id) Drop(d);
}

void Scheduler::CancelInvokes(Component* owner) {
    if (owner && owner->invokeCount_ == 0) return;
    for (auto& d : delayed_)
        if (d.owner == owner) Drop(d);
}

bool Scheduler::IsInvoking(const Component* owner) const {
    if (owner) return owner->invokeCount_ > 0;
    for (const auto& d : delayed_)
        if (!d.owner && d.fn) return true;
    return false;
}

void Scheduler::RunTickPass() {
    ++pass_;
    // Slots added during the pass lie beyond n, and a reused lower slot has lastPass equal to
    // pass_, so a sequence started meanwhile waits for a later pass.
    size_t n = entries_.size();
    for (uint32_t i = 0; i < n; ++i) {
        Entry& e = entries_[i];
        if (e.live && !e.running && !e.stopped && e.wait == WaitKind::Tick && e.lastPass != pass_ &&
            clock_.tickCount >= e.readyTick)
            Resume(i);
    }
}

// The standard heap keeps its greatest item on top, so "later" must compare as greater for the
// earliest to come out first.
bool Scheduler::DueLater(const Due& a, const Due& b) {
    if (a.deadline != b.deadline) return a.deadline > b.deadline;
    if (a.delayed != b.delayed) return a.delayed;
    return a.delayed ? a.id > b.id : a.index > b.index;
}

void Scheduler::RunTimePass(double now) {
    ++pass_;
    const double until = now + 1e-6;  // float stay times must not slip a tick
    // What is due now, earliest first (sequences before delayed calls due at the same moment, each
    // kind in the order it was made).
    due_.clear();
    for (uint32_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.live && !e.running && !e.stopped && e.wait == WaitKind::Seconds && e.deadline <= until)
            due_.push_back({e.deadline, i, false, e.generation, 0});
    }
    const size_t delayedAtStart = delayed_.size();
    for (uint32_t i = 0; i < delayedAtStart; ++i)
        if (delayed_[i].fn && delayed_[i].deadline <= until)
            due_.push_back({delayed_[i].deadline, i, true, 0, delayed_[i].id});
    std::make_heap(due_.begin(), due_.end(), DueLater);
    const double passTime = clock_.time;
    size_t delayedSeen = delayedAtStart;
    timePassUntil_ = until;
    while (!due_.empty()) {
        std::pop_heap(due_.begin(), due_.end(), DueLater);
        const Due d = due_.back();
        due_.pop_back();
        // The clock reads the moment it was due (a frame drawn since the last tick does not count:
        // what the frames saw of the game was the last tick's).
        clock_.time = std::max(clock_.fixedTime, d.deadline);
        if (d.delayed) {
            Delayed& call = delayed_[d.index];
            if (!call.fn || call.id != d.id) continue;
            // Moved out before the call: fn may add delayed calls and so move delayed_, and a
            // cancel from inside it must not lower the owner's count twice.
            std::function<void()> fn = std::move(call.fn);
            call.fn = nullptr;
            if (Component* owner = call.owner) --owner->invokeCount_;
            fn();
        } else {
            Entry& e = entries_[d.index];
            // An item run earlier in this pass may have stopped this sequence, changed its wait or
            // caused its slot to be reused.
            if (!e.live || e.generation != d.generation || e.running || e.stopped || e.wait != WaitKind::Seconds ||
                e.deadline != d.deadline)
                continue;
            Resume(d.index);
            // A chain of short waits catches up: its next wait joins this pass when due by now and
            // later than the one just resumed (a wait of zero waits for the next pass).
            Entry& after = entries_[d.index];
            // In a pass to 1.02, a sequence due at 1.004 that keeps waiting 0.005 runs at 1.004,
            // 1.009, 1.014 and 1.019. Were equal deadlines let in, a loop of zero waits would
            // never let the pass end.
            if (after.live && after.generation == d.generation && !after.stopped && after.wait == WaitKind::Seconds &&
                after.deadline <= until && after.deadline > d.deadline) {
                due_.push_back({after.deadline, d.index, false, after.generation, 0});
                std::push_heap(due_.begin(), due_.end(), DueLater);
            }
        }
        // Delayed calls made meanwhile join when due by now and made to wait (a delay of zero waits
        // for the next pass).
        for (; delayedSeen < delayed_.size(); ++delayedSeen) {
            const Delayed& call = delayed_[delayedSeen];
            if (call.fn && call.deadline <= until && call.deadline > call.madeAt) {
                due_.push_back({call.deadline, uint32_t(delayedSeen), true, 0, call.id});
                std::push_heap(due_.begin(), due_.end(), DueLater);
            }
        }
    }
    timePassUntil_ = -1;
    // Items set the clock back to their own due moments; this brings it to the end of the pass,
    // never behind where it stood before.
    clock_.time = std::max(passTime, now);
    delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(), [](const Delayed& d) { return !d.fn; }),
                   delayed_.end());
}

// Needed because the pass collected its due items before this sequence existed. Outside a time
// pass timePassUntil_ is -1 and nothing is queued.
void Scheduler::JoinTimePass(uint32_t slot) {
    if (timePassUntil_ < 0) return;
    const Entry& e = entries_[slot];
    if (!e.live || e.stopped || e.wait != WaitKind::Seconds || e.deadline > timePassUntil_) return;
    due_.push_back({e.deadline, slot, false, e.generation, 0});
    std::push_heap(due_.begin(), due_.end(), DueLater);
}

void Scheduler::RunFramePass() {
    ++pass_;
    size_t n = entries_.size();
    for (uint32_t i = 0; i < n; ++i) {
        Entry& e = entries_[i];
        if (!e.live || e.running || e.stopped || e.lastPass == pass_) continue;
        // A wait made at frameCount 10 is ready at 11, so a sequence started during Update is not
        // resumed by the pass that follows in the same frame.
        if (e.wait == WaitKind::Frame && clock_.frameCount >= e.readyFrame) Resume(i);
    }
}

}  // namespace engine
