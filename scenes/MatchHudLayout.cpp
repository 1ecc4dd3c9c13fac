#include "scenes/MatchHudLayout.h"

#include <algorithm>
#include <string>

#include "actors/NextBallInfo.h"
#include "app/screens/CoachHints.h"
#include "app/screens/HUDFooter.h"
#include "app/screens/HUDManager.h"
#include "app/screens/MatchPauseKeys.h"
#include "app/screens/MenuPopups.h"
#include "app/screens/PauseScreen.h"
#include "app/screens/PowerUpSelectElement.h"
#include "app/ui/PopupTransform.h"
#include "art/PowerUpArt.h"
#include "engine/scene/Button.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "match/GamePlayController.h"
#include "progression/PowerUpData.h"

namespace {

engine::Node* Place(engine::Node* parent, const std::string& name, engine::Vec2 at) {
    engine::Node* n = parent->CreateChild(name);
    n->localPosition = {at.x, at.y, 0};
    return n;
}

engine::Image* Picture(engine::Node* n, const std::string& picture, engine::Vec2 size, bool catchesTouches = false) {
    auto* image = n->AddComponent<engine::Image>(picture);
    image->setSize(size);
    image->raycastTarget = catchesTouches;
    return image;
}

engine::Text* Label(engine::Node* parent, const std::string& name, engine::Vec2 at, float fontSize, bool bold = false,
                    engine::TextAlign align = engine::TextAlign::Center) {
    auto* t = Place(parent, name, at)->AddComponent<engine::Text>();
    t->fontSize = fontSize;
    t->bold = bold;
    t->align = align;
    t->outline = 2;
    return t;
}

engine::Button* MakeButton(engine::Node* parent, const std::string& name, const std::string& picture, engine::Vec2 at,
                           engine::Vec2 size) {
    engine::Node* n = Place(parent, name, at);
    Picture(n, picture, size);
    auto* b = n->AddComponent<engine::Button>();
    b->size = {std::max(size.x, MatchHudLayout::MIN_TARGET), std::max(size.y, MatchHudLayout::MIN_TARGET)};
    return b;
}

// A power-up button: picture, count label below, tick while selected.
PowerUpSelectElement* PowerUpButton(engine::Node* parent, const std::string& name, const std::string& picture,
                                    engine::Vec2 at, PW_ID id) {
    engine::Button* button =
        MakeButton(parent, name, picture, at, {MatchHudLayout::MIN_TARGET, MatchHudLayout::MIN_TARGET});
    auto* element = button->node()->AddComponent<PowerUpSelectElement>();
    element->PowerUpID = id;
    element->CountText = Label(button->node(), "Count", {0, -58}, 22, true);
    element->Tick = Place(button->node(), "Tick", {30, 30});
    Picture(element->Tick, art::PowerUpArt::kTick, {36, 36});
    element->Setup();
    button->node()->SetActive(false);  // shown by the next-ball panel when there is stock
    return element;
}

}  // namespace

MatchHudLayout::Parts MatchHudLayout::Build(engine::Node* root, GamePlayController* ctrl) {
    Parts p;

    // HUD: the footer along the bottom, the pause button top left, power-ups on the right.
    engine::Node* hudNode = Place(root, "HUD", {0, 0});
    p.hud = hudNode->AddComponent<HUDManager>();
    // The footer's picture has three wells: the team and its score, the overs, the challenge line.
    engine::Node* footerNode = Place(hudNode, "Footer", {0, -425});
    Picture(footerNode, "hud_footer", {540, 110});
    p.footer = footerNode->AddComponent<HUDFooter>();
    const float well = -8;  // the wells' middle line
    p.footer->Logo = Picture(Place(footerNode, "Logo", {-228, well}), "", {48, 48});
    p.footer->TeamName = Label(footerNode, "TeamName", {-198, well + 17}, 17, true, engine::TextAlign::Left);
    p.footer->Score = Label(footerNode, "Score", {-198, well - 12}, 28, true, engine::TextAlign::Left);
    p.footer->Over = Label(footerNode, "Over", {0, well + 9}, 28, true);
    Label(footerNode, "OverCaption", {0, well - 22}, 16)->text = "overs";
    p.footer->InfoString = Label(footerNode, "InfoString", {178, well}, 17);
    p.footer->InfoLineLength = 15;
    p.hud->FooterManager = p.footer;

    engine::Button* pauseButton = MakeButton(hudNode, "PauseButton", "hud_pause", {-210, 410}, {88, 88});
    p.pauseButton = pauseButton->node();
    pauseButton->onClick = [ctrl] { ctrl->OnGamePause(); };

    HUDManager* hud = p.hud;
    p.hud->PwBtn_SuperShot =
        PowerUpButton(hudNode, "PwBtn_SuperShot", "powerup_super_shot", {210, 340}, PW_ID::SUPER_SHOT);
    p.hud->PwBtn_SuperShot->node()->GetComponent<engine::Button>()->onClick = [hud] { hud->OnSuperShot(); };
    // Far enough below the super shot that its count stays in sight.
    p.hud->PwBtn_ReverseBall =
        PowerUpButton(hudNode, "PwBtn_ReverseBall", "powerup_reverse_ball", {210, 200}, PW_ID::REVERSE_BALL);
    p.hud->PwBtn_ReverseBall->node()->GetComponent<engine::Button>()->onClick = [hud] { hud->OnReverseBall(); };

    // Next-ball panel, above the batsman and below the power-up buttons: who bowls, from which side,
    // and the button to face him.
    // The picture keeps its own shape: the ball badge on its top edge, the bowler's band under it.
    engine::Node* panelNode = Place(root, "NextBallPanel", {0, 40});
    Picture(panelNode, "panel_next_ball", {460, 230}, true);
    p.panel = panelNode->AddComponent<NextBallInfo>();
    p.panel->BowlInfo = Label(panelNode, "BowlInfo", {0, 54}, 30, true);
    p.panel->BowlSide = Label(panelNode, "BowlSide", {0, 12}, 24);
    p.faceButton = MakeButton(panelNode, "FaceButton", "button_face_bowler", {0, -58}, {220, 88});
    NextBallInfo* panel = p.panel;
    p.faceButton->onClick = [panel] { panel->OnFaceBowler(); };
    panelNode->SetActive(false);

    // Coach hints for a new player, over the HUD and the panel, under the popups and the menu.
    engine::Node* hintNode = Place(root, "CoachHint", {0, 0});
    p.hints = hintNode->AddComponent<CoachHints>();
    p.hints->Controller = ctrl;
    engine::Node* hintPanel = Place(hintNode, "HintPanel", {0, 0});
    p.hints->Panel = Picture(hintPanel, "ui_panel", {300, 60});
    p.hints->Panel->color = engine::Color(0.06f, 0.10f, 0.24f, 0.88f);
    p.hints->Label = Label(hintNode, "HintText", {0, 0}, 20, true);
    p.hints->Label->color = engine::Color(1.0f, 0.90f, 0.45f, 1);

    // Reverse-ball confirmation: its own box, saying what the undo costs and how many are left.
    PopupTransform* reverseBox = PopupTransform::Build(root, "ReverseBallPopup");
    p.reversePopup = reverseBox->node();
    engine::Node* reverseContent = reverseBox->ContentPanel;
    Picture(reverseContent, "panel_reverse", {420, 300}, true);
    Label(reverseContent, "Question", {0, 40}, 28, true)->text = "Undo the last ball?";
    p.hud->ReverseBallCost = Label(reverseContent, "Cost", {0, -12}, 20);
    p.reverseConfirm = MakeButton(reverseContent, "Confirm", "button_yes", {-95, -90}, {160, 88});
    p.reverseClose = MakeButton(reverseContent, "Close", "button_no", {95, -90}, {160, 88});
    engine::Node* reversePopup = p.reversePopup;
    p.reverseConfirm->onClick = [hud, reversePopup] {
        hud->ReverseBallConfirm();
        MenuPopups::Close(reversePopup);
    };
    p.reverseClose->onClick = [reversePopup] { MenuPopups::Close(reversePopup); };
    p.hud->ReverseBallPopup = p.reversePopup;

    // Pause menu: the challenge line, resume, the two switches, home. Like every box of the match it
    // rises over a backdrop that dims the match.
    PopupTransform* pauseBox = PopupTransform::Build(root, "PauseScreen");
    engine::Node* pauseNode = pauseBox->ContentPanel;
    Picture(pauseNode, "panel_pause", {520, 640}, true);
    p.pause = pauseBox->node()->AddComponent<PauseScreen>();
    p.pause->ChallengeString = Label(pauseNode, "ChallengeString", {0, 195}, 21);
    p.pause->ChallengeLineLength = 34;
    p.pause->BtnResume = MakeButton(pauseNode, "BtnResume", "button_resume", {0, 90}, {280, 88});
    p.pause->BtnSound = MakeButton(pauseNode, "BtnSound", "button_sound_on", {-80, -40}, {100, 100});
    p.pause->BtnNoSound = MakeButton(pauseNode, "BtnNoSound", "button_sound_off", {-80, -40}, {100, 100});
    p.pause->BtnCommentry = MakeButton(pauseNode, "BtnCommentry", "button_commentary_on", {80, -40}, {100, 100});
    p.pause->BtnNoCommentry = MakeButton(pauseNode, "BtnNoCommentry", "button_commentary_off", {80, -40}, {100, 100});
    p.pause->BtnHome = MakeButton(pauseNode, "BtnHome", "button_home", {0, -180}, {280, 88});
    p.pause->ResumeCountdown = Label(pauseNode, "ResumeCountdown", {0, 90}, 44, true);
    p.pause->ResumeCountdown->outline = 4;
    p.pause->ResumeCountdown->color = engine::Color(1.0f, 0.86f, 0.25f, 1);

    // Quit confirmation, shown in place of the pause menu.
    PopupTransform* quitBox = PopupTransform::Build(root, "QuitPopup");
    p.quitPopup = quitBox->node();
    engine::Node* quitContent = quitBox->ContentPanel;
    Picture(quitContent, "panel_quit", {420, 300}, true);
    Label(quitContent, "Body", {0, 22}, 22)->text = "The match ends here\nand counts as lost.";
    p.quitContinue = MakeButton(quitContent, "Continue", "button_yes", {-95, -90}, {160, 88});
    p.quitClose = MakeButton(quitContent, "Close", "button_no", {95, -90}, {160, 88});
    PauseScreen* pause = p.pause;
    p.quitContinue->onClick = [pause] { pause->OnQuitContinue(); };
    p.quitClose->onClick = [pause] { pause->OnQuitPopClose(); };
    p.pause->QuitPopup = p.quitPopup;
    p.pause->BtnQuitContinue = p.quitContinue;
    p.pause->BtnQuitClose = p.quitClose;
    // Both are built hidden (as every pop-up is): a scene is drawn once before its components start, and the menu must
    // not flash up on that frame.
    p.pause->Prepare();
    auto* keys = hudNode->AddComponent<MatchPauseKeys>();
    keys->Controller = ctrl;
    keys->Pause = p.pause;
    p.hints->Hud = p.hud;
    p.hints->Pause = p.pause;

    ctrl->NextBallPause = p.panel;
    ctrl->collaborators.hud = p.hud;
    ctrl->collaborators.powerUps = p.hud;
    ctrl->collaborators.pause = p.pause;
    ctrl->PauseButton = p.pauseButton;
    return p;
}
