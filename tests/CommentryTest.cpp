// Commentary: when a line may be spoken, which lines a kind draws from, and its stored switch.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/audio/ButtonSound.h"
#include "app/audio/Commentry.h"
#include "app/audio/SoundHelper.h"
#include "engine/Game.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/prefs/PrefStore.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"

using engine::AudioSource;
using Kind = Commentry::COMMENTRY_ID;

namespace {

// Looks the source up again on each call, so a test that builds several games does not hold on to
// a pointer from an earlier one. The results of Find and GetComponent are used unchecked, so a
// game has to be alive.
AudioSource* Sfx0() { return SoundHelper::GetInstance()->node()->Find("Source_SFX_0")->GetComponent<AudioSource>(); }

// The identifier is the index into SoundFileList and is not range checked; a negative one would
// turn into a huge size_t.
std::string ClipName(int id) { return "Sounds/" + std::string(SoundHelper::SoundFileList[size_t(id)]); }

TEST(Commentry, SpeaksOnlyWithMusicAndCommentaryOn) {
    struct Case {
        bool music, commentary, sfx;
        bool plays, muted;
    } cases[] = {
        {false, true, true, false, false},  {true, false, true, false, false},
        {false, false, true, false, false}, {true, true, false, true, true},  // the effects switch only mutes the line
        {true, true, true, true, false},
    };
    // Each case builds a new game, so neither a playing line nor a used random number carries over
    // from the case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "music " << c.music << " commentary " << c.commentary << " sfx " << c.sfx);
        engine::Game game;
        SoundHelper* sound = SoundHelper::GetInstance();
        sound->SetEnableBgMusic(c.music);
        sound->SetEnableSFX(c.sfx);
        Commentry::GetInstance()->SetEnableCommentry(c.commentary);
        Commentry::GetInstance()->PlayCommentry(Kind::SOUND_OUT);
        EXPECT_EQ(Sfx0()->isPlaying(), c.plays);
        if (c.plays) {
            EXPECT_EQ(Sfx0()->mute(), c.muted);
        }
        // A line that is not spoken draws nothing from the game's random source.
        engine::Random fresh(game.options().seed);
        // Both sources start from the same seed, so their next values agree only while the game's
        // source has not moved; one draw made for a silent line would put it a step ahead.
        if (!c.plays) {
            EXPECT_EQ(game.random().NextU64(), fresh.NextU64());
        }
    }
}

TEST(Commentry, EachKindDrawsUniformlyFromItsLines) {
    struct Case {
        Kind kind;
        int first, end;  // identifiers first .. end-1
    } cases[] = {{Kind::SOUND_SIX, 11, 17}, {Kind::SOUND_FOUR, 5, 8}, {Kind::SOUND_OUT, 8, 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        engine::Game game;
        // Runs in step with the game's own source: same seed, and one Range call per spoken line.
        // That predicts the exact clip, not just its group. The end is exclusive, so 11, 17 gives
        // identifiers 11 to 16.
        engine::Random shadow(game.options().seed);
        SoundHelper* sound = SoundHelper::GetInstance();
        std::set<int> drawn;
        for (int i = 0; i < 120; ++i) {
            Commentry::GetInstance()->PlayCommentry(c.kind);
            const int expected = shadow.Range(c.first, c.end);
            drawn.insert(expected);
            ASSERT_TRUE(Sfx0()->isPlaying());
            ASSERT_EQ(Sfx0()->clip->name, ClipName(expected)) << i;
            // Frees Source_SFX_0 for the next round. While it is still playing, a new sound goes
            // to Source_SFX_1, as the button test below shows, and the clip check would read an
            // old line.
            sound->StopAllSound();
        }
        EXPECT_EQ(drawn.size(), size_t(c.end - c.first));
    }
}

TEST(Commentry, UnknownKindPlaysNothing) {
    engine::Game game;
    // The switches keep their defaults, with which the test above hears every line, so the silence
    // here comes from the kind alone.
    Commentry::GetInstance()->PlayCommentry(Kind(7));
    EXPECT_FALSE(Sfx0()->isPlaying());
}

TEST(Commentry, SwitchIsStoredAndOnlyOneMeansOn) {
    struct Case {
        int stored;  // -1: absent
        bool on;
    } cases[] = {{-1, true}, {1, true}, {0, false}, {2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        engine::Game game;
        // Has to come before the first GetInstance of this game, because the instance reads the
        // key only once.
        if (c.stored != -1) game.prefs().SetInt("commentry_state", c.stored);
        EXPECT_EQ(Commentry::GetInstance()->CommentryEnable(), c.on);
        // Read once: a later change of the key does not reach the running instance.
        game.prefs().SetInt("commentry_state", c.on ? 0 : 1);
        EXPECT_EQ(Commentry::GetInstance()->CommentryEnable(), c.on);
    }

    engine::Game game;
    Commentry::GetInstance()->SetEnableCommentry(false);
    EXPECT_FALSE(Commentry::GetInstance()->CommentryEnable());
    // The fallback of -1 tells a key that was never written from a stored 0.
    EXPECT_EQ(game.prefs().GetInt("commentry_state", -1), 0);
    EXPECT_FALSE(game.prefs().Dirty());
    Commentry::GetInstance()->SetEnableCommentry(true);
    EXPECT_EQ(game.prefs().GetInt("commentry_state", -1), 1);
}

TEST(ButtonSound, ClicksOnTheOneShotPool) {
    engine::Game game;
    auto* button = game.world().SceneRoot()->CreateChild("Button")->AddComponent<ButtonSound>();
    button->OnButtonClick();
    // No game time passes between the two clicks, so the first is still sounding and the second
    // has to take the next source.
    button->OnTabClick();
    auto* sfx1 = SoundHelper::GetInstance()->node()->Find("Source_SFX_1")->GetComponent<AudioSource>();
    EXPECT_EQ(Sfx0()->clip->name, "Sounds/button_click");
    EXPECT_EQ(sfx1->clip->name, "Sounds/tab_click");
    EXPECT_TRUE(Sfx0()->isPlaying());
    EXPECT_TRUE(sfx1->isPlaying());
}

}  // namespace
