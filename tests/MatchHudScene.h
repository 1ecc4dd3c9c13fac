#pragma once
// The ball scene with the bowler (standing figure and four run-ups as plain flip-books of the
// test's lengths), and the match scene's own HUD, next-ball panel, pause menu and result display,
// built and wired to the controller with the match scene's builders. The power-ups are the match's own selector (with
// its HUD slots) over the inventory of the test's game; SetStock gives the inventory its counts.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "actors/AnimationManager.h"
#include "actors/BallResult.h"
#include "actors/BowlerManager.h"
#include "actors/FlipBook.h"
#include "actors/NextBallInfo.h"
#include "app/flow/MatchAppLink.h"
#include "app/screens/HUDFooter.h"
#include "app/screens/HUDManager.h"
#include "app/screens/MatchPowerUpSelect.h"
#include "app/screens/PauseScreen.h"
#include "app/screens/PowerUpSelectElement.h"
#include "engine/scene/Button.h"
#include "engine/scene/Text.h"
#include "match/BattingControl.h"
#include "match/MovementControl.h"
#include "progression/ChallengeManager.h"
#include "progression/PowerUpData.h"
#include "scenes/MatchActors.h"
#include "scenes/MatchHudLayout.h"
#include "scenes/PowerUpSelectLayout.h"
#include "tests/BallTestScene.h"

// Sets the owned count of a power-up kind in the running game's inventory.
inline void SetStock(PW_ID id, int count) { PowerUpData::GetInstance()->Pw_upCounts[size_t(id)] = count; }

struct MatchHudScene : BallScene {
    static constexpr double kFrame = 1.0 / 64;
    static constexpr float kStay = 0.05f;  // every run-up frame

    MatchPowerUpSelect* powerUps = nullptr;
    BowlerManager* bowler = nullptr;
    NextBallInfo* panel = nullptr;
    HUDManager* hud = nullptr;
    HUDFooter* footer = nullptr;
    PauseScreen* pause = nullptr;
    engine::Node* pauseButton = nullptr;
    engine::Node* moveControl = nullptr;  // the batting move control's object
    engine::Node* reversePopup = nullptr;
    engine::Node* quitPopup = nullptr;
    engine::Image* logo = nullptr;
    engine::Text *bowlInfo = nullptr, *bowlSide = nullptr, *score = nullptr, *over = nullptr, *info = nullptr,
                 *challengeLine = nullptr;
    engine::Button *btnResume = nullptr, *btnSound = nullptr, *btnNoSound = nullptr, *btnCommentry = nullptr,
                   *btnNoCommentry = nullptr, *btnHome = nullptr;
    BallResult* result = nullptr;
    engine::Image* resultIcon = nullptr;
    engine::Text* sixDist = nullptr;
    int ballsEnded = 0;  // the result display ended a ball

    static std::vector<FlipBookFrame> Frames(int n) { return std::vector<FlipBookFrame>(size_t(n), {"", kStay, ""}); }

    static ChallengeDataBundle Challenge(int ballToFace = 30, int runsToMake = 40, int currentBall = 0) {
        ChallengeDataBundle c;
        c.ballToFace = ballToFace;
        c.runsToMake = runsToMake;
        c.currentBall = currentBall;
        c.currentRun = 50;
        c.currentWicket = 3;
        c.battingTeamId = TEAM_IDS::KKR;
        c.bowlingTeamId = TEAM_IDS::CSK;
        c.challengeID = MATCH_TYPE::QUICK_CHALLENGE;
        return c;
    }

    // `beforeStart` runs once everything is wired, before the components' Start.
    explicit MatchHudScene(int fastFrames = 20, int spinFrames = 14, const std::function<void()>& beforeStart = {}) {
        ChallengeManager::GetInstance()->SetCurActiveChallenge(Challenge());
        engine::Node* root = game.world().SceneRoot();

        engine::Node* bowlerNode = root->CreateChild("Bowler");
        bowler = bowlerNode->AddComponent<BowlerManager>();
        bowler->BowlerStand = BuildFlipBook(bowlerNode, "BowlerStand", Frames(4));
        bowler->FastBowler_RO = BuildFlipBook(bowlerNode, "FastBowler_RO", Frames(fastFrames));
        bowler->FastBowler_RR = BuildFlipBook(bowlerNode, "FastBowler_RR", Frames(fastFrames));
        bowler->OffSpinBowler_RO = BuildFlipBook(bowlerNode, "OffSpinBowler_RO", Frames(spinFrames));
        bowler->OffSpinBowler_RR = BuildFlipBook(bowlerNode, "OffSpinBowler_RR", Frames(spinFrames));
        ctrl->Bowler = bowler;

        moveControl = move->node();
        moveControl->SetActive(false);
        // The HUD, the next-ball panel, the pause menu and the result display as the match scene
        // builds them.
        const MatchHudLayout::Parts ui = MatchHudLayout::Build(root, ctrl);
        panel = ui.panel;
        bowlInfo = panel->BowlInfo;
        bowlSide = panel->BowlSide;
        hud = ui.hud;
        footer = ui.footer;
        logo = footer->Logo;
        score = footer->Score;
        over = footer->Over;
        info = footer->InfoString;
        powerUps = PowerUpSelectLayout::Build(root->CreateChild("Card"), {0, 0}, hud).select;
        reversePopup = ui.reversePopup;
        result = runchase::MatchActors::BallResultDisplay(root, runchase::MatchLayout{});
        resultIcon = result->ResIcon;
        sixDist = result->SixDist;
        result->endBallCycle = [this] { ++ballsEnded; };
        hud->BallCycleFeedBack = result;
        pauseButton = ui.pauseButton;
        pause = ui.pause;
        btnResume = pause->BtnResume;
        btnSound = pause->BtnSound;
        btnNoSound = pause->BtnNoSound;
        btnCommentry = pause->BtnCommentry;
        btnNoCommentry = pause->BtnNoCommentry;
        btnHome = pause->BtnHome;
        challengeLine = pause->ChallengeString;
        quitPopup = ui.quitPopup;
        root->AddComponent<MatchAppLink>()->Install(ctrl);

        // A match starts paused, its panel waiting for the player.
        ctrl->SetPauseState(true);
        if (beforeStart) beforeStart();
        Step();  // Start of the new components
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) game.Step(kFrame);
    }
    double Now() const { return const_cast<engine::Game&>(game).clock().time; }
    ChallengeDataBundle Current() const { return ChallengeManager::GetInstance()->CurrentChallenge(); }

    // The end of a ball as the controller runs it: booked through the HUD, the panel opened with the
    // bowler that has just bowled, then the bowler reset and the next delivery chosen.
    void EndBall(int runs) {
        hud->ShowBallResult(runs, GamePlayController::OUT_TYPE::NOT_OUT, 0, 0);
        ctrl->SetPauseState(true);
        panel->ShowNextBallInfo(*bowler, false);
        bowler->Reset();
        ctrl->InitiateNextBall();
    }
};
