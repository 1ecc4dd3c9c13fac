#include "engine/render/software/BandThreads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Every band of every run exactly once, whatever the threads' timing, whether they stay awake
// between runs or sleep at once; the calling thread takes part (and does it all when there are no
// threads), and a run never returns before its bands are done.
TEST(BandThreads, EveryBandOfARunIsDoneOnceBeforeItReturns) {
    const std::pair<int, bool> pools[] = {{0, true}, {1, true}, {3, true}, {3, false}};  // threads, stay awake
    for (const auto& [threads, stayAwake] : pools) {
        engine::BandThreads pool(threads, stayAwake);
        std::vector<std::atomic<int>> done(64);
        std::mutex mutex;
        std::set<std::thread::id> ran;
        for (int run = 0; run < 300; ++run) {
            const int bands = 1 + run % 64;
            if (run % 7 == 0) pool.Wake();
            for (auto& d : done) d = 0;
            pool.Run(bands, [&](int i) {
                ++done[size_t(i)];
                std::lock_guard<std::mutex> lock(mutex);
                ran.insert(std::this_thread::get_id());
            });
            for (int i = 0; i < 64; ++i)
                ASSERT_EQ(done[size_t(i)].load(), i < bands ? 1 : 0) << threads << " " << run << " " << i;
        }
        EXPECT_TRUE(ran.count(std::this_thread::get_id())) << threads;
        EXPECT_LE(ran.size(), size_t(threads + 1));
    }
}

}  // namespace
