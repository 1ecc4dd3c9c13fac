// The match HUD: booking of every kind of ball outcome, the footer's score line, the super-shot and
// reverse-ball buttons, and the neutral power-up answers.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/EventLog.h"
#include "tests/MatchHudScene.h"

using OUT = GamePlayController::OUT_TYPE;
using PW = PW_ID;

namespace {

// The scene is a second base, so each test starts from a newly built one and reaches its members
// by name. The last test builds the same scene directly, once per case.
class HUDManagerTest : public ::testing::Test, public MatchHudScene {};

}  // namespace

TEST_F(HUDManagerTest, EveryOutcomeIsBookedOnceAndShown) {
    struct Case {
        const char* what;
        // The score is -1 for a wicket and the runs made otherwise. Runs completed before a run
        // out travel in addedRun instead, so "run out after two" passes -1 and 2 and must book two
        // runs and one wicket.
        int score;
        OUT out;
        int addedRun;
        float dist;
        int runs;
        int wickets;
        const char* icon;  // what the result display shows
    };
    const Case cases[] = {
        {"bowled", -1, OUT::BOWLED, 0, 0, 0, 1, "out_bowled"},
        {"keeper takes a missed ball", 0, OUT::NOT_OUT, 0, 0, 0, 0, "result_0"},
        {"four", 4, OUT::NOT_OUT, 0, 0, 4, 0, "result_4"},
        {"six", 6, OUT::NOT_OUT, 0, 87.5f, 6, 0, "result_6"},
        {"two completed", 2, OUT::NOT_OUT, 0, 0, 2, 0, "result_2"},
        {"run out after two", -1, OUT::RUNOUT, 2, 0, 2, 1, "out_runout"},
        {"caught", -1, OUT::CAUGHT, 0, 0, 0, 1, "out_caught"},
    };
    std::vector<nlohmann::json> events;
    game.events().SetListener([&](const nlohmann::json& e) {
        if (e["event"] == "ball_result") events.push_back(e);
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ctrl->InitiateNextBall();  // each outcome ends a delivery of its own
        // Every case starts again from 50 for 3 with 12 balls bowled, 30 to face and 40 runs to
        // make, so the expected totals are that base plus the row's own change and no case depends
        // on the one before it.
        ChallengeManager::GetInstance()->SetCurActiveChallenge(Challenge(30, 40, 12));
        // The display and its icon are cleared so that a picture left by the previous case cannot
        // satisfy the check.
        result->Reset();
        resultIcon->setPicture("");
        events.clear();
        hud->ShowBallResult(c.score, c.out, c.addedRun, c.dist);

        const ChallengeDataBundle now = Current();
        EXPECT_EQ(now.currentRun, 50 + c.runs);
        EXPECT_EQ(now.currentWicket, 3 + c.wickets);
        EXPECT_EQ(now.currentBall, 13);
        EXPECT_EQ(now.ballToFace, 29);
        EXPECT_EQ(now.runsToMake, 40 - c.runs);
        EXPECT_EQ(score->text, std::to_string(50 + c.runs) + "/" + std::to_string(3 + c.wickets));
        // Thirteen balls are two overs of six and one more, hence 2.1.
        EXPECT_EQ(over->text, "2.1");
        EXPECT_EQ(info->text,
                  "Score " + std::to_string(40 - c.runs) + " runs\nfrom 29 balls");  // as the footer wraps it

        EXPECT_TRUE(result->isResultShowing);
        EXPECT_EQ(resultIcon->picture(), c.icon);
        if (c.score == 6) {
            EXPECT_EQ(sixDist->text, "87.50 m");
        }

        // Asserted, not just expected, because the lines below index the first event.
        ASSERT_EQ(events.size(), 1u);
        // The event carries the outcome as it was reported together with the totals after booking:
        // for the run out, score -1 and addedRun 2 beside a currentRun of 52.
        EXPECT_EQ(events[0]["score"], c.score);
        EXPECT_EQ(events[0]["outState"], HUDManager::OutTypeName(c.out));
        EXPECT_EQ(events[0]["addedRun"], c.addedRun);
        EXPECT_EQ(events[0]["currentRun"], 50 + c.runs);
        EXPECT_EQ(events[0]["currentWicket"], 3 + c.wickets);
        EXPECT_EQ(events[0]["currentBall"], 13);
        EXPECT_EQ(events[0]["runsToMake"], 40 - c.runs);
        EXPECT_EQ(events[0]["ballToFace"], 29);
    }
}

// One delivery books one outcome, whoever reports it: a bowled ball struck on its way to the keeper
// or a throw from beyond the rope is refused, written to the event log, and changes nothing.
TEST_F(HUDManagerTest, ASecondReportForOneDeliveryIsRefusedAndLogged) {
    std::vector<nlohmann::json> booked, refused;
    game.events().SetListener([&](const nlohmann::json& e) {
        if (e["event"] == "ball_result") booked.push_back(e);
        if (e["event"] == "result_refused") refused.push_back(e);
    });
    ctrl->InitiateNextBall();
    hud->ShowBallResult(-1, OUT::BOWLED, 0, 0);
    // The four and the run out arrive in the delivery the bowled ball has already closed. Were
    // either booked, the runs would leave 50 or the wickets would pass 4.
    hud->ShowBallResult(4, OUT::NOT_OUT, 0, 0);
    hud->ShowBallResult(-1, OUT::RUNOUT, 1, 0);
    EXPECT_EQ(Current().currentBall, 1);
    EXPECT_EQ(Current().currentWicket, 4);
    EXPECT_EQ(Current().currentRun, 50);
    EXPECT_EQ(score->text, "50/4");
    EXPECT_EQ(resultIcon->picture(), "out_bowled");
    ASSERT_EQ(booked.size(), 1u);
    ASSERT_EQ(refused.size(), 2u);
    EXPECT_EQ(refused[0]["score"], 4);
    EXPECT_EQ(refused[0]["outState"], "NOT_OUT");
    EXPECT_EQ(refused[1]["score"], -1);
    EXPECT_EQ(refused[1]["outState"], "RUNOUT");
    EXPECT_EQ(refused[1]["addedRun"], 1);

    // The next delivery books again.
    ctrl->InitiateNextBall();
    result->Reset();
    hud->ShowBallResult(4, OUT::NOT_OUT, 0, 0);
    EXPECT_EQ(Current().currentBall, 2);
    EXPECT_EQ(Current().currentRun, 54);
    // The refused list stays at two, so starting a new delivery is what reopens booking.
    EXPECT_EQ(booked.size(), 2u);
    EXPECT_EQ(refused.size(), 2u);
}

TEST_F(HUDManagerTest, ResultWithoutADisplayIsStillBooked) {
    // Booking must not hang on the display being there: with the pointer null the four still takes
    // the score from 50 to 54.
    hud->BallCycleFeedBack = nullptr;
    hud->ShowBallResult(4, OUT::NOT_OUT, 0, 0);
    EXPECT_EQ(Current().currentRun, 54);
}

TEST_F(HUDManagerTest, FooterScoreAndOverLabels) {
    // The over label is whole overs, a dot, then the balls of the current over: 22 balls give 22 /
    // 6 = 3 and a remainder of 4, so "3.4". The sixth ball turns the label to "1.0", never "0.6".
    struct Case {
        int balls, runs, wickets;
        const char* score;
        const char* over;
    };
    for (const Case& c :
         {Case{0, 0, 0, "0/0", "0.0"}, Case{5, 7, 0, "7/0", "0.5"}, Case{6, 45, 2, "45/2", "1.0"},
          Case{22, 131, 9, "131/9", "3.4"}, Case{24, 100, 10, "100/10", "4.0"}, Case{119, 200, 4, "200/4", "19.5"}}) {
        ChallengeDataBundle b = Challenge(10, 20, c.balls);
        // The helper fills in its own runs and wickets, so the row's values replace them before
        // the bundle becomes the active challenge, which the footer reads when it updates.
        b.currentRun = c.runs;
        b.currentWicket = c.wickets;
        ChallengeManager::GetInstance()->SetCurActiveChallenge(b);
        footer->UpdateResult();
        EXPECT_EQ(score->text, c.score);
        EXPECT_EQ(over->text, c.over);
        EXPECT_EQ(info->text, "Score 20 runs\nfrom 10 balls");
    }
}

TEST(HUDFooterStart, ShowsTheBattingTeamsLogoAndTheScore) {
    engine::Game game;
    TeamData::SetLogoRef(TEAM_IDS::CSK, "logo_csk");
    ChallengeDataBundle b = MatchHudScene::Challenge(18, 25, 22);
    b.battingTeamId = TEAM_IDS::CSK;
    ChallengeManager::GetInstance()->SetCurActiveChallenge(b);
    engine::Node* n = game.world().SceneRoot()->CreateChild("Footer");
    auto* footer = n->AddComponent<HUDFooter>();
    footer->Logo = n->AddComponent<engine::Image>();
    footer->Over = n->CreateChild("Over")->AddComponent<engine::Text>();
    // No update is called by hand: the logo and label must be filled in by the footer itself
    // within this one step, so the logo reference and the active challenge have to be set before
    // it.
    game.Step(0.02);
    EXPECT_EQ(footer->Logo->picture(), "logo_csk");
    EXPECT_EQ(footer->Over->text, "3.4");
}

TEST_F(HUDManagerTest, PowerUpButtonsFollowTheStockAndTheBall) {
    struct Case {
        int superShots, reverseBalls;
        bool firstBall;
        bool superShown, reverseShown;
    };
    // A super shot is offered whenever one is in stock. A reverse ball also needs a ball to take
    // back, so the first ball hides it even with stock: three held on a first ball show nothing,
    // while one held on a later ball shows the button. The counts are written either way.
    const Case cases[] = {
        {0, 0, false, false, false}, {1, 0, true, true, false}, {0, 3, true, false, false},
        {0, 1, false, false, true},  {2, 6, false, true, true}, {6, 6, true, true, false},
    };
    for (const Case& c : cases) {
        SetStock(PW::SUPER_SHOT, c.superShots);
        SetStock(PW::REVERSE_BALL, c.reverseBalls);
        panel->ShowNextBallInfo(*bowler, c.firstBall);
        EXPECT_EQ(hud->PwBtn_SuperShot->node()->ActiveSelf(), c.superShown);
        EXPECT_EQ(hud->PwBtn_ReverseBall->node()->ActiveSelf(), c.reverseShown);
        EXPECT_EQ(hud->PwBtn_SuperShot->CountText->text, "x" + std::to_string(c.superShots));
        EXPECT_EQ(hud->PwBtn_ReverseBall->CountText->text, "x" + std::to_string(c.reverseBalls));
    }
    // Opening the panel only offers the power-ups. After all the cases none is selected, and the
    // stock still stands at the 6 set by the last row.
    EXPECT_TRUE(powerUps->SelectedList.empty());
    EXPECT_EQ(PowerUpData::GetInstance()->GetPowerUpCount(PW::SUPER_SHOT), 6);
}

TEST_F(HUDManagerTest, WithoutASelectorNothingIsActive) {
    hud->PowerUpUI = nullptr;
    SetStock(PW::SUPER_SHOT, 2);
    panel->ShowNextBallInfo(*bowler, false);
    hud->OnSuperShot();
    // The button's own mark and the armed state are separate: a press still marks the button, but
    // with no selector to hold the choice the power-up does not count as active.
    EXPECT_TRUE(hud->PwBtn_SuperShot->Selected());
    EXPECT_FALSE(hud->CheckActive(PW::SUPER_SHOT));
    SetStock(PW::REVERSE_BALL, 0);
    hud->OnReverseBall();
    EXPECT_FALSE(reversePopup->ActiveSelf());
}

TEST_F(HUDManagerTest, SuperShotIsArmedFreeAndSpentOnlyWhenTheBallIsFaced) {
    SetStock(PW::SUPER_SHOT, 3);
    panel->ShowNextBallInfo(*bowler, true);
    PowerUpSelectElement* btn = hud->PwBtn_SuperShot;
    engine::Node* firstSlot = powerUps->PwHudSlots[0]->node();

    hud->OnSuperShot();
    EXPECT_TRUE(btn->Selected());
    EXPECT_TRUE(btn->Tick->ActiveSelf());
    EXPECT_TRUE(hud->CheckActive(PW::SUPER_SHOT));
    EXPECT_TRUE(firstSlot->ActiveSelf());
    EXPECT_EQ(powerUps->PwHudSlots[0]->picture(), "powerup_icon_9");
    // A second press takes the choice back: button, tick, slot and active state all return to
    // their earlier values, and the stock stays at 3 because arming costs nothing.
    hud->OnSuperShot();
    EXPECT_FALSE(btn->Selected());
    EXPECT_FALSE(btn->Tick->ActiveSelf());
    EXPECT_FALSE(hud->CheckActive(PW::SUPER_SHOT));
    EXPECT_FALSE(firstSlot->ActiveSelf());
    EXPECT_EQ(PowerUpData::GetInstance()->GetPowerUpCount(PW::SUPER_SHOT), 3);

    // Armed and faced: one spent, the count refreshed.
    hud->OnSuperShot();
    panel->OnFaceBowler();
    EXPECT_EQ(PowerUpData::GetInstance()->GetPowerUpCount(PW::SUPER_SHOT), 2);
    EXPECT_EQ(btn->CountText->text, "x2");
    // Spending does not disarm: the shot has to stay active for the delivery it was paid for.
    EXPECT_TRUE(hud->CheckActive(PW::SUPER_SHOT));

    // Still armed when the next panel opens: disarmed without cost.
    EndBall(6);
    EXPECT_FALSE(btn->Selected());
    EXPECT_FALSE(hud->CheckActive(PW::SUPER_SHOT));
    EXPECT_FALSE(firstSlot->ActiveSelf());
    EXPECT_EQ(PowerUpData::GetInstance()->GetPowerUpCount(PW::SUPER_SHOT), 2);

    // Faced unarmed: nothing spent.
    panel->OnFaceBowler();
    EXPECT_EQ(PowerUpData::GetInstance()->GetPowerUpCount(PW::SUPER_SHOT), 2);
}

TEST_F(HUDManagerTest, ReverseBallUndoesTheLastBallOnce) {
    // A single reverse ball in stock, so one confirmation has to bring the count to exactly zero.
    SetStock(PW::REVERSE_BALL, 1);
    EXPECT_FALSE(reversePopup->ActiveSelf());  // closed at the start

    EndBall(4);
    EXPECT_EQ(score->text, "54/3");
    hud->OnReverseBall();
    EXPECT_TRUE(reversePopup->ActiveSelf());

    // Opening the popup changes no score; the confirmation does. It restores the whole state
    // before the ball, not just the runs: 54 goes back to 50, ball 1 to ball 0 and the runs to
    // make to 40, with both footer labels redrawn.
    hud->ReverseBallConfirm();
    EXPECT_EQ(Current().currentRun, 50);
    EXPECT_EQ(Current().currentBall, 0);
    EXPECT_EQ(Current().runsToMake, 40);
    EXPECT_EQ(score->text, "50/3");
    EXPECT_EQ(over->text, "0.0");
    EXPECT_EQ(PowerUpData::GetInstance()->GetPowerUpCount(PW::REVERSE_BALL), 0);
    EXPECT_EQ(hud->PwBtn_ReverseBall->CountText->text, "x0");

    // A second confirmation of the same ball spends nothing and undoes nothing.
    SetStock(PW::REVERSE_BALL, 2);
    hud->ReverseBallConfirm();
    EXPECT_EQ(Current().currentRun, 50);
    EXPECT_EQ(PowerUpData::GetInstance()->GetPowerUpCount(PW::REVERSE_BALL), 2);
}

TEST_F(HUDManagerTest, ReverseBallButtonWithNoneLeftDoesNothing) {
    SetStock(PW::REVERSE_BALL, 0);
    // There is a ball that could be undone, which leaves the empty stock as the only thing keeping
    // the popup shut. The two runs stay booked.
    EndBall(2);
    hud->OnReverseBall();
    EXPECT_FALSE(reversePopup->ActiveSelf());
    EXPECT_EQ(Current().currentRun, 52);
}

TEST(HUDManagerBall, AnUnstruckDeliveryIsBookedThroughTheHudAndEndsTheBall) {
    // The scene's events hand the ball's outcome to the HUD; the stumps are everywhere or nowhere.
    struct ToHud : RecordingEvents {
        HUDManager* hud = nullptr;
        // Each report is recorded before it is passed on, so the test can compare what the ball
        // reported with what the HUD then booked.
        void ShowBallResult(int s, BallOutType o, int added, float dist) override {
            RecordingEvents::ShowBallResult(s, o, added, dist);
            hud->ShowBallResult(s, o, added, dist);
        }
    };
    struct Case {
        engine::Rect stumps;
        int score, wickets;
        const char* icon;
    };
    for (const Case& c :
         {Case{{-1000, -1000, 2000, 2000}, -1, 4, "out_bowled"}, Case{{0, 0, 0, 0}, 0, 3, "result_0"}}) {
        // Declared before the scene, so it outlives the controller that is handed its address
        // below.
        ToHud toHud;
        MatchHudScene s;
        toHud.hud = s.hud;
        s.wickets->WicketRect = c.stumps;
        s.ctrl->collaborators.hud = &toHud;

        // The panel opens first, then the pitch point and bowling values are set, and only then is
        // the bowler faced and the run-up started, so the delivery has its values before it
        // begins.
        s.panel->ShowNextBallInfo(*s.bowler, true);
        s.ball->SetPitchPoint({20, 150, 0});
        s.ball->SetBowlerParameters(s.bowler->CurrentBowler(), true);
        s.ball->SetBowlingParameter(0.6f, 0, 0, 50);
        s.panel->OnFaceBowler();
        s.bowler->StartBowlerRun();
        // Stops as soon as the ball has ended, or after 384 steps. A delivery that never finishes
        // therefore fails the checks below instead of hanging the run.
        for (int i = 0; i < 64 * 6 && s.ballsEnded == 0; ++i) s.Step();
        // The controller gets the real HUD back, so it no longer points at a local of this loop.
        s.ctrl->collaborators.hud = s.hud;

        // Exactly one report may reach the HUD for the delivery, and the next line relies on it
        // being there.
        ASSERT_EQ(toHud.results.size(), 1u);
        EXPECT_EQ(toHud.results[0].score, c.score);
        EXPECT_EQ(s.Current().currentBall, 1);
        EXPECT_EQ(s.Current().currentWicket, c.wickets);
        EXPECT_EQ(s.Current().currentRun, 50);
        EXPECT_EQ(s.over->text, "0.1");
        EXPECT_EQ(s.resultIcon->picture(), c.icon);
        EXPECT_EQ(s.ballsEnded, 1);  // the result display has run its course
    }
}
