#include "app/audio/SoundHelper.h"

#include <map>
#include <string>

#include "engine/Game.h"
#include "engine/audio/AudioSystem.h"
#include "engine/prefs/PrefStore.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"

namespace {
constexpr float kFadeInStep = 0.015f;  // volume raised per fixed step
constexpr float kFadeOutStep = 0.02f;  // volume lowered per fixed step
// Repeated float steps leave a residue (fifty times 0.02 from 1 is not quite 0); a volume this
// close to an end is that end, so a fade takes its whole number of steps.
constexpr float kFadeSnap = 1e-4f;
// Every clip peaks just under full scale; the busiest moments (a boundary: the crowd loop, the
// cheer, the bat, a commentary line and the music) play four or five at once. This gain keeps
// their sum below full scale.
constexpr float kMixGain = 0.5f;
}  // namespace

SoundHelper* SoundHelper::GetInstance() {
    engine::Game& game = engine::Game::Current();
    if (SoundHelper* s = game.services().Get<Registration>().instance.get()) return s;
    engine::Node* holder = game.world().PersistentRoot()->CreateChild("SoundManager");
    return holder->AddComponent<SoundHelper>();
}

void SoundHelper::Awake() {
    Registration& reg = game().services().Get<Registration>();
    if (SoundHelper* other = reg.instance.get(); other && other != this) {
        node()->Destroy();
        return;
    }
    reg.instance = this;
    game().world().KeepAcrossScenes(node());
    game().audio().SetMixGain(kMixGain);

    listMusicSource.clear();
    listSFXSource.clear();
    for (int i = 0; i < MAX_MUSIC; ++i) {
        auto* source = node()->CreateChild("Source_Music_" + std::to_string(i))->AddComponent<engine::AudioSource>();
        source->loop = true;
        source->playOnAwake = false;
        listMusicSource.push_back(source);
    }
    for (int i = 0; i < MAX_SFX; ++i) {
        auto* source = node()->CreateChild("Source_SFX_" + std::to_string(i))->AddComponent<engine::AudioSource>();
        source->loop = false;
        source->playOnAwake = false;
        listSFXSource.push_back(source);
    }

    engine::PrefStore& prefs = game().prefs();
    const bool sfxOn = prefs.GetInt(PREF_KEY_SFX, 1) != 0;
    const bool musicOn = prefs.GetInt(PREF_KEY_MUSIC, 1) != 0;
    SetEnableBgMusic(musicOn);
    SetEnableSFX(sfxOn);

    // Every clip is loaded now, so that starting a sound never reads a file. A file named twice in
    // the table is loaded once and both identifiers hold the same clip.
    std::map<std::string_view, engine::ClipRef> loaded;
    for (size_t i = 0; i < SOUND_COUNT; ++i) {
        auto it = loaded.find(SoundFileList[i]);
        if (it == loaded.end())
            it = loaded
                     .emplace(SoundFileList[i],
                              game().audio().LoadClip(std::string(BASE_PATH) + std::string(SoundFileList[i])))
                     .first;
        allClips[i] = it->second;
    }
}

const engine::ClipRef& SoundHelper::ClipOf(SOUND_FILE_ID soundFile) const {
    static const engine::ClipRef none;
    const auto i = size_t(soundFile);
    return i < SOUND_COUNT ? allClips[i] : none;
}

void SoundHelper::PlayLoopSound(SOUND_FILE_ID soundFile, bool isFadeIn) {
    const engine::ClipRef& clip = ClipOf(soundFile);
    if (!clip || listMusicSource.empty()) return;
    engine::AudioSource* chosen = nullptr;
    for (engine::AudioSource* source : listMusicSource) {
        if (!source->isPlaying()) {
            chosen = source;
            break;
        }
        if (source->clip == clip) {
            source->Stop();
            chosen = source;
            break;
        }
    }
    if (!chosen) {
        chosen = listMusicSource[0];
        chosen->Stop();
    }
    chosen->clip = clip;
    // A fade starts from silence; setting it before the start keeps the first instant quiet too.
    chosen->setVolume(isFadeIn ? 0.0f : 1.0f);
    chosen->Play();
    if (isFadeIn) StartSequence(FadeIn(chosen));
}

void SoundHelper::PlaySFX(SOUND_FILE_ID soundFile) {
    const engine::ClipRef& clip = ClipOf(soundFile);
    if (!clip || listSFXSource.empty()) return;
    engine::AudioSource* chosen = nullptr;
    for (engine::AudioSource* source : listSFXSource)
        if (!source->isPlaying()) {
            chosen = source;
            break;
        }
    if (!chosen) {
        chosen = listSFXSource[0];
        chosen->Stop();
    }
    chosen->clip = clip;
    chosen->Play();
}

void SoundHelper::StopSound(SOUND_FILE_ID soundFile, bool isFadeOut) {
    const engine::ClipRef& clip = ClipOf(soundFile);
    if (!clip) return;
    for (engine::AudioSource* source : listMusicSource) {
        if (!source->isPlaying() || source->clip != clip) continue;
        if (isFadeOut) StartSequence(FadeOut(source));
        else source->Stop();
    }
    for (engine::AudioSource* source : listSFXSource)
        if (source->isPlaying() && source->clip == clip) {
            source->Stop();
            break;
        }
}

void SoundHelper::StopAllSound() {
    for (engine::AudioSource* source : listMusicSource) source->Stop();
    for (engine::AudioSource* source : listSFXSource) source->Stop();
}

void SoundHelper::SetVolume(SOUND_FILE_ID soundFile, float vol) {
    const engine::ClipRef& clip = ClipOf(soundFile);
    if (!clip) return;
    for (engine::AudioSource* source : listMusicSource)
        if (source->clip == clip) {
            source->setVolume(vol);
            return;
        }
    for (engine::AudioSource* source : listSFXSource)
        if (source->clip == clip) {
            source->setVolume(vol);
            return;
        }
}

void SoundHelper::SetEnableBgMusic(bool enable) {
    game().prefs().SetInt(PREF_KEY_MUSIC, enable ? 1 : 0);
    game().prefs().Flush();
    isMusicOn = enable;
    for (engine::AudioSource* source : listMusicSource) source->setMute(!enable);
}

void SoundHelper::SetEnableSFX(bool enable) {
    game().prefs().SetInt(PREF_KEY_SFX, enable ? 1 : 0);
    game().prefs().Flush();
    isSFXOn = enable;
    for (engine::AudioSource* source : listSFXSource) source->setMute(!enable);
}

engine::Sequence SoundHelper::FadeIn(engine::Weak<engine::AudioSource> source) {
    while (source && source->volume() < 1.0f) {
        const float v = source->volume() + kFadeInStep;
        source->setVolume(v > 1.0f - kFadeSnap ? 1.0f : v);
        co_await engine::WaitTick();
    }
    if (!source) co_return;
    source->setVolume(1.0f);
    co_await engine::WaitFrame();
}

engine::Sequence SoundHelper::FadeOut(engine::Weak<engine::AudioSource> source) {
    while (source && source->volume() > 0.0f) {
        const float v = source->volume() - kFadeOutStep;
        source->setVolume(v < kFadeSnap ? 0.0f : v);
        co_await engine::WaitTick();
    }
    if (!source) co_return;
    source->setVolume(0.0f);
    source->Stop();
    co_await engine::WaitFrame();
}
