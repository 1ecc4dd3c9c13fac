// The batsman's shot choice by swipe angle and the hit data of a shot: reach windows, deviation and
// its loss of speed and elevation, the super shot.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/Game.h"
#include "engine/core/Random.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "match/BatsmanManager.h"
#include "match/GamePlayController.h"
#include "match/MatchCollaborators.h"

using Id = BatsmanManager::BATSMAN_ANIM_ID;
using Shot = BattingControl::SHOT_TYPE;

namespace {

// Leaves every option but the seed at its default, so a test that needs known random draws can
// repeat them.
engine::GameOptions Seeded(uint64_t seed) {
    engine::GameOptions o;
    o.seed = seed;
    return o;
}

}  // namespace

// Pairs such as 29.9 and 30 fix which shot owns a sector edge: 29.9 still gives a cover drive, 30
// already an off drive. Angles a full turn apart need not agree: -160 gives a flick but 200 a
// sweep, so wrapping the angle into one turn before choosing would change results.
TEST(ShotHitData, GroundedAndLoftedShotsBySwipeSector) {
    struct Case {
        float degree;
        Id grounded;
    };
    const Case cases[] = {
        {0, Id::NORMAL_COVER_DRIVE},
        {29.9f, Id::NORMAL_COVER_DRIVE},
        {30, Id::NORMAL_OFF_DRIVE},
        {64.9f, Id::NORMAL_OFF_DRIVE},
        {65, Id::NORMAL_STRAIGHT_DRIVE},
        {99.9f, Id::NORMAL_STRAIGHT_DRIVE},
        {100, Id::NORMAL_ON_DRIVE},
        {129.9f, Id::NORMAL_ON_DRIVE},
        {130, Id::NORMAL_PULL},
        {159.9f, Id::NORMAL_PULL},
        {160, Id::NORMAL_FLICK},
        {180, Id::NORMAL_FLICK},
        {-180, Id::NORMAL_FLICK},
        {-170, Id::NORMAL_FLICK},
        {-160, Id::NORMAL_FLICK},
        {-159.9f, Id::NORMAL_SWEEP},
        {-110, Id::NORMAL_SWEEP},
        {-109.9f, Id::NORMAL_SQUARE_CUT},
        {-45, Id::NORMAL_SQUARE_CUT},
        {-0.1f, Id::NORMAL_SQUARE_CUT},
        // Angles beyond a swipe's range, as the sectors define them.
        {200, Id::NORMAL_SWEEP},
        {269.9f, Id::NORMAL_SWEEP},
        {270, Id::NORMAL_SQUARE_CUT},
        {-330, Id::NORMAL_COVER_DRIVE},
        {-295, Id::NORMAL_OFF_DRIVE},
        {-260, Id::NORMAL_STRAIGHT_DRIVE},
        {-230, Id::NORMAL_ON_DRIVE},
        {-200, Id::NORMAL_PULL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degree);
        EXPECT_EQ(BatsmanManager::ChooseShot(Shot::GROUNDED, c.degree, Id::STANCE), c.grounded);
        // The lofted ids follow the grounded ones in the same order, eight places on, so one table
        // covers both kinds. Reordering the enum breaks this sum.
        EXPECT_EQ(BatsmanManager::ChooseShot(Shot::LOFTED, c.degree, Id::STANCE), Id(int(c.grounded) + 8));
    }
}

// The sectors mirror around 0: below 45 degrees either way is the off drive, from 45 to just under
// 135 the straight drive, from 135 to 180 the on drive. Past half a turn the edges fall to the
// other side: -45 gives the straight drive but 315 the off drive, though both point the same way.
TEST(ShotHitData, DefensiveShotsBySwipeSector) {
    struct Case {
        float degree;
        Id shot;
    };
    const Case cases[] = {
        {0, Id::DEFENCE_OFF_DRIVE},
        {44.9f, Id::DEFENCE_OFF_DRIVE},
        {-44.9f, Id::DEFENCE_OFF_DRIVE},
        {-45, Id::DEFENCE_STRAIGHT_DRIVE},
        {45, Id::DEFENCE_STRAIGHT_DRIVE},
        {134.9f, Id::DEFENCE_STRAIGHT_DRIVE},
        {-134.9f, Id::DEFENCE_STRAIGHT_DRIVE},
        {135, Id::DEFENCE_ON_DRIVE},
        {180, Id::DEFENCE_ON_DRIVE},
        {-135, Id::DEFENCE_ON_DRIVE},
        {-180, Id::DEFENCE_ON_DRIVE},
        {315, Id::DEFENCE_OFF_DRIVE},
        {225, Id::DEFENCE_STRAIGHT_DRIVE},
        {-315, Id::DEFENCE_OFF_DRIVE},
        {-314.9f, Id::DEFENCE_STRAIGHT_DRIVE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degree);
        EXPECT_EQ(BatsmanManager::ChooseShot(Shot::DEFENSIVE, c.degree, Id::STANCE), c.shot);
    }
}

TEST(ShotHitData, PlayingAShotAndAnUnknownShotType) {
    engine::Game game;
    BatsmanManager* bat = game.world().SceneRoot()->CreateChild("Batsman")->AddComponent<BatsmanManager>();
    EXPECT_FALSE(bat->isPlayingShot());
    // 90 lies in the sector from 65 up to 100, hence the lofted straight drive.
    bat->PlayShotAnim(Shot::LOFTED, 90);
    EXPECT_EQ(bat->CurrentAnimId(), Id::LOFTED_STRAIGHT_DRIVE);
    EXPECT_TRUE(bat->isPlayingShot());
    // Any other shot type replays the current shot.
    bat->PlayShotAnim(static_cast<Shot>(7), 0);
    EXPECT_EQ(bat->CurrentAnimId(), Id::LOFTED_STRAIGHT_DRIVE);
    bat->Reset();
    EXPECT_EQ(bat->CurrentAnimId(), Id::STAND_IDLE);
    EXPECT_FALSE(bat->isPlayingShot());
}

// Probing each end exactly and 0.1 beyond it catches an end turned exclusive as well as an
// extension applied to one side only.
TEST(ShotHitData, ReachWindowsIncludeBothEnds) {
    struct Case {
        Id id;
        float low, high;  // at extension 0
    };
    const Case cases[] = {
        {Id::NORMAL_COVER_DRIVE, 30, 190},
        {Id::NORMAL_OFF_DRIVE, 0, 140},
        {Id::NORMAL_STRAIGHT_DRIVE, -100, 100},
        {Id::NORMAL_ON_DRIVE, -130, 10},
        {Id::NORMAL_PULL, -150, 60},
        {Id::NORMAL_FLICK, -190, 30},
        {Id::NORMAL_SWEEP, -200, 20},
        {Id::NORMAL_SQUARE_CUT, 40, 200},
        {Id::LOFTED_COVER_DRIVE, 40, 190},
        {Id::LOFTED_OFF_DRIVE, 0, 150},
        {Id::LOFTED_STRAIGHT_DRIVE, -100, 120},
        {Id::LOFTED_ON_DRIVE, -120, 100},
        {Id::LOFTED_PULL, -130, 80},
        {Id::LOFTED_FLICK, -170, 40},
        {Id::LOFTED_SWEEP, -200, 20},
        {Id::LOFTED_SQUARE_CUT, 40, 200},
    };
    engine::Game game;
    BatsmanManager bat;
    for (const Case& c : cases) {
        for (float E : {0.0f, 40.0f, 120.0f}) {
            SCOPED_TRACE(testing::Message() << int(c.id) << " E=" << E);
            // The extension moves both ends outward: with E = 40 the cover drive's 30 to 190
            // becomes -10 to 230.
            const float lo = c.low - E, hi = c.high + E;
            EXPECT_TRUE(bat.ComputeHitData(c.id, lo, E, 0, false).shouldConnect);
            EXPECT_TRUE(bat.ComputeHitData(c.id, hi, E, 0, false).shouldConnect);
            EXPECT_FALSE(bat.ComputeHitData(c.id, lo - 0.1f, E, 0, false).shouldConnect);
            EXPECT_FALSE(bat.ComputeHitData(c.id, hi + 0.1f, E, 0, false).shouldConnect);
            // The super shot reaches every ball.
            EXPECT_TRUE(bat.ComputeHitData(c.id, hi + 500, E, 0, true).shouldConnect);
        }
    }
    // Defensive shots have no reach limit in this range: even an offset of 1000 either way
    // connects without the super shot.
    for (Id d : {Id::DEFENCE_OFF_DRIVE, Id::DEFENCE_STRAIGHT_DRIVE, Id::DEFENCE_ON_DRIVE})
        for (float O : {-1000.0f, 0.0f, 1000.0f}) EXPECT_TRUE(bat.ComputeHitData(d, O, 0, 0, false).shouldConnect);
}

// The deviation is R * c / (c - O) with R drawn in [2, 20], clamped to 20 either way; it costs up to
// 30 % of the speed and 10 % of the elevation.
TEST(ShotHitData, DeviationAndItsLoss) {
    // Each factor is c / (c - O) worked out beforehand. For the cover drive c is 60, so O = 30
    // gives 60 / 30 = 2 and O = 150 gives 60 / -90. This c is not the middle of the shot's reach
    // window, which would be 110.
    struct Case {
        const char* name;
        Id id;
        float O;
        float factor;  // dev = factor * R before the clamp
        float baseDir, baseSpeed, baseElev;
    };
    const Case cases[] = {
        {"straight drive, ball on the batsman", Id::NORMAL_STRAIGHT_DRIVE, 0, 1, 82.5f, 34, 4},
        {"lofted straight, ball on the batsman", Id::LOFTED_STRAIGHT_DRIVE, 0, 1, 82.5f, 28, 20},
        {"cover drive half-way to its centre", Id::NORMAL_COVER_DRIVE, 30, 2, 15, 32, 6},
        {"cover drive beyond its centre", Id::NORMAL_COVER_DRIVE, 150, 60.0f / -90.0f, 15, 32, 6},
        {"sweep", Id::NORMAL_SWEEP, -25, -125.0f / -100.0f, 235, 32, 4},
        {"on defence", Id::DEFENCE_ON_DRIVE, 60, -60.0f / -120.0f, 135.5f, 10, 5},
        {"cover drive at its centre", Id::NORMAL_COVER_DRIVE, 60, -INFINITY, 15, 32, 6},
    };
    engine::Game game(Seeded(77));
    // Replays the game's draws from the same seed. This holds only while ComputeHitData makes
    // exactly one draw of this range per call and nothing else draws from the game in between; an
    // extra draw would shift the later cases.
    engine::Random same(77);
    BatsmanManager bat;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drawn for the case at the centre too, where its value does not matter, to keep both
        // generators in step.
        const float R = same.Range(2.0f, 20.0f);
        // At the centre c - O is zero, and the expected deviation is the lower bound, -20. The
        // loss is then complete: speed 32 falls to 22.4 and elevation 6 to 5.4.
        const float dev = std::isinf(c.factor) ? -20.0f : std::clamp(c.factor * R, -20.0f, 20.0f);
        // The share of the largest deviation, whatever its sign. A deviation of -10 gives 0.5, so
        // speed 32 falls to 27.2 and elevation 6 to 5.7.
        const float q = std::fabs(dev) / 20;
        const BatsmanManager::ShotHitData h = bat.ComputeHitData(c.id, c.O, 0, 5, false);
        EXPECT_NEAR(h.direction, c.baseDir + dev, 1e-3);
        EXPECT_NEAR(h.speed, c.baseSpeed * (1 - 0.3f * q), 1e-3);
        EXPECT_NEAR(h.elevation, c.baseElev * (1 - 0.1f * q), 1e-3);
        EXPECT_EQ(h.connectFrame, 5);
    }
    // With the super shot the direction still deviates but nothing is lost.
    const float R = same.Range(2.0f, 20.0f);
    // Offset 0 makes the factor 1, so the deviation is R itself and never needs the clamp.
    const BatsmanManager::ShotHitData h = bat.ComputeHitData(Id::NORMAL_STRAIGHT_DRIVE, 0, 0, 5, true);
    EXPECT_NEAR(h.direction, 82.5f + R, 1e-3);
    EXPECT_FLOAT_EQ(h.speed, 34);
    EXPECT_FLOAT_EQ(h.elevation, 4);
}

TEST(ShotHitData, DeviationStaysWithinItsBoundsAndDefenceStaysSlow) {
    engine::Game game(Seeded(5));
    BatsmanManager bat;
    // Ids 0 to 7 are grounded, 8 to 15 lofted and 16 to 18 defensive. Each kind has its own
    // direction table starting at 0, hence the subtractions below.
    for (int id = 0; id < 19; ++id) {
        // The sweep goes past the reach windows, so the bounds must hold for balls that do not
        // connect as well. It also lands exactly on -125, the centre of the sweep shot, where the
        // division is by zero.
        for (float O = -250; O <= 250; O += 12.5f) {
            const BatsmanManager::ShotHitData h = bat.ComputeHitData(Id(id), O, 0, 0, false);
            const float base = id < 8    ? bat.NormalDirection[id]
                               : id < 16 ? bat.LoftedDirection[id - 8]
                                         : bat.DefenceDirection[id - 16];
            EXPECT_LE(std::fabs(h.direction - base), 20.0f + 1e-4f);
            if (id >= 16) {
                EXPECT_LE(h.speed, 10.0f);
            }
            EXPECT_EQ(h.perfectFrame, bat.PerfectConnectFrame[id]);
        }
    }
}

// The accuracy boosts (gold, silver, iron: the offset narrowed by 0.5, 0.8, 0.9) never leave a swing
// worse than without, and a better grade never leaves it worse than a lesser one: the same draw of R
// gives a speed at least as high for every shot and offset the boosted swing reaches.
TEST(ShotHitData, AnAccuracyBoostNeverLeavesTheBatSlowerAndGradesAreOrdered) {
    struct Grade {
        float narrow, E;
    };
    // Ordered from worst to best, since each speed is compared with that of the grade before it.
    const Grade grades[] = {{1, 0}, {0.9f, 40}, {0.8f, 80}, {0.5f, 120}};  // none, iron, silver, gold
    BatsmanManager bat;
    for (int id = 0; id < 16; ++id) {
        for (float O = -250; O <= 250; O += 5) {
            // Below any real speed, so the first grade that reaches the ball passes.
            float lastSpeed = -1;
            for (const Grade& g : grades) {
                // A new game restarts the random sequence; one game shared by the grades would
                // give each a different R and make the speeds incomparable.
                engine::Game game(Seeded(11));  // the same R for every grade
                // Narrowing alone could make a swing worse. By the plain formula a cover drive at
                // offset 120 has the factor 60 / -60 = -1, but halving the offset to 60 puts it on
                // the centre, where the loss is greatest.
                const BatsmanManager::ShotHitData h = bat.ComputeHitData(Id(id), O, g.E, 0, false, g.narrow);
                // A grade that misses keeps lastSpeed, so the next one is still measured against
                // the last lesser grade that connected.
                if (!h.shouldConnect) continue;
                SCOPED_TRACE(testing::Message() << "shot " << id << " offset " << O << " narrow " << g.narrow);
                EXPECT_GE(h.speed, lastSpeed - 1e-4f);
                lastSpeed = h.speed;
            }
        }
    }
}

TEST(ShotHitData, HitDataAsksThePowerUpListForTheSuperShot) {
    // Answers yes for the super shot alone, so no other power-up can affect the result.
    struct SuperShot : MatchPowerUps {
        bool CheckActive(PW_ID pwid) const override { return pwid == PW_ID::SUPER_SHOT; }
    } superShot;
    engine::Game game;
    engine::Node* root = game.world().SceneRoot();
    GamePlayController* ctrl = root->CreateChild("Controller")->AddComponent<GamePlayController>();
    BatsmanManager* bat = root->CreateChild("Batsman")->AddComponent<BatsmanManager>();
    bat->PlayShotAnim(Shot::GROUNDED, 10);  // cover drive
    // Serves as the connect frame as long as no animation is set.
    bat->standInFrameIndex = 4;
    // -500 is far below the cover drive's lower end of 30, so only the super shot can make it
    // connect.
    EXPECT_FALSE(bat->GetHitData(-500, 0).shouldConnect);
    ctrl->collaborators.powerUps = &superShot;
    // The same call now connects, which shows that the power-up is looked up when the hit data is
    // asked for, not when the shot is played.
    const BatsmanManager::ShotHitData h = bat->GetHitData(-500, 0);
    EXPECT_TRUE(h.shouldConnect);
    // The cover drive's full base speed: the super shot takes no loss despite the offset.
    EXPECT_FLOAT_EQ(h.speed, 32);
    EXPECT_EQ(h.connectFrame, 4);
    EXPECT_EQ(h.perfectFrame, 6);
    ctrl->collaborators.powerUps = nullptr;
    // With an animation set, its active frame is the connect frame.
    AnimationManager* anim = root->CreateChild("Shot")->AddComponent<AnimationManager>();
    anim->curIndex = 7;
    bat->curBatsmanAnim = anim;
    // The animation's 7 must win over the 4 still held in standInFrameIndex.
    EXPECT_EQ(bat->GetHitData(100, 0).connectFrame, 7);
}
