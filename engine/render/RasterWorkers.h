#pragma once
// A few threads that run rasterising tasks, so that drawing pictures with cairo stays off the thread
// that runs the game and presents its frames. Tasks run in the order they are given. Where threads
// are not available (a browser build without them) there are none, and the caller rasterises itself.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/render/Doorbell.h"

namespace engine {

class RasterWorkers {
public:
    // `threads` of them (0: none; Submit must not be called then).
    explicit RasterWorkers(int threads);
    ~RasterWorkers();
    RasterWorkers(const RasterWorkers&) = delete;
    RasterWorkers& operator=(const RasterWorkers&) = delete;

    // How many threads suit this machine: one fewer than it has cores, between 1 and 4; 0 where
    // threads cannot be started.
    static int ThreadsForThisMachine();
    int Threads() const { return int(threads_.size()); }
    // `first`: ahead of every task waiting.
    void Submit(std::function<void()> task, bool first = false);
    // Returns once every task given so far has run.
    void WaitIdle();
    // Runs, on the calling thread, the first waiting task given with `first`; false when none waits.
    bool RunFirst();

private:
    void Run();
    std::vector<std::thread> threads_;
    std::mutex mutex_;
    Doorbell wake_;  // rung once per task given, and once per thread to stop
    std::condition_variable idle_;
    std::deque<std::function<void()>> tasks_;
    int running_ = 0;
    int firsts_ = 0;  // tasks given with `first` still at the front
    bool stopping_ = false;
};

}  // namespace engine
