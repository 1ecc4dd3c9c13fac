/*
 * Runs queued tasks on a fixed set of threads that share one deque under one mutex. Submit adds a
 * task and rings the doorbell; a thread in Run wakes, takes the front task and runs it with the
 * mutex released. RunFirst lets the calling thread take a front task itself. WaitIdle also looks
 * at running_, because a task off the deque may still be running.
 */
#include "engine/render/RasterWorkers.h"

#include "engine/render/RenderTuning.h"

#include <algorithm>

namespace engine {

RasterWorkers::RasterWorkers(int threads) {
    for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { Run(); });
}

RasterWorkers::~RasterWorkers() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    // A thread leaves only when it wakes to an empty deque with stopping_ set, so tasks still
    // waiting are run before the joins return.
    for (size_t i = 0; i < threads_.size(); ++i) wake_.Ring();
    for (std::thread& t : threads_) t.join();
}

int RasterWorkers::ThreadsForThisMachine() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    return 0;
#else
    const int cores = int(std::thread::hardware_concurrency());
    // hardware_concurrency may give 0 when the count is unknown; that makes -1 here, which the
    // clamp raises to 1.
    return std::clamp(cores - 1, 1, RenderTuning::kMostRasterWorkers);
#endif
}

void RasterWorkers::Submit(std::function<void()> task, bool first) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (first) {
            tasks_.push_front(std::move(task));
            ++firsts_;
        } else {
            tasks_.push_back(std::move(task));
        }
    }
    wake_.Ring();
}

void RasterWorkers::WaitIdle() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return tasks_.empty() && running_ == 0; });
}

bool RasterWorkers::RunFirst() {
    std::function<void()> task;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (firsts_ == 0 || tasks_.empty()) return false;
        task = std::move(tasks_.front());
        tasks_.pop_front();
        --firsts_;
        ++running_;
    }
    task();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        --running_;
        if (tasks_.empty() && running_ == 0) idle_.notify_all();
    }
    return true;
}

void RasterWorkers::Run() {
    for (;;) {
        wake_.Wait();
        std::function<void()> task;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (tasks_.empty()) {
                if (stopping_) return;  // nothing left
                continue;               // taken by RunFirst
            }
            task = std::move(tasks_.front());
            tasks_.pop_front();
            // Tasks given with `first` form an unbroken run at the head, so while the count is
            // above 0 the one just popped was among them.
            if (firsts_ > 0) --firsts_;
            ++running_;
        }
        task();
        task = nullptr;  // what it holds is freed before the lock is taken again
        std::lock_guard<std::mutex> lock(mutex_);
        --running_;
        if (tasks_.empty() && running_ == 0) idle_.notify_all();
    }
}

}  // namespace engine
