/*
 * Builds the match's controls and displays on the canvas: the mini-map, the batting controls, the
 * running panel, the ball's result and the card that starts the match. A builder makes its nodes,
 * points its component at their images and returns the component for the caller to link further;
 * StartCard returns nothing and is tied to the HUD it is given. RunningControl must follow
 * BattingControls, because its panel hangs under the batting node.
 */
#include "actors/AnimationManager.h"
#include "actors/BallResult.h"
#include "actors/MiniGround.h"
#include "actors/RBTWControl.h"
#include "app/flow/LoadingScreen.h"
#include "app/screens/HUDManager.h"
#include "app/ui/AutoTween.h"
#include "engine/core/Color.h"
#include "engine/scene/Button.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "match/BattingControl.h"
#include "match/MovementControl.h"
#include "match/SwipeControl.h"
#include "scenes/MatchActors.h"
#include "scenes/MatchCard.h"
#include "scenes/PowerUpSelectLayout.h"

namespace runchase {

using engine::Node;
using engine::Vec2;
using engine::Vec3;

MiniGround* MatchActors::MiniMap(Node* canvas, const MatchLayout& L) {
    Node* node = Place(canvas->CreateChild("MiniMap"), L.miniMap);
    node->AddComponent<engine::Image>("minimap")->setSize(L.miniMapSize);
    auto* map = node->AddComponent<MiniGround>();
    map->MiniGroundSize = L.miniMapSize;
    // One dot per fielder, from the same count that BuildGameScene gives to Fielders, so the map
    // and the field have the same number of men. The dots start at the middle of the map.
    for (int i = 0; i < L.fielderCount; ++i)
        map->FieldersPoint.push_back(ImageNode(node, "Dot" + std::to_string(i), "minimap_dot"));
    return map;
}

// The button, the swipe and the move track sit on the canvas, but the arrow pictures go under the
// node passed as arrows, which BuildGameScene takes from the batsman, so they are placed in his
// space.
BattingControl* MatchActors::BattingControls(Node* canvas, Node* arrows, const MatchLayout& L) {
    Node* node = canvas->CreateChild("BattingControls");
    auto* batting = node->AddComponent<BattingControl>();
    batting->ShotTypeButton = ButtonNode(node, "ShotType", "shot_type_lofted", L.shotTypeButton, {110, 110});
    // The selected type in a word under the button's picture, on the button so it shows with it.
    batting->ShotTypeWord =
        batting->ShotTypeButton->node()->CreateChild("ShotTypeWord")->AddComponent<engine::Text>("LOFTED", 15);
    batting->ShotTypeWord->node()->localPosition = {0, -60, 0};
    batting->ShotTypeWord->bold = true;
    batting->ShotTypeWord->outline = 2;
    // Makes an arrow and hides it at once, so that none shows before it is switched on; its image
    // is still returned for the swipe control to keep.
    auto arrow = [&](const char* name, const char* picture) {
        Node* n = ImageNode(arrows, name, picture);
        n->SetActive(false);
        return n->GetComponent<engine::Image>();
    };
    auto* swipe = node->AddComponent<SwipeControl>();
    swipe->normalArrow = arrow("NormalArrow", "arrow_normal");
    swipe->loftedArrowShadow = arrow("LoftedShadow", "arrow_lofted_shadow");
    swipe->arrow_d0 = arrow("Arrow0", "arrow_d0");
    swipe->arrow_d45 = arrow("Arrow45", "arrow_d45");
    swipe->arrow_d90 = arrow("Arrow90", "arrow_d90");
    batting->SwipwBatting = swipe;
    // The move control on its own object: the next-ball panel shows and hides it.
    Node* track = Place(node->CreateChild("MoveTrack"), L.moveHandle);
    Node* handle = ImageNode(track, "MoveHandle", "move_handle");
    handle->AddComponent<engine::DragHandle>()->size = {120, 110};
    auto* move = track->AddComponent<MovementControl>();
    move->MoveIndecator = handle->GetComponent<engine::Image>();
    batting->MoveBatsman = move;
    return batting;
}

// The control joins two spaces: its strip, icons and button are canvas nodes, while the flip-books
// and the ground positions it is given belong to the field.
RBTWControl* MatchActors::RunningControl(BattingControl* batting, const RunnerBooks& runners, const MatchLayout& L) {
    Node* panel = Place(batting->node()->CreateChild("RunPanel"), L.runPanel);
    auto* rbtw = panel->AddComponent<RBTWControl>();
    // The strip runs past both icons: with the default length of 300 it is 370 wide and the icons
    // sit at -150 and 150, which leaves 35 beyond each icon's centre.
    ImageNode(panel, "Strip", "rbtw_strip")->GetComponent<engine::Image>()->setSize({L.runStripLength + 70, 40});
    rbtw->Batsman =
        ImageNode(panel, "StrikerIcon", "rbtw_icon_striker", {-L.runStripLength / 2, 0})->GetComponent<engine::Image>();
    rbtw->Runner =
        ImageNode(panel, "RunnerIcon", "rbtw_icon_runner", {L.runStripLength / 2, 0})->GetComponent<engine::Image>();
    rbtw->pitchLength = L.runStripLength;
    engine::Button* runButton = ButtonNode(panel, "RunButton", "rbtw_take_run", {0, 95}, {150, 100});
    rbtw->RunStatusButton = runButton->node()->GetComponent<engine::Image>();
    rbtw->RBTW_RunFront = runners.runFront;
    rbtw->RBTW_RunBack = runners.runBack;
    rbtw->RBTW_ReachFront = runners.reachFront;
    rbtw->RBTW_ReachBack = runners.reachBack;
    rbtw->RunnerStand = runners.stand;
    // The L pair is the striker's side and the R pair the non-striker's; in each, the striker
    // position is the near end and the runner position the far one. With the default layout, L
    // goes from (-45, -40) to (-45, 430).
    rbtw->groundStrikerPosStart = Vec3(L.runnerStart);
    rbtw->groundStrikerPosL = Vec3(L.strikerNear);
    rbtw->groundRunnerPosL = Vec3(L.strikerFar);
    rbtw->groundStrikerPosR = Vec3(L.nonStrikerNear);
    rbtw->groundRunnerPosR = Vec3(L.nonStrikerFar);
    panel->SetActive(false);
    // The batting control gets the panel as a plain node and the reset as a callback, so it needs
    // no pointer to the RBTWControl itself.
    batting->Rbtw = panel;
    batting->ResetRbtw = [rbtw] { rbtw->Reset(); };
    return rbtw;
}

BallResult* MatchActors::BallResultDisplay(Node* canvas, const MatchLayout& L) {
    Node* node = Place(canvas->CreateChild("BallResult"), L.ballResult);
    auto* result = node->AddComponent<BallResult>();
    // The backgrounds are made first so that the icon is drawn over them.
    result->NormalBg = ImageNode(node, "NormalBg", "result_bg_normal")->GetComponent<engine::Image>();
    result->BoundaryBg = ImageNode(node, "BoundaryBg", "result_bg_boundary")->GetComponent<engine::Image>();
    result->ResIcon = ImageNode(node, "ResIcon", "result_0")->GetComponent<engine::Image>();
    Node* distPanel = ImageNode(node, "DistPanel", "ui_panel", {0, -110});
    distPanel->GetComponent<engine::Image>()->setSize({200, 56});
    distPanel->GetComponent<engine::Image>()->color = engine::Color(0.1f, 0.1f, 0.15f, 0.8f);
    // The text is a child of its panel, so it moves and hides with it.
    Node* distText = distPanel->CreateChild("SixDist");
    result->SixDist = distText->AddComponent<engine::Text>("", 30);
    result->SixDist->bold = true;
    result->TimingResult = ImageNode(node, "Timing", "timing_perfect", {0, 160})->GetComponent<engine::Image>();
    return result;
}

void MatchActors::StartCard(Node* canvas, HUDManager* hud) {
    // A full-screen tap area over the field with the card on it.
    Node* card = canvas->CreateChild("TapToStart");
    // The dim sheet covers the whole 540 x 960 canvas and is a touch target, so a tap counts
    // wherever the card has nothing of its own to press.
    auto* cardImage = card->AddComponent<engine::Image>("ui_white");
    cardImage->setSize({540, 960});
    cardImage->color = engine::Color(0.02f, 0.04f, 0.10f, 0.62f);
    cardImage->raycastTarget = true;
    auto* cardButton = card->AddComponent<engine::Button>();
    cardButton->size = {540, 960};
    // The card's content hangs under this button, so any other value would resize the whole card
    // at a press.
    cardButton->pressedScale = 1;
    Node* cardContent = card->CreateChild("PreMatchCard");
    auto* loading = cardContent->AddComponent<LoadingScreen>();
    // The match scene is already built around this card, so there is no loading to wait for.
    loading->LoadingDone = true;
    loading->Hud = hud;
    BuildMatchCard(cardContent, loading, true);
    Node* cardHint = cardContent->CreateChild("TapHint");
    cardHint->localPosition = {0, 76, 0};  // on the card under the chase, far from the move handle
    auto* hint = cardHint->AddComponent<engine::Text>("TAP TO START", 30);
    hint->bold = true;
    hint->outline = 3;
    AutoTween::Attach(cardHint, 0.94f, 1.06f, 0.08f);
    loading->OnEnable();  // fills the card now that it is wired
    // The power-ups for this match are chosen on the card and spent by the tap that starts it. The
    // list sits below the screen's centre, so a tap in the middle of the card still starts the match.
    PowerUpSelectLayout::Parts selection = PowerUpSelectLayout::Build(cardContent, {0, -112}, hud);
    // Shrunk to fit the lower part of the card, whose box reaches down to y -292 when it has room
    // for the power-ups.
    selection.panel->localScale = {0.7f, 0.7f, 1};
    cardButton->onClick = [loading] { loading->OnScreenTap(); };
}

}  // namespace runchase
