/*
 * Teaches by watching the player. Each Update compares the match with the frame before, marks the
 * hints whose action has been performed, then lets Choose pick the one that fits the moment and
 * calls Show if it changed. Progress lives in the bit mask done_, loaded in Start and saved as it
 * grows. COUNT stands for no hint throughout.
 */
#include "app/screens/CoachHints.h"

#include <algorithm>
#include <cmath>

#include "actors/BallResult.h"
#include "actors/NextBallInfo.h"
#include "actors/RBTWControl.h"
#include "app/screens/HUDManager.h"
#include "app/screens/PauseScreen.h"
#include "engine/Game.h"
#include "engine/prefs/PrefStore.h"
#include "engine/scene/Button.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "match/BattingControl.h"
#include "match/GamePlayController.h"
#include "match/MovementControl.h"

namespace {
// Five hints give (1 << 5) - 1 = 31, every hint's bit set.
constexpr int kAllDone = (1 << CoachHints::COUNT) - 1;
}  // namespace

const std::array<std::string, CoachHints::COUNT>& CoachHints::Texts() {
    static const std::array<std::string, COUNT> texts{
        "Tap to pick your shot:\nlofted, grounded or defensive",
        "Drag the handle to move\nacross the crease",
        "Press Play to face the bowler",
        "Swipe when the ball reaches the bat.\nIts direction picks the shot:\nup straight, right off, left on side",
        "Tap Run to take a run",
    };
    return texts;
}

const std::array<engine::Vec2, CoachHints::COUNT>& CoachHints::Places() {
    // Beside what each hint is about: above the shot-type button, above the move handle, under the
    // next-ball panel's Play button, under the batsman while the ball comes, above the Run button.
    static const std::array<engine::Vec2, COUNT> places{engine::Vec2{60, -210}, engine::Vec2{0, -215},
                                                        engine::Vec2{0, -130}, engine::Vec2{0, -205},
                                                        engine::Vec2{0, -130}};
    return places;
}

// "Tap Run to take a run" is one line of 21 characters, so at font size 20 the panel is 21 * 20 *
// 0.6 + 36 = 288 wide and 20 * 1.25 + 22 = 47 high. Width stops at 520 however long the line.
engine::Vec2 CoachHints::PanelSize(Hint h, float fontSize) {
    size_t longest = 0, lines = 1, run = 0;
    for (char ch : Texts()[size_t(h)]) {
        if (ch == '\n') {
            ++lines;
            run = 0;
        } else {
            longest = std::max(longest, ++run);
        }
    }
    return {std::min(520.0f, float(longest) * fontSize * 0.6f + 36), float(lines) * fontSize * 1.25f + 22};
}

void CoachHints::Start() {
    // The mask drops stored bits that belong to no hint; with one left in, done_ could never equal
    // kAllDone.
    done_ = game().prefs().GetInt(PREF_DONE, 0) & kAllDone;
    if (game().prefs().GetInt(PREF_BALLS, 0) >= kRetireAfterBalls) done_ = kAllDone;
    if (Panel) Panel->raycastTarget = false;
    Show(COUNT);
}

void CoachHints::MarkDone(Hint h) {
    // Update calls this on every frame the condition holds; returning here keeps the preference
    // from being rewritten each time.
    if (Done(h)) return;
    done_ |= 1 << int(h);
    game().prefs().SetInt(PREF_DONE, done_);
}

CoachHints::Hint CoachHints::Choose() const {
    const GamePlayController* c = Controller;
    if (done_ == kAllDone || !c || !c->MatchUnderWay()) return COUNT;
    if (Pause && Pause->Showing()) return COUNT;
    // Tested before GamePaused: the other way round, a paused game with the panel up would show
    // none of these three hints.
    if (c->NextBallPause && c->NextBallPause->Showing()) {
        for (Hint h : {SHOT_TYPE, MOVE, PLAY})
            if (!Done(h)) return h;
        return COUNT;
    }
    if (c->GamePaused()) return COUNT;
    if (c->CheckBallHit()) return !Done(RUN) && c->Rbtw && c->Rbtw->node()->ActiveInHierarchy() ? RUN : COUNT;
    // The ball is on its way, from the run-up on, until its result shows.
    const BallResult* result = Hud ? Hud->BallCycleFeedBack : nullptr;
    // Without a HUD no result counts as showing, so the swipe hint stays until it is done.
    if (!Done(SWIPE) && !(result && result->isResultShowing)) return SWIPE;
    return COUNT;
}

void CoachHints::Update() {
    GamePlayController* c = Controller;
    if (!c || done_ == kAllDone) {
        if (showing_ != COUNT) Show(COUNT);
        return;
    }
    // What the player has done since the last frame.
    const bool panelUp = c->NextBallPause && c->NextBallPause->Showing();
    BattingControl* batting = c->BattingUI;
    if (panelUp && batting) {
        const int type = int(batting->ShotTypeSelection());
        // The type seen on the panel's first frame is the baseline; a different one on a later
        // frame counts as a pick.
        if (!panelWasUp_) startShotType_ = type;
        else if (type != startShotType_) MarkDone(SHOT_TYPE);
        if (batting->MoveBatsman && std::abs(batting->MoveBatsman->MoveOffset()) > 1) MarkDone(MOVE);
    }
    // Only the frame on which the panel goes from up to down gets here, and not if the game is
    // paused then.
    if (panelWasUp_ && !panelUp && !c->GamePaused()) {
        MarkDone(PLAY);  // the panel closed because the player faced the ball
        if (!counted_) {
            counted_ = true;
            const int balls = game().prefs().GetInt(PREF_BALLS, 0) + 1;
            game().prefs().SetInt(PREF_BALLS, balls);
            // The eighth ball makes 7 + 1 = 8 and retires whatever is left; after that Update
            // returns early and counting stops.
            if (balls >= kRetireAfterBalls) {
                done_ = kAllDone;
                game().prefs().SetInt(PREF_DONE, done_);
            }
        }
    }
    // An open panel rearms the count for the next ball.
    if (panelUp) counted_ = false;
    panelWasUp_ = panelUp;
    if (c->CheckBallHit()) MarkDone(SWIPE);
    if (c->Rbtw && (c->Rbtw->isRunning() || c->Rbtw->Runs() > 0)) MarkDone(RUN);

    // Chosen after the marking above, so a hint completed in this frame gives way at once.
    const Hint h = Choose();
    if (h != showing_) Show(h);
}

void CoachHints::Show(Hint h) {
    showing_ = h;
    const bool shown = h != COUNT;
    if (Panel) Panel->node()->SetActive(shown);
    if (Label) Label->node()->SetActive(shown);
    // COUNT is one past the end of both tables, so it must not reach the lookups below.
    if (!shown) return;
    const engine::Vec2 at = Places()[size_t(h)];
    node()->localPosition = {at.x, at.y, 0};
    const std::string& text = Texts()[size_t(h)];
    if (Label) Label->text = text;
    if (Panel) Panel->setSize(PanelSize(h, Label ? Label->fontSize : 20));
}
