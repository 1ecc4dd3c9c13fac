/*
 * Plays sound clips through one of two backends behind the same interface: a mixer that drives the
 * audio device, and a silent one that only compares game time with clip lengths. Create tries the
 * mixer first unless headless is asked for, and falls back to the silent backend when the device
 * does not open. In both, a clip is loaded once and shared by reference, while playback goes
 * through channel numbers that must come from OpenChannel; calls with a closed or unknown number
 * do nothing. Closed numbers are handed out again, so a caller must drop its number after
 * CloseChannel.
 */
#include "engine/audio/AudioSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/sched/Clock.h"

namespace engine {

// A clip made by the mixer backend owns its chunk. The backend frees the chunks of clips that
// outlive it (and clears the pointer) before it closes the device.
AudioClip::~AudioClip() {
    if (chunk) Mix_FreeChunk(static_cast<Mix_Chunk*>(chunk));
}

namespace {

// Builds the value from the highest byte down, whatever the byte order of the machine: 22 56 00 00
// (hex) gives 0x5622, which is 22050.
uint64_t LittleEndian(const unsigned char* p, int bytes) {
    uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

// Length of an Ogg Vorbis file in seconds: the last page's sample position over the rate of its
// identification header (the first packet of the first page). Nothing when it is not one.
std::optional<double> OggVorbisLength(const std::string& file) {
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return std::nullopt;
    std::vector<unsigned char> head(256), tail;
    // Cut to the bytes really read, so that a short file fails the size checks below instead of
    // being read as zeros.
    head.resize(std::fread(head.data(), 1, head.size(), f));
    // The last page starts within the last 64 KiB (a page holds at most 65,307 bytes).
    if (std::fseek(f, 0, SEEK_END) == 0) {
        const long size = std::ftell(f);
        const long from = size > 65536 ? size - 65536 : 0;
        if (size > 0 && std::fseek(f, from, SEEK_SET) == 0) {
            tail.resize(size_t(size - from));
            tail.resize(std::fread(tail.data(), 1, tail.size(), f));
        }
    }
    std::fclose(f);
    // 27 bytes is the fixed part of a page header. The size check comes first, so the later reads
    // at fixed offsets in the header stay inside the buffer.
    const auto isPage = [](const std::vector<unsigned char>& b, size_t at) {
        return at + 27 <= b.size() && b[at] == 'O' && b[at + 1] == 'g' && b[at + 2] == 'g' && b[at + 3] == 'S' &&
               b[at + 4] == 0;
    };
    if (!isPage(head, 0)) return std::nullopt;
    // Byte 26 counts the entries of the segment table, one byte each; with one entry the packet
    // starts at 28.
    const size_t packet = 27 + size_t(head[26]);  // after the segment table
    static const unsigned char kVorbis[7] = {1, 'v', 'o', 'r', 'b', 'i', 's'};
    if (packet + 16 > head.size() || !std::equal(kVorbis, kVorbis + 7, head.begin() + long(packet)))
        return std::nullopt;
    // The rate follows the 7-byte signature, a 4-byte version and the channel count at offset 11.
    // A zero rate must be refused here because it is the divisor below.
    const uint64_t rate = LittleEndian(&head[packet + 12], 4);
    if (head[packet + 11] == 0 || rate == 0) return std::nullopt;
    // Searches backwards so that the first match is the last page. The decrement happens in the
    // condition: a tail of 100 bytes starts at 74 and tests 73 first, the last place where a
    // 27-byte header fits. A tail under 27 bytes is not searched.
    for (size_t at = tail.size() >= 27 ? tail.size() - 27 + 1 : 0; at-- > 0;) {
        if (!isPage(tail, at)) continue;
        const uint64_t samples = LittleEndian(&tail[at + 6], 8);
        // A page on which no packet ends carries a position of all ones, which the upper bound
        // turns away. Otherwise 44100 samples at a rate of 22050 give 2 seconds.
        if (samples == 0 || samples > (uint64_t(1) << 40)) return std::nullopt;
        return double(samples) / double(rate);
    }
    return std::nullopt;
}

// Length of a WAV or Ogg Vorbis file in seconds, read without an audio device; nothing when it is
// not a sound.
std::optional<double> ClipLength(const std::string& file) {
    if (std::optional<double> ogg = OggVorbisLength(file)) return ogg;
    SDL_AudioSpec info;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (!SDL_LoadWAV(file.c_str(), &info, &buf, &len)) return std::nullopt;
    // A frame is one sample for each channel: 16-bit stereo takes 4 bytes, so 88200 bytes at 22050
    // Hz last 1 second.
    int bytesPerFrame = SDL_AUDIO_BITSIZE(info.format) / 8 * info.channels;
    double seconds = bytesPerFrame > 0 && info.freq > 0 ? double(len) / double(bytesPerFrame * info.freq) : 0;
    SDL_FreeWAV(buf);
    return seconds;
}

// A clip plays for its length in game time; nothing is heard.
class HeadlessAudio : public AudioSystem {
public:
    // Both are kept by reference and must outlive this object.
    HeadlessAudio(const Clock& clock, const Platform& platform) : clock_(clock), platform_(platform) {}

    ClipRef LoadClip(const std::string& resourcePath) override {
        std::string file = platform_.ResolveResource(resourcePath);
        if (file.empty()) return nullptr;
        std::optional<double> length = ClipLength(file);
        if (!length) {
            Log::Warning("Not a sound clip: \"" + resourcePath + "\" (" + SDL_GetError() + ")");
            return nullptr;
        }
        auto clip = std::make_shared<AudioClip>();
        clip->name = resourcePath;
        clip->length = *length;
        return clip;
    }
    bool Headless() const override { return true; }
    int OpenChannel() override {
        for (size_t i = 0; i < channels_.size(); ++i)
            if (!channels_[i].open) {
                // The first closed slot is reused before the list grows. Slots are never erased,
                // because the numbers held by other sources are indexes into this list.
                channels_[i] = Channel{};
                channels_[i].open = true;
                return int(i);
            }
        channels_.push_back(Channel{});
        channels_.back().open = true;
        return int(channels_.size() - 1);
    }
    void CloseChannel(int ch) override {
        // The default Channel is not open, so Valid refuses this number until it is handed out
        // again.
        if (Valid(ch)) channels_[size_t(ch)] = Channel{};
    }
    void Play(int ch, const ClipRef& clip, bool loop, float volume) override {
        if (!Valid(ch) || !clip) return;
        Channel& c = channels_[size_t(ch)];
        c.playing = true;
        c.loop = loop;
        // Only the start is recorded and no timer runs; IsPlaying works out the end. A 2 s clip
        // started at 10 counts as playing until the clock reaches 12, and a looping one until it
        // is stopped. Playing again restarts the count.
        c.start = clock_.time;
        c.length = clip->length;
        c.volume = volume;
    }
    void Stop(int ch) override {
        if (Valid(ch)) channels_[size_t(ch)].playing = false;
    }
    bool IsPlaying(int ch) const override {
        if (!Valid(ch)) return false;
        const Channel& c = channels_[size_t(ch)];
        return c.playing && (c.loop || clock_.time < c.start + c.length);
    }
    void SetVolume(int ch, float volume) override {
        if (Valid(ch)) channels_[size_t(ch)].volume = volume;
    }
    void StopAll() override {
        for (auto& c : channels_) c.playing = false;
    }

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

// SDL_mixer: one mixer channel per audio source; the mixer grows its channel count as sources open.
class MixerAudio : public AudioSystem {
public:
    explicit MixerAudio(const Platform& platform) : platform_(platform) {}
    // The order matters: channels are halted before their chunks are freed, and chunks are freed
    // while the mixer is still open. Clearing the pointer keeps a clip that is still referenced
    // elsewhere from freeing its chunk a second time. After a failed Open there is nothing to
    // undo.
    ~MixerAudio() override {
        if (!open_) return;
        Mix_HaltChannel(-1);
        for (auto& weak : clips_)
            if (ClipRef clip = weak.lock(); clip && clip->chunk) {
                Mix_FreeChunk(static_cast<Mix_Chunk*>(clip->chunk));
                clip->chunk = nullptr;
            }
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    // Opens the device; false (with the reason logged) when there is none.
    bool Open() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Log::Warning(std::string("Audio: cannot start SDL audio: ") + SDL_GetError());
            return false;
        }
        // The rate every clip is made at (tools/make_sounds.sh), so that loading a clip does not
        // resample it; 512 frames keep the latency at about 23 ms.
        if (Mix_OpenAudio(22050, MIX_DEFAULT_FORMAT, 2, 512) != 0) {
            Log::Warning(std::string("Audio: cannot open the audio device: ") + Mix_GetError());
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        open_ = true;
        // LoadClip computes lengths from the format the mixer reports, which need not be the one
        // requested.
        Mix_QuerySpec(&freq_, &format_, &outChannels_);
        // Starts with no mixer channels, so that their count matches used_ as OpenChannel adds
        // them one by one.
        Mix_AllocateChannels(0);
        Log::Info(std::string("Audio: mixer open on \"") +
                  (SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?") + "\" at " + std::to_string(freq_) +
                  " Hz");
        return true;
    }

    ClipRef LoadClip(const std::string& resourcePath) override {
        std::string file = platform_.ResolveResource(resourcePath);
        if (file.empty()) return nullptr;
        Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
        if (!chunk) {
            Log::Warning("Not a sound clip: \"" + resourcePath + "\" (" + Mix_GetError() + ")");
            return nullptr;
        }
        auto clip = std::make_shared<AudioClip>();
        clip->name = resourcePath;
        clip->chunk = chunk;
        // The mixer has already converted the chunk to its output format, so the length comes from
        // that format and not from the file's own.
        const int bytesPerFrame = SDL_AUDIO_BITSIZE(format_) / 8 * outChannels_;
        clip->length = bytesPerFrame > 0 && freq_ > 0 ? double(chunk->alen) / double(bytesPerFrame * freq_) : 0;
        // Forgets clips that are already gone, so the list does not grow with every load.
        clips_.erase(std::remove_if(clips_.begin(), clips_.end(), [](const auto& w) { return w.expired(); }),
                     clips_.end());
        clips_.push_back(clip);
        return clip;
    }
    bool Headless() const override { return false; }

    int OpenChannel() override {
        for (size_t i = 0; i < used_.size(); ++i)
            if (!used_[i]) {
                used_[i] = true;
                // A mixer channel keeps its volume between sounds; without this the new owner
                // would inherit the previous one's.
                Reset(int(i));
                return int(i);
            }
        used_.push_back(true);
        // The mixer must have the channel before Reset can set its volume.
        Mix_AllocateChannels(int(used_.size()));
        int ch = int(used_.size() - 1);
        Reset(ch);
        return ch;
    }
    void CloseChannel(int ch) override {
        if (!Valid(ch)) return;
        Mix_HaltChannel(ch);
        used_[size_t(ch)] = false;
    }
    void Play(int ch, const ClipRef& clip, bool loop, float volume) override {
        if (!Valid(ch) || !clip || !clip->chunk) return;
        // Set before playback starts, so the sound does not begin at the channel's old level.
        Mix_Volume(ch, ToMixer(volume));
        // The last argument counts repeats: -1 loops without end, 0 plays once.
        if (Mix_PlayChannel(ch, static_cast<Mix_Chunk*>(clip->chunk), loop ? -1 : 0) < 0)
            Log::Warning("Audio: cannot play \"" + clip->name + "\": " + Mix_GetError());
    }
    void Stop(int ch) override {
        if (Valid(ch)) Mix_HaltChannel(ch);
    }
    bool IsPlaying(int ch) const override { return Valid(ch) && Mix_Playing(ch) != 0; }
    void SetVolume(int ch, float volume) override {
        if (Valid(ch)) Mix_Volume(ch, ToMixer(volume));
    }
    void StopAll() override { Mix_HaltChannel(-1); }

private:
    // Adding 0.5 before the cut to int rounds to the nearest step. With the mixer's maximum of
    // 128, volume 0.75 at gain 0.5 gives 48.5, cut to 48.
    int ToMixer(float v) const { return int(std::clamp(v, 0.0f, 1.0f) * mixGain_ * MIX_MAX_VOLUME + 0.5f); }
    bool Valid(int ch) const { return ch >= 0 && size_t(ch) < used_.size() && used_[size_t(ch)]; }
    void Reset(int ch) {
        Mix_HaltChannel(ch);
        Mix_Volume(ch, ToMixer(1));
    }

    const Platform& platform_;
    bool open_ = false;
    int freq_ = 22050;
    Uint16 format_ = MIX_DEFAULT_FORMAT;
    int outChannels_ = 2;
    std::vector<bool> used_;
    // Weak references, so the list does not keep unused clips loaded; the destructor uses it to
    // find those still alive.
    std::vector<std::weak_ptr<AudioClip>> clips_;
};

}  // namespace

// The clock is used only by the silent backend; the platform must outlive whichever backend is
// returned.
std::unique_ptr<AudioSystem> AudioSystem::Create(bool headless, const Clock& clock, const Platform& platform) {
    if (!headless) {
        auto mixer = std::make_unique<MixerAudio>(platform);
        if (mixer->Open()) return mixer;
        Log::Warning("Audio: no audio device, sounds play silently");
    }
    return std::make_unique<HeadlessAudio>(clock, platform);
}

}  // namespace engine
