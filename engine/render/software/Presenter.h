#pragma once
// Sends the window's pixels to the screen from a thread of its own, so that a frame never waits for
// the display server. SDL's X11 framebuffer update returns only once the server has copied them: a
// few tenths of a millisecond, and now and then several milliseconds while the server waits to be
// scheduled.
//
// While pixels are on their way they are the server's to read: the drawing thread draws no frame
// into the window while Busy() (those frames are not drawn, as a display drops the frames it has no
// time for, and the next frame drawn shows all they changed).
#include <SDL_rect.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include "engine/render/Doorbell.h"

namespace engine {

class Presenter {
public:
    // `send(areas, count)` puts those areas of the window's pixels on the screen (count 0: all of
    // them) and returns once they are there.
    using Send = std::function<void(const SDL_Rect* areas, int count)>;
    explicit Presenter(Send send, size_t maxAreas);
    ~Presenter();
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    // Starts sending `areas` (all of the window when count is 0, or more than maxAreas) and returns
    // at once. Only while not Busy().
    void Show(const SDL_Rect* areas, int count);
    bool Busy() const { return busy_.load(std::memory_order_acquire); }
    // Returns once what was sent is on the screen.
    void Wait();
    // Frames not drawn because the last was still on its way.
    uint64_t Dropped() const { return dropped_; }
    void NoteDropped() { ++dropped_; }

private:
    void Loop();
    Send send_;
    std::vector<SDL_Rect> areas_;  // of the frame on its way (capacity for every frame's, kept)
    int count_ = 0;
    std::atomic<bool> busy_{false};
    std::atomic<bool> stopping_{false};
    Doorbell bell_;
    uint64_t dropped_ = 0;
    std::thread thread_;
};

}  // namespace engine
