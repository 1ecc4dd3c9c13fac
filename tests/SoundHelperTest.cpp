// The sound player: its pools and their allocation rules, fades on the fixed step, the mute-only
// switches and their keys, and a second copy destroying itself. Runs on the headless backend, where a
// clip plays for its length in game time.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "app/audio/SoundHelper.h"
#include "engine/Game.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PrefStore.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/sched/Clock.h"

namespace fs = std::filesystem;
using engine::AudioSource;
using Id = SOUND_FILE_ID;

namespace {

// A fresh game per test. `dataDir` makes the preference store write a real file.
class SoundHelperTest : public ::testing::Test {
protected:
    explicit SoundHelperTest(std::string dataDir = "") : game_(Options(std::move(dataDir))) {}

    static engine::GameOptions Options(std::string dataDir) {
        engine::GameOptions o;
        o.dataDir = std::move(dataDir);
        return o;
    }
    SoundHelper* Sound() { return SoundHelper::GetInstance(); }
    AudioSource* Source(const std::string& name) {
        engine::Node* n = Sound()->node()->Find(name);
        return n ? n->GetComponent<AudioSource>() : nullptr;
    }
    AudioSource* Music(int i) { return Source("Source_Music_" + std::to_string(i)); }
    AudioSource* Sfx(int i) { return Source("Source_SFX_" + std::to_string(i)); }
    static std::string ClipName(Id id) { return "Sounds/" + std::string(SoundHelper::SoundFileList[size_t(id)]); }
    static std::string NameOf(const AudioSource* s) { return s && s->clip ? s->clip->name : ""; }
    // Runs exactly one fixed simulation step as one frame.
    void Tick() { game_.Step(engine::Clock::kFixedDelta); }

    engine::Game game_;
};

TEST_F(SoundHelperTest, CreatesPersistentPlayerWithTwoIdlePools) {
    SoundHelper* s = Sound();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s, SoundHelper::GetInstance());
    EXPECT_EQ(s->node()->name, "SoundManager");
    EXPECT_EQ(s->node()->Parent(), game_.world().PersistentRoot());
    EXPECT_EQ(s->node()->ChildCount(), size_t(SoundHelper::MAX_MUSIC + SoundHelper::MAX_SFX));
    for (int i = 0; i < SoundHelper::MAX_MUSIC; ++i) {
        ASSERT_NE(Music(i), nullptr) << i;
        EXPECT_TRUE(Music(i)->loop);
        EXPECT_FALSE(Music(i)->isPlaying());
    }
    for (int i = 0; i < SoundHelper::MAX_SFX; ++i) {
        ASSERT_NE(Sfx(i), nullptr) << i;
        EXPECT_FALSE(Sfx(i)->loop);
        EXPECT_FALSE(Sfx(i)->isPlaying());
    }

    // The player, its sources and the running music survive a scene change.
    s->PlayLoopSound(Id::BG_MUSIC_MENU, false);
    game_.scenes().Register("Other", [](engine::Node*) {});
    ASSERT_TRUE(game_.scenes().LoadSceneNow("Other"));
    game_.RunFor(0.1);
    EXPECT_EQ(SoundHelper::GetInstance(), s);
    EXPECT_TRUE(Music(0)->isPlaying());
}

TEST_F(SoundHelperTest, SecondPlayerDestroysItsOwnObject) {
    SoundHelper* first = Sound();
    engine::Node* copy = game_.world().SceneRoot()->CreateChild("AnotherSoundManager");
    copy->AddComponent<SoundHelper>();
    EXPECT_EQ(copy->ChildCount(), 0u);  // it stopped before making pools
    game_.RunFor(0.05);
    EXPECT_EQ(game_.world().SceneRoot()->Find("AnotherSoundManager"), nullptr);
    EXPECT_EQ(SoundHelper::GetInstance(), first);
}

TEST_F(SoundHelperTest, PlayerPlacedInSceneBecomesTheInstanceAndIsKept) {
    engine::Node* holder = game_.world().SceneRoot()->CreateChild("SoundManager");
    auto* placed = holder->AddComponent<SoundHelper>();
    EXPECT_EQ(SoundHelper::GetInstance(), placed);
    EXPECT_EQ(holder->Parent(), game_.world().PersistentRoot());
}

TEST_F(SoundHelperTest, LoopPoolChoosesSourceByTheWalkRules) {
    SoundHelper* s = Sound();
    // Playing the same music twice restarts it on the same source.
    s->PlayLoopSound(Id::BG_MUSIC_MENU, false);
    s->PlayLoopSound(Id::BG_MUSIC_MENU, false);
    EXPECT_TRUE(Music(0)->isPlaying());
    EXPECT_EQ(NameOf(Music(0)), ClipName(Id::BG_MUSIC_MENU));
    EXPECT_FALSE(Music(1)->isPlaying());

    // Four different sounds fill the pool; a fifth takes over source 0.
    const Id four[] = {Id::BG_MUSIC_MENU, Id::BG_CROWD, Id::SFX_CROWD_CHEER, Id::SFX_BOWLED};
    for (int i = 1; i < 4; ++i) s->PlayLoopSound(four[i], false);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(NameOf(Music(i)), ClipName(four[i])) << i;
    s->PlayLoopSound(Id::SFX_BALL_HIT, false);
    EXPECT_EQ(NameOf(Music(0)), ClipName(Id::SFX_BALL_HIT));
    EXPECT_TRUE(Music(0)->isPlaying());
    for (int i = 1; i < 4; ++i) EXPECT_EQ(NameOf(Music(i)), ClipName(four[i])) << i;

    // A sound already playing further on restarts in place when no idle source comes before it.
    s->PlayLoopSound(Id::SFX_CROWD_CHEER, false);
    EXPECT_EQ(NameOf(Music(0)), ClipName(Id::SFX_BALL_HIT));
    EXPECT_EQ(NameOf(Music(2)), ClipName(Id::SFX_CROWD_CHEER));
    EXPECT_TRUE(Music(2)->isPlaying());

    // An idle source found first wins, even over a later source playing the same sound.
    Music(0)->Stop();
    s->PlayLoopSound(Id::SFX_BOWLED, false);
    EXPECT_EQ(NameOf(Music(0)), ClipName(Id::SFX_BOWLED));
    EXPECT_TRUE(Music(3)->isPlaying());
    EXPECT_EQ(NameOf(Music(3)), ClipName(Id::SFX_BOWLED));
}

TEST_F(SoundHelperTest, PlayLoopSetsFullVolume) {
    SoundHelper* s = Sound();
    s->PlayLoopSound(Id::BG_CROWD, false);
    s->SetVolume(Id::BG_CROWD, 0.3f);
    s->PlayLoopSound(Id::BG_CROWD, false);
    EXPECT_FLOAT_EQ(Music(0)->volume(), 1.0f);
}

TEST_F(SoundHelperTest, OneShotPoolUsesFirstIdleSourceAndTakesOverSourceZeroWhenFull) {
    SoundHelper* s = Sound();
    // The same effect twice occupies two sources; one-shots never restart in place.
    s->PlaySFX(Id::SFX_CROWD_CHEER);
    s->PlaySFX(Id::SFX_CROWD_CHEER);
    EXPECT_TRUE(Sfx(0)->isPlaying());
    EXPECT_TRUE(Sfx(1)->isPlaying());

    for (int i = 2; i < SoundHelper::MAX_SFX; ++i) s->PlaySFX(Id::SFX_CROWD_CHEER);
    for (int i = 0; i < SoundHelper::MAX_SFX; ++i) EXPECT_TRUE(Sfx(i)->isPlaying()) << i;
    s->PlaySFX(Id::SFX_BUTTON_CLICK);
    EXPECT_EQ(NameOf(Sfx(0)), ClipName(Id::SFX_BUTTON_CLICK));
    EXPECT_TRUE(Sfx(0)->isPlaying());
    for (int i = 1; i < SoundHelper::MAX_SFX; ++i) EXPECT_EQ(NameOf(Sfx(i)), ClipName(Id::SFX_CROWD_CHEER)) << i;

    // A one-shot frees its source when its clip has run out.
    game_.RunFor(0.5);  // the click is far shorter than that, the cheer far longer
    EXPECT_FALSE(Sfx(0)->isPlaying());
    s->PlaySFX(Id::SFX_BALL_HIT);
    EXPECT_EQ(NameOf(Sfx(0)), ClipName(Id::SFX_BALL_HIT));
}

TEST_F(SoundHelperTest, PlaySfxKeepsTheSourceVolume) {
    SoundHelper* s = Sound();
    s->PlaySFX(Id::SFX_BOWLED);
    s->SetVolume(Id::SFX_BOWLED, 0.4f);
    s->StopAllSound();
    s->PlaySFX(Id::SFX_BALL_HIT);
    EXPECT_FLOAT_EQ(Sfx(0)->volume(), 0.4f);
}

TEST_F(SoundHelperTest, StopSoundStopsAllLoopingButOnlyTheFirstOneShot) {
    SoundHelper* s = Sound();
    s->PlayLoopSound(Id::BG_CROWD, false);
    s->PlaySFX(Id::SFX_CROWD_CHEER);
    s->PlaySFX(Id::SFX_CROWD_CHEER);
    s->PlaySFX(Id::BG_CROWD);
    s->StopSound(Id::SFX_CROWD_CHEER, true);  // one-shots are never faded
    EXPECT_FALSE(Sfx(0)->isPlaying());
    EXPECT_TRUE(Sfx(1)->isPlaying());
    EXPECT_TRUE(Sfx(2)->isPlaying());
    EXPECT_TRUE(Music(0)->isPlaying());

    // The same sound on both pools: all looping sources stop, and the first one-shot.
    s->StopSound(Id::BG_CROWD, false);
    EXPECT_FALSE(Music(0)->isPlaying());
    EXPECT_FALSE(Sfx(2)->isPlaying());
    EXPECT_TRUE(Sfx(1)->isPlaying());

    s->PlayLoopSound(Id::BG_MUSIC_MENU, false);
    s->StopAllSound();
    EXPECT_FALSE(Music(0)->isPlaying());
    EXPECT_FALSE(Sfx(1)->isPlaying());
}

TEST_F(SoundHelperTest, IdentifiersSharingAFileShareTheClip) {
    SoundHelper* s = Sound();
    s->PlaySFX(Id::SFX_CMNTRY_SIX_2);
    s->StopSound(Id::SFX_CMNTRY_SIX_5, false);
    EXPECT_FALSE(Sfx(0)->isPlaying());
}

TEST_F(SoundHelperTest, SetVolumeTouchesOnlyTheFirstHolderLoopingPoolFirst) {
    SoundHelper* s = Sound();
    s->PlayLoopSound(Id::SFX_CROWD_CHEER, false);
    s->PlaySFX(Id::SFX_CROWD_CHEER);
    s->StopAllSound();  // holding the clip is enough, playing is not needed
    s->SetVolume(Id::SFX_CROWD_CHEER, 0.25f);
    EXPECT_FLOAT_EQ(Music(0)->volume(), 0.25f);
    EXPECT_FLOAT_EQ(Sfx(0)->volume(), 1.0f);

    // Not on the looping pool: the first one-shot source holding it.
    s->PlaySFX(Id::SFX_BOWLED);
    s->PlaySFX(Id::SFX_BOWLED);
    s->SetVolume(Id::SFX_BOWLED, 0.5f);
    EXPECT_FLOAT_EQ(Sfx(0)->volume(), 0.5f);
    EXPECT_FLOAT_EQ(Sfx(1)->volume(), 1.0f);
}

TEST_F(SoundHelperTest, FadeInRaisesVolumeEachFixedStepToExactlyOne) {
    SoundHelper* s = Sound();
    s->PlayLoopSound(Id::BG_CROWD, true);
    AudioSource* src = Music(0);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_NEAR(src->volume(), 0.015f, 1e-6);
    int steps = 1;
    while (src->volume() < 1.0f && steps < 200) {
        const float before = src->volume();
        Tick();
        ++steps;
        if (src->volume() < 1.0f) {
            EXPECT_NEAR(src->volume() - before, 0.015f, 1e-5) << steps;
        }
    }
    EXPECT_EQ(steps, 67);
    EXPECT_EQ(src->volume(), 1.0f);
    game_.RunFor(0.2);
    EXPECT_EQ(src->volume(), 1.0f);
}

TEST_F(SoundHelperTest, FadeOutLowersVolumeEachFixedStepAndStopsAtZero) {
    SoundHelper* s = Sound();
    s->PlayLoopSound(Id::BG_CROWD, false);
    s->StopSound(Id::BG_CROWD, true);
    AudioSource* src = Music(0);
    EXPECT_NEAR(src->volume(), 0.98f, 1e-6);
    int ticks = 0;
    while (src->isPlaying() && ticks < 200) {
        const float before = src->volume();
        Tick();
        ++ticks;
        if (src->isPlaying()) {
            EXPECT_NEAR(before - src->volume(), 0.02f, 1e-5) << ticks;
        }
    }
    EXPECT_EQ(ticks, 50);  // fifty steps from full volume
    EXPECT_EQ(src->volume(), 0.0f);
}

TEST_F(SoundHelperTest, StopAllLeavesRunningFadesGoing) {
    SoundHelper* s = Sound();
    s->PlayLoopSound(Id::BG_MUSIC_MENU, true);
    s->StopAllSound();
    for (int i = 0; i < 10; ++i) Tick();
    EXPECT_FALSE(Music(0)->isPlaying());  // the fade-in keeps raising a silent source
    EXPECT_NEAR(Music(0)->volume(), 0.015f * 11, 1e-4);
    game_.RunFor(2);
    EXPECT_EQ(Music(0)->volume(), 1.0f);
    EXPECT_FALSE(Music(0)->isPlaying());
}

TEST_F(SoundHelperTest, SwitchesOnlyMuteAndKeepSoundsRunning) {
    SoundHelper* s = Sound();
    s->PlayLoopSound(Id::BG_MUSIC_MENU, false);
    game_.RunFor(1);
    s->SetEnableBgMusic(false);
    EXPECT_FALSE(s->MusicEnabled());
    EXPECT_EQ(game_.prefs().GetInt("sound_state", -1), 0);
    for (int i = 0; i < SoundHelper::MAX_MUSIC; ++i) EXPECT_TRUE(Music(i)->mute()) << i;
    for (int i = 0; i < SoundHelper::MAX_SFX; ++i) EXPECT_FALSE(Sfx(i)->mute()) << i;
    EXPECT_TRUE(Music(0)->isPlaying());

    // A sound started while muted still starts.
    s->PlayLoopSound(Id::BG_CROWD, false);
    EXPECT_TRUE(Music(1)->isPlaying());

    // Switched back on, the same music is heard without a restart.
    s->SetEnableBgMusic(true);
    EXPECT_EQ(game_.prefs().GetInt("sound_state", -1), 1);
    EXPECT_FALSE(Music(0)->mute());
    EXPECT_TRUE(Music(0)->isPlaying());
    EXPECT_EQ(NameOf(Music(0)), ClipName(Id::BG_MUSIC_MENU));

    s->SetEnableSFX(false);
    EXPECT_FALSE(s->SFXEnabled());
    EXPECT_EQ(game_.prefs().GetInt("sfx_state", -1), 0);
    s->PlaySFX(Id::SFX_BALL_HIT);
    EXPECT_TRUE(Sfx(0)->isPlaying());
    EXPECT_TRUE(Sfx(0)->mute());
    EXPECT_FALSE(Music(0)->mute());
}

TEST_F(SoundHelperTest, UnmutingGoesOnFromWhereTheSoundHasGotTo) {
    SoundHelper* s = Sound();
    const double cheer = game_.audio().LoadClip(ClipName(Id::SFX_CROWD_CHEER))->length;
    ASSERT_GT(cheer, 1.0);
    s->PlaySFX(Id::SFX_CROWD_CHEER);
    s->SetEnableSFX(false);
    game_.RunFor(cheer - 0.5);
    s->SetEnableSFX(true);
    EXPECT_TRUE(Sfx(0)->isPlaying());
    game_.RunFor(0.6);  // a restart would still be playing now
    EXPECT_FALSE(Sfx(0)->isPlaying());
}

// Stored switch values as read at creation: any non-zero value is on, absent is on, and the value
// is written back as 1 or 0.
TEST(SoundHelperKeys, StoredSwitchesAreReadAtCreation) {
    struct Case {
        const char* name;
        int stored;  // -1: key absent
        bool on;
    } cases[] = {{"absent", -1, true}, {"one", 1, true}, {"zero", 0, false}, {"two", 2, true}, {"negative", -3, true}};
    for (const Case& c : cases) {
        for (const char* key : {"sound_state", "sfx_state"}) {
            SCOPED_TRACE(std::string(c.name) + " " + key);
            engine::Game game;
            if (c.stored != -1) game.prefs().SetInt(key, c.stored);
            SoundHelper* s = SoundHelper::GetInstance();
            const bool isMusic = std::string(key) == "sound_state";
            EXPECT_EQ(isMusic ? s->MusicEnabled() : s->SFXEnabled(), c.on);
            EXPECT_EQ(isMusic ? s->SFXEnabled() : s->MusicEnabled(), true);
            EXPECT_EQ(game.prefs().GetInt(key, -1), c.on ? 1 : 0);
            const std::string source = isMusic ? "Source_Music_0" : "Source_SFX_0";
            EXPECT_EQ(s->node()->Find(source)->GetComponent<AudioSource>()->mute(), !c.on);
        }
    }
}

// A player in a game with a data folder: switches reach the file at once.
class SoundHelperStoreTest : public SoundHelperTest {
protected:
    SoundHelperStoreTest() : SoundHelperTest(Dir()) {}
    ~SoundHelperStoreTest() override {
        std::error_code ec;
        fs::remove_all(Dir(), ec);
    }
    static std::string Dir() {
        return (fs::temp_directory_path() / ("runchase_sound_" + std::to_string(::getpid()))).string();
    }
};

TEST_F(SoundHelperStoreTest, SwitchesAreFlushedAtOnce) {
    Sound()->SetEnableBgMusic(false);
    Sound()->SetEnableSFX(false);
    EXPECT_FALSE(game_.prefs().Dirty());
    engine::PrefStore onDisk(game_.prefs().Path());
    EXPECT_EQ(onDisk.GetInt("sound_state", -1), 0);
    EXPECT_EQ(onDisk.GetInt("sfx_state", -1), 0);
}

// A root whose sound folder lacks most clips and holds one file that is not a sound.
class SoundHelperMissingTest : public ::testing::Test {
protected:
    SoundHelperMissingTest() {
        root_ = fs::temp_directory_path() / ("runchase_sounds_" + std::to_string(::getpid()));
        fs::create_directories(root_ / "assets/Sounds/sfx");
        fs::create_directories(root_ / "data");
        const std::string real = game_.platform().ResolveResource("Sounds/sfx/ball_hit");
        fs::copy_file(real, root_ / "assets/Sounds/sfx" / fs::path(real).filename(),
                      fs::copy_options::overwrite_existing);
        std::ofstream(root_ / "assets/Sounds/button_click.wav") << "not a sound";
        game_.platform().SetRoot(root_.string());
    }
    ~SoundHelperMissingTest() override {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    engine::Game game_;
    fs::path root_;
};

TEST_F(SoundHelperMissingTest, MissingClipsAreSkippedAndMatchNoSource) {
    engine::Log::BeginCapture();
    SoundHelper* s = SoundHelper::GetInstance();
    const auto lines = engine::Log::EndCapture();
    auto logged = [&](const std::string& part) {
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(logged("BG_Final"));
    EXPECT_TRUE(logged("button_click"));

    auto music0 = s->node()->Find("Source_Music_0")->GetComponent<AudioSource>();
    auto sfx0 = s->node()->Find("Source_SFX_0")->GetComponent<AudioSource>();
    s->PlayLoopSound(Id::BG_MUSIC_MENU, true);
    s->PlaySFX(Id::SFX_BUTTON_CLICK);  // a file that is not a clip counts as missing
    EXPECT_FALSE(music0->isPlaying());
    EXPECT_FALSE(sfx0->isPlaying());

    // A missing sound's volume call must not catch the sources that hold no clip.
    s->SetVolume(Id::BG_MUSIC_MENU, 0.2f);
    EXPECT_FLOAT_EQ(music0->volume(), 1.0f);
    EXPECT_FLOAT_EQ(sfx0->volume(), 1.0f);

    s->PlaySFX(Id::SFX_BALL_HIT);
    EXPECT_TRUE(sfx0->isPlaying());
    s->StopSound(Id::SFX_BOWLED, false);
    EXPECT_TRUE(sfx0->isPlaying());
}

}  // namespace
