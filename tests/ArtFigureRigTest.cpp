// The figure rig: pose solving (two-bone limbs, held props) and the three pictures of a frame (base,
// kit mask, trim mask) checked where the body parts are.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "art/FigureRig.h"
#include "art/PictureRaster.h"
#include "engine/Game.h"
#include "engine/render/Sprites.h"

namespace {

using art::FigurePose;
using art::FigureRig;
using art::Side;
using engine::Vec2;

// Pixels per figure unit. Raster and At must use the same value, or probes land on the wrong
// pixel.
constexpr float kScale = 3;

class ArtFigureRigTest : public ::testing::Test {
protected:
    engine::Game game;
    FigureRig rig;
    // The frame box passed to RegisterFrame; At reads its size and pivot to find a point, so a
    // probed picture must be registered with this box.
    FigureRig::FrameBox box;

    engine::SpriteRegistry& registry() { return game.services().Get<engine::SpriteRegistry>(); }
    // A missing picture fails the test but yields the raster of an empty picture, so the remaining
    // checks run without a null pointer.
    art::PictureRaster Raster(const std::string& name) {
        const engine::Picture* p = registry().Find(name);
        EXPECT_NE(p, nullptr) << name;
        return p ? art::PictureRaster::Of(*p, kScale) : art::PictureRaster::Of(engine::Picture{}, 1);
    }
    // The colour of raster `r` at a point in figure units.
    engine::Color At(const art::PictureRaster& r, Vec2 figurePoint) const {
        // Figure units start at the pivot with y up, while pixels start at the top left with y
        // down. With a box of 100 x 120 and pivot (0.5, 0.1), the point (10, 20) maps to x = (50 +
        // 10) * 3 = 180 and y = (108 - 20) * 3 = 264.
        float x = (box.pivot.x * box.size.x + figurePoint.x) * kScale;
        float y = ((1 - box.pivot.y) * box.size.y - figurePoint.y) * kScale;
        return r.At(int(x), int(y));
    }
};

// A stance with both hands on the prop, which points down and slightly back: at -105 degrees its
// direction is about (-0.26, -0.97).
FigurePose Stance() {
    FigurePose p;
    p.pelvis = {0, 45};
    p.lean = 15;
    p.foot[0] = {12, 2};
    p.foot[1] = {-10, 0};
    p.grip = {8, 42};
    p.prop = -105;
    return p;
}

bool Grey(engine::Color c) { return std::fabs(c.r - c.g) < 0.02f && std::fabs(c.g - c.b) < 0.02f; }

}  // namespace

TEST_F(ArtFigureRigTest, LimbsKeepTheirLengthsAndReachTheirEndPoints) {
    const FigureRig::Proportions& pr = rig.proportions();
    struct Case {
        Vec2 hand, foot;
    };
    const Case cases[] = {{{10, 45}, {8, 5}}, {{25, 70}, {-15, 6}}, {{0, 90}, {2, 10}}, {{-20, 50}, {16, 8}}};
    for (const Case& c : cases) {
        FigurePose pose;
        // With nothing held, the hand goes to its own point instead of a place on the handle.
        pose.hold = art::Hold::None;
        pose.hand[1] = c.hand;
        pose.foot[1] = c.foot;
        FigureRig::Skeleton s = rig.Solve(pose);
        EXPECT_NEAR(Vec2::Distance(s.shoulder[1], s.elbow[1]), pr.upperArm, 1e-3f);
        EXPECT_NEAR(Vec2::Distance(s.elbow[1], s.hand[1]), pr.forearm, 1e-3f);
        EXPECT_NEAR(Vec2::Distance(s.hand[1], c.hand), 0, 0.05f) << c.hand.x << "," << c.hand.y;
        EXPECT_NEAR(Vec2::Distance(s.hip[1], s.knee[1]), pr.thigh, 1e-3f);
        EXPECT_NEAR(Vec2::Distance(s.knee[1], s.ankle[1]), pr.shin, 1e-3f);
        // The foot point is the target on the ground side; the ankle joint sits pr.ankle above it.
        EXPECT_NEAR(Vec2::Distance(s.ankle[1], c.foot + Vec2{0, pr.ankle}), 0, 0.05f);
    }
}

TEST_F(ArtFigureRigTest, OutOfReachLimbsPointStraightAtTheTarget) {
    FigurePose pose;
    pose.hold = art::Hold::None;
    // Far beyond the arm's length, so the solver has to stretch the arm instead of reaching the
    // point.
    pose.hand[1] = {200, 60};
    FigureRig::Skeleton s = rig.Solve(pose);
    const float reach = rig.proportions().upperArm + rig.proportions().forearm;
    EXPECT_NEAR(Vec2::Distance(s.shoulder[1], s.hand[1]), reach, 0.01f);
    Vec2 toTarget = (pose.hand[1] - s.shoulder[1]).Normalized(), toHand = (s.hand[1] - s.shoulder[1]).Normalized();
    // The dot product of two unit vectors is 1 only when they point the same way.
    EXPECT_NEAR(toTarget.x * toHand.x + toTarget.y * toHand.y, 1, 1e-3f);
}

TEST_F(ArtFigureRigTest, BendSignsChooseTheSideOfTheJoint) {
    FigurePose pose;  // feet under the hips, hands hanging
    // The raised foot leaves the leg shorter than its full length, so the knee has to bend to one
    // side.
    pose.foot[1] = {0, 8};
    pose.hold = art::Hold::None;
    pose.hand[1] = {0, 50};
    FigureRig::Skeleton forward = rig.Solve(pose);
    EXPECT_GT(forward.knee[1].x, 1.0f);    // knees bend towards the facing side by default
    EXPECT_LT(forward.elbow[1].x, -1.0f);  // elbows hang back
    // The sign alone flips the side; the end points are the same as in the first solve.
    pose.knee[1] = -1;
    pose.elbow[1] = 1;
    FigureRig::Skeleton back = rig.Solve(pose);
    EXPECT_LT(back.knee[1].x, -1.0f);
    EXPECT_GT(back.elbow[1].x, 1.0f);
}

TEST_F(ArtFigureRigTest, HoldingHandsSitOnTheHandleAndFreeHandsGoToTheirOwnPoints) {
    FigurePose pose = Stance();
    FigureRig::Skeleton both = rig.Solve(pose);
    Vec2 along{std::cos(pose.prop * engine::kDeg2Rad), std::sin(pose.prop * engine::kDeg2Rad)};
    EXPECT_NEAR(Vec2::Distance(both.hand[0], pose.grip), 0, 0.05f);
    // The second hand sits kGripGap further along the prop's direction than the first, which is at
    // the grip itself.
    EXPECT_NEAR(Vec2::Distance(both.hand[1], pose.grip + along * FigurePose::kGripGap), 0, 0.05f);
    pose.hold = art::Hold::L;
    pose.hand[1] = {-5, 40};
    FigureRig::Skeleton one = rig.Solve(pose);
    EXPECT_NEAR(Vec2::Distance(one.hand[0], pose.grip), 0, 0.05f);
    EXPECT_NEAR(Vec2::Distance(one.hand[1], pose.hand[1]), 0, 0.05f);
    // A ball is held in the hand itself, wherever the hand is.
    pose.onHandle = false;
    pose.hold = art::Hold::R;
    pose.hand[1] = {15, 70};
    EXPECT_NEAR(Vec2::Distance(rig.Solve(pose).hand[1], pose.hand[1]), 0, 0.05f);
}

TEST_F(ArtFigureRigTest, BlendMovesHandsThatLetGoFromTheHandle) {
    FigurePose a = Stance(), b = Stance();
    b.hold = art::Hold::L;
    b.hand[1] = {-10, 60};
    b.prop = 30;
    FigurePose mid = FigurePose::Blend(a, b, 0.5f);
    Vec2 fromHandle = a.HandAt(Side::R);
    // While a hand is held its own point isn't used, so the blend has to start from its place on
    // the handle; starting from a.hand[1] would make the hand jump as it lets go.
    EXPECT_NEAR(mid.hand[1].x, (fromHandle.x + b.hand[1].x) / 2, 1e-3f);
    EXPECT_NEAR(mid.hand[1].y, (fromHandle.y + b.hand[1].y) / 2, 1e-3f);
    // Halfway between -105 and 30 is -37.5 degrees.
    EXPECT_FLOAT_EQ(mid.prop, (a.prop + b.prop) / 2);
    // The hold can't be averaged, so it switches from one pose's value to the other's somewhere
    // between 0.4 and 0.6.
    EXPECT_EQ(FigurePose::Blend(a, b, 0.4f).hold, a.hold);
    EXPECT_EQ(FigurePose::Blend(a, b, 0.6f).hold, b.hold);
}

TEST_F(ArtFigureRigTest, KitMaskCoversTheShirtAndTrousersButNotTheHeadBatOrPads) {
    auto outfit = *art::FigureOutfit::Preset("batsman");
    FigurePose pose = Stance();  // the bat held out in front, so the arms leave the body clear
    pose.grip = {28, 64};
    pose.prop = 0;
    // One call registers the base picture and its masks, named with the suffixes _kit and
    // _kit_trim.
    rig.RegisterFrame("bat_probe", pose, outfit, box);
    const engine::Picture* base = registry().Find("bat_probe");
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->tintMask, "bat_probe_kit");
    EXPECT_EQ(base->size, box.size);
    EXPECT_EQ(base->pivot, box.pivot);

    // Solving the same pose gives the joints that were drawn, so the probes follow the body if
    // proportions change.
    FigureRig::Skeleton s = rig.Solve(pose);
    art::PictureRaster b = Raster("bat_probe"), kit = Raster("bat_probe_kit"), trim = Raster("bat_probe_kit_trim");
    // A quarter turn of the trunk's direction: an upright (0, 1) gives (-1, 0), away from the side
    // the figure faces.
    Vec2 up = (s.neckBase - s.pelvis).Normalized(), back{-up.y, up.x};
    Vec2 belly = s.pelvis + up * 15 + back * 5;  // the back of the shirt, clear of the arms
    Vec2 thigh = s.pelvis + Vec2{-4, -3};        // the back of the near thigh
    Vec2 face = s.head + Vec2{4, -4};
    // With the prop at 0 degrees this is 30 units straight ahead of the grip, at (58, 64).
    Vec2 blade = pose.grip + Vec2{std::cos(pose.prop * engine::kDeg2Rad), std::sin(pose.prop * engine::kDeg2Rad)} * 30;
    Vec2 pad = s.knee[1] + (s.ankle[1] - s.knee[1]) * 0.5f;
    struct Probe {
        const char* what;
        Vec2 at;
        bool inKit;
        bool inTrim;  // in the kit's second colour
    };
    const Probe probes[] = {{"shirt", belly, true, false},
                            {"trousers", thigh, true, true},
                            {"face", face, false, false},
                            {"bat", blade, false, false},
                            {"pad", pad, false, false}};
    for (const Probe& p : probes) {
        // Proves that something is drawn at the probe; without it, a point beside the figure would
        // pass as "not in the kit".
        EXPECT_GT(At(b, p.at).a, 0.99f) << p.what << " is drawn on the base";
        EXPECT_EQ(At(kit, p.at).a > 0.99f, p.inKit) << p.what;
        EXPECT_EQ(At(trim, p.at).a > 0.99f, p.inTrim) << p.what;
    }
    // The mask is greyscale, so a tint gives shades of the team colour.
    EXPECT_GT(kit.ShareOfCovered(Grey), 0.99f);
    // The second colour (trousers, helmet, collar) covers part of the kit, not all of it.
    EXPECT_GT(trim.CoveredShare(0.5f), 0.0f);
    // The trim must stay below 80% of the kit's area, so a trim mask that merely copies the kit
    // fails.
    EXPECT_LT(trim.CoveredShare(0.5f), kit.CoveredShare(0.5f) * 0.8f);
    // Nothing of the kit lies outside the figure.
    EXPECT_LE(kit.CoveredShare(0.5f), b.CoveredShare(0.5f));
}

TEST_F(ArtFigureRigTest, FiguresWithoutKitHaveNoMasks) {
    rig.RegisterFrame("umpire_probe", FigurePose{}, *art::FigureOutfit::Preset("umpire"), box);
    const engine::Picture* p = registry().Find("umpire_probe");
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->tintMask.empty());
    EXPECT_FALSE(registry().Has("umpire_probe_kit"));
    EXPECT_GT(art::PictureRaster::Of(*p, 2).CoveredShare(), 0.05f);
}

TEST_F(ArtFigureRigTest, EveryRoleDrawsAFigureThatMovesWithItsPose) {
    FigurePose raised = Stance();
    raised.hold = art::Hold::None;
    raised.hand[1] = {10, 95};
    raised.foot[0] = {25, 15};
    for (const char* role : {"batsman", "bowler", "fielder", "keeper", "umpire"}) {
        auto outfit = art::FigureOutfit::Preset(role);
        // Stops the test here, since the lines below dereference the optional.
        ASSERT_TRUE(outfit.has_value()) << role;
        rig.RegisterFrame(std::string(role) + "_a", Stance(), *outfit, box);
        // Both poses share one box, so the rasters have equal size and can be compared pixel by
        // pixel.
        rig.RegisterFrame(std::string(role) + "_b", raised, *outfit, box);
        art::PictureRaster a = Raster(std::string(role) + "_a"), b = Raster(std::string(role) + "_b");
        EXPECT_GT(a.CoveredShare(), 0.05f) << role;
        // The upper bound catches a picture that fills its box instead of drawing a figure.
        EXPECT_LT(a.CoveredShare(), 0.5f) << role;
        EXPECT_GT(a.DifferingPixels(b), 500) << role;
    }
    EXPECT_FALSE(art::FigureOutfit::Preset("juggler").has_value());
}

TEST_F(ArtFigureRigTest, DrawingOrderFlagsPutTheFarArmOrTheBatOnEitherSideOfTheBody) {
    // A probe point on the torso, covered by the far hand (fielder) or by the bat blade (batsman).
    FigurePose base = Stance();
    FigureRig::Skeleton s = rig.Solve(base);
    // A little over halfway from pelvis to chest. The cases change only arms, prop and order
    // flags, so one point serves them all.
    Vec2 torso = s.pelvis + (s.chest - s.pelvis) * 0.55f;
    struct Case {
        const char* role;
        bool farArmFront, propBehind;
        bool kitAtProbe;  // the shirt shows at the probe: the part is behind the body
    };
    const Case cases[] = {
        {"fielder", false, false, true},
        {"fielder", true, false, false},
        {"batsman", false, false, false},
        {"batsman", false, true, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        FigurePose pose = base;
        pose.farArmFront = c.farArmFront;
        pose.propBehind = c.propBehind;
        if (std::string(c.role) == "fielder") {
            pose.hold = art::Hold::None;
            pose.hand[0] = torso;
        } else {
            pose.hold = art::Hold::R;  // the near hand holds the bat, blade across the torso
            pose.hand[0] = {-10, 40};
            // The way from this grip back to the probe is (-18, -16), an angle of about -138
            // degrees, so the blade crosses the torso point about 24 units along.
            pose.grip = torso + Vec2{18, 16};
            pose.prop = -138;
            pose.hand[1] = pose.grip;
        }
        // A new name for each case keeps its pictures apart from those of the earlier cases.
        std::string name = "order_" + std::to_string(n++);
        rig.RegisterFrame(name, pose, *art::FigureOutfit::Preset(c.role), box);
        // An opaque kit pixel means the shirt shows there; a hand or bat in front leaves a gap in
        // the mask.
        EXPECT_EQ(At(Raster(name + "_kit"), torso).a > 0.99f, c.kitAtProbe)
            << c.role << " farArmFront=" << c.farArmFront << " propBehind=" << c.propBehind;
    }
}
