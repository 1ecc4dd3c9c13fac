/*
 * Gives a node one playback channel, opened on the first Play and kept until the source is
 * destroyed. Volume and mute combine into one level, sent when a sound starts or when either
 * changes while a channel exists.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/Game.h"

namespace engine {

// channel_ is left at -1, so the copy opens its own channel instead of sharing one.
AudioSource::AudioSource(const AudioSource& o)
    : ComponentOf<AudioSource>(o),
      clip(o.clip),
      loop(o.loop),
      playOnAwake(o.playOnAwake),
      volume_(o.volume_),
      mute_(o.mute_) {}

AudioSource::~AudioSource() {
    // There may be no current game any more at teardown.
    if (channel_ >= 0)
        if (Game* g = Game::CurrentOrNull()) g->audio().CloseChannel(channel_);
}

int AudioSource::Channel() {
    if (channel_ < 0) channel_ = game().audio().OpenChannel();
    return channel_;
}

void AudioSource::Awake() {
    if (playOnAwake && clip) Play();
}

void AudioSource::setVolume(float v) {
    volume_ = std::clamp(v, 0.0f, 1.0f);
    if (channel_ >= 0) game().audio().SetVolume(channel_, mute_ ? 0 : volume_);
}

void AudioSource::setMute(bool m) {
    mute_ = m;
    if (channel_ >= 0) game().audio().SetVolume(channel_, mute_ ? 0 : volume_);
}

void AudioSource::Play() {
    if (!clip) return;
    game().audio().Play(Channel(), clip, loop, mute_ ? 0 : volume_);
}

void AudioSource::Stop() {
    if (channel_ >= 0)
        if (Game* g = Game::CurrentOrNull()) g->audio().Stop(channel_);
}

bool AudioSource::isPlaying() const { return channel_ >= 0 && game().audio().IsPlaying(channel_); }

}  // namespace engine
