// The audio backends: clips through the resource path, and channels that play, loop, stop and take
// a volume. The mixer backend is tried on SDL's dummy driver; where no device opens it falls back to
// the headless backend, and the same checks hold.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <unistd.h>

#include "app/audio/SoundHelper.h"
#include "engine/Game.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/sched/Clock.h"

namespace fs = std::filesystem;

namespace {

TEST(AudioClips, EverySoundFileLoadsThroughTheResourcePath) {
    engine::Game game;
    std::set<std::string> files;
    for (size_t i = 0; i < SoundHelper::SOUND_COUNT; ++i) {
        const std::string path = std::string(SoundHelper::BASE_PATH) + std::string(SoundHelper::SoundFileList[i]);
        SCOPED_TRACE(path);
        engine::ClipRef clip = game.audio().LoadClip(path);
        ASSERT_NE(clip, nullptr);
        EXPECT_GT(clip->length, 0.0);
        EXPECT_LT(clip->length, 40.0);
        files.insert(path);
    }
    EXPECT_EQ(files.size(), SoundHelper::SOUND_COUNT - 1);  // two identifiers share one file

    // The menu music is a loop of some length; clicks are short.
    EXPECT_GT(game.audio().LoadClip("Sounds/BG_Final")->length, 15.0);
    EXPECT_LT(game.audio().LoadClip("Sounds/button_click")->length, 0.5);
}

TEST(AudioClips, MissingOrBrokenClipIsEmptyWithALogLine) {
    engine::Game game;
    const fs::path root = fs::temp_directory_path() / ("runchase_clips_" + std::to_string(::getpid()));
    fs::create_directories(root / "assets/Sounds");
    std::ofstream(root / "assets/Sounds/broken.wav") << "RIFF but not really";
    {
        // An Ogg Vorbis clip cut after its first page: headers, but no sound.
        std::ifstream whole(game.platform().ResolveResource("Sounds/button_click"), std::ios::binary);
        std::string head(200, '\0');
        whole.read(head.data(), std::streamsize(head.size()));
        std::ofstream(root / "assets/Sounds/cut.ogg", std::ios::binary) << head;
    }
    game.platform().SetRoot(root.string());
    for (const char* path : {"Sounds/nothing_here", "Sounds/broken", "Sounds/cut", "Sounds/../../etc/passwd"}) {
        SCOPED_TRACE(path);
        engine::Log::BeginCapture();
        EXPECT_EQ(game.audio().LoadClip(path), nullptr);
        EXPECT_FALSE(engine::Log::EndCapture().empty());
    }
    fs::remove_all(root);
}

// Both backends behind the same checks.
class AudioBackendTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (!GetParam()) setenv("SDL_AUDIODRIVER", "dummy", 0);  // never a real device in tests
        audio_ = engine::AudioSystem::Create(GetParam(), clock_, platform_);
    }
    engine::Clock clock_;
    engine::Platform platform_;
    std::unique_ptr<engine::AudioSystem> audio_;
};

TEST_P(AudioBackendTest, ChannelsPlayLoopStopAndGrow) {
    if (GetParam()) {
        EXPECT_TRUE(audio_->Headless());
    }
    engine::ClipRef click = audio_->LoadClip("Sounds/button_click");
    engine::ClipRef crowd = audio_->LoadClip("Sounds/sfx/crowd_cheer_bg");
    ASSERT_NE(click, nullptr);
    ASSERT_NE(crowd, nullptr);
    EXPECT_NEAR(crowd->length, 8.0, 0.01);

    // More channels than the mixer starts with: one per source.
    std::vector<int> channels;
    for (int i = 0; i < 20; ++i) channels.push_back(audio_->OpenChannel());
    EXPECT_EQ(std::set<int>(channels.begin(), channels.end()).size(), channels.size());
    for (int ch : channels) {
        audio_->Play(ch, crowd, true, 0.5f);
        EXPECT_TRUE(audio_->IsPlaying(ch)) << ch;
    }
    audio_->SetVolume(channels[3], 0.1f);
    audio_->Stop(channels[3]);
    EXPECT_FALSE(audio_->IsPlaying(channels[3]));
    EXPECT_TRUE(audio_->IsPlaying(channels[4]));
    audio_->StopAll();
    for (int ch : channels) EXPECT_FALSE(audio_->IsPlaying(ch)) << ch;

    // A closed channel is reused and starts idle.
    audio_->Play(channels[5], crowd, true, 1);
    audio_->CloseChannel(channels[5]);
    EXPECT_FALSE(audio_->IsPlaying(channels[5]));
    EXPECT_EQ(audio_->OpenChannel(), channels[5]);
    EXPECT_FALSE(audio_->IsPlaying(channels[5]));
    for (int ch : channels) audio_->CloseChannel(ch);
}

TEST_P(AudioBackendTest, LengthIsTheSameOnBothBackends) {
    engine::Clock clock;
    auto headless = engine::AudioSystem::Create(true, clock, platform_);
    for (const char* path : {"Sounds/sfx/ball_hit", "Sounds/BG_Final", "Sounds/sfx/commentry/Caught"}) {
        SCOPED_TRACE(path);
        EXPECT_NEAR(audio_->LoadClip(path)->length, headless->LoadClip(path)->length, 1e-3);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, AudioBackendTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Headless" : "Mixer"; });

TEST(AudioClips, HeadlessOneShotEndsAfterItsLengthInGameTime) {
    engine::Clock clock;
    engine::Platform platform;
    auto audio = engine::AudioSystem::Create(true, clock, platform);
    engine::ClipRef hit = audio->LoadClip("Sounds/sfx/ball_hit");
    const int ch = audio->OpenChannel();
    audio->Play(ch, hit, false, 1);
    clock.time = hit->length * 0.9;
    EXPECT_TRUE(audio->IsPlaying(ch));
    clock.time = hit->length + 0.01;
    EXPECT_FALSE(audio->IsPlaying(ch));
    audio->Play(ch, hit, true, 1);  // looping never runs out
    clock.time += 100;
    EXPECT_TRUE(audio->IsPlaying(ch));
}

}  // namespace
