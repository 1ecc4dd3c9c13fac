// The input offset (the player's touch lateness, saved as a preference) and the timing calibration
// on the home screen that measures it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "app/screens/TimingCalibration.h"
#include "engine/prefs/PrefStore.h"
#include "match/InputOffset.h"
#include "tests/MenuTestScene.h"

namespace {

TEST(InputOffset, TheMedianLatenessInWholeMillisecondsHeldToItsRange) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        std::vector<double> lateness;
        int ms;
    };
    const Case cases[] = {
        {{}, 0},
        {{0.080}, 80},
        {{0.120, 0.060, 0.300, 0.070, 0.090}, 90},  // an odd count: the middle one, outliers aside
        {{0.050, 0.110, 0.070, 0.100}, 85},         // an even count: the middle two's mean
        {{-0.040, -0.010, 0.005}, 0},               // early swipes need no offset
        {{0.250, 0.240, 0.260}, InputOffset::kMaxMs},
        {{nan, 0.0604, nan}, 60},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InputOffset::MedianMs(c.lateness), c.ms) << ::testing::PrintToString(c.lateness);
}

TEST(InputOffset, ASavedOffsetIsCheckedOnRead) {
    engine::PrefStore prefs;
    EXPECT_EQ(InputOffset::ReadMs(prefs), 0) << "default";
    struct Case {
        int saved;
        int read;
    };
    // Reading rejects instead of clamping: 200 is still accepted, while 201 and -3 fall back to 0.
    for (Case c : {Case{0, 0}, Case{150, 150}, Case{200, 200}, Case{201, 0}, Case{-3, 0}}) {
        prefs.SetInt(InputOffset::kPref, c.saved);
        EXPECT_EQ(InputOffset::ReadMs(prefs), c.read) << c.saved;
    }
    prefs.SetFloat(InputOffset::kPref, 90.0f);
    EXPECT_EQ(InputOffset::ReadMs(prefs), 0) << "not a whole number";
    // Saving does clamp. The raw preference is read back, as ReadMs would turn an out-of-range
    // value into 0 and hide the difference.
    InputOffset::SaveMs(prefs, 999);
    EXPECT_EQ(prefs.GetInt(InputOffset::kPref), InputOffset::kMaxMs);
}

// Opens the calibration box from the home screen, first closing the inventory popup if it is up.
// The constructor can't use fatal assertions, so each test checks the pointer itself.
class TimingCalibrationTest : public MenuTestScene {
protected:
    TimingCalibrationTest() {
        Settle();
        if (Shown("PW_Inventory")) Tap("PW_Inventory/Close");
        Settle();
        Tap("BtnTiming");
        calibration = FindCalibration();
    }
    TimingCalibration* FindCalibration() {
        // Walks up from a known node in the box, so the component may sit on any of its ancestors.
        for (engine::Node* n = Find("TimingBox/Pitch"); n; n = n->Parent())
            if (auto* c = n->GetComponent<TimingCalibration>()) return c;
        return nullptr;
    }
    // A swipe up the screen whose finger leaves `late` seconds after the current ball reaches the
    // crease (a tap when `length` is small).
    void SwipeAt(double late, float length = 200) {
        // ArrivesAt() changes with each ball, so it is read anew for every swipe. The events carry
        // their own timestamps and are queued before the game runs past them.
        const double end = calibration->ArrivesAt() + late;
        game.input().PushDown({270, 300}, 0, end - 0.08);
        game.input().PushMove({270, 300 + length / 2}, 0, end - 0.04);
        game.input().PushUp({270, 300 + length}, 0, end);
        game.RunUntil(end + 0.05);
    }
    TimingCalibration* calibration = nullptr;
};

TEST_F(TimingCalibrationTest, FiveSwipesAtBowledBallsSaveTheirMedianLatenessAsTheOffset) {
    ASSERT_NE(calibration, nullptr);
    ASSERT_TRUE(Shown("TimingBox"));
    SwipeAt(0.070, 4);  // a tap is no swipe
    SwipeAt(0.6);       // nowhere near the ball
    EXPECT_TRUE(calibration->Lateness().empty());
    // Sorted, these are 0.060, 0.075, 0.090, 0.120 and 0.290; the middle one gives the 90 ms
    // expected below.
    for (double late : {0.120, 0.060, 0.290, 0.075, 0.090}) SwipeAt(late);
    ASSERT_TRUE(calibration->Finished());
    ASSERT_EQ(calibration->Lateness().size(), 5u);
    // Index 2 is the third swipe made: samples keep their order and aren't sorted in place. The
    // tight tolerance would catch a time rounded to a frame.
    EXPECT_NEAR(calibration->Lateness()[2], 0.290, 1e-9) << "measured from the swipe's own time";
    EXPECT_EQ(game.prefs().GetInt(InputOffset::kPref), 90);
    ASSERT_EQ(Named("timing_calibration").size(), 1u);
    EXPECT_EQ(Named("timing_calibration")[0]["input_offset_ms"], 90);
    Tap("TimingBox/BtnOk");
    Settle();
    EXPECT_FALSE(Shown("TimingBox"));
}

TEST_F(TimingCalibrationTest, ABallLetGoIsBowledAgainAndTheBackKeyClosesTheBox) {
    ASSERT_NE(calibration, nullptr);
    const double first = calibration->ArrivesAt();
    // Runs past the time allowed for a swipe with no input at all.
    game.RunUntil(first + TimingCalibration::kWindow + 0.1);
    EXPECT_GT(calibration->ArrivesAt(), first) << "the next ball is on its way";
    EXPECT_TRUE(calibration->Lateness().empty());
    Back();
    Settle();
    EXPECT_FALSE(Shown("TimingBox"));
    EXPECT_TRUE(Shown("HomeScreen")) << "the back key closed the box, not the screen";
    EXPECT_FALSE(game.prefs().HasKey(InputOffset::kPref)) << "nothing saved before the last ball";
}

}  // namespace
