#pragma once
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"
#include "engine/sched/Sequence.h"
#include "match/MatchSounds.h"

// The game's only sound player. It owns a pool of looping sources for music and ambience and a pool
// of one-shot sources for effects and commentary, loads every clip once when it is created, and keeps
// the music and effects switches in the preference store. The switches only mute a pool: sounds
// still start and run while muted. It lives on the "SoundManager" object, which survives scene
// changes; a second sound player destroys its own object.
class SoundHelper : public engine::Component {
public:
    static constexpr int MAX_MUSIC = 4;
    static constexpr int MAX_SFX = 15;
    static constexpr std::string_view BASE_PATH = "Sounds/";
    static constexpr const char* PREF_KEY_MUSIC = "sound_state";
    static constexpr const char* PREF_KEY_SFX = "sfx_state";
    static constexpr size_t SOUND_COUNT = size_t(SOUND_FILE_ID::TOTAL_COUNT);
    // The clip file of each sound, under BASE_PATH, by identifier. 12 and 15 are the same file.
    static constexpr std::array<std::string_view, SOUND_COUNT> SoundFileList{
        "BG_Final",
        "sfx/ball_hit",
        "sfx/bowled",
        "sfx/crowd_cheer",
        "sfx/crowd_cheer_bg",
        "sfx/commentry/That's a magnificent",
        "sfx/commentry/O what a shot",
        "sfx/commentry/And it is gone",
        "sfx/commentry/A brilliant catch",
        "sfx/commentry/A difficult catch",
        "sfx/commentry/Caught",
        "sfx/commentry/That was a huge",
        "sfx/commentry/And that's a SIX",
        "sfx/commentry/That one's over",
        "sfx/commentry/That is hit in the air",
        "sfx/commentry/And that's a SIX",
        "sfx/commentry/A massive one",
        "button_click",
        "tab_click",
    };

    // The sound player; the first call creates the persistent "SoundManager" object carrying it.
    static SoundHelper* GetInstance();

    // Plays a sound on the looping pool, restarting it if it already plays there.
    void PlayLoopSound(SOUND_FILE_ID soundFile, bool isFadeIn);
    // Plays a sound once on the one-shot pool.
    void PlaySFX(SOUND_FILE_ID soundFile);
    // Stops a sound: every looping source playing it (faded out if asked), and the first one-shot
    // source playing it.
    void StopSound(SOUND_FILE_ID soundFile, bool isFadeOut);
    // Stops every source of both pools; running fades go on.
    void StopAllSound();
    // Sets the volume of the first source holding this sound, looping pool first.
    void SetVolume(SOUND_FILE_ID soundFile, float vol);
    // Switch music (looping pool) or effects (one-shot pool) on or off and store it at once.
    void SetEnableBgMusic(bool enable);
    void SetEnableSFX(bool enable);
    bool MusicEnabled() const { return isMusicOn; }
    bool SFXEnabled() const { return isSFXOn; }

    void Awake() override;

private:
    // Where the running game keeps its sound player.
    struct Registration {
        engine::Weak<SoundHelper> instance;
    };

    const engine::ClipRef& ClipOf(SOUND_FILE_ID soundFile) const;
    engine::Sequence FadeIn(engine::Weak<engine::AudioSource> source);
    engine::Sequence FadeOut(engine::Weak<engine::AudioSource> source);

    bool isMusicOn = true;
    bool isSFXOn = true;
    std::array<engine::ClipRef, SOUND_COUNT> allClips;
    std::vector<engine::AudioSource*> listMusicSource;
    std::vector<engine::AudioSource*> listSFXSource;
};
