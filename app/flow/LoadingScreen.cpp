/*
 * Fills a card with both sides' logos, names and scores from the current challenge, then behaves
 * according to LoadingDone. While that is false, OnEnable starts a looping animation; when it is
 * true, Start announces the card and switches to crowd noise, and OnScreenTap hides it and hands
 * control to the match controller. OnEnable refills the card each time, while effectStarted_ and
 * tapped_ keep the animation start and the tap to one run.
 */
#include "app/flow/LoadingScreen.h"

#include "app/audio/SoundHelper.h"
#include "app/screens/HUDManager.h"
#include "app/screens/MatchPowerUpSelect.h"
#include "engine/Game.h"
#include "engine/core/EventLog.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "match/GamePlayController.h"
#include "progression/ChallengeManager.h"
#include "progression/TeamData.h"

// An over is six balls, so the quotient is the completed overs and the remainder the balls since:
// 21 balls give 21 / 6 = 3 and 21 % 6 = 3, printed as 3.3.
std::string LoadingScreen::ScoreLine(int runs, int wickets, int balls) {
    return std::to_string(runs) + "/" + std::to_string(wickets) + " (" + std::to_string(balls / 6) + "." +
           std::to_string(balls % 6) + " Over)";
}

std::string LoadingScreen::TargetText(const ChallengeDataBundle& c) {
    // The id is range-checked before it indexes the table; one outside it gives an empty name.
    const int team = int(c.battingTeamId);
    const std::string shortName =
        team >= 0 && team < TeamData::kTeamCount ? TeamData::TeamShortNameList[size_t(team)] : "";
    return "Score " + std::to_string(c.runsToMake) + " runs in " + std::to_string(c.ballToFace) + " balls to help " +
           shortName + " win.";
}

namespace {
const std::string& FullName(TEAM_IDS team) {
    // Static because a reference is returned: it must outlive the call.
    static const std::string none;
    return TeamData::IsTeam(team) ? TeamData::TeamFullNameList[size_t(team)] : none;
}
}  // namespace

void LoadingScreen::Fill() {
    const ChallengeDataBundle c = ChallengeManager::GetInstance()->CurrentChallenge();
    TEAM_IDS side1, side2;
    std::string score1, score2;
    // Side 1 is the side that batted first. In the first innings that is the batting side; in the
    // second it is the side now bowling, whose finished innings is in the opp fields.
    if (c.isFirstInnings) {
        side1 = c.battingTeamId;
        score1 = ScoreLine(c.currentRun, c.currentWicket, c.currentBall);
        side2 = c.bowlingTeamId;
        score2 = "Yet to bat";
    } else {
        side1 = c.bowlingTeamId;
        score1 = ScoreLine(c.oppRun, c.oppWicket, c.oppBall);
        side2 = c.battingTeamId;
        score2 = ScoreLine(c.currentRun, c.currentWicket, c.currentBall);
    }
    if (T1Logo) T1Logo->setPicture(TeamData::GetLogo(side1));
    if (T2Logo) T2Logo->setPicture(TeamData::GetLogo(side2));
    if (T1Name) T1Name->text = FullName(side1);
    if (T2Name) T2Name->text = FullName(side2);
    if (T1Score) T1Score->text = score1;
    if (T2Score) T2Score->text = score2;
    if (ChallengeText) ChallengeText->text = TargetText(c);
}

void LoadingScreen::OnEnable() {
    // Components get OnEnable as they are added, before the scene has wired them.
    if (!ChallengeText) return;
    Fill();
    // The flag is never cleared, so re-enabling the node cannot start a second loop on the same
    // widgets.
    if (!LoadingDone && !effectStarted_) {
        effectStarted_ = true;
        StartSequence(StartEffect());
    }
}

void LoadingScreen::Start() {
    if (!LoadingDone) return;
    game().events().Emit("popup", {{"name", "PreMatchCard"}, {"shown", true}});
    // Must come before the crowd loop, which it would otherwise silence too.
    SoundHelper::GetInstance()->StopAllSound();
    SoundHelper::GetInstance()->PlayLoopSound(SOUND_FILE_ID::BG_CROWD, false);
}

void LoadingScreen::OnScreenTap() {
    if (!LoadingDone || tapped_) return;
    tapped_ = true;
    engine::Node* card = node()->Parent() ? node()->Parent() : node();
    card->SetActive(false);
    game().events().Emit("popup", {{"name", "PreMatchCard"}, {"shown", false}});
    GamePlayController* ctrl = GamePlayController::GetInstance();
    // Without a controller the card is still hidden and announced as closed, but no ball starts.
    if (!ctrl) return;
    // The power-ups chosen on the card are spent and take their HUD slots.
    if (Hud && Hud->PowerUpUI) Hud->PowerUpUI->UpdatePowerUpUsed();
    ctrl->InitiateNextBall();
}

engine::Sequence LoadingScreen::StartEffect() {
    const float step = float(engine::Clock::kFixedDelta);
    float scale = LoadingText ? LoadingText->node()->localScale.x : 1;
    float angle = LoadingCircle ? LoadingCircle->node()->localRotation : 0;
    engine::Color colour = LoadingText ? LoadingText->color : engine::Color::White();
    colour.a = 0.3f;
    bool rising = true;
    // Alpha moves by 1 and scale by 0.25 per second of ticks. Falling from 1 to 0.2 thus takes 0.8
    // s, in which the scale grows by 0.2, from 0.8 to 1.0. Setting the exact end values at each
    // turn keeps rounding errors from adding up.
    const float scaleStep = 0.25f * step, alphaStep = step;
    // Hiding the node or one of its parents ends the sequence.
    while (node()->ActiveInHierarchy()) {
        angle -= 5;
        if (LoadingCircle) LoadingCircle->node()->localRotation = angle;
        if (rising) {
            colour.a += alphaStep;
            scale -= scaleStep;
            if (colour.a >= 1) {
                colour.a = 1;
                scale = 0.8f;
                rising = false;
            }
        } else {
            colour.a -= alphaStep;
            scale += scaleStep;
            if (colour.a <= 0.2f) {
                colour.a = 0.2f;
                scale = 1.0f;
                rising = true;
            }
        }
        if (LoadingText) {
            LoadingText->node()->localScale = {scale, scale, 1};
            LoadingText->color = colour;
        }
        co_await engine::WaitTick();
    }
}
