#pragma once
// Step sequences: coroutines that wait in game time, for one rendered frame, for one simulation tick
// or for another sequence. A component starts them (Component::StartSequence) and owns them; the
// scheduler resumes them. Write one as a member function returning Sequence:
//
//     Sequence Blink() {
//         for (;;) { Show(); co_await WaitSeconds(0.5); Hide(); co_await WaitFrame(); }
//     }
#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

#include "engine/sched/Coroutine.h"

namespace engine {

class Scheduler;

// What a suspended sequence waits for.
enum class WaitKind : uint8_t { None, Seconds, Frame, Tick, Child, Done };

struct SequencePromise;

// A started or not yet started step sequence. Move-only; handing it to StartSequence gives it to the
// scheduler. A Sequence that is never started is destroyed unrun.
class Sequence {
public:
    using promise_type = SequencePromise;
    using Handle = coroutine_handle<SequencePromise>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { Reset(); }

    bool Valid() const { return bool(handle_); }
    Handle Release() { return std::exchange(handle_, {}); }

    // Awaiting a sequence runs it as a nested step sequence of the same owner and resumes the waiting
    // one when it ends. Defined in Scheduler.h.
    struct ChildAwaiter;
    ChildAwaiter operator co_await() &&;

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

struct SequencePromise {
    Scheduler* scheduler = nullptr;
    uint32_t slot = 0;  // the scheduler's entry for this sequence
    WaitKind wait = WaitKind::None;
    double seconds = 0;  // for WaitKind::Seconds

    Sequence get_return_object() { return Sequence(Sequence::Handle::from_promise(*this)); }
    suspend_always initial_suspend() noexcept { return {}; }
    suspend_always final_suspend() noexcept {
        wait = WaitKind::Done;
        return {};
    }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }

    // Coroutine frames come from a pool so that starting sequences in steady state allocates nothing.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;
};

// co_await WaitSeconds(s): resume after s seconds of game time.
struct WaitSeconds {
    double seconds;
    explicit WaitSeconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) noexcept {
        h.promise().wait = WaitKind::Seconds;
        h.promise().seconds = seconds;
    }
    void await_resume() const noexcept {}
};

// co_await WaitFrame(): resume on the next rendered frame.
struct WaitFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) noexcept { h.promise().wait = WaitKind::Frame; }
    void await_resume() const noexcept {}
};

// co_await WaitTick(): resume after the next simulation tick.
struct WaitTick {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) noexcept { h.promise().wait = WaitKind::Tick; }
    void await_resume() const noexcept {}
};

}  // namespace engine
