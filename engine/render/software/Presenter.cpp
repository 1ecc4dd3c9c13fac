#include "engine/render/software/Presenter.h"

#include <algorithm>

namespace engine {

Presenter::Presenter(Send send, size_t maxAreas) : send_(std::move(send)) {
    areas_.resize(std::max<size_t>(maxAreas, 1));
    thread_ = std::thread([this] { Loop(); });
}

Presenter::~Presenter() {
    Wait();
    stopping_ = true;
    bell_.Ring();
    thread_.join();
}

void Presenter::Show(const SDL_Rect* areas, int count) {
    // More areas than it keeps room for: the whole window.
    count_ = count > 0 && count <= int(areas_.size()) ? count : 0;
    std::copy_n(areas, count_, areas_.begin());
    busy_.store(true, std::memory_order_release);
    bell_.Ring();
}

void Presenter::Wait() {
    // Sleeps (no spinning) until the sending thread says the pixels are there.
    busy_.wait(true, std::memory_order_acquire);
}

void Presenter::Loop() {
    for (;;) {
        bell_.Wait();
        if (stopping_) return;
        send_(areas_.data(), count_);
        busy_.store(false, std::memory_order_release);
        busy_.notify_all();
    }
}

}  // namespace engine
