// The pause menu: pausing with and without the next-ball panel, resuming, the one-second delay of
// every action but the sound switch, the switches, and leaving the match through the quit popup.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <nlohmann/json.hpp>

#include "app/audio/Commentry.h"
#include "app/audio/SoundHelper.h"
#include "app/screens/MenuPopups.h"
#include "engine/core/EventLog.h"
#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"
#include "engine/scene/SceneManager.h"
#include "tests/MatchHudScene.h"

namespace {

class PauseScreenTest : public ::testing::Test, public MatchHudScene {
protected:
    // Taps, then steps frames until `done`; the game time that passed (-1 if it never happened).
    double ActsAfter(const std::function<void()>& tap, const std::function<bool()>& done, double limit = 3) {
        const double start = Now();
        tap();
        // An action that happens within the tap itself gives 0. Both 0 and the -1 of a timeout lie
        // below one second, so ExpectOneSecond fails on either.
        if (done()) return 0;
        while (Now() - start < limit) {
            Step();
            if (done()) return Now() - start;
        }
        return -1;
    }
    // The menu, and its quit box, are up (shown and not on their way out).
    bool ScreenShown() const { return MenuPopups::IsOpen(pause->node()); }
    bool QuitBoxShown() const { return MenuPopups::IsOpen(quitPopup); }
};

// One second, give or take the tick it comes due at and the frame that notices it, never before.
void ExpectOneSecond(double elapsed) {
    // The tiny margin only absorbs rounding in the summed game time.
    EXPECT_GE(elapsed, 1.0 - 1e-6);
    EXPECT_LT(elapsed, 1.0 + engine::Clock::kFixedDelta + MatchHudScene::kFrame + 1e-6);
}

}  // namespace

// Each switch is a pair of buttons of which one is shown: the plain one while the setting is on,
// the "No" one while it is off.
TEST_F(PauseScreenTest, StartsHiddenWithTheSwitchesShowingTheSettings) {
    EXPECT_FALSE(ScreenShown());
    EXPECT_FALSE(QuitBoxShown());
    EXPECT_FALSE(pause->showNextBall);
    EXPECT_TRUE(btnSound->node()->ActiveSelf());
    EXPECT_FALSE(btnNoSound->node()->ActiveSelf());
    EXPECT_TRUE(btnCommentry->node()->ActiveSelf());
    EXPECT_FALSE(btnNoCommentry->node()->ActiveSelf());
}

// Builds its own scene instead of using the fixture, because the settings are switched off by the
// function handed to the scene's constructor.
TEST(PauseScreenStart, SwitchedOffSettingsShowTheOffButtons) {
    MatchHudScene s(20, 14, [] {
        SoundHelper::GetInstance()->SetEnableBgMusic(false);
        Commentry::GetInstance()->SetEnableCommentry(false);
    });
    s.ctrl->OnGamePause();
    EXPECT_FALSE(s.btnSound->node()->ActiveSelf());
    EXPECT_TRUE(s.btnNoSound->node()->ActiveSelf());
    EXPECT_FALSE(s.btnCommentry->node()->ActiveSelf());
    EXPECT_TRUE(s.btnNoCommentry->node()->ActiveSelf());
}

TEST_F(PauseScreenTest, PausingAtTheNextBallPanelAndResumingBringsThePanelBackStillPaused) {
    std::vector<nlohmann::json> events;
    game.events().SetListener([&](const nlohmann::json& e) {
        // Pop-up events are left out so that the pause and resume events can be checked by
        // position at the end.
        if (e["event"] != "popup") events.push_back(e);
    });
    panel->ShowNextBallInfo(*bowler, true);

    ctrl->OnGamePause();
    EXPECT_TRUE(ctrl->GamePaused());
    EXPECT_FALSE(pauseButton->ActiveSelf());
    EXPECT_FALSE(panel->node()->ActiveSelf());
    EXPECT_TRUE(ScreenShown());
    // Remembers that the panel was up when the pause began; resuming uses this to choose between
    // bringing the panel back and letting the match run.
    EXPECT_TRUE(pause->showNextBall);
    EXPECT_EQ(challengeLine->text, "Only 40 runs remaining from 30\nballs to complete this challenge");

    ExpectOneSecond(ActsAfter([&] { btnResume->Click(); }, [&] { return !ScreenShown(); }));
    EXPECT_TRUE(panel->node()->ActiveSelf());
    EXPECT_TRUE(pauseButton->ActiveSelf());
    // Resuming closes the menu only. The panel is up again and holds the match paused until
    // OnFaceBowler.
    EXPECT_TRUE(ctrl->GamePaused());
    // 128 frames are two seconds, long enough for a late end of the pause to show.
    Step(128);
    EXPECT_TRUE(ctrl->GamePaused());  // until the player faces the ball

    panel->OnFaceBowler();
    EXPECT_FALSE(ctrl->GamePaused());

    // Showing the panel and facing the bowler log nothing that passes the filter, so exactly these
    // two events remain.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["event"], "pause");
    EXPECT_EQ(events[0]["nextBall"], true);
    EXPECT_EQ(events[1]["event"], "resume");
}

TEST_F(PauseScreenTest, PausingDuringPlayAndResumingEndsThePause) {
    panel->ShowNextBallInfo(*bowler, true);
    panel->OnFaceBowler();
    // Three runs off one ball: 40 - 3 = 37 runs and 30 - 1 = 29 balls, the numbers expected in the
    // challenge line.
    ChallengeManager::GetInstance()->UpdateScore(3, false);

    ctrl->OnGamePause();
    EXPECT_TRUE(ctrl->GamePaused());
    // The panel was closed by OnFaceBowler before the pause, so there is nothing to bring back and
    // resuming ends the pause itself.
    EXPECT_FALSE(pause->showNextBall);
    EXPECT_EQ(challengeLine->text, "Only 37 runs remaining from 29\nballs to complete this challenge");

    ExpectOneSecond(ActsAfter([&] { btnResume->Click(); }, [&] { return !ctrl->GamePaused(); }));
    EXPECT_FALSE(ScreenShown());
    EXPECT_FALSE(panel->node()->ActiveSelf());
    EXPECT_TRUE(pauseButton->ActiveSelf());
}

TEST_F(PauseScreenTest, BallEndingBehindTheMenuLeavesTheNextBallWaitingAfterResume) {
    panel->ShowNextBallInfo(*bowler, true);
    panel->OnFaceBowler();
    ctrl->OnGamePause();  // while the result of the ball is on show
    EndBall(1);           // the display ends behind the menu and opens the panel
    ExpectOneSecond(ActsAfter([&] { btnResume->Click(); }, [&] { return !ScreenShown(); }));
    // The pause began during play, but the panel opened in the meantime, so resuming must not
    // start the match over the top of it.
    EXPECT_TRUE(ctrl->GamePaused());
    EXPECT_TRUE(panel->node()->ActiveSelf());
    EXPECT_TRUE(pauseButton->ActiveSelf());
}

TEST_F(PauseScreenTest, SecondPauseWhileTheMenuIsUpChangesNothing) {
    panel->ShowNextBallInfo(*bowler, false);
    ctrl->OnGamePause();
    ctrl->OnGamePause();  // e.g. the window loses focus while the menu is up
    // The first pause has already hidden the panel. If the second call looked at the panel afresh
    // it would store false, and resuming would run the match without bringing the panel back.
    EXPECT_TRUE(pause->showNextBall);
    ExpectOneSecond(ActsAfter([&] { btnResume->Click(); }, [&] { return !ScreenShown(); }));
    EXPECT_TRUE(panel->node()->ActiveSelf());
    EXPECT_TRUE(ctrl->GamePaused());
}

TEST_F(PauseScreenTest, MenuActionsActOneSecondAfterTheTap) {
    ctrl->OnGamePause();
    struct Case {
        const char* what;
        std::function<void()> tap;
        std::function<bool()> done;
    };
    // The cases share one scene and build on each other: home must open the quit box before it can
    // be closed, and commentary must go off before its "No" button can switch it on. Resume comes
    // last because it takes the menu away.
    const Case cases[] = {
        {"home opens the quit popup", [&] { btnHome->Click(); }, [&] { return !ScreenShown() && QuitBoxShown(); }},
        {"closing the quit popup returns to the menu", [&] { pause->OnQuitPopClose(); },
         [&] { return ScreenShown() && !QuitBoxShown(); }},
        {"commentary off", [&] { btnCommentry->Click(); },
         [&] {
             // The setting and both buttons are tested together, so they must change in the same
             // frame, one second after the tap.
             return !Commentry::GetInstance()->CommentryEnable() && btnNoCommentry->node()->ActiveSelf() &&
                    !btnCommentry->node()->ActiveSelf();
         }},
        {"commentary on", [&] { btnNoCommentry->Click(); },
         [&] {
             return Commentry::GetInstance()->CommentryEnable() && btnCommentry->node()->ActiveSelf() &&
                    !btnNoCommentry->node()->ActiveSelf();
         }},
        {"resume", [&] { btnResume->Click(); }, [&] { return !ctrl->GamePaused() && !ScreenShown(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectOneSecond(ActsAfter(c.tap, c.done));
    }
}

TEST_F(PauseScreenTest, SoundSwitchActsAtOnceOnMusicAndEffects) {
    ctrl->OnGamePause();
    SoundHelper* sound = SoundHelper::GetInstance();
    struct Case {
        engine::Button* tap;
        bool on;
    };
    // Sound starts switched on, so the off tap comes first; it brings up the button that the
    // second case taps.
    for (const Case& c : {Case{btnSound, false}, Case{btnNoSound, true}}) {
        c.tap->Click();
        EXPECT_EQ(sound->MusicEnabled(), c.on);
        EXPECT_EQ(sound->SFXEnabled(), c.on);
        EXPECT_EQ(btnSound->node()->ActiveSelf(), c.on);
        EXPECT_EQ(btnNoSound->node()->ActiveSelf(), !c.on);
        // The fallback of -1 differs from both stored values, so a setting that was never written
        // fails the check.
        EXPECT_EQ(game.prefs().GetInt("sound_state", -1), c.on ? 1 : 0);
    }
}

TEST_F(PauseScreenTest, QuitContinueLeavesForTheMenuHalfASecondAfterTheBoxCloses) {
    bool menuBuilt = false;
    // This builder only notes that it ran, which is enough to tell when the scene is really built.
    game.scenes().Register("Menu", [&](engine::Node*) { menuBuilt = true; });
    ctrl->OnGamePause();
    ExpectOneSecond(ActsAfter([&] { btnHome->Click(); }, [&] { return QuitBoxShown(); }));

    // Two waits follow each other: the box closes one second after the tap, and the scene changes
    // half a second after that, about 1.5 s in all.
    ExpectOneSecond(ActsAfter([&] { pause->OnQuitContinue(); }, [&] { return !QuitBoxShown(); }));
    const double requestedAt = Now();
    while (!menuBuilt && Now() - requestedAt < 2) Step();
    EXPECT_TRUE(menuBuilt);
    EXPECT_GE(Now() - requestedAt, 0.5 - 1e-6);
    // Four frames of leeway, 4/64 s or about 0.06 s, cover the frames spent on noticing the
    // request and building the scene.
    EXPECT_LT(Now() - requestedAt, 0.5 + 4 * kFrame);
    EXPECT_EQ(game.scenes().ActiveScene(), "Menu");
}

// Two menu taps inside the second the first waits: the second is ignored, so the quit box never
// sits over a running match, and the match stays paused while either box shows.
TEST_F(PauseScreenTest, ASecondTapWhileAnActionWaitsIsIgnored) {
    struct Case {
        const char* what;
        std::function<void()> first, second;
        bool quitBoxAfter;
    };
    const Case cases[] = {
        {"resume, then home", [&] { btnResume->Click(); }, [&] { btnHome->Click(); }, false},
        {"home, then resume", [&] { btnHome->Click(); }, [&] { btnResume->Click(); }, true},
        {"home, then commentary", [&] { btnHome->Click(); }, [&] { btnCommentry->Click(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ctrl->OnGamePause();
        ASSERT_TRUE(pause->Showing());
        // Taken before the taps, so the last case can show that the ignored commentary tap changed
        // nothing, even after its own second had passed.
        const bool commentary = Commentry::GetInstance()->CommentryEnable();
        c.first();
        // 19 of 64 frames per second is just under 0.3 s, well inside the second the first tap
        // waits.
        Step(19);  // 0.3 s
        c.second();
        // Checked on every frame, because a box over a running match could show briefly and be
        // gone by the end.
        for (int i = 0; i < 192; ++i) {  // 3 s
            Step();
            if (pause->Showing()) ASSERT_TRUE(ctrl->GamePaused()) << "a box over a running match";
        }
        // One flag serves both checks: home leaves the quit box up with the match paused, while
        // resume leaves neither.
        EXPECT_EQ(QuitBoxShown(), c.quitBoxAfter);
        EXPECT_EQ(ctrl->GamePaused(), c.quitBoxAfter);
        EXPECT_EQ(Commentry::GetInstance()->CommentryEnable(), commentary);
        // Back to a running match for the next case.
        if (c.quitBoxAfter) {
            // Calls the delayed halves directly, with no frames stepped between, so the next case
            // need not wait out two more seconds. The quit box is closed first, which returns to
            // the menu that resume then closes.
            pause->OnQuitPopCloseDelay();
            pause->OnResumeDelay();
        }
    }
}
