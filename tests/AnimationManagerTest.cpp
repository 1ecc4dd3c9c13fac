/*
 * Plays flip-book animations in a headless game and checks which frame shows, when it changes and
 * which listener calls arrive. The fixture builds an AnimationManager from a list of stays; a test
 * that wants callbacks attaches a Recorder through Init, starts playback and then moves game time
 * on. Frames change while the game runs, so the checks sit between runs. The Recorder stores the
 * visible frame along with the call, which lets one list of strings prove both the order of calls
 * and the state they were made in.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <memory>
#include <string>
#include <vector>

#include "actors/AnimationManager.h"
#include "actors/FlipBook.h"
#include "engine/Game.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"

namespace {

// Records callbacks with the visible frame at the moment of the call.
struct Recorder : AnimEventListener {
    std::vector<std::string> log;
    std::function<void(AnimationManager*)> onEnd;
    // Returns the lowest active index, or -1 when all frames are hidden; it can't reveal two
    // frames showing at once, which is what VisibleCount is for.
    static int Visible(AnimationManager* a) {
        for (int i = 0; i < a->totalFrames; ++i)
            if (a->FrameList[size_t(i)]->node()->ActiveSelf()) return i;
        return -1;
    }
    void OnAnimCycleEnd(AnimationManager* a) override {
        log.push_back("end@" + std::to_string(Visible(a)));
        // Runs after the entry is logged, so a callback that restarts the animation can't change
        // the frame recorded for this end.
        if (onEnd) onEnd(a);
    }
    void OnFrameEventTrigger(AnimationManager* a, FrameManager* f) override {
        log.push_back(f->EventKey + "@" + std::to_string(Visible(a)));
    }
};

class AnimationManagerTest : public ::testing::Test {
protected:
    AnimationManagerTest() : game(Options()) {}
    static engine::GameOptions Options() {
        engine::GameOptions o;
        // The tests step back by this same 0.01 to look just before a change is due.
        o.headlessFrameDelta = 0.01;
        return o;
    }
    AnimationManager* Make(std::vector<float> stays, std::vector<std::string> keys = {}) {
        std::vector<FlipBookFrame> frames;
        // keys may be shorter than stays; the frames left over get an empty key.
        for (size_t i = 0; i < stays.size(); ++i) frames.push_back({"", stays[i], i < keys.size() ? keys[i] : ""});
        return BuildFlipBook(game.world().SceneRoot(), "anim", frames);
    }
    static int Visible(AnimationManager* a) { return Recorder::Visible(a); }
    static int VisibleCount(AnimationManager* a) {
        int n = 0;
        for (auto* f : a->FrameList) n += f->node()->ActiveSelf();
        return n;
    }
    engine::Game game;
};

TEST_F(AnimationManagerTest, CreationCollectsFramesAndStartsHidden) {
    AnimationManager* a = Make({0.1f, 0.2f, 0.05f});
    EXPECT_EQ(a->GetTotalFrameCount(), 3);
    EXPECT_FLOAT_EQ(a->PlayingTime(), 0.35f);
    EXPECT_EQ(VisibleCount(a), 0);
    EXPECT_FALSE(a->PlayingAnim());
    EXPECT_FALSE(a->isListenerAttached);
}

TEST_F(AnimationManagerTest, FrameTimesAndEventTimes) {
    AnimationManager* a = Make({0.1f, 0.2f, 0.05f}, {"first", "", "release_ball"});
    // The time till a frame includes that frame's own stay, so -1 gives 0 and index 2 gives the
    // full 0.1 + 0.2 + 0.05.
    EXPECT_FLOAT_EQ(a->GetTimeTillFrame(-1), 0.0f);
    EXPECT_FLOAT_EQ(a->GetTimeTillFrame(0), 0.1f);
    EXPECT_FLOAT_EQ(a->GetTimeTillFrame(2), 0.35f);
    EXPECT_FLOAT_EQ(a->GetTimeTillEvent("first"), 0.0f);
    // An event counts from the start of its frame: 0.1 + 0.2 = 0.3. An unknown key gives the whole
    // length, 0.35.
    EXPECT_FLOAT_EQ(a->GetTimeTillEvent("release_ball"), 0.3f);
    EXPECT_FLOAT_EQ(a->GetTimeTillEvent("Release_Ball"), 0.35f);  // case-sensitive: missing key
    EXPECT_FLOAT_EQ(a->GetTimeTillEvent("missing"), 0.35f);
}

TEST_F(AnimationManagerTest, FrameKBecomesVisibleAtTheTickOfTimeTillPreviousFrame) {
    AnimationManager* a = Make({0.1f, 0.2f, 0.05f, 0.1f});
    const double start = game.clock().frameTime;
    a->PlayAnim(false);
    EXPECT_EQ(Visible(a), 0);
    for (int k = 1; k < 4; ++k) {
        // Frames move on the simulation tick: the first one at or after the frame's moment.
        const double moment = start + a->GetTimeTillFrame(k - 1);
        // Rounds up to a tick. The 1e-6 absorbs float noise: with a tick of 0.02, 0.1f / 0.02
        // comes out just above 5 and would otherwise round up to 6, one tick late.
        const double due = std::ceil(moment / engine::Clock::kFixedDelta - 1e-6) * engine::Clock::kFixedDelta;
        game.RunUntil(due - 0.01);
        EXPECT_EQ(Visible(a), k - 1) << "frame " << k << " early";
        game.RunUntil(due);
        EXPECT_EQ(Visible(a), k) << "frame " << k << " late";
        EXPECT_EQ(VisibleCount(a), 1);
    }
}

TEST_F(AnimationManagerTest, PlayingFromAMomentPastShowsItsFrameAndKeepsTheRestToTheirTimes) {
    // Stays 0.1, 0.2, 0.05, 0.1: frames begin at 0, 0.1, 0.3 and 0.35 and the playback ends at 0.45.
    struct Case {
        // Seconds before now at which the playback is said to have begun.
        double ago;
        bool loop;
        int shows;
        // Next change in seconds since that beginning; negative when the playback is already over.
        double nextAt;
    };
    const Case cases[] = {
        {0.0, false, 0, 0.1},   {0.15, false, 1, 0.3}, {0.3, false, 2, 0.35},
        {0.44, false, 3, 0.45}, {0.5, false, 3, -1},  // past the end: the last frame, ended at the next tick
        {0.5, true, 0, 0.55},                         // looping: 0.05 into the second cycle
    };
    for (const Case& c : cases) {
        AnimationManager* a = Make({0.1f, 0.2f, 0.05f, 0.1f});
        Recorder r;
        a->Init(engine::Color::White(), nullptr, &r, nullptr);
        const double now = game.clock().time;
        a->PlayAnimFrom(c.loop, now - c.ago);
        EXPECT_EQ(Visible(a), c.shows) << c.ago;
        EXPECT_EQ(VisibleCount(a), 1) << c.ago;
        // The next change comes at its own moment, on the tick at or after it.
        const double tick = engine::Clock::kFixedDelta;
        // An ended playback is due on the tick strictly after now, hence floor plus one, even if
        // now lies on a tick. Otherwise the moment is rounded up: with now = 1, ago = 0.15, nextAt
        // = 0.3 and a tick of 0.02, 1.15 becomes 1.16.
        const double due = c.nextAt < 0 ? (std::floor(now / tick + 1e-6) + 1) * tick
                                        : std::ceil((now - c.ago + c.nextAt) / tick - 1e-6) * tick;
        game.RunUntil(due - 0.01);
        // The log matters for the last frame, which stays visible when a non-looping playback
        // ends; the end call is then the only sign of change.
        EXPECT_TRUE(Visible(a) == c.shows && r.log.empty()) << c.ago << " changed early";
        game.RunUntil(due + 1e-9);
        EXPECT_TRUE(Visible(a) != c.shows || !r.log.empty()) << c.ago << " changed late";
        // The manager holds the address of r, a local of this pass, so the node is destroyed and
        // the game stepped while r still exists.
        a->node()->Destroy();
        game.RunFor(0.01);
    }
}

TEST_F(AnimationManagerTest, LoopWrapCallsCycleEndBeforeFrameZeroAndItsEvent) {
    AnimationManager* a = Make({0.1f, 0.1f, 0.1f}, {"zero", "", "two"});
    Recorder r;
    a->Init(engine::Color::White(), nullptr, &r, nullptr);
    a->PlayAnim(true);
    // A cycle lasts 0.3, so the wraps fall near 0.3, 0.6 and 0.9, and the run stops before frame 2
    // returns near 1.1.
    game.RunFor(0.95);  // three cycles and a bit
    // The -1 shows that the last frame is already hidden when the cycle end is reported, and frame
    // 0 not yet shown.
    std::vector<std::string> expected = {"two@2",  "end@-1", "zero@0", "two@2", "end@-1",
                                         "zero@0", "two@2",  "end@-1", "zero@0"};
    EXPECT_EQ(r.log, expected);  // frame 0's event never comes from PlayAnim itself
}

TEST_F(AnimationManagerTest, OneFrameNonLoopingShowsItsFrameAgainAndEndsOnce) {
    AnimationManager* a = Make({0.1f});
    Recorder r;
    a->Init(engine::Color::White(), nullptr, &r, nullptr);
    a->PlayAnim(false);
    game.RunFor(1.0);
    // Without looping the frame is visible at the end call, unlike the -1 of a loop wrap.
    EXPECT_EQ(r.log, std::vector<std::string>{"end@0"});
    EXPECT_EQ(Visible(a), 0);
    EXPECT_TRUE(a->PlayingAnim());  // stays "playing" until Reset, PauseAnim or PlayAnim
}

TEST_F(AnimationManagerTest, PauseHoldsFramesAndCallbacksThenAdvancesOnFirstFrameAfter) {
    bool paused = false;
    game.scenes().SetPauseSource([&] { return paused; });
    AnimationManager* a = Make({0.1f, 0.1f, 0.1f}, {"", "one", ""});
    Recorder r;
    a->Init(engine::Color::White(), nullptr, &r, nullptr);
    a->PlayAnim(false);
    game.RunFor(0.05);
    paused = true;  // mid-stay: the stay is not cut short, nothing advances
    game.RunFor(1.0);
    EXPECT_EQ(Visible(a), 0);
    EXPECT_TRUE(r.log.empty());
    paused = false;
    // The stay of 0.1 ran out during the pause, so a single step is enough to advance.
    game.Step(0.01);
    EXPECT_EQ(Visible(a), 1);
    EXPECT_EQ(r.log, std::vector<std::string>{"one@1"});
    game.RunFor(0.09);
    EXPECT_EQ(Visible(a), 1);  // the new frame gets its whole stay
    // Now 0.11 after frame 1 appeared, past its stay of 0.1.
    game.RunFor(0.02);
    EXPECT_EQ(Visible(a), 2);
}

TEST_F(AnimationManagerTest, PauseAnimKeepsFrameResetHidesAll) {
    AnimationManager* a = Make({0.1f, 0.1f, 0.1f});
    a->PlayAnim(true);
    // Lands in the middle of frame 1, which shows from 0.1 to 0.2.
    game.RunFor(0.15);
    a->PauseAnim();
    game.RunFor(0.5);
    EXPECT_EQ(Visible(a), 1);
    EXPECT_EQ(a->GetActiveFrameIndex(), 1);
    EXPECT_FALSE(a->PlayingAnim());
    a->Reset();
    EXPECT_EQ(VisibleCount(a), 0);
    EXPECT_EQ(a->GetActiveFrameIndex(), 0);
    a->PlayAnim(false);  // there is no resume: playback restarts at frame 0
    EXPECT_EQ(Visible(a), 0);
}

TEST_F(AnimationManagerTest, InitWithMaterialTintsEveryFrameWithoutLeavesPictures) {
    AnimationManager* a = Make({0.1f, 0.1f});
    auto kit = std::make_shared<engine::Material>();
    engine::Color red{1, 0, 0, 1};
    a->Init(red, kit, nullptr, nullptr);
    for (auto* f : a->FrameList) {
        EXPECT_EQ(f->Frame->material, kit);
        EXPECT_EQ(f->Frame->color, red);
    }
    AnimationManager* b = Make({0.1f, 0.1f});
    // With no material the red is ignored too, so the frames keep their white.
    b->Init(red, nullptr, nullptr, nullptr);
    for (auto* f : b->FrameList) {
        EXPECT_EQ(f->Frame->material, nullptr);
        EXPECT_EQ(f->Frame->color, engine::Color::White());
    }
}

TEST_F(AnimationManagerTest, InitEventsLaterEntryWinsAndMissingListenerKeepsEarlier) {
    AnimationManager* a = Make({0.1f, 0.1f, 0.1f});
    Recorder r;
    std::vector<AnimationManager::EventData> events = {{1, "a"}, {1, "release_ball"}};
    a->Init(engine::Color::White(), nullptr, &r, &events);
    EXPECT_EQ(a->FrameList[1]->EventKey, "release_ball");
    // Null arguments leave the earlier listener in place; detaching takes SetListener(nullptr).
    a->Init(engine::Color::White(), nullptr, nullptr, nullptr);
    EXPECT_TRUE(a->isListenerAttached);
    EXPECT_EQ(a->attachedListener, &r);
    a->SetListener(nullptr);
    EXPECT_FALSE(a->isListenerAttached);
}

TEST_F(AnimationManagerTest, CallbackRestartingItsOwnAnimationEndsTheOldSequence) {
    AnimationManager* a = Make({0.1f, 0.1f});
    Recorder r;
    int restarts = 0;
    r.onEnd = [&](AnimationManager* anim) {
        // The counter rises on the final end as well: ends 1 and 2 restart, end 3 does not, which
        // leaves 3.
        if (restarts++ < 2) anim->PlayAnim(false);
    };
    a->Init(engine::Color::White(), nullptr, &r, nullptr);
    a->PlayAnim(false);
    game.RunFor(2.0);
    EXPECT_EQ(restarts, 3);  // two restarts and the final end: one running sequence at a time
    // A sequence left behind by a restart would still be counted here.
    EXPECT_EQ(game.scheduler().RunningCount(), 0u);
}

}  // namespace
