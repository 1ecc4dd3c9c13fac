// Step sequences, delayed calls and the order of work inside one rendered frame.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Game.h"
#include "engine/input/Input.h"
#include "engine/scene/Button.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

// A component whose sequences note what they saw.
class Recorder : public Component {
public:
    // The unit depends on the sequence that writes here: seconds, frame numbers or tick numbers.
    // When different kinds share one recorder, only the number of entries can be checked.
    std::vector<double> times;
    std::vector<std::string> log;
    // StartSequence runs a body up to its first wait before it returns the handle. A sequence may
    // therefore read this only after that wait, as StopsItself does.
    SequenceHandle self;

    Sequence WaitOnce(double seconds) {
        co_await WaitSeconds(seconds);
        times.push_back(game().clock().time);
    }
    Sequence WaitRepeatedly(double seconds) {
        for (;;) {
            co_await WaitSeconds(seconds);
            times.push_back(game().clock().time);
        }
    }
    Sequence EveryFrame() {
        for (;;) {
            co_await WaitFrame();
            times.push_back(double(game().clock().frameCount));
        }
    }
    Sequence EveryTick() {
        for (;;) {
            co_await WaitTick();
            times.push_back(double(game().clock().tickCount));
        }
    }
    Sequence StopsItself() {
        log.push_back("a");
        co_await WaitFrame();
        log.push_back("b");
        StopSequence(self);
        log.push_back("c");  // the step in progress still finishes
        co_await WaitFrame();
        log.push_back("d");
    }
    Sequence Child(double seconds) {
        log.push_back("child begins");
        // With zero seconds there is no wait at all, and the child ends inside the parent's
        // co_await.
        if (seconds > 0) co_await WaitSeconds(seconds);
        log.push_back("child ends");
    }
    Sequence Grandparent() {
        log.push_back("grandparent begins");
        co_await Parent(0.1);
        log.push_back("grandparent ends");
    }
    Sequence Parent(double childSeconds) {
        log.push_back("parent begins");
        // The parent is suspended until the child has ended and then goes on in the same pass,
        // without losing a frame.
        co_await Child(childSeconds);
        log.push_back("parent goes on");
        co_await WaitFrame();
        log.push_back("parent ends");
    }
    Sequence Marks(std::string name) {
        for (;;) {
            co_await WaitFrame();
            log.push_back(name);
        }
    }
};

// The initialisers run in order of declaration: node needs game, and rec needs node. Reordering
// these members would break the fixture.
struct SchedulerTest : ::testing::Test {
    Game game;
    Node* node = game.world().SceneRoot()->CreateChild("owner");
    Recorder* rec = node->AddComponent<Recorder>();

    void Frames(int n, double dt) {
        for (int i = 0; i < n; ++i) game.Step(dt);
    }
};

TEST(SchedulerTiming, ATimeWaitEndsAtItsMomentBeforeTheTickThatReachesIt) {
    // At any frame rate the sequence goes on in the frame that runs the first tick at or after its
    // deadline, before that tick, with the clock reading the deadline itself.
    struct Case {
        double dt, wait;
    };
    // The pairs cover frames shorter and longer than the 0.02 tick, and waits on and between
    // ticks. With dt 0.05 and wait 0.11 the frames end at 0.05, 0.10 and 0.15, having run 2, 5 and
    // 7 ticks. The wait is due at tick 6, so it ends in the third frame.
    for (Case c : {Case{1.0 / 60, 0.1}, Case{0.03, 0.1}, Case{0.05, 0.11}, Case{0.04, 0.01}, Case{1.0 / 144, 0.013}}) {
        Game g;
        auto* r = g.world().SceneRoot()->CreateChild("n")->AddComponent<Recorder>();
        r->StartSequence(r->WaitOnce(c.wait));
        // This is the first tick at or after the deadline: 0.11 / 0.02 = 5.5 gives 6. The small
        // subtraction keeps a quotient that rounding has pushed just over a whole number, such as
        // 0.1 / 0.02, from being rounded up to the next tick.
        const uint64_t dueTick = uint64_t(std::ceil(c.wait / Clock::kFixedDelta - 1e-9));
        for (int i = 0; i < 100 && r->times.empty(); ++i) {
            g.Step(c.dt);
            // While nothing has been recorded the due tick must not have run yet, and as soon as
            // something has, it must have. Together the two checks pin the wake-up to one frame.
            if (r->times.empty()) EXPECT_LT(g.clock().tickCount, dueTick) << "dt " << c.dt;
            else EXPECT_GE(g.clock().tickCount, dueTick) << "dt " << c.dt;
        }
        ASSERT_EQ(r->times.size(), 1u) << "dt " << c.dt;
        // The recorded time is the deadline, 0.11 in the example, and not the 0.12 of the tick
        // that reaches it.
        EXPECT_NEAR(r->times[0], c.wait, 1e-9) << "dt " << c.dt;
    }
}

TEST(SchedulerTiming, ChainedWaitsKeepTheirMomentsAndShortOnesCatchUpAtAnyFrameRate) {
    // Each wait counts from the previous deadline, not from the pass that noticed it; waits shorter
    // than a tick all come due, in order, before the tick.
    for (double wait : {0.15, 0.007}) {
        // The steps range from several ticks per frame to hundreds of frames per tick.
        for (double dt : {1.0 / 30, 1.0 / 60, 1.0 / 144, 0.07, 1.0 / 24000}) {
            Game g;
            auto* r = g.world().SceneRoot()->CreateChild("n")->AddComponent<Recorder>();
            r->StartSequence(r->WaitRepeatedly(wait));
            while (g.clock().frameTime < 1.0 - 1e-9) g.Step(std::min(dt, 1.0 - g.clock().frameTime));
            // A wait of 0.15 fits 6 times into one second and 0.007 fits 142 times. The loop above
            // cuts its last step short so that the run ends at 1.0 and not beyond it.
            ASSERT_EQ(r->times.size(), size_t(std::floor(1.0 / wait + 1e-9))) << "wait " << wait << " dt " << dt;
            // Entry k belongs at (k + 1) times the wait, so any drift would add up. The first wait
            // of 0.15 is noticed at the tick at 0.16; counted from there, the second would end at
            // 0.31 instead of 0.30.
            for (size_t k = 0; k < r->times.size(); ++k)
                ASSERT_NEAR(r->times[k], wait * double(k + 1), 1e-6)
                    << "wait " << wait << " dt " << dt << " #" << k + 1;
        }
    }
}

TEST(SchedulerTiming, WaitsAndDelayedCallsDueInOneTickGoInTheOrderOfTheirMoments) {
    Game g;
    auto* r = g.world().SceneRoot()->CreateChild("n")->AddComponent<Recorder>();
    std::vector<std::string> order;
    struct Marker : Component {
        std::vector<std::string>* out = nullptr;
        Sequence After(double s, std::string name) {
            co_await WaitSeconds(s);
            out->push_back(name);
        }
    };
    auto* m = g.world().SceneRoot()->CreateChild("m")->AddComponent<Marker>();
    m->out = &order;
    // The three are started out of order, at 0.017, 0.011 and 0.003, and all are due before the
    // first tick at 0.02. Only sorting by moment, across sequences and delayed calls alike, gives
    // the expected order.
    m->StartSequence(m->After(0.017, "late sequence"));
    r->Invoke([&] { order.push_back("middle call"); }, 0.011);
    m->StartSequence(m->After(0.003, "early sequence"));
    g.Step(0.1);  // five ticks in one frame
    EXPECT_EQ(order, (std::vector<std::string>{"early sequence", "middle call", "late sequence"}));
}

TEST_F(SchedulerTest, FrameAndTickWaitsResumeOncePerFrameAndTick) {
    rec->StartSequence(rec->EveryFrame());
    Frames(5, 1.0 / 60);
    // The frame count has already gone up when frame waits resume, so a sequence started before
    // the first frame sees 1 first.
    EXPECT_EQ(rec->times, (std::vector<double>{1, 2, 3, 4, 5}));

    // A second recorder keeps tick numbers apart from the frame numbers that rec's sequence, still
    // running, goes on adding.
    Recorder* ticks = node->AddComponent<Recorder>();
    ticks->StartSequence(ticks->EveryTick());
    uint64_t before = game.clock().tickCount;
    game.Step(0.1);  // five ticks in one frame
    ASSERT_EQ(ticks->times.size(), 5u);
    // The tick count already includes the tick in progress when its waiters resume, hence the + 1.
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(ticks->times[i], double(before + i + 1));
}

TEST_F(SchedulerTest, StopOneOrAllOfAnOwner) {
    Recorder* other = node->AddComponent<Recorder>();
    SequenceHandle a = rec->StartSequence(rec->EveryFrame());
    SequenceHandle b = rec->StartSequence(rec->WaitRepeatedly(0.05));
    SequenceHandle c = other->StartSequence(other->EveryFrame());
    EXPECT_EQ(game.scheduler().RunningCount(), 3u);

    rec->StopSequence(a);
    EXPECT_FALSE(a.Valid());
    Frames(6, 1.0 / 60);
    EXPECT_TRUE(rec->IsSequenceRunning(b));
    // Six frames make 0.1 seconds, so the waits of 0.05 end twice. Had the stopped frame sequence
    // gone on, there would be six more entries.
    EXPECT_EQ(rec->times.size(), 2u) << "only the time waits resumed";

    rec->StopAllSequences();
    EXPECT_FALSE(rec->IsSequenceRunning(b));
    EXPECT_TRUE(other->IsSequenceRunning(c)) << "another owner's sequence goes on";
    Frames(6, 1.0 / 60);
    EXPECT_EQ(rec->times.size(), 2u);
    // Six frames before and six after the other owner's StopAllSequences.
    EXPECT_EQ(other->times.size(), 12u);
    EXPECT_EQ(game.scheduler().RunningCount(), 1u);

    // A handle of an ended sequence stops nothing, even when its slot has been reused.
    SequenceHandle ended = rec->StartSequence(rec->WaitOnce(0.01));
    // Twelve frames have brought the clock to 0.2, so the wait is due at 0.21. The tick at 0.22
    // that reaches it runs only in the second of these frames.
    Frames(2, 1.0 / 60);
    EXPECT_FALSE(rec->IsSequenceRunning(ended));
    // The new sequence may take the slot the ended one left. The old handle must not be mistaken
    // for it in the next call.
    SequenceHandle fresh = rec->StartSequence(rec->EveryFrame());
    rec->StopSequence(ended);
    EXPECT_TRUE(rec->IsSequenceRunning(fresh));
}

TEST_F(SchedulerTest, ASequenceStoppedFromInsideEndsAtItsNextWait) {
    rec->self = rec->StartSequence(rec->StopsItself());
    // The entry is there before any frame has run, because the start itself carries the body to
    // its first wait. Only then is self assigned, in time for its use after that wait.
    EXPECT_EQ(rec->log, (std::vector<std::string>{"a"}));
    Frames(5, 1.0 / 60);
    // Stopping does not cut off the running step, so "c" is noted. The co_await after it never
    // resumes, and "d" is missing.
    EXPECT_EQ(rec->log, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(game.scheduler().RunningCount(), 0u);
}

TEST_F(SchedulerTest, AwaitingANestedSequence) {
    rec->StartSequence(rec->Parent(0.1));
    EXPECT_EQ(rec->log, (std::vector<std::string>{"parent begins", "child begins"}));
    // A nested sequence counts as one of its own beside its parent.
    EXPECT_EQ(game.scheduler().RunningCount(), 2u);
    Frames(6, 1.0 / 60);  // the child's wait is due at 0.1
    // The child ends during the ticks and the parent goes on at once. The frame wait it then
    // starts does not end in this same frame, although frame sequences still run after the ticks,
    // so "parent ends" needs one more frame.
    EXPECT_EQ(rec->log, (std::vector<std::string>{"parent begins", "child begins", "child ends", "parent goes on"}));
    Frames(1, 1.0 / 60);
    EXPECT_EQ(rec->log.back(), "parent ends");
    EXPECT_EQ(game.scheduler().RunningCount(), 0u);

    // A nested sequence that never waits hands straight back.
    rec->log.clear();
    rec->StartSequence(rec->Parent(0));
    // All of this happens inside StartSequence; the first real wait is the parent's own WaitFrame.
    EXPECT_EQ(rec->log, (std::vector<std::string>{"parent begins", "child begins", "child ends", "parent goes on"}));
}

TEST_F(SchedulerTest, StoppingTheParentStopsTheNestedSequence) {
    SequenceHandle h = rec->StartSequence(rec->Parent(0.1));
    rec->StopSequence(h);
    EXPECT_EQ(game.scheduler().RunningCount(), 0u);
    // Twenty frames are about 0.33 seconds, well past the child's 0.1, so a nested sequence left
    // behind would have noted its end.
    Frames(20, 1.0 / 60);
    EXPECT_EQ(rec->log, (std::vector<std::string>{"parent begins", "child begins"}));

    // Three deep: the outermost takes both nested ones with it.
    rec->log.clear();
    h = rec->StartSequence(rec->Grandparent());
    EXPECT_EQ(game.scheduler().RunningCount(), 3u);
    // Three frames are 0.05 seconds, which stops the chain while the innermost wait is still open.
    Frames(3, 1.0 / 60);
    rec->StopSequence(h);
    EXPECT_EQ(game.scheduler().RunningCount(), 0u);
    Frames(20, 1.0 / 60);
    EXPECT_EQ(rec->log, (std::vector<std::string>{"grandparent begins", "parent begins", "child begins"}));

    // Unstopped, the three finish from the inside out.
    rec->log.clear();
    rec->StartSequence(rec->Grandparent());
    Frames(20, 1.0 / 60);
    EXPECT_EQ(rec->log, (std::vector<std::string>{"grandparent begins", "parent begins", "child begins", "child ends",
                                                  "parent goes on", "parent ends", "grandparent ends"}));
}

TEST_F(SchedulerTest, HidingTheOwnerStopsItsSequencesAndAHiddenOwnerStartsNone) {
    Node* child = node->CreateChild("child");
    Recorder* below = child->AddComponent<Recorder>();
    rec->StartSequence(rec->EveryFrame());
    below->StartSequence(below->EveryFrame());
    Frames(2, 1.0 / 60);
    node->SetActive(false);  // hides the child too
    EXPECT_EQ(game.scheduler().RunningCount(), 0u);
    EXPECT_FALSE(rec->StartSequence(rec->EveryFrame()).Valid());
    // The child's own node was never switched off; being hidden through its parent is enough to
    // refuse the start.
    EXPECT_FALSE(below->StartSequence(below->EveryFrame()).Valid());
    node->SetActive(true);  // showing again does not bring them back
    Frames(3, 1.0 / 60);
    // The two entries date from before the hiding. The three frames after showing add none.
    EXPECT_EQ(rec->times.size(), 2u);
    EXPECT_EQ(below->times.size(), 2u);
}

TEST_F(SchedulerTest, DestroyingTheOwnerStopsItsSequencesAndDelayedCalls) {
    Node* child = node->CreateChild("child");
    Recorder* below = child->AddComponent<Recorder>();
    // The wait is long enough that the parent, its child and the delayed call below are all still
    // pending when the node is destroyed.
    below->StartSequence(below->Parent(0.5));
    int calls = 0;
    below->Invoke([&] { ++calls; }, 0.5);
    node->Destroy();
    EXPECT_EQ(game.scheduler().RunningCount(), 2u) << "destroy waits for the end of the frame";
    EXPECT_TRUE(game.scheduler().IsInvoking(below));
    // The node goes at the end of this frame and takes its child with it. The pointer below must
    // not be used afterwards, so the rest is checked through the scheduler's count and calls.
    game.Step(1.0 / 60);
    EXPECT_EQ(game.scheduler().RunningCount(), 0u);
    // One second of frames passes the 0.5 at which the delayed call would have fired.
    Frames(60, 1.0 / 60);
    EXPECT_EQ(calls, 0);
}

TEST_F(SchedulerTest, DelayedCalls) {
    std::vector<uint64_t> fired;
    rec->Invoke([&] { fired.push_back(game.clock().frameCount); }, 0.1);
    // 999 is a mark that no frame number in this test reaches, so a cancelled call that fired
    // anyway would show.
    uint64_t cancelled = rec->Invoke([&] { fired.push_back(999); }, 0.05);
    rec->CancelInvoke(cancelled);
    Frames(30, 1.0 / 60);
    // At 60 frames a second, 0.1 is reached in frame 6.
    EXPECT_EQ(fired, (std::vector<uint64_t>{6}));
    EXPECT_FALSE(game.scheduler().IsInvoking(rec));

    // A call made from inside a delayed call waits, even with no delay.
    fired.clear();
    rec->Invoke(
        [&] {
            fired.push_back(game.clock().frameCount);
            rec->Invoke([&] { fired.push_back(game.clock().frameCount); }, 0);
        },
        0);
    Frames(3, 1.0 / 60);
    ASSERT_EQ(fired.size(), 2u);
    // The inner call is due at once, yet it fires one frame later. This keeps a call that renews
    // itself with no delay from looping forever within one frame.
    EXPECT_EQ(fired[1], fired[0] + 1);

    rec->Invoke([&] { fired.push_back(999); }, 0.1);
    // This drops whatever the owner still has pending, without needing the ids.
    rec->CancelInvokes();
    Frames(30, 1.0 / 60);
    EXPECT_EQ(fired.size(), 2u);
}

// Records its hooks into a shared log.
class OrderProbe : public Component {
public:
    OrderProbe(std::vector<std::string>* log, std::string name) : log_(log), name_(std::move(name)) {}
    // Off by default, so the frame that sets up the touch leaves no entries. OnDestroy and Timed
    // note their entries regardless, which is why the victim, whose flag stays off, appears only
    // once.
    bool recording = false;
    // The destroy is asked for in the middle of the Update pass, to show that it is carried out
    // only after the frame sequences.
    Node* destroyInUpdate = nullptr;
    void FixedUpdate() override {
        if (recording) log_->push_back("FixedUpdate " + name_);
    }
    void Update() override {
        if (recording) log_->push_back("Update " + name_);
        if (recording && destroyInUpdate) destroyInUpdate->Destroy();
    }
    void OnDestroy() override { log_->push_back("OnDestroy " + name_); }
    Sequence Ticks() {
        for (;;) {
            co_await WaitTick();
            if (recording) log_->push_back("tick sequence " + name_);
        }
    }
    Sequence Frames() {
        for (;;) {
            co_await WaitFrame();
            if (recording) log_->push_back("frame sequence " + name_);
        }
    }
    Sequence Timed(double seconds) {
        co_await WaitSeconds(seconds);
        log_->push_back("time sequence " + name_);
    }

private:
    std::vector<std::string>* log_;
    std::string name_;
};

TEST(FrameOrder, TicksCarryTimedWorkAndTouchesThenUpdateThenFrameSequencesThenDestroys) {
    Game game;
    std::vector<std::string> log;
    Node* root = game.world().SceneRoot();
    auto* a = root->CreateChild("a")->AddComponent<OrderProbe>(&log, "a");
    auto* b = root->CreateChild("b")->AddComponent<OrderProbe>(&log, "b");
    Node* victim = root->CreateChild("victim");
    victim->AddComponent<OrderProbe>(&log, "victim");
    Button* button = root->CreateChild("button")->AddComponent<Button>();
    button->size = {100, 100};
    button->onClick = [&] { log.push_back("input"); };

    a->StartSequence(a->Ticks());
    b->StartSequence(b->Frames());
    // Due at 0.06, exactly on the third tick. The delayed call at 0.05 is started later but comes
    // due earlier, between the second and third ticks.
    b->StartSequence(b->Timed(0.06));
    b->Invoke([&] { log.push_back("delayed call"); }, 0.05);
    // The button sits at the origin with a size of 100 by 100, so this press lands on it.
    game.input().PushDown(Input::CanvasToScreen({0, 0}));
    game.Step(0.02);  // the touch begins
    // The release is queued before the recorded frame, so the click falls into that frame's first
    // tick.
    game.input().PushUp(Input::CanvasToScreen({0, 0}));
    a->recording = b->recording = true;
    b->destroyInUpdate = victim;
    game.Step(0.04);  // two ticks; the touch ends on the button at the first

    // The tick at 0.04 handles the release, then both FixedUpdates, then the tick sequence. Before
    // the tick at 0.06 come the call due at 0.05 and the wait due at 0.06, followed by the same
    // tick work. Update, frame sequences and destroys then run once for the whole frame.
    EXPECT_EQ(log,
              (std::vector<std::string>{"input", "FixedUpdate a", "FixedUpdate b", "tick sequence a", "delayed call",
                                        "time sequence b", "FixedUpdate a", "FixedUpdate b", "tick sequence a",
                                        "Update a", "Update b", "frame sequence b", "OnDestroy victim"}));
}

TEST(FrameOrder, ElapsedTimePerFrameIsClamped) {
    Game game;
    game.Step(5.0);  // a stalled window
    // The limit of 0.1 seconds gives five ticks of 0.02. Rounding is needed because the quotient
    // of the two doubles may fall just short of 5.
    EXPECT_EQ(game.clock().tickCount, uint64_t(std::lround(Clock::kMaxFrameDelta / Clock::kFixedDelta)));
    EXPECT_NEAR(game.clock().frameTime, Clock::kMaxFrameDelta, 1e-9);
    EXPECT_NEAR(game.clock().deltaTime, Clock::kMaxFrameDelta, 1e-9);
    game.Step(-1.0);
    // A negative step counts as no time, so no tick is added and the clock does not run back.
    EXPECT_EQ(game.clock().tickCount, 5u);
}

TEST(FrameOrder, HeadlessRunsStepByTheFixedFrameDeltaAndTimeScaleFreezesGameTime) {
    Game game;
    game.RunFor(1.0);
    EXPECT_NEAR(game.clock().frameTime, 1.0, 1e-9);
    EXPECT_EQ(game.clock().frameCount, 60u);
    EXPECT_EQ(game.clock().tickCount, 50u);
    // RunUntil takes a moment on the clock, not a length: from 1.0 to 1.5 it adds 25 ticks to the
    // 50.
    game.RunUntil(1.5);
    EXPECT_NEAR(game.clock().frameTime, 1.5, 1e-9);
    EXPECT_EQ(game.clock().tickCount, 75u);

    auto* r = game.world().SceneRoot()->CreateChild("n")->AddComponent<Recorder>();
    r->StartSequence(r->WaitOnce(0.1));
    r->StartSequence(r->EveryFrame());
    // At scale zero ticks and game time stand still, so the wait due at 1.6 stays open while the
    // frame sequence goes on.
    game.clock().timeScale = 0;
    for (int i = 0; i < 30; ++i) game.Step(1.0 / 60);
    EXPECT_EQ(game.clock().tickCount, 75u);
    EXPECT_NEAR(game.clock().frameTime, 1.5, 1e-9);
    EXPECT_EQ(r->times.size(), 30u) << "frames still pass; the time wait does not end";
    game.clock().timeScale = 1;
    for (int i = 0; i < 6; ++i) game.Step(1.0 / 60);
    // The six frames reach 1.6: 30 entries from before, 6 more from the frame sequence and 1 from
    // the time wait.
    EXPECT_EQ(r->times.size(), 37u);
}

}  // namespace
