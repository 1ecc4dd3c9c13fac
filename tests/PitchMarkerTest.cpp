// The pitch marker's indicators (movement class and speed tint), the stumps standing and breaking,
// and the umpire's out signal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/AnimationManager.h"
#include "actors/FlipBook.h"
#include "engine/Game.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/sched/Clock.h"
#include "match/PitchPoint.h"
#include "match/UmpireManager.h"
#include "match/WicketManager.h"

using engine::Color;
using Type = BowlerAttribute::BOWLER_TYPE;

namespace {

// Checks a pitch marker, a set of stumps and an umpire, from plain functions up to figures played
// over time. The marker tests compare tables of movement and speed with the expected class and
// tint, then look at which child nodes are active after a call. The figure tests build flip-books
// under the scene root, hand them to a manager and run a short step so that it starts. From then
// on they alternate calls with runs of the game clock and check which frame is shown.
const Color kCyan{0, 1, 1, 0.5f}, kPink{1, 0.5f, 0.5f, 0.5f}, kRed{1, 0, 0, 0.5f};
const Color kYellow{1, 1, 0, 0.5f}, kOrange{1, 0.5f, 0, 0.5f};

// The values sit on both sides of each limit. A limit belongs to the class with the higher number,
// so 0.75 is class 1 while -0.75 is class 4: the two directions are not mirror images at the exact
// limits.
TEST(PitchPoint, MovementClassAndSpeedTint) {
    const struct {
        float movement;
        int cls;
    } classes[] = {{1, 0},      {0.76f, 0}, {0.75f, 1},  {0.31f, 1},  {0.3f, 2}, {0, 2},
                   {-0.29f, 2}, {-0.3f, 3}, {-0.74f, 3}, {-0.75f, 4}, {-1, 4}};
    for (const auto& c : classes) EXPECT_EQ(PitchPoint::MovementClass(c.movement), c.cls) << c.movement;

    // Both limits are strict: 0.8 already gets the middle tint and 0.5 already gets red. The
    // bowler type matters for the two faster tints; at 0.5 both types give red.
    const struct {
        float speed;
        Type type;
        Color color;
    } tints[] = {
        {1, Type::FAST, kCyan},           {0.81f, Type::FAST, kCyan},      {0.8f, Type::FAST, kPink},
        {0.51f, Type::FAST, kPink},       {0.5f, Type::FAST, kRed},        {0, Type::FAST, kRed},
        {0.81f, Type::OFF_SPIN, kYellow}, {0.8f, Type::OFF_SPIN, kOrange}, {0.5f, Type::OFF_SPIN, kRed},
    };
    for (const auto& c : tints) {
        SCOPED_TRACE(::testing::Message() << c.speed << " type " << int(c.type));
        EXPECT_EQ(PitchPoint::SpeedColor(c.speed, c.type), c.color);
    }
}

TEST(PitchPoint, ShowsOnlyTheOneIndicatorOfTheBowlerType) {
    engine::Game game;
    auto* marker = game.world().SceneRoot()->CreateChild("PitchPoint")->AddComponent<PitchPoint>();
    // Both arrays are filled before the first SetIndicator. The index in each node name lets the
    // checks below name the one child they expect.
    for (int i = 0; i < PitchPoint::INDICATOR_COUNT; ++i) {
        marker->SwingIndecators[size_t(i)] =
            marker->node()->CreateChild("swing_" + std::to_string(i))->AddComponent<engine::Image>();
        marker->SpinIndecators[size_t(i)] =
            marker->node()->CreateChild("spin_" + std::to_string(i))->AddComponent<engine::Image>();
    }
    // Lists the direct children whose own active flag is set, so an indicator left on by mistake
    // makes the comparison fail.
    auto visible = [&] {
        std::vector<std::string> names;
        for (size_t i = 0; i < marker->node()->ChildCount(); ++i)
            if (marker->node()->Child(i)->ActiveSelf()) names.push_back(marker->node()->Child(i)->name);
        return names;
    };

    // Movement 0.5 is class 1, and 0.9 is above the 0.8 limit, which gives a fast bowler cyan.
    marker->SetIndicator(0.5f, 0.9f, Type::FAST);
    EXPECT_EQ(visible(), std::vector<std::string>{"swing_1"});
    EXPECT_EQ(marker->SwingIndecators[1]->color, kCyan);

    // Movement -0.8 is class 4, and 0.6 lies between the limits, hence orange. Expecting a single
    // name also proves that swing_1 from the previous call was hidden.
    marker->SetIndicator(-0.8f, 0.6f, Type::OFF_SPIN);
    EXPECT_EQ(visible(), std::vector<std::string>{"spin_4"});
    EXPECT_EQ(marker->SpinIndecators[4]->color, kOrange);

    marker->Reset();
    EXPECT_TRUE(visible().empty());
}

// A headless game with flip-books of 0.1 s frames; Run advances whole ticks.
class FigureTest : public ::testing::Test {
protected:
    engine::Game game;
    AnimationManager* Book(const std::string& name, int frames) {
        std::vector<FlipBookFrame> list;
        for (int i = 0; i < frames; ++i) list.push_back({name + "_" + std::to_string(i), 0.1f, ""});
        return BuildFlipBook(game.world().SceneRoot(), name, list);
    }
    // Gives the index of the single shown frame, -1 for none and -2 for several, so comparing with
    // a frame number also checks that the other frames are hidden.
    static int Visible(const AnimationManager* a) {
        int shown = -1;
        for (int i = 0; i < a->totalFrames; ++i)
            if (a->FrameList[size_t(i)]->node()->ActiveSelf()) {
                if (shown != -1) return -2;  // more than one frame shown
                shown = i;
            }
        return shown;
    }
    void Run(double seconds) {
        // Adding 0.5 rounds to the nearest number of ticks; a quotient just below a whole number
        // would otherwise lose a tick.
        for (int i = 0; i < int(seconds / engine::Clock::kFixedDelta + 0.5); ++i) game.Step(engine::Clock::kFixedDelta);
    }
};

TEST_F(FigureTest, StumpsBreakOnABowledBallAndStandAgainAtTheReset) {
    auto* wickets = game.world().SceneRoot()->CreateChild("Wickets")->AddComponent<WicketManager>();
    wickets->WicketIdleStrike = Book("idle_strike", 2);
    wickets->WicketBreakStrike = Book("break_strike", 3);
    wickets->WicketIdleNonStrike = Book("idle_non_strike", 2);
    Run(0.02);  // Start: both sets standing
    EXPECT_TRUE(wickets->WicketIdleStrike->PlayingAnim());
    EXPECT_TRUE(wickets->WicketIdleNonStrike->PlayingAnim());
    EXPECT_EQ(Visible(wickets->WicketIdleStrike), 0);
    EXPECT_EQ(Visible(wickets->WicketBreakStrike), -1);

    wickets->StrikerWicketBreak();
    EXPECT_EQ(Visible(wickets->WicketIdleStrike), -1);
    EXPECT_FALSE(wickets->WicketIdleStrike->PlayingAnim());
    EXPECT_EQ(Visible(wickets->WicketBreakStrike), 0);
    // Three frames of 0.1 s last 0.3 s, so a full second goes well past the end of the break
    // animation.
    Run(1.0);
    EXPECT_EQ(Visible(wickets->WicketBreakStrike), 2);  // stays broken on the last frame
    EXPECT_EQ(Visible(wickets->WicketIdleStrike), -1);
    EXPECT_EQ(Visible(wickets->WicketIdleNonStrike), 1);  // untouched: the other end stands

    wickets->ResetWickets();
    EXPECT_EQ(Visible(wickets->WicketBreakStrike), -1);
    EXPECT_EQ(Visible(wickets->WicketIdleStrike), 0);
    // This end was on frame 1 a moment ago, so the reset rewinds the unbroken set as well.
    EXPECT_EQ(Visible(wickets->WicketIdleNonStrike), 0);
}

TEST_F(FigureTest, UmpireSignalsOutUntilTheResetAndAResetAloneChangesNothing) {
    auto* umpire = game.world().SceneRoot()->CreateChild("Umpire")->AddComponent<UmpireManager>();
    umpire->UmPireStand = Book("umpire_stand", 3);
    umpire->UmPireSignalOut = Book("umpire_out", 2);
    Run(0.02);
    EXPECT_TRUE(umpire->UmPireStand->PlayingAnim());
    EXPECT_FALSE(umpire->showingOut);

    // Without an out, the standing animation runs on from where it is.
    Run(0.14);
    // About 0.16 s have been played, which lies in the second frame (0.1 to 0.2 s). The test stops
    // here on failure, because the reset check means nothing from frame 0.
    ASSERT_EQ(Visible(umpire->UmPireStand), 1);
    umpire->Reset();
    EXPECT_EQ(Visible(umpire->UmPireStand), 1);
    EXPECT_EQ(umpire->UmPireStand->GetActiveFrameIndex(), 1);
    // This brings the total to about 0.26 s, in the third frame. A reset that had restarted the
    // frame's time would still show the second.
    Run(0.1);
    EXPECT_EQ(Visible(umpire->UmPireStand), 2);

    umpire->ShowOut();
    EXPECT_TRUE(umpire->showingOut);
    // No tick runs between the call and these checks: the swap of figures must happen inside
    // ShowOut itself.
    EXPECT_EQ(Visible(umpire->UmPireStand), -1);
    EXPECT_EQ(Visible(umpire->UmPireSignalOut), 0);
    Run(0.5);
    EXPECT_EQ(Visible(umpire->UmPireSignalOut), 1);  // the finger stays up

    umpire->Reset();
    EXPECT_FALSE(umpire->showingOut);
    EXPECT_EQ(Visible(umpire->UmPireSignalOut), -1);
    // After an out the standing animation starts over from frame 0, unlike the reset above that
    // left it alone.
    EXPECT_EQ(Visible(umpire->UmPireStand), 0);
    EXPECT_TRUE(umpire->UmPireStand->PlayingAnim());
}

}  // namespace
