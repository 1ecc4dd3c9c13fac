// The ball result display on a headless game stepped one 0.02 s tick per frame: what each result
// shows and plays, when the ball ends, the single result per ball, and the timing badge.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "actors/AnimationManager.h"
#include "actors/BallResult.h"
#include "actors/ContactStar.h"
#include "actors/FlipBook.h"
#include "app/audio/SoundHelper.h"
#include "app/flow/MatchAppLink.h"
#include "engine/Game.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "engine/scene/World.h"
#include "engine/sched/Clock.h"
#include "match/BallDynamics.h"
#include "match/GamePlayController.h"
#include "match/UmpireManager.h"

using Out = GamePlayController::OUT_TYPE;
using Timing = BallResult::HIT_TIMING;
using Sound = SOUND_FILE_ID;

namespace {

// The HUD's result element with its pictures, the controller and an umpire; records each end of ball.
struct ResultScene {
    engine::Game game;
    GamePlayController* ctrl = nullptr;
    UmpireManager* umpire = nullptr;
    BallResult* result = nullptr;
    engine::Node* panel = nullptr;
    std::vector<double> ends;  // game time of every end of ball

    // Builds just enough scene for the display: the controller, an umpire for the out signal, and
    // the display's images and text. It ends by running one frame, so a test starts at 0.02 s of
    // game time, not at zero.
    ResultScene() {
        engine::Node* root = game.world().SceneRoot();
        ctrl = root->CreateChild("Controller")->AddComponent<GamePlayController>();
        root->AddComponent<MatchAppLink>()->Install(ctrl);
        umpire = root->CreateChild("Umpire")->AddComponent<UmpireManager>();
        // One-frame flip-books are enough here, because the tests read the umpire's showingOut
        // flag and not his pictures.
        umpire->UmPireStand = BuildFlipBook(root, "umpire_stand", {{"umpire_stand_0", 0.15f, ""}});
        umpire->UmPireSignalOut = BuildFlipBook(root, "umpire_out", {{"umpire_out_0", 0.15f, ""}});
        ctrl->Umpire = umpire;

        engine::Node* hud = root->CreateChild("BallResult");
        result = hud->AddComponent<BallResult>();
        result->NormalBg = hud->CreateChild("NormalBg")->AddComponent<engine::Image>("result_bg");
        result->BoundaryBg = hud->CreateChild("BoundaryBg")->AddComponent<engine::Image>("result_bg_boundary");
        // The icon and the timing badge get no picture here, unlike the two backgrounds.
        // ShowResult and ShowTiming choose theirs for the result at hand.
        result->ResIcon = hud->CreateChild("ResIcon")->AddComponent<engine::Image>();
        result->TimingResult = hud->CreateChild("Timing")->AddComponent<engine::Image>();
        // The distance text sits under this panel, so the tests judge whether the distance is
        // shown by the panel's active state.
        panel = hud->CreateChild("DistancePanel");
        result->SixDist = panel->CreateChild("SixDist")->AddComponent<engine::Text>();
        // The callback captures this scene's address, so a ResultScene must stay where it was
        // built; a copy would still record into the original's list.
        result->endBallCycle = [this] { ends.push_back(game.clock().time); };
        // The pause has to be off before the first frame, since animations can be held by it, as
        // the ContactStar test shows.
        ctrl->SetPauseState(false);
        Frame();  // Start: everything hidden
    }

    // Each step advances the game by exactly one fixed tick, so frame counts convert directly to
    // time: 50 frames are 1 s.
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) game.Step(engine::Clock::kFixedDelta);
    }
    double Now() { return game.clock().frameTime; }
    static bool Shown(const engine::Image* image) { return image->node()->ActiveSelf(); }
    // Clips now playing on the one-shot pool.
    std::set<std::string> PlayingEffects() {
        // A set, so a clip playing on two sources at once counts once. Sources that are missing,
        // silent or without a clip are skipped.
        std::set<std::string> clips;
        for (int i = 0; i < SoundHelper::MAX_SFX; ++i) {
            engine::Node* n = SoundHelper::GetInstance()->node()->Find("Source_SFX_" + std::to_string(i));
            auto* s = n ? n->GetComponent<engine::AudioSource>() : nullptr;
            if (s && s->isPlaying() && s->clip) clips.insert(s->clip->name);
        }
        return clips;
    }
    // Builds the name a loaded clip carries, so that a sound id can be compared with what
    // PlayingEffects collects.
    static std::string Clip(Sound id) { return "Sounds/" + std::string(SoundHelper::SoundFileList[size_t(id)]); }
    // Both ends are included, and the ids in between must be consecutive in the enum. Any one line
    // of the range is enough, so the test does not depend on which variant was picked.
    bool PlaysOneOf(Sound from, Sound to) {
        const std::set<std::string> playing = PlayingEffects();
        for (int i = int(from); i <= int(to); ++i)
            if (playing.count(Clip(Sound(i)))) return true;
        return false;
    }
};

// Each case gets a scene of its own, because a display that has already shown a result ignores
// further ones until the ball has ended.
TEST(BallResult, EachResultShowsItsIconBackgroundAndSound) {
    const struct {
        int score;
        Out out;
        float dist;
        const char* icon;  // "" hidden
        bool normalBg, boundaryBg, panel, cheer;
        Sound lineFrom, lineTo;  // a commentary line of this kind; lineFrom BG_MUSIC_MENU: none
    } cases[] = {
        {0, Out::NOT_OUT, 0, "result_0", true, false, false, false, Sound::BG_MUSIC_MENU, Sound::BG_MUSIC_MENU},
        {3, Out::NOT_OUT, 0, "result_3", true, false, false, false, Sound::BG_MUSIC_MENU, Sound::BG_MUSIC_MENU},
        {4, Out::NOT_OUT, 0, "result_4", false, true, false, true, Sound::SFX_CMNTRY_BOUNDARY_1,
         Sound::SFX_CMNTRY_BOUNDARY_3},
        {6, Out::NOT_OUT, 87.456f, "result_6", false, true, true, true, Sound::SFX_CMNTRY_SIX_1,
         Sound::SFX_CMNTRY_SIX_6},
        {-1, Out::BOWLED, 0, "out_bowled", true, false, false, false, Sound::SFX_CMNTRY_OUT_1, Sound::SFX_CMNTRY_OUT_3},
        {-1, Out::CAUGHT, 0, "out_caught", true, false, false, false, Sound::SFX_CMNTRY_OUT_1, Sound::SFX_CMNTRY_OUT_3},
        {-1, Out::RUNOUT, 0, "out_runout", true, false, false, false, Sound::SFX_CMNTRY_OUT_1, Sound::SFX_CMNTRY_OUT_3},
        {5, Out::NOT_OUT, 0, "", false, false, false, false, Sound::BG_MUSIC_MENU, Sound::BG_MUSIC_MENU},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "score " << c.score << " out " << int(c.out));
        ResultScene s;
        s.result->ShowResult(c.score, int(c.out), c.dist);
        EXPECT_TRUE(s.result->isResultShowing);
        EXPECT_EQ(ResultScene::Shown(s.result->ResIcon), *c.icon != 0);
        // When the icon is hidden its picture is left unchecked; it has no meaning then.
        if (*c.icon) {
            EXPECT_EQ(s.result->ResIcon->picture(), c.icon);
        }
        EXPECT_EQ(ResultScene::Shown(s.result->NormalBg), c.normalBg);
        EXPECT_EQ(ResultScene::Shown(s.result->BoundaryBg), c.boundaryBg);
        EXPECT_EQ(s.panel->ActiveSelf(), c.panel);
        // 87.456 must come out rounded to two decimals, as 87.46. The text is compared only where
        // the panel is up.
        if (c.panel) {
            EXPECT_EQ(s.result->SixDist->text, "87.46 m");
        }
        EXPECT_EQ(s.PlayingEffects().count(ResultScene::Clip(Sound::SFX_CROWD_CHEER)) > 0, c.cheer);
        // Results without commentary must leave the whole effect pool silent, which also rules out
        // a stray cheer or a line of another kind.
        if (c.lineFrom != Sound::BG_MUSIC_MENU) {
            EXPECT_TRUE(s.PlaysOneOf(c.lineFrom, c.lineTo));
        } else {
            EXPECT_TRUE(s.PlayingEffects().empty());
        }
        // A score of -1 marks a dismissal of whatever type, and that alone makes the umpire signal
        // out.
        EXPECT_EQ(s.umpire->showingOut, c.score == -1);
        // The icon starts five times its size and transparent; the banner starts closed.
        // With a boundary the icon waits for the banner's first tick.
        EXPECT_FLOAT_EQ(s.result->ResIcon->color.a, c.boundaryBg ? 0 : 0.032f);
        // No frame has run since ShowResult, so the call itself takes the first animation step:
        // the scale is 5 - 4 * 0.032 = 4.872 without a boundary. This holds for score 5 too, whose
        // zoom runs although its icon is hidden.
        EXPECT_FLOAT_EQ(s.result->ResIcon->node()->localScale.x, c.boundaryBg ? 5 : 5 - 4 * 0.032f);
        EXPECT_FLOAT_EQ(s.result->BoundaryBg->node()->localScale.x, c.boundaryBg ? 0.016f : 0);
    }
}

TEST(BallResult, SixDistanceHasTwoDecimals) {
    EXPECT_EQ(BallResult::FormatSixDistance(87.456f), "87.46 m");
    EXPECT_EQ(BallResult::FormatSixDistance(100), "100.00 m");
    // Covers rounding down, with the zeros kept: 75.004 gives 75.00.
    EXPECT_EQ(BallResult::FormatSixDistance(75.004f), "75.00 m");
}

// The expected ends add up from the phases: 0.12 s of zoom and 2 s of stay make 2.12 s, and a
// boundary's 0.16 s banner before them makes 2.28 s.
TEST(BallResult, TheBallEndsAfterTheZoomAndTheStayTime) {
    const struct {
        int score;
        Out out;
        int bannerTicks;  // 0: no boundary banner
        double end;       // seconds after the result
    } cases[] = {
        {0, Out::NOT_OUT, 0, 2.12}, {2, Out::NOT_OUT, 0, 2.12}, {-1, Out::CAUGHT, 0, 2.12},
        {5, Out::NOT_OUT, 0, 2.12}, {4, Out::NOT_OUT, 8, 2.28}, {6, Out::NOT_OUT, 8, 2.28},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "score " << c.score);
        ResultScene s;
        // Lets some time pass first, so the end must be measured from the result and not from the
        // start of the game.
        s.Frame(3);
        const double start = s.Now();
        s.result->ShowResult(c.score, int(c.out), 90);
        engine::Image* bg = s.result->BoundaryBg;
        engine::Image* icon = s.result->ResIcon;
        if (c.bannerTicks) {
            // ShowResult has already taken the banner's first tick, so 8 - 2 = 6 frames bring it
            // to tick 7, one short of open.
            s.Frame(c.bannerTicks - 2);
            EXPECT_LT(bg->node()->localScale.x, 1);
            s.Frame(1);
            EXPECT_FLOAT_EQ(bg->node()->localScale.x, 1);  // open after 8 ticks: 0.16 s
            EXPECT_FLOAT_EQ(icon->color.a, 0);             // the icon waits for the banner
            s.Frame(1);
        }
        // Both paths arrive here with the icon one tick into its zoom: from ShowResult itself, or
        // from the frame after the banner opened. Four more make five, one short of full.
        s.Frame(4);
        EXPECT_LT(icon->color.a, 1);
        s.Frame(1);
        EXPECT_FLOAT_EQ(icon->color.a, 1);  // in place after 6 ticks: 0.12 s
        EXPECT_FLOAT_EQ(icon->node()->localScale.x, 1);
        EXPECT_FLOAT_EQ(icon->node()->localScale.y, 1);

        while (s.ends.empty() && s.Now() < start + 5) s.Frame();
        // The wait gives up after 5 s of game time, so a ball that never ends fails here instead
        // of hanging the test.
        ASSERT_EQ(s.ends.size(), 1u);
        EXPECT_NEAR(s.ends[0] - start, c.end, 1e-6);
        // The display is reset before the ball is ended.
        EXPECT_FALSE(s.result->isResultShowing);
        EXPECT_FALSE(ResultScene::Shown(icon) || ResultScene::Shown(bg) || ResultScene::Shown(s.result->NormalBg));
        EXPECT_FALSE(s.panel->ActiveSelf());
        // 200 frames are 4 s, longer than the longest display of 2.28 s, so a second end of the
        // same ball would be caught.
        s.Frame(200);
        EXPECT_EQ(s.ends.size(), 1u);
    }
}

TEST(BallResult, OnlyTheFirstResultOfABallIsShown) {
    ResultScene s;
    s.result->ShowResult(4, int(Out::NOT_OUT), 0);
    // 20 frames are 0.4 s, past the 0.28 s that banner and zoom take together, so the icon is
    // fully in place when the second result arrives.
    s.Frame(20);
    s.result->ShowResult(-1, int(Out::CAUGHT), 0);
    EXPECT_EQ(s.result->ResIcon->picture(), "result_4");
    EXPECT_TRUE(ResultScene::Shown(s.result->BoundaryBg));
    EXPECT_FALSE(ResultScene::Shown(s.result->NormalBg));
    EXPECT_FALSE(s.umpire->showingOut);
    EXPECT_FLOAT_EQ(s.result->ResIcon->color.a, 1);  // the zoom was not restarted
    // Together with the 20 frames before, this makes 2.8 s, enough to pass the end at 2.28 s.
    s.Frame(120);
    ASSERT_EQ(s.ends.size(), 1u);
    // The 0.02 s is the frame run by the scene's constructor. Had the second result restarted the
    // stay, the end would come later than this.
    EXPECT_NEAR(s.ends[0], 0.02 + 2.28, 1e-6);

    // The next ball shows its own result again.
    s.result->ShowResult(1, int(Out::NOT_OUT), 0);
    EXPECT_EQ(s.result->ResIcon->picture(), "result_1");
    EXPECT_TRUE(ResultScene::Shown(s.result->NormalBg));
}

TEST(BallResult, TimingBadgeGrowsHoldsHalfASecondAndShrinksToNothing) {
    ResultScene s;
    engine::Node* badge = s.result->TimingResult->node();
    s.result->ShowTiming(Timing::PERFECT);
    EXPECT_EQ(s.result->TimingResult->picture(), "timing_perfect");
    EXPECT_TRUE(badge->ActiveSelf());
    // Unlike ShowResult, ShowTiming takes no animation step of its own; growth starts with the
    // next frame.
    EXPECT_EQ(badge->localScale.x, 0);
    EXPECT_TRUE(s.result->isTimingShowing);

    // With 0.02 s frames the scale after k frames is 0.005 k (k + 1): past 1 after 14 frames, set
    // to 1 in the 15th.
    s.Frame(13);
    // By the formula above, 0.005 * 13 * 14 = 0.91, and one frame later 0.005 * 14 * 15 = 1.05.
    // The overshoot stays visible for one frame before the scale is set to 1.
    EXPECT_NEAR(badge->localScale.x, 0.91f, 1e-4);
    EXPECT_NEAR(badge->localScale.y, 0.91f, 1e-4);
    s.Frame(1);
    EXPECT_NEAR(badge->localScale.x, 1.05f, 1e-4);
    EXPECT_TRUE(s.result->isTimingShowing);
    s.Frame(1);
    EXPECT_EQ(badge->localScale.x, 1);
    EXPECT_EQ(badge->localScale.y, 1);
    // The flag covers the growth alone: it drops when the scale settles at 1, while the badge is
    // still on screen.
    EXPECT_FALSE(s.result->isTimingShowing);

    s.Frame(24);  // held for 0.5 s
    EXPECT_EQ(badge->localScale.x, 1);
    // The 24 frames before reach 0.48 s and these two reach 0.52 s, so the half second is
    // bracketed without fixing the exact frame on which shrinking begins.
    s.Frame(2);
    EXPECT_LT(badge->localScale.x, 1);
    s.Frame(40);
    EXPECT_EQ(badge->localScale.x, 0);
    EXPECT_EQ(badge->localScale.y, 0);
    EXPECT_TRUE(badge->ActiveSelf());  // stays up at scale 0 until the reset
    EXPECT_TRUE(s.ends.empty());       // a badge alone never ends the ball
}

TEST(BallResult, AResultHidesTheTimingBadgeAtOnce) {
    const struct {
        const char* when;
        int frames;  // after the badge appeared
    } cases[] = {{"growing", 5}, {"holding", 25}, {"shrinking", 45}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        ResultScene s;
        engine::Node* badge = s.result->TimingResult->node();
        s.result->ShowTiming(Timing::JUST_LATE);
        s.Frame(c.frames);
        ASSERT_TRUE(badge->ActiveSelf());
        s.result->ShowResult(2, int(Out::NOT_OUT), 0);
        EXPECT_FALSE(badge->ActiveSelf());
        for (int i = 0; i < 150 && s.ends.empty(); ++i) {
            s.Frame();
            ASSERT_FALSE(badge->ActiveSelf()) << "frame " << i;
        }
        ASSERT_EQ(s.ends.size(), 1u);
        EXPECT_FALSE(s.result->isTimingShowing);
        EXPECT_EQ(s.result->updateTimer, 0);
    }
}

}  // namespace

TEST(BallResult, ACatchBannerStandsClearOfTheCatchAndGoesHomeAfterTheBall) {
    struct Case {
        float catchY;  // canvas height of the ball when taken
        float bannerY;
    };
    for (const Case c : {Case{-300, 240}, Case{39, 240}, Case{40, -130}, Case{350, -130}}) {
        ResultScene s;  // the display stands at height 0
        engine::Node* ballNode = s.game.world().SceneRoot()->CreateChild("Ball");
        s.ctrl->Ball = ballNode->AddComponent<BallDynamics>();
        ballNode->localPosition = {0, c.catchY, 0};
        s.result->ShowResult(-1, int(Out::CAUGHT), 0);
        EXPECT_FLOAT_EQ(s.result->node()->localPosition.y, c.bannerY) << c.catchY;
        s.Frame(250);
        ASSERT_EQ(s.ends.size(), 1u);
        EXPECT_FLOAT_EQ(s.result->node()->localPosition.y, 0) << "home again for the next ball";
    }
    // Other results stay where the display stands.
    ResultScene s;
    s.result->ShowResult(-1, int(Out::BOWLED), 0);
    EXPECT_FLOAT_EQ(s.result->node()->localPosition.y, 0);
}

TEST(ContactStar, FadesFromTheHitUntilGoneAndHoldsWhileThePauseIsOn) {
    ResultScene s;
    engine::Node* star = s.game.world().SceneRoot()->CreateChild("ContactFlash");
    auto* image = star->AddComponent<engine::Image>("contact_flash");
    auto* fade = star->AddComponent<ContactStar>();
    star->SetActive(false);
    star->SetActive(true);  // the hit shows it
    s.Frame();
    EXPECT_GT(image->alpha, 0.9f);
    s.Frame(20);  // 0.4 s
    const float mid = image->alpha;
    EXPECT_LT(mid, 0.9f);
    EXPECT_GT(mid, 0.1f);
    EXPECT_GT(star->localScale.x, 1.0f) << "it swells as it fades";
    s.ctrl->SetPauseState(true);
    s.Frame(30);
    EXPECT_FLOAT_EQ(image->alpha, mid) << "held by the pause";
    s.ctrl->SetPauseState(false);
    s.Frame(int(fade->FadeTime / engine::Clock::kFixedDelta));
    EXPECT_FLOAT_EQ(image->alpha, 0);
    // The next hit starts it afresh.
    star->SetActive(false);
    star->SetActive(true);
    s.Frame();
    EXPECT_GT(image->alpha, 0.9f);
}
