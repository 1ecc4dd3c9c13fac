#pragma once
// Wakes threads sleeping until there is work, without the thread that rings ever waiting itself.
// The drawing thread hands work to the pools' threads many times a frame; a condition variable's
// notify can block the notifying thread until earlier sleepers have finished waking (glibc waits
// for them to leave their group), milliseconds in the middle of a frame. A POSIX semaphore's post
// never waits: it counts, and wakes a sleeper if there is one.
#include <semaphore.h>

#include <atomic>
#include <cerrno>

namespace engine {

class Doorbell {
public:
    Doorbell() { sem_init(&sem_, 0, 0); }
    ~Doorbell() { sem_destroy(&sem_); }
    Doorbell(const Doorbell&) = delete;
    Doorbell& operator=(const Doorbell&) = delete;

    // One waiter (or the next to wait) goes on: rung once per piece of work, each taken by one Wait.
    void Ring() { sem_post(&sem_); }
    void Wait() {
        while (sem_wait(&sem_) != 0 && errno == EINTR) {}
    }

    // Every thread in Sleep now goes on. One about to sleep sees the change that rang instead (Sleep
    // counts itself before it looks); a ring no sleeper took wakes a later one once, which finds
    // nothing new and sleeps again.
    void RingAll() {
        for (int n = sleepers_.load(); n > 0; --n) sem_post(&sem_);
    }
    // Sleeps until RingAll unless `ready` holds already; it may return early, so callers look again.
    template <typename Ready>
    void Sleep(Ready ready) {
        sleepers_.fetch_add(1);
        if (!ready()) Wait();
        sleepers_.fetch_sub(1);
    }

private:
    sem_t sem_;
    std::atomic<int> sleepers_{0};
};

}  // namespace engine
