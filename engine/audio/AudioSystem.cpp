#include "engine/audio/AudioSystem.h"

#include <SDL.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/sched/Clock.h"

namespace engine {

AudioClip::~AudioClip() = default;

namespace {

// Length of a sound file in seconds, read without an audio device.
double ClipLength(const std::string& file) {
    SDL_AudioSpec spec;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (!SDL_LoadWAV(file.c_str(), &spec, &buf, &len)) return 0;
    int bytesPerSample = SDL_AUDIO_BITSIZE(spec.format) / 8;
    double seconds = double(len) / double(bytesPerSample * spec.channels * spec.freq);
    SDL_FreeWAV(buf);
    return seconds;
}

// A clip plays for its length in game time; nothing is heard.
class HeadlessAudio : public AudioSystem {
public:
    HeadlessAudio(const Clock& clock, const Platform& platform) : clock_(clock), platform_(platform) {}

    ClipRef LoadClip(const std::string& resourcePath) override {
        std::string file = platform_.ResolveResource(resourcePath);
        if (file.empty()) return nullptr;
        auto clip = std::make_shared<AudioClip>();
        clip->name = resourcePath;
        clip->length = ClipLength(file);
        return clip;
    }
    bool Headless() const override { return true; }
    int OpenChannel() override {
        for (size_t i = 0; i < channels_.size(); ++i)
            if (!channels_[i].open) { channels_[i] = Channel{}; channels_[i].open = true; return int(i); }
        channels_.push_back(Channel{});
        channels_.back().open = true;
        return int(channels_.size() - 1);
    }
    void CloseChannel(int ch) override { if (Valid(ch)) channels_[size_t(ch)] = Channel{}; }
    void Play(int ch, const ClipRef& clip, bool loop, float volume) override {
        if (!Valid(ch) || !clip) return;
        Channel& c = channels_[size_t(ch)];
        c.playing = true;
        c.loop = loop;
        c.start = clock_.time;
        c.length = clip->length;
        c.volume = volume;
    }
    void Stop(int ch) override { if (Valid(ch)) channels_[size_t(ch)].playing = false; }
    bool IsPlaying(int ch) const override {
        if (!Valid(ch)) return false;
        const Channel& c = channels_[size_t(ch)];
        return c.playing && (c.loop || clock_.time < c.start + c.length);
    }
    void SetVolume(int ch, float volume) override { if (Valid(ch)) channels_[size_t(ch)].volume = volume; }
    void StopAll() override { for (auto& c : channels_) c.playing = false; }

private:
    struct Channel {
        bool open = false, playing = false, loop = false;
        double start = 0, length = 0;
        float volume = 1;
    };
    bool Valid(int ch) const { return ch >= 0 && size_t(ch) < channels_.size() && channels_[size_t(ch)].open; }
    const Clock& clock_;
    const Platform& platform_;
    std::vector<Channel> channels_;
};

}  // namespace

std::unique_ptr<AudioSystem> AudioSystem::Create(bool headless, const Clock& clock, const Platform& platform) {
    return std::make_unique<HeadlessAudio>(clock, platform);
}

}  // namespace engine
