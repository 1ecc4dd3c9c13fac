#pragma once
// Audio playback behind AudioSource: SDL_mixer with one mixer channel per source, or a headless
// backend in which a clip "plays" for its length in game time and nothing is heard.
#include <memory>
#include <string>

namespace engine {

struct Clock;
class Platform;

// A loaded sound. Length is known for both backends.
struct AudioClip {
    std::string name;       // resource path it was loaded from
    double length = 0;      // seconds
    void* chunk = nullptr;  // backend data (Mix_Chunk* for SDL_mixer)
    ~AudioClip();
};
using ClipRef = std::shared_ptr<AudioClip>;

class AudioSystem {
public:
    virtual ~AudioSystem() = default;
    // The SDL_mixer backend, or the headless one when `headless` is set or no device opens.
    static std::unique_ptr<AudioSystem> Create(bool headless, const Clock& clock, const Platform& platform);

    // Loads "Sounds/..." through the resource path; empty reference and a log line when missing.
    virtual ClipRef LoadClip(const std::string& resourcePath) = 0;
    virtual bool Headless() const = 0;

    // Channels: one per audio source.
    virtual int OpenChannel() = 0;
    virtual void CloseChannel(int channel) = 0;
    virtual void Play(int channel, const ClipRef& clip, bool loop, float volume) = 0;
    virtual void Stop(int channel) = 0;
    virtual bool IsPlaying(int channel) const = 0;
    virtual void SetVolume(int channel, float volume) = 0;
    virtual void StopAll() = 0;

    // Gain of every channel on top of its volume (0 to 1): the headroom the game leaves so that
    // sounds playing together add up below full scale. Applies to sounds started afterwards and
    // to every later volume change.
    void SetMixGain(float gain) { mixGain_ = gain < 0 ? 0 : (gain > 1 ? 1 : gain); }
    float MixGain() const { return mixGain_; }

protected:
    float mixGain_ = 1;
};

}  // namespace engine
