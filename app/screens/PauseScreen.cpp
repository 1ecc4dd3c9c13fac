#include "app/screens/PauseScreen.h"

#include <algorithm>
#include <cmath>

#include "actors/NextBallInfo.h"
#include "app/audio/Commentry.h"
#include "app/audio/SoundHelper.h"
#include "app/screens/HUDFooter.h"
#include "app/screens/MenuPopups.h"
#include "engine/Game.h"
#include "engine/core/EventLog.h"
#include "engine/scene/Button.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "match/GamePlayController.h"
#include "progression/ChallengeManager.h"

namespace {
void Show(engine::Button* b, bool shown) {
    if (b) b->node()->SetActive(shown);
}
void BindIfFree(engine::Button* b, std::function<void()> fn) {
    // A handler set earlier wins, so Prepare can run again from Start without replacing anything.
    if (b && !b->onClick) b->onClick = std::move(fn);
}
}  // namespace

std::string PauseScreen::ChallengeText(const ChallengeDataBundle& c) {
    return "Only " + std::to_string(c.runsToMake) + " runs remaining from " + std::to_string(c.ballToFace) +
           " balls to complete this challenge";
}

void PauseScreen::Prepare() {
    BindIfFree(BtnResume, [this] { OnResume(); });
    BindIfFree(BtnHome, [this] { OnHome(); });
    BindIfFree(BtnSound, [this] { OnSound(1); });
    BindIfFree(BtnNoSound, [this] { OnSound(0); });
    BindIfFree(BtnCommentry, [this] { OnCommentry(1); });
    BindIfFree(BtnNoCommentry, [this] { OnCommentry(0); });
    ShowSoundButtons();
    ShowCommentryButtons();
    if (ResumeCountdown) ResumeCountdown->node()->SetActive(false);
}

void PauseScreen::Start() {
    Prepare();
    if (opened_) return;  // first shown by a pause: it stays up
    showNextBall = false;
    if (QuitPopup) QuitPopup->SetActive(false);
    node()->SetActive(false);
}

void PauseScreen::Update() {
    if (resumeAt_ >= 0) ShowCountdown();
}

// With 0.52 seconds left, 5.2 rounds up to 6 tenths and gives "Play in 0.6"; a full second gives
// "Play in 1.0". The small subtraction stops floating-point noise just above a whole tenth from
// adding another, and max keeps zero or negative input at 0.1.
std::string PauseScreen::CountdownText(double secondsLeft) {
    // Tenths, rounded up, so the label never reads 0.0 while the match still waits.
    const int tenths = std::max(1, int(std::ceil(secondsLeft * 10 - 1e-6)));
    return "Play in " + std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

double PauseScreen::ResumeCountdownLeft() const {
    // Clamped, since the clock can already be past resumeAt_ when the delayed call has yet to run.
    return resumeAt_ < 0 ? 0 : std::max(0.0, resumeAt_ - game().clock().time);
}

void PauseScreen::ShowCountdown() {
    // Without the label the Resume button stays up, and further taps on it are turned away in
    // OnResume.
    if (!ResumeCountdown) return;
    // The countdown takes the Resume button's place until play goes on.
    Show(BtnResume, false);
    ResumeCountdown->node()->SetActive(true);
    ResumeCountdown->text = CountdownText(ResumeCountdownLeft());
}

void PauseScreen::CancelResume() {
    if (resumeAt_ < 0) return;
    CancelInvoke(resumeInvoke_);
    resumeAt_ = -1;
    EndAction();
    if (ResumeCountdown) {
        ResumeCountdown->node()->SetActive(false);
        Show(BtnResume, true);
    }
}

void PauseScreen::OnBackKey() {
    if (pending_) return;
    if (MenuPopups::IsOpen(QuitPopup)) {
        OnQuitPopClose();
        return;
    }
    if (MenuPopups::IsOpen(node())) OnResume();
}

void PauseScreen::ShowSoundButtons() {
    const bool on = SoundHelper::GetInstance()->MusicEnabled();
    Show(BtnSound, on);
    Show(BtnNoSound, !on);
}

void PauseScreen::ShowCommentryButtons() {
    const bool on = Commentry::GetInstance()->CommentryEnable();
    Show(BtnCommentry, on);
    Show(BtnNoCommentry, !on);
}

void PauseScreen::UpdatePauseDta(bool nextballPause) {
    // Start may run after this on the menu's first showing; the flag keeps it from hiding the menu
    // again.
    opened_ = true;
    showNextBall = nextballPause;
    ShowSoundButtons();
    ShowCommentryButtons();
    if (ChallengeString)
        ChallengeString->text =
            HUDFooter::Wrapped(ChallengeText(ChallengeManager::GetInstance()->CurrentChallenge()), ChallengeLineLength);
}

bool PauseScreen::BeginAction(engine::Button* tapped) {
    // One action at a time: a second tap while one waits would act on a menu that is about to change.
    if (pending_) return false;
    pending_ = true;
    // The press shows at once: its sound now, the button held pressed until the action.
    SoundHelper::GetInstance()->PlaySFX(SOUND_FILE_ID::SFX_BUTTON_CLICK);
    held_ = tapped;
    if (tapped) tapped->SetHeld(true);
    return true;
}

void PauseScreen::EndAction() {
    pending_ = false;
    if (held_) held_->SetHeld(false);
    held_ = nullptr;
}

void PauseScreen::OnResume() {
    if (!BeginAction(BtnResume)) return;
    resumeAt_ = game().clock().time + ACTION_DELAY;
    resumeInvoke_ = Invoke([this] { OnResumeDelay(); }, ACTION_DELAY);
    ShowCountdown();
}
void PauseScreen::OnHome() {
    if (BeginAction(BtnHome)) Invoke([this] { OnHomeDelay(); }, ACTION_DELAY);
}
void PauseScreen::OnQuitPopClose() {
    if (BeginAction(BtnQuitClose)) Invoke([this] { OnQuitPopCloseDelay(); }, ACTION_DELAY);
}
void PauseScreen::OnQuitContinue() {
    if (BeginAction(BtnQuitContinue)) Invoke([this] { OnQuitContinueDelay(); }, ACTION_DELAY);
}
void PauseScreen::OnCommentry(int state) {
    if (BeginAction(state == 0 ? BtnNoCommentry : BtnCommentry))
        Invoke([this, state] { OnCommentryDelay(state); }, ACTION_DELAY);
}

void PauseScreen::OnResumeDelay() {
    EndAction();
    resumeAt_ = -1;
    if (ResumeCountdown) {
        ResumeCountdown->node()->SetActive(false);
        Show(BtnResume, true);
    }
    MenuPopups::Close(node());
    GamePlayController* ctrl = GamePlayController::GetInstance();
    game().events().Emit("resume", {{"nextBall", showNextBall}});
    // The match stays paused while either box shows.
    if (!ctrl || MenuPopups::IsOpen(QuitPopup)) return;
    // A ball that ended behind the menu has opened the panel for the next one: that ball waits for
    // the player to face it, as one interrupted at the panel does.
    const bool panelWaiting = showNextBall || (ctrl->NextBallPause && ctrl->NextBallPause->Showing());
    if (!panelWaiting) {
        ctrl->SetPauseState(false);
        return;
    }
    // Back to the next-ball panel; the match stays paused until the player faces the ball.
    if (ctrl->NextBallPause) ctrl->NextBallPause->node()->SetActive(true);
    if (ctrl->PauseButton) ctrl->PauseButton->SetActive(true);
}

void PauseScreen::ShowPauseMenu(bool nextballPause) {
    UpdatePauseDta(nextballPause);
    MenuPopups::Open(node());
}

bool PauseScreen::Showing() const { return MenuPopups::IsOpen(node()) || MenuPopups::IsOpen(QuitPopup); }

void PauseScreen::OnHomeDelay() {
    EndAction();
    MenuPopups::Close(node());
    MenuPopups::Open(QuitPopup);
}

void PauseScreen::OnQuitPopCloseDelay() {
    EndAction();
    MenuPopups::Open(node());
    MenuPopups::Close(QuitPopup);
}

void PauseScreen::OnQuitContinueDelay() {
    EndAction();
    // The quit is answered: its box closes while the match is left.
    MenuPopups::Close(QuitPopup);
    if (GamePlayController* ctrl = GamePlayController::GetInstance()) ctrl->LoadMenu();
}

void PauseScreen::OnSound(int state) {
    if (pending_) return;
    SoundHelper* sound = SoundHelper::GetInstance();
    sound->SetEnableBgMusic(state == 0);
    sound->SetEnableSFX(state == 0);
    ShowSoundButtons();
}

void PauseScreen::OnCommentryDelay(int state) {
    EndAction();
    Commentry::GetInstance()->SetEnableCommentry(state == 0);
    ShowCommentryButtons();
}
