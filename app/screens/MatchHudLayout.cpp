/*
 * Builds the node tree of the match HUD in code, from the footer and power-ups to the pause menu
 * and the two confirmations. Small helpers each create one kind of element under a parent; Build
 * places them, wires most taps to the components and gathers the pointers in Parts. The tap
 * callbacks hold plain pointers, so the controller and the components must live as long as the
 * buttons that call them. The controller gets its own pointers last, once all parts exist.
 */
#include "app/screens/MatchHudLayout.h"

#include <algorithm>
#include <string>

#include "actors/NextBallInfo.h"
#include "app/screens/HUDFooter.h"
#include "app/screens/HUDManager.h"
#include "app/screens/PauseScreen.h"
#include "engine/scene/Button.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "match/GamePlayController.h"
#include "app/screens/PowerUpSelectElement.h"
#include "art/PowerUpArt.h"
#include "progression/PowerUpData.h"

namespace {

// The position is relative to the parent, so the numbers in Build are offsets within a panel, and
// moving the panel's node moves all it contains.
engine::Node* Place(engine::Node* parent, const std::string& name, engine::Vec2 at) {
    engine::Node* n = parent->CreateChild(name);
    n->localPosition = {at.x, at.y, 0};
    return n;
}

// Pictures let touches through by default. The pop-up panels ask to catch them, so that a tap on
// their background does not reach what lies behind.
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
    // Only the touch area is enlarged, not the picture. Each side is raised to MIN_TARGET on its
    // own, so a wide but low button grows in height and keeps its width.
    b->size = {std::max(size.x, MatchHudLayout::MIN_TARGET), std::max(size.y, MatchHudLayout::MIN_TARGET)};
    return b;
}

// A power-up button: picture, count label below, tick while selected.
PowerUpSelectElement* PowerUpButton(engine::Node* parent, const std::string& name, const std::string& picture,
                                    engine::Vec2 at, PW_ID id) {
    engine::Button* button = MakeButton(parent, name, picture, at, {MatchHudLayout::MIN_TARGET, MatchHudLayout::MIN_TARGET});
    // The element shares its node with the button, which is what lets Build find the button again
    // through GetComponent and set its tap.
    auto* element = button->node()->AddComponent<PowerUpSelectElement>();
    element->PowerUpID = id;
    element->CountText = Label(button->node(), "Count", {0, -58}, 22, true);
    element->Tick = Place(button->node(), "Tick", {30, 30});
    Picture(element->Tick, art::PowerUpArt::kTick, {36, 36});
    // Setup runs after the id, the count label and the tick are assigned, so that it finds them in
    // place.
    element->Setup();
    button->node()->SetActive(false);  // shown by the next-ball panel when there is stock
    return element;
}

}  // namespace

// Both root and ctrl are used without a null test, so the caller has to pass valid ones. The nodes
// are created under root, and the returned Parts only points at them.
MatchHudLayout::Parts MatchHudLayout::Build(engine::Node* root, GamePlayController* ctrl) {
    Parts p;

    // HUD: the footer along the bottom, the pause button top left, power-ups on the right.
    engine::Node* hudNode = Place(root, "HUD", {0, 0});
    p.hud = hudNode->AddComponent<HUDManager>();
    engine::Node* footerNode = Place(hudNode, "Footer", {0, -435});
    Picture(footerNode, "hud_footer", {540, 90});
    p.footer = footerNode->AddComponent<HUDFooter>();
    p.footer->Logo = Picture(Place(footerNode, "Logo", {-225, 0}), "", {64, 64});
    // Score and overs share a line with 145 units between their positions (-185 and -40). Left
    // alignment keeps the start of each fixed while its text grows to the right.
    p.footer->Score = Label(footerNode, "Score", {-185, 14}, 34, true, engine::TextAlign::Left);
    p.footer->Over = Label(footerNode, "Over", {-40, 14}, 28, false, engine::TextAlign::Left);
    p.footer->InfoString = Label(footerNode, "InfoString", {-185, -22}, 20, false, engine::TextAlign::Left);
    p.hud->FooterManager = p.footer;

    engine::Button* pauseButton = MakeButton(hudNode, "PauseButton", "hud_pause", {-210, 410}, {88, 88});
    p.pauseButton = pauseButton->node();
    pauseButton->onClick = [ctrl] { ctrl->OnGamePause(); };

    // A local pointer for the callbacks to copy: p is gone once Build returns, so capturing it by
    // reference would leave them pointing at nothing valid.
    HUDManager* hud = p.hud;
    p.hud->PwBtn_SuperShot = PowerUpButton(hudNode, "PwBtn_SuperShot", "powerup_super_shot", {210, 340},
                                           PW_ID::SUPER_SHOT);
    p.hud->PwBtn_SuperShot->node()->GetComponent<engine::Button>()->onClick = [hud] { hud->OnSuperShot(); };
    p.hud->PwBtn_ReverseBall = PowerUpButton(hudNode, "PwBtn_ReverseBall", "powerup_reverse_ball", {210, 240},
                                             PW_ID::REVERSE_BALL);
    p.hud->PwBtn_ReverseBall->node()->GetComponent<engine::Button>()->onClick = [hud] { hud->OnReverseBall(); };

    // Next-ball panel, above the batsman and below the power-up buttons: who bowls, from which side,
    // and the button to face him.
    engine::Node* panelNode = Place(root, "NextBallPanel", {0, 40});
    // With its centre at 40 and a height of 300, the panel reaches from -110 to 190, which keeps
    // it under the centre of the lower power-up button at 240.
    Picture(panelNode, "panel_next_ball", {420, 300}, true);
    p.panel = panelNode->AddComponent<NextBallInfo>();
    p.panel->BowlInfo = Label(panelNode, "BowlInfo", {0, 90}, 36, true);
    p.panel->BowlSide = Label(panelNode, "BowlSide", {0, 40}, 28);
    p.faceButton = MakeButton(panelNode, "FaceButton", "button_face_bowler", {0, -70}, {260, 88});
    NextBallInfo* panel = p.panel;
    p.faceButton->onClick = [panel] { panel->OnFaceBowler(); };
    panelNode->SetActive(false);

    // Reverse-ball confirmation.
    p.reversePopup = Place(root, "ReverseBallPopup", {0, 0});
    Picture(p.reversePopup, "panel_quit", {420, 260}, true);
    p.reverseConfirm = MakeButton(p.reversePopup, "Confirm", "button_yes", {-95, -70}, {160, 88});
    p.reverseClose = MakeButton(p.reversePopup, "Close", "button_no", {95, -70}, {160, 88});
    engine::Node* reversePopup = p.reversePopup;
    // Confirm tells the HUD first and then hides the pop-up; close only hides it, so the HUD hears
    // nothing of a refusal.
    p.reverseConfirm->onClick = [hud, reversePopup] {
        hud->ReverseBallConfirm();
        reversePopup->SetActive(false);
    };
    p.reverseClose->onClick = [reversePopup] { reversePopup->SetActive(false); };
    // The two buttons above can only hide the pop-up, so the HUD is given its node as well.
    p.hud->ReverseBallPopup = p.reversePopup;

    // Pause menu: the challenge line, resume, the two switches, home.
    engine::Node* pauseNode = Place(root, "PauseScreen", {0, 0});
    Picture(pauseNode, "panel_pause", {520, 640}, true);
    p.pause = pauseNode->AddComponent<PauseScreen>();
    p.pause->ChallengeString = Label(pauseNode, "ChallengeString", {0, 220}, 15);
    // The menu's own buttons get no tap action here; Build only hands them to PauseScreen.
    p.pause->BtnResume = MakeButton(pauseNode, "BtnResume", "button_resume", {0, 90}, {280, 88});
    // The on and off buttons of a switch lie on the same spot, at x -80 for sound and 80 for
    // commentary. Each pair therefore reads as one switch only while one of its two buttons is
    // hidden.
    p.pause->BtnSound = MakeButton(pauseNode, "BtnSound", "button_sound_on", {-80, -40}, {100, 100});
    p.pause->BtnNoSound = MakeButton(pauseNode, "BtnNoSound", "button_sound_off", {-80, -40}, {100, 100});
    p.pause->BtnCommentry = MakeButton(pauseNode, "BtnCommentry", "button_commentary_on", {80, -40}, {100, 100});
    p.pause->BtnNoCommentry = MakeButton(pauseNode, "BtnNoCommentry", "button_commentary_off", {80, -40}, {100, 100});
    p.pause->BtnHome = MakeButton(pauseNode, "BtnHome", "button_home", {0, -180}, {280, 88});

    // Quit confirmation, shown in place of the pause menu.
    p.quitPopup = Place(root, "QuitPopup", {0, 0});
    Picture(p.quitPopup, "panel_quit", {420, 260}, true);
    p.quitContinue = MakeButton(p.quitPopup, "Continue", "button_yes", {-95, -70}, {160, 88});
    p.quitClose = MakeButton(p.quitPopup, "Close", "button_no", {95, -70}, {160, 88});
    PauseScreen* pause = p.pause;
    // Unlike the reverse-ball buttons, these do not hide their pop-up themselves; both taps go to
    // PauseScreen, which has the pop-up's node through QuitPopup.
    p.quitContinue->onClick = [pause] { pause->OnQuitContinue(); };
    p.quitClose->onClick = [pause] { pause->OnQuitPopClose(); };
    p.pause->QuitPopup = p.quitPopup;

    // These four pointers are all the controller gets from here; the footer is reached through the
    // HUD, and the pop-ups through the HUD and the pause menu.
    ctrl->HudElements = p.hud;
    ctrl->NextBallPause = p.panel;
    ctrl->PauseMenu = p.pause;
    ctrl->PauseButton = p.pauseButton;
    return p;
}
