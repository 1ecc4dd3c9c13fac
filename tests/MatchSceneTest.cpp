// The match scene played as a player plays it: scripted touches on the start card, the next-ball
// panel, swipes and the pause button, with what the event log and the screen then show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/AnimationManager.h"
#include "actors/FrameManager.h"
#include "app/GameSetup.h"
#include "app/flow/AutoplayBot.h"
#include "app/flow/MatchAppLink.h"
#include "app/screens/CoachHints.h"
#include "app/screens/PauseScreen.h"
#include "app/ui/ParticleEffect.h"
#include "engine/Game.h"
#include "engine/core/EventLog.h"
#include "engine/input/Input.h"
#include "engine/prefs/PrefStore.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Text.h"
#include "engine/scene/UiInput.h"
#include "engine/scene/World.h"
#include "match/BallDynamics.h"
#include "match/BatsmanManager.h"
#include "match/GamePlayController.h"
#include "progression/ChallengeManager.h"
#include "scenes/PowerUpSelectLayout.h"
#include "tests/MatchTestScene.h"

namespace {

// Plays a headless match in simulated time: a test touches nodes or pushes raw input, moves the
// clock on, then checks the recorded events, the challenge totals and which nodes are shown. Each
// test gets its own fixture, so it begins with a freshly built scene waiting at the start card.
// The usual path is FaceFirstBall, then RunToRelease, then a swipe, a pause or plain waiting. That
// order matters, because TapNode demands a node that is already shown, and time passes inside the
// taps and swipes as well.
class MatchSceneTest : public MatchTestScene {
protected:
    // The base constructor has attached the event listener by now, so events logged while the
    // scene loads, such as match_start, are recorded too.
    MatchSceneTest() { Start(); }

    // Pushes the touch in four steps, with the clock running after each, so the game meets a
    // moving finger over several frames instead of a jump. From (270, 250) to (270, 520) the
    // middle point is (270, 385), and the whole gesture takes 0.11 s of game time, during which
    // the ball keeps moving.
    void Swipe(engine::Vec2 from, engine::Vec2 to) {
        game.input().PushDown(from);
        game.RunFor(0.03);
        game.input().PushMove(from + (to - from) * 0.5f);
        game.RunFor(0.03);
        game.input().PushMove(to);
        game.RunFor(0.03);
        game.input().PushUp(to);
        game.RunFor(0.02);
    }
    // Taps the start card, waits for the panel and faces the bowler.
    void FaceFirstBall() {
        // A failed assert inside TapNode leaves TapNode alone, not the test. Callers therefore
        // follow this helper with an asserted RunToRelease, which returns -1 when no ball comes.
        TapNode("TapToStart");
        game.RunFor(2.2);
        TapNode("FaceButton");
    }
    // Runs until the ball has released, then returns the time (or -1).
    double RunToRelease(double limit) {
        GamePlayController* c = GamePlayController::GetInstance();
        // The limit counts in game seconds from now. The state is read after each single frame, so
        // the caller gets control back on the very frame of the release; a longer RunFor would
        // overshoot it.
        const double end = game.clock().time + limit;
        while (game.clock().time < end) {
            game.Step(1.0 / 60);
            if (c->Ball->BallState == BallDynamics::BALL_STATE::BOWLER_BALL) return game.clock().time;
        }
        return -1;
    }
};

TEST_F(MatchSceneTest, AnUnplayedBallIsADotOrBowledAndBookedOnce) {
    const ChallengeDataBundle before = ChallengeManager::GetInstance()->CurrentChallenge();
    FaceFirstBall();
    ASSERT_GT(RunToRelease(5), 0);
    game.RunFor(6);
    const auto results = Named("ball_result");
    ASSERT_EQ(results.size(), 1u);
    const std::string out = results[0]["outState"];
    EXPECT_TRUE((results[0]["score"] == 0 && out == "NOT_OUT") || (results[0]["score"] == -1 && out == "BOWLED"))
        << results[0];
    const ChallengeDataBundle after = ChallengeManager::GetInstance()->CurrentChallenge();
    EXPECT_EQ(after.currentBall, before.currentBall + 1);
    EXPECT_EQ(after.currentRun, before.currentRun);
    EXPECT_EQ(after.ballToFace, before.ballToFace - 1);
    // The next ball is prepared behind the next-ball panel.
    EXPECT_TRUE(Find("FaceButton")->ActiveInHierarchy());
    EXPECT_EQ(Named("delivery").size(), 2u);
}

TEST_F(MatchSceneTest, PausingFreezesTheBallAndResumingGoesOn) {
    FaceFirstBall();
    ASSERT_GT(RunToRelease(5), 0);
    game.RunFor(0.1);
    TapNode("PauseButton");
    ASSERT_EQ(Named("pause").size(), 1u);
    EXPECT_TRUE(GamePlayController::GetInstance()->GamePaused());
    const engine::Vec3 held = GamePlayController::GetInstance()->Ball->node()->localPosition;
    game.RunFor(2);
    EXPECT_EQ(GamePlayController::GetInstance()->Ball->node()->localPosition, held);
    EXPECT_TRUE(Up("PauseScreen"));
    TapNode("BtnResume");
    game.RunFor(1.1);  // the menu acts a second after the tap
    EXPECT_FALSE(GamePlayController::GetInstance()->GamePaused());
    EXPECT_FALSE(Up("PauseScreen"));
    game.RunFor(6);
    EXPECT_EQ(Named("ball_result").size(), 1u);
}

TEST_F(MatchSceneTest, PausingAtTheNextBallPanelBringsItBackAndStaysPaused) {
    TapNode("TapToStart");
    game.RunFor(0.5);
    ASSERT_TRUE(Find("FaceButton")->ActiveInHierarchy());
    // Called directly, without the pause button, so the panel has to give way to the menu
    // whichever way the pause comes in.
    GamePlayController::GetInstance()->OnGamePause();  // as the window losing focus does
    EXPECT_FALSE(Find("NextBallPanel")->ActiveInHierarchy());
    TapNode("BtnResume");
    game.RunFor(1.1);
    EXPECT_TRUE(Find("NextBallPanel")->ActiveInHierarchy());
    // With a ball in flight a resume clears GamePaused. Here the panel returns and the match goes
    // on waiting for the player to face the ball, so the flag stays set.
    EXPECT_TRUE(GamePlayController::GetInstance()->GamePaused());
}

TEST_F(MatchSceneTest, ATimedSwipeStrikesTheBallAndTheRunsAreBooked) {
    FaceFirstBall();
    ASSERT_GT(RunToRelease(5), 0);
    // The loop that follows gives up at 30 s on the game clock, so a ball that never drops to 260
    // cannot hang the test.
    GamePlayController* c = GamePlayController::GetInstance();
    // Swipe straight up when the ball is a little above the hitting window.
    while (c->Ball->node()->localPosition.y > 260 && game.clock().time < 30) game.Step(1.0 / 60);
    // Taken just before the swipe, so the difference to the later copy is what this ball brought.
    const ChallengeDataBundle before = ChallengeManager::GetInstance()->CurrentChallenge();
    Swipe({270, 250}, {270, 520});
    ASSERT_EQ(Named("shot").size(), 1u);
    // Twice the wait given to an unplayed ball, since a struck ball still has to be fielded and
    // the runs completed before it is booked.
    game.RunFor(12);
    ASSERT_EQ(Named("contact").size(), 1u) << "the shot met the ball";
    const auto results = Named("ball_result");
    ASSERT_GE(results.size(), 1u);
    const auto& r = results[0];
    const int score = r["score"], added = r["addedRun"];
    const ChallengeDataBundle after = ChallengeManager::GetInstance()->CurrentChallenge();
    // A wicket's -1 must not take a run off the total, hence the max. With score -1 and addedRun 1
    // the total grows by 0 + 1 = 1 and the wickets by one; with score 4 and addedRun 0 it grows by
    // 4.
    EXPECT_EQ(after.currentRun, before.currentRun + std::max(score, 0) + added);
    EXPECT_EQ(after.currentWicket, before.currentWicket + (score == -1 ? 1 : 0));
}

TEST_F(MatchSceneTest, TheSwingShowsOnTheFrameOfTheReleaseAndTheContactFrameIsTheOneOnScreen) {
    FaceFirstBall();
    ASSERT_GT(RunToRelease(5), 0);
    GamePlayController* c = GamePlayController::GetInstance();
    while (c->Ball->node()->localPosition.y > 200 && game.clock().time < 30) game.Step(1.0 / 60);
    const engine::Vec2 from{270, 250}, to{270, 520};
    game.input().PushDown(from);
    game.Step(1.0 / 60);
    game.input().PushMove(to);
    game.Step(1.0 / 60);
    game.input().PushUp(to);
    game.Step(1.0 / 60);
    // The frame drawn after the release already shows the shot, on its first frame.
    ASSERT_TRUE(c->Batsman->isPlayingShot());
    AnimationManager* shot = c->Batsman->curBatsmanAnim;
    ASSERT_NE(shot, nullptr);
    EXPECT_LE(shot->GetActiveFrameIndex(), 1);
    ASSERT_TRUE(shot->FrameList.at(size_t(shot->GetActiveFrameIndex()))->node()->ActiveInHierarchy());
    // Frame by frame until the contact: the frame the contact used is the one drawn in that frame.
    for (int i = 0; i < 120 && Named("contact").empty(); ++i) game.Step(1.0 / 60);
    const auto contacts = Named("contact");
    ASSERT_EQ(contacts.size(), 1u);
    const int perfect = c->Batsman->PerfectConnectFrame[int(c->Batsman->CurrentAnimId())];
    const int connect = perfect - int(contacts[0]["frameDifference"]);
    EXPECT_EQ(shot->GetActiveFrameIndex(), connect);
    EXPECT_TRUE(shot->FrameList.at(size_t(connect))->node()->ActiveInHierarchy());
}

TEST_F(MatchSceneTest, TheBotPlaysAWholeChallengeAndTheBookingAddsUp) {
    AutoplayBot::Create(1.0f);
    int matchesEnded = 0;
    // At most 12000 steps, 200 s of game time, and it stops on the step in which the match ends.
    for (int i = 0; i < 200 * 60 && matchesEnded == 0; ++i) {
        game.Step(1.0 / 60);
        matchesEnded = int(Named("match_end").size());
    }
    // A value of 0 means the time ran out before the end; more than 1 means the end was logged
    // more than once in that step.
    ASSERT_EQ(matchesEnded, 1);
    const auto start = Named("match_start").at(0);
    // The sums start from the totals in match_start, not from zero, because a challenge can begin
    // with a score already on the board.
    int runs = start["currentRun"], wickets = start["currentWicket"], balls = start["currentBall"];
    for (const auto& r : Named("ball_result")) {
        const int score = r["score"], added = r["addedRun"];
        runs += std::max(score, 0) + added;
        wickets += score == -1 ? 1 : 0;
        balls += 1;
        // Compared after every ball instead of once at the end, so a wrong booking shows at the
        // ball that caused it and two errors cannot cancel out.
        EXPECT_EQ(int(r["currentRun"]), runs);
        EXPECT_EQ(int(r["currentWicket"]), wickets);
        EXPECT_EQ(int(r["currentBall"]), balls);
    }
    // At the end the counts agree: the last ball did not prepare another one, unlike a ball in
    // mid-match, which leaves one delivery waiting.
    EXPECT_EQ(Named("delivery").size(), Named("ball_result").size());
}

TEST_F(MatchSceneTest, ALaterMatchDrawsItsFirstFrameWithoutThePauseMenuOrTheQuitBox) {
    // The next match is loaded while the game runs; the frame after its build is drawn before any of
    // its components start.
    engine::Node* oldRoot = game.world().SceneRoot();
    game.scenes().LoadSceneAsync("Game");
    for (int i = 0; i < 10 && game.world().SceneRoot() == oldRoot; ++i) game.Step(1.0 / 60);
    ASSERT_NE(game.world().SceneRoot(), oldRoot);
    EXPECT_FALSE(Up("PauseScreen"));
    EXPECT_FALSE(Up("QuitPopup"));
    EXPECT_TRUE(Find("TapToStart")->ActiveInHierarchy());
    game.RunFor(0.1);
    EXPECT_FALSE(Up("PauseScreen"));
    EXPECT_FALSE(Up("QuitPopup"));
}

TEST_F(MatchSceneTest, FocusLostWhileTheStartCardWaitsLeavesOneTapToStart) {
    runchase::OnWindowFocus(game, true);
    game.RunFor(0.1);
    EXPECT_TRUE(Named("pause").empty());
    EXPECT_FALSE(Up("PauseScreen"));
    TapNode("TapToStart");
    game.RunFor(2.2);
    EXPECT_TRUE(Find("FaceButton")->ActiveInHierarchy()) << "one tap started the match";
    // Once under way, losing focus pauses as before, and nothing lies over the menu.
    runchase::OnWindowFocus(game, true);
    game.RunFor(0.1);
    EXPECT_EQ(Named("pause").size(), 1u);
    EXPECT_TRUE(Up("PauseScreen"));
    EXPECT_FALSE(Find("TapToStart")->ActiveInHierarchy());
}

TEST_F(MatchSceneTest, ResumeCountsTheSecondDownOnTheMenu) {
    FaceFirstBall();
    ASSERT_GT(RunToRelease(5), 0);
    TapNode("PauseButton");
    engine::Node* countdown = Find("ResumeCountdown");
    ASSERT_NE(countdown, nullptr);
    EXPECT_FALSE(countdown->ActiveInHierarchy());
    auto* label = countdown->GetComponent<engine::Text>();
    TapNode("BtnResume");  // 0.05 s of the second pass inside the tap
    ASSERT_TRUE(countdown->ActiveInHierarchy());
    EXPECT_FALSE(Find("BtnResume")->ActiveSelf()) << "the countdown takes the button's place";
    const std::string early = label->text;
    game.RunFor(0.5);
    ASSERT_TRUE(countdown->ActiveInHierarchy());
    EXPECT_NE(label->text, early);
    EXPECT_EQ(label->text, "Play in 0.5");
    EXPECT_TRUE(GamePlayController::GetInstance()->GamePaused());
    game.RunFor(0.5);
    EXPECT_FALSE(GamePlayController::GetInstance()->GamePaused());
    EXPECT_FALSE(Up("PauseScreen"));
    EXPECT_FALSE(countdown->ActiveSelf());
    EXPECT_TRUE(Find("BtnResume")->ActiveSelf()) << "the button is back for the next pause";
    // The next pause starts without a countdown showing.
    TapNode("PauseButton");
    EXPECT_FALSE(countdown->ActiveInHierarchy());
    // Leaving the window during a countdown calls it off: the match waits behind the menu.
    TapNode("BtnResume");
    runchase::OnWindowFocus(game, true);
    game.RunFor(1.5);
    EXPECT_TRUE(GamePlayController::GetInstance()->GamePaused());
    EXPECT_TRUE(Up("PauseScreen"));
    EXPECT_FALSE(countdown->ActiveInHierarchy());
    EXPECT_TRUE(Find("BtnResume")->ActiveSelf());
}

// The canvas box of a picture (or a label) on a node, pivot at its middle, scaled as it is drawn.
engine::Rect Box(engine::Node* n) {
    engine::Vec2 size;
    if (auto* image = n->GetComponent<engine::Image>()) size = image->size();
    else if (auto* text = n->GetComponent<engine::Text>())
        size = {0.6f * text->fontSize * float(text->text.size()), text->fontSize};
    const engine::WorldTransform w = n->GetWorldTransform();
    size = {size.x * std::abs(w.scale.x), size.y * std::abs(w.scale.y)};
    const engine::Vec2 at = n->WorldPosition();
    return {at.x - size.x / 2, at.y - size.y / 2, size.x, size.y};
}
bool Inside(const engine::Rect& in, const engine::Rect& out) {
    return in.x >= out.x && in.y >= out.y && in.x + in.w <= out.x + out.w && in.y + in.h <= out.y + out.h;
}
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

TEST_F(MatchSceneTest, TheControlsShownTogetherNeitherOverlapNorLeaveTheCanvas) {
    // Before a ball: the move handle, the shot-type button, the fielders' map, the pause button and
    // the footer. After a hit: the running strip and its button, the map and the footer.
    const std::vector<std::vector<const char*>> together = {
        {"MoveHandle", "ShotType", "MiniMap", "PauseButton", "Footer", "NextBallPanel"},
        {"Strip", "RunButton", "MiniMap", "PauseButton", "Footer"}};
    for (const auto& names : together) {
        std::vector<engine::Rect> boxes;
        for (const char* name : names) {
            // The nodes need not be visible: a layout can be measured while hidden, so no ball has
            // to be played to reach the running controls.
            engine::Node* n = Find(name);
            ASSERT_NE(n, nullptr) << name;
            boxes.push_back(Box(n));
            const engine::Rect& b = boxes.back();
            // The canvas is 540 by 960 with its origin in the middle, hence the limits of 270 and
            // 480 on either side.
            EXPECT_GE(b.x, -270.0f) << name;
            EXPECT_LE(b.x + b.w, 270.0f) << name;
            EXPECT_GE(b.y, -480.0f) << name;
            EXPECT_LE(b.y + b.h, 480.0f) << name;
        }
        // Taking j below i visits each pair once and leaves out a box against itself: 15 pairs for
        // the six names, 10 for the five. Boxes were added in the order of the names, so one index
        // serves both lists.
        for (size_t i = 0; i < boxes.size(); ++i)
            for (size_t j = 0; j < i; ++j) EXPECT_FALSE(Overlap(boxes[i], boxes[j])) << names[i] << " and " << names[j];
    }
}

// Pieces that must stay apart (or inside one another) wherever they show together: the two
// power-up buttons and the super shot's count, the HUD's power-up slots and the top of the pitch,
// the start card's power-up panel and its "TAP TO START" inside the card and off the move handle,
// the shot-type button's word under it and above the footer.
TEST_F(MatchSceneTest, ThePiecesOfTheHudAndTheStartCardKeepTheirPlaces) {
    const engine::Rect card = Box(Find("CardBox"));
    EXPECT_TRUE(Inside(Box(Find("PowerUpSelect")), card)) << "the power-ups stay on the card";
    EXPECT_TRUE(Inside(Box(Find("TapHint")), card)) << "TAP TO START stays on the card";
    EXPECT_FALSE(Overlap(Box(Find("TapHint")), Box(Find("MoveHandle"))));
    EXPECT_FALSE(Overlap(Box(Find("TapHint")), Box(Find("PowerUpSelect"))));

    engine::Node* superShot = Find("PwBtn_SuperShot");
    EXPECT_FALSE(Overlap(Box(Find("PwBtn_ReverseBall")), Box(superShot->Find("Count"))))
        << "the reverse-ball button leaves the super shot's count in sight";
    // The slots keep to the left edge, away from the umpire and the non-striker at the top middle.
    for (int i = 0; i < PowerUpSelectLayout::HUD_SLOTS; ++i) {
        engine::Node* slot = Find("PwHudSlots")->Find("Slot" + std::to_string(i));
        EXPECT_LT(slot->WorldPosition().x, -190.0f) << i;
        EXPECT_FALSE(Overlap(Box(slot), Box(Find("PauseButton")))) << i;
    }
    engine::Node* word = Find("ShotTypeWord");
    ASSERT_NE(word, nullptr);
    EXPECT_EQ(word->GetComponent<engine::Text>()->text, "LOFTED");
    EXPECT_FALSE(Overlap(Box(word), Box(Find("Footer"))));
    // The ribbons of a boundary are drawn under the result display.
    engine::Node* canvas = Find("Canvas");
    size_t ribbons = 0, result = 0;
    for (size_t i = 0; i < canvas->ChildCount(); ++i) {
        if (canvas->Child(i)->name == "Celebration") ribbons = i;
        if (canvas->Child(i)->name == "BallResult") result = i;
    }
    EXPECT_LT(ribbons, result);
}

CoachHints* Hints(engine::Game& game) {
    // Looked up from the current scene root on each call, so it stays right after a scene load; a
    // pointer kept from before would belong to the old scene.
    engine::Node* n = game.world().SceneRoot()->FindDeep("CoachHint");
    return n ? n->GetComponent<CoachHints>() : nullptr;
}

TEST_F(MatchSceneTest, CoachHintsLeadANewPlayerThroughHisFirstBallAndEachGoesOnceDone) {
    CoachHints* hints = Hints(game);
    ASSERT_NE(hints, nullptr);
    // COUNT is the value for no hint at all, as it lies one past the last real hint.
    EXPECT_EQ(hints->Showing(), CoachHints::COUNT) << "nothing over the start card";
    TapNode("TapToStart");
    game.RunFor(0.1);
    EXPECT_EQ(hints->Showing(), CoachHints::SHOT_TYPE);
    // Every hint's box stays on the canvas.
    for (int h = 0; h < CoachHints::COUNT; ++h) {
        const engine::Vec2 at = CoachHints::Places()[size_t(h)];
        // The panel's size follows from the text and the font size, so a longer text or a larger
        // font can push a hint off the canvas even when its place is unchanged.
        const engine::Vec2 size = CoachHints::PanelSize(CoachHints::Hint(h), hints->Label->fontSize);
        EXPECT_LE(std::abs(at.x) + size.x / 2, 270.0f) << CoachHints::Texts()[size_t(h)];
        EXPECT_LE(std::abs(at.y) + size.y / 2, 480.0f) << CoachHints::Texts()[size_t(h)];
    }
    // A hint never takes a touch: what lies under it answers.
    const engine::Vec2 at = hints->node()->WorldPosition();
    // The touch at the hint's own middle must find something other than its panel, or the hint
    // would block the control it points to.
    EXPECT_NE(game.services().Get<engine::UiInput>().HitTest(game.world(), at), hints->Panel);
    TapNode("ShotType");
    game.RunFor(0.05);
    EXPECT_EQ(hints->Showing(), CoachHints::MOVE);
    // Drag the handle a little to the right.
    const engine::Vec2 h = engine::Input::CanvasToScreen(Find("MoveHandle")->WorldPosition());
    game.input().PushDown(h);
    game.RunFor(0.05);
    game.input().PushMove(h + engine::Vec2{30, 0});
    game.RunFor(0.05);
    game.input().PushMove(h + engine::Vec2{60, 0});
    game.RunFor(0.05);
    game.input().PushUp(h + engine::Vec2{60, 0});
    game.RunFor(0.05);
    EXPECT_EQ(hints->Showing(), CoachHints::PLAY);
    game.RunFor(2.2);
    TapNode("FaceButton");
    ASSERT_GT(RunToRelease(5), 0);
    EXPECT_EQ(hints->Showing(), CoachHints::SWIPE);
    // Three bits for the three hints done so far. The swipe hint is showing but has not been
    // followed, so its bit is still clear.
    EXPECT_EQ(game.prefs().GetInt(CoachHints::PREF_DONE), 0b111);
    // A missed ball keeps the swipe hint for the next one; the done ones stay gone.
    game.RunFor(6);
    EXPECT_TRUE(Find("FaceButton")->ActiveInHierarchy());
    // The swipe hint shows with a ball on its way, not over the waiting panel, so nothing is shown
    // here although it is still open.
    EXPECT_EQ(hints->Showing(), CoachHints::COUNT);
}

TEST_F(MatchSceneTest, CoachHintsSeenBeforeStayAwayInTheNextMatch) {
    // Written before the load, so the hints of the new scene start from the stored bits.
    game.prefs().SetInt(CoachHints::PREF_DONE, 0b00111);
    game.scenes().LoadSceneNow("Game");
    game.RunFor(0.1);
    TapNode("TapToStart");
    game.RunFor(0.1);
    EXPECT_EQ(Hints(game)->Showing(), CoachHints::COUNT);
    game.RunFor(2.2);
    TapNode("FaceButton");
    ASSERT_GT(RunToRelease(5), 0);
    EXPECT_EQ(Hints(game)->Showing(), CoachHints::SWIPE);
}

TEST_F(MatchSceneTest, CoachHintsRetireAfterTheFirstBallsEvenIfNotAllDone) {
    // One ball short of the limit, so the single ball faced below is the one that reaches it.
    game.prefs().SetInt(CoachHints::PREF_BALLS, CoachHints::kRetireAfterBalls - 1);
    game.scenes().LoadSceneNow("Game");
    game.RunFor(0.1);
    TapNode("TapToStart");
    game.RunFor(0.1);
    // Until that ball is faced the hints behave as for a new player.
    EXPECT_EQ(Hints(game)->Showing(), CoachHints::SHOT_TYPE);
    game.RunFor(2.2);
    TapNode("FaceButton");
    game.RunFor(0.1);
    EXPECT_EQ(Hints(game)->Showing(), CoachHints::COUNT);
    // Retiring sets the bit of every hint, followed or not, so none returns in a later match. The
    // mask has COUNT low bits set; with a count of 3 it would be 7.
    EXPECT_EQ(game.prefs().GetInt(CoachHints::PREF_DONE), (1 << CoachHints::COUNT) - 1);
}

TEST(PauseScreenCountdown, TextRoundsUpToTenthsAndNeverReadsZero) {
    const std::pair<double, const char*> cases[] = {{1.0, "Play in 1.0"},  {0.95, "Play in 1.0"}, {0.9, "Play in 0.9"},
                                                    {0.41, "Play in 0.5"}, {0.01, "Play in 0.1"}, {0.0, "Play in 0.1"}};
    for (const auto& [left, text] : cases) EXPECT_EQ(PauseScreen::CountdownText(left), text) << left;
}

TEST_F(MatchSceneTest, EscapeOpensThePauseMenuAndResumesFromIt) {
    game.input().PushBack();  // the start card waits: nothing to pause
    game.RunFor(0.1);
    EXPECT_TRUE(Named("pause").empty());
    FaceFirstBall();
    ASSERT_GT(RunToRelease(5), 0);
    game.input().PushBack();
    game.RunFor(0.05);
    ASSERT_EQ(Named("pause").size(), 1u);
    EXPECT_TRUE(Up("PauseScreen"));
    EXPECT_TRUE(GamePlayController::GetInstance()->GamePaused());
    game.input().PushBack();
    game.RunFor(0.05);
    game.input().PushBack();  // a second press while counting down changes nothing
    game.RunFor(1.0);
    EXPECT_FALSE(Up("PauseScreen"));
    EXPECT_FALSE(GamePlayController::GetInstance()->GamePaused());
    EXPECT_EQ(Named("resume").size(), 1u);
    EXPECT_EQ(Named("pause").size(), 1u);
}

TEST_F(MatchSceneTest, EscapeInTheQuitBoxGoesBackToThePauseMenu) {
    FaceFirstBall();
    game.input().PushBack();
    game.RunFor(0.05);
    TapNode("BtnHome");
    game.RunFor(1.0);
    ASSERT_TRUE(Up("QuitPopup"));
    game.input().PushBack();
    game.RunFor(1.05);
    EXPECT_FALSE(Up("QuitPopup"));
    EXPECT_TRUE(Up("PauseScreen"));
    EXPECT_TRUE(GamePlayController::GetInstance()->GamePaused());
}

}  // namespace

TEST_F(MatchSceneTest, TheBoundaryBurstThrowsRibbonsOverTheHudAndTheSoundsReachTheSoundPlayer) {
    GamePlayController* ctrl = GamePlayController::GetInstance();
    ASSERT_NE(ctrl, nullptr);
    auto* fx = game.world().SceneRoot()->GetComponentInChildren<ParticleEffect>();
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->node()->Parent(), Find("Canvas"));
    EXPECT_EQ(fx->InFlight(), 0);
    // The ball's call reaches the effect as the match's celebration.
    ctrl->collaborators.Celebration().StartEfect(true);
    const int two = fx->InFlight();
    EXPECT_EQ(two, 2 * fx->ParticlaCount);
    game.RunFor(8);
    EXPECT_EQ(fx->InFlight(), 0);
    ctrl->collaborators.Celebration().StartEfect(false);
    EXPECT_EQ(fx->InFlight(), fx->ParticlaCount);
    // The match's sounds go through the app's side of the match to the sound player.
    EXPECT_NE(dynamic_cast<MatchAppLink*>(ctrl->collaborators.sound), nullptr);
}

// A ball is live from its release to its booked result, counted in unpaused game time; one that never
// reaches a result (its flight stopped here) is reported as frozen once it passes the soak's limit.
TEST_F(MatchSceneTest, ABallLiveLongerThanAnyBallTakesIsReportedFrozen) {
    GamePlayController* c = GamePlayController::GetInstance();
    FaceFirstBall();
    EXPECT_EQ(c->LiveBallSeconds(), 0) << "not live before the release";
    ASSERT_GT(RunToRelease(5), 0);
    game.RunFor(6);
    ASSERT_EQ(Named("ball_result").size(), 1u);
    EXPECT_EQ(c->LiveBallSeconds(), 0) << "a booked ball is not live";
    EXPECT_EQ(runchase::FrozenBall(), "");

    game.RunFor(2.2);
    TapNode("FaceButton");
    ASSERT_GT(RunToRelease(5), 0);
    c->Ball->node()->SetActive(false);  // the ball stops where it is and never gets a result
    game.RunFor(10);
    EXPECT_NEAR(c->LiveBallSeconds(), 10, 0.1);
    TapNode("PauseButton");
    game.RunFor(30);
    EXPECT_NEAR(c->LiveBallSeconds(), 10.1, 0.1) << "paused time does not count";
    EXPECT_EQ(runchase::FrozenBall(), "");
    TapNode("BtnResume");
    game.RunFor(22);
    EXPECT_GT(c->LiveBallSeconds(), runchase::kLongestBallSeconds);
    EXPECT_NE(runchase::FrozenBall().find("delivery 2 has been live for 3"), std::string::npos)
        << runchase::FrozenBall();
}
