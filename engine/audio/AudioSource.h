#pragma once
// A sound emitter on a node: a clip, loop, volume and mute, play, stop and is-playing.
#include "engine/audio/AudioSystem.h"
#include "engine/scene/Component.h"

namespace engine {

class AudioSource : public ComponentOf<AudioSource> {
public:
    AudioSource() = default;
    AudioSource(const AudioSource& o);
    ~AudioSource() override;

    ClipRef clip;
    bool loop = false;
    bool playOnAwake = false;

    float volume() const { return volume_; }
    void setVolume(float v);
    bool mute() const { return mute_; }
    void setMute(bool m);

    void Play();
    void Stop();
    bool isPlaying() const;

    void Awake() override;
    void OnDisable() override { Stop(); }

private:
    int Channel();
    float volume_ = 1;
    bool mute_ = false;
    int channel_ = -1;
};

}  // namespace engine
