#include "scenes/GameScene.h"

#include <string>
#include <vector>

#include "actors/AnimationManager.h"
#include "actors/BallResult.h"
#include "actors/BowlerManager.h"
#include "actors/ContactStar.h"
#include "actors/FielderActionAnim.h"
#include "actors/Fielder.h"
#include "actors/FielderManager.h"
#include "actors/FieldingAttribute.h"
#include "actors/FlipBook.h"
#include "actors/KeeperManager.h"
#include "actors/MatchActorEvents.h"
#include "actors/MiniGround.h"
#include "actors/NextBallInfo.h"
#include "actors/RBTWControl.h"
#include "app/audio/SoundHelper.h"
#include "app/flow/LoadingScreen.h"
#include "app/flow/MatchAppLink.h"
#include "app/flow/QuickMatch.h"
#include "app/flow/ReplayRecorder.h"
#include "app/flow/RootGameController.h"
#include "app/ui/AutoTween.h"
#include "art/TeamLogos.h"
#include "app/screens/HUDManager.h"
#include "app/screens/InstantReplay.h"
#include "app/screens/MatchHudLayout.h"
#include "app/screens/PauseScreen.h"
#include "app/screens/PowerUpSelectLayout.h"
#include "app/ui/ParticleEffect.h"
#include "engine/Game.h"
#include "engine/scene/Button.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "match/BallDynamics.h"
#include "match/BattingControl.h"
#include "match/GamePlayController.h"
#include "match/MatchSceneData.h"
#include "match/MovementControl.h"
#include "match/PitchPoint.h"
#include "match/SwipeControl.h"
#include "match/TrailNode.h"
#include "match/UmpireManager.h"
#include "match/WicketManager.h"
#include "progression/ChallengeManager.h"
#include "scenes/FlipBooks.h"
#include "scenes/MatchCard.h"
#include "scenes/MatchSceneEvents.h"
#include "scenes/ReplayOverlay.h"
#include "scenes/RunUpPath.h"

namespace runchase {

namespace {

using engine::Node;
using engine::Vec2;
using engine::Vec3;

// Scene values of data/match/scene.json with their defaults.
struct Layout {
    Vec2 batsmanRoot{-22, -12}, stumpsStriker{0, -60}, stumpsNonStriker{0, 440}, umpire{-55, 500}, keeper{70, -180};
    Vec2 runnerStart{-22, -12}, strikerNear{-45, -40}, strikerFar{-45, 430}, nonStrikerNear{65, -40}, nonStrikerFar{65, 430};
    int fielderCount = 9;
    Vec2 shotTypeButton{205, -300}, moveHandle{0, -395}, runPanel{0, -300}, ballResult{0, 120}, miniMap{-205, -300};
    Vec2 miniMapSize{110, 110};
    float runStripLength = 300;

    void Load() {
        const nlohmann::json j = MatchSceneData::Load("scene.json");
        auto read = [&](const char* key, auto& v) { MatchSceneData::Read(j, key, v); };
        read("BatsmanRoot", batsmanRoot);
        read("StumpsStriker", stumpsStriker);
        read("StumpsNonStriker", stumpsNonStriker);
        read("Umpire", umpire);
        read("Keeper", keeper);
        read("RunnerStrikerStart", runnerStart);
        read("RunnerStrikerNear", strikerNear);
        read("RunnerStrikerFar", strikerFar);
        read("RunnerNonStrikerNear", nonStrikerNear);
        read("RunnerNonStrikerFar", nonStrikerFar);
        float count = float(fielderCount);
        read("FielderCount", count);
        fielderCount = int(count);
        read("ShotTypeButton", shotTypeButton);
        read("MoveHandle", moveHandle);
        read("RunPanel", runPanel);
        read("RunStripLength", runStripLength);
        read("BallResult", ballResult);
        read("MiniMap", miniMap);
        read("MiniMapSize", miniMapSize);
    }
};

// Ribbons in each column of the boundary burst.
constexpr int kRibbonsPerColumn = 18;

// Pseudo-3D scale of a figure standing at field depth y.
float Depth(const GamePlayController* ctrl, float y) { return ctrl->DepthScale(y); }

Node* Place(Node* node, Vec2 at, float scale = 1) {
    node->localPosition = {at.x, at.y, 0};
    node->localScale = {scale, scale, 1};
    return node;
}

AnimationManager* Book(Node* parent, const std::string& name, Vec2 at = {}) {
    return BuildFlipBook(parent, name, FlipBookFrames(name), at);
}

Node* ImageNode(Node* parent, const std::string& name, const std::string& picture, Vec2 at = {}) {
    Node* n = parent->CreateChild(name);
    n->AddComponent<engine::Image>(picture);
    n->localPosition = {at.x, at.y, 0};
    return n;
}

engine::Button* ButtonNode(Node* parent, const std::string& name, const std::string& picture, Vec2 at, Vec2 size) {
    Node* n = ImageNode(parent, name, picture, at);
    auto* b = n->AddComponent<engine::Button>();
    b->size = size;
    return b;
}

const char* kDirections[FieldingAttribute::kDirectionCount] = {"BACK",         "FRONT",         "LEFT",
                                                               "LEFT_DOWN",    "LEFT_UP",       "SLIGHT_BACK",
                                                               "SLIGHT_FRONT", "SLIGHT_LEFT_DOWN", "SLIGHT_LEFT_UP"};

// One fielder: idle flip-books under his own object, the four action sets beside them.
Fielder* BuildFielder(Node* field, int index) {
    Node* node = field->CreateChild("Fielder" + std::to_string(index));
    auto* fielder = node->AddComponent<Fielder>();
    for (const char* d : kDirections) fielder->IdleAnimations.push_back(Book(node, std::string("field_idle_") + d));
    auto actions = [&](const char* kind) {
        Node* set = field->CreateChild(std::string("Fielder") + std::to_string(index) + "_" + kind);
        auto* anim = set->AddComponent<FielderActionAnim>();
        for (const char* d : kDirections) anim->AnimationList.push_back(Book(set, std::string("field_") + kind + "_" + d));
        return anim;
    };
    fielder->RunAction = actions("run");
    fielder->CatchAction = actions("C");
    fielder->PickUpAction = actions("P");
    fielder->ThrowAction = actions("throw");
    return fielder;
}

}  // namespace

void BuildGameScene(Node* root) {
    // Straight from the command line the next quick challenge starts here; from the menus the
    // challenge is already chosen.
    QuickMatch* quick = QuickMatch::GetInstance();
    if (quick->direct) {
        quick->StartChallenge();
        // Without the menus no team list has registered the logos the card and the footer show.
        const ChallengeDataBundle c = ChallengeManager::GetInstance()->CurrentChallenge();
        for (TEAM_IDS team : {c.battingTeamId, c.bowlingTeamId})
            if (TeamData::GetLogo(team).empty()) TeamData::SetLogoRef(team, TeamLogos::PictureName(team));
    } else {
        RootGameController::GetController()->OnMatchStarted();
    }
    // A replay of the match starts here (or, playing one back, the match goes on from its start).
    ReplayRecorder::GetInstance()->BeginMatch(quick->direct ? quick->matchesPlayed + 1
                                                            : RootGameController::GetController()->matchesPlayed);
    Layout L;
    L.Load();

    auto* ctrl = root->AddComponent<GamePlayController>();
    ctrl->LoadSceneData();
    ctrl->onLeaveMatch = [quick] {
        ReplayRecorder::GetInstance()->EndMatch(true);
        if (quick->direct) quick->LeaveMatch();
        else RootGameController::GetController()->LeaveMatch();
    };
    root->AddComponent<MatchAppLink>()->Install(ctrl);
    // Before every figure: each tick it records the field as the last tick and frame left it.
    auto* replay = root->AddComponent<InstantReplay>();

    // ---- the field: everything below moves and zooms with it --------------------------------------
    Node* field = root->CreateChild("FieldGround");
    field->AddComponent<engine::Image>("ground");
    ctrl->FieldGround = field;

    // Far end first: drawn behind what is nearer the camera.
    Node* nonStriker = Place(field->CreateChild("StumpsNonStriker"), L.stumpsNonStriker, Depth(ctrl, L.stumpsNonStriker.y));
    Node* umpireNode = Place(field->CreateChild("Umpire"), L.umpire, Depth(ctrl, L.umpire.y));
    auto* umpire = umpireNode->AddComponent<UmpireManager>();
    umpire->UmPireStand = Book(umpireNode, "ump_stand");
    umpire->UmPireSignalOut = Book(umpireNode, "ump_out");
    ctrl->Umpire = umpire;

    Node* bowlerNode = field->CreateChild("Bowler");
    auto* bowler = bowlerNode->AddComponent<BowlerManager>();
    bowler->LoadSceneData();
    bowler->BowlerStand = Book(bowlerNode, "bowl_stand");
    bowler->FastBowler_RO = Book(bowlerNode, "bowl_fast_ro");
    bowler->FastBowler_RR = Book(bowlerNode, "bowl_fast_rr");
    bowler->OffSpinBowler_RO = Book(bowlerNode, "bowl_spin_ro");
    bowler->OffSpinBowler_RR = Book(bowlerNode, "bowl_spin_rr");
    // Each run-up starts where its bowler stands; the frames carry him in to the crease.
    const std::pair<AnimationManager*, Vec2> runUps[] = {{bowler->BowlerStand, bowler->FastPos_RR},
                                                         {bowler->FastBowler_RO, bowler->FastPos_RO},
                                                         {bowler->FastBowler_RR, bowler->FastPos_RR},
                                                         {bowler->OffSpinBowler_RO, bowler->OffSpinPos_RO},
                                                         {bowler->OffSpinBowler_RR, bowler->OffSpinPos_RR}};
    for (const auto& [anim, at] : runUps) Place(anim->node(), at, Depth(ctrl, at.y));
    ctrl->Bowler = bowler;

    // The running batsmen, then the fielders (before the ball, so that a fielder's tick comes first).
    Node* runners = field->CreateChild("Runners");
    AnimationManager* runFront = Book(runners, "run_front");
    AnimationManager* runBack = Book(runners, "run_back");
    AnimationManager* reachFront = Book(runners, "reach_front");
    AnimationManager* reachBack = Book(runners, "reach_back");
    AnimationManager* runnerStand = Book(runners, "runner_stand", L.nonStrikerFar);

    Node* fieldersNode = field->CreateChild("Fielders");
    fieldersNode->AddComponent<FieldingAttribute>()->LoadSceneData();
    auto* fielders = fieldersNode->AddComponent<FielderManager>();
    MatchSceneData::Read(MatchSceneData::Load("fielding.json"), "FielderRunSpeed", fielders->FielderRunSpeed);
    for (int i = 0; i < L.fielderCount; ++i) fielders->AllFielders.push_back(BuildFielder(field, i));
    ctrl->Fielders = fielders;

    Node* wicketsNode = field->CreateChild("Wickets");
    auto* wickets = wicketsNode->AddComponent<WicketManager>();
    wickets->WicketIdleNonStrike = Book(nonStriker, "stumps_idle_nonstrike");
    Node* striker = Place(field->CreateChild("StumpsStriker"), L.stumpsStriker, Depth(ctrl, L.stumpsStriker.y));
    wickets->WicketIdleStrike = Book(striker, "stumps_idle_strike");
    wickets->WicketBreakStrike = Book(striker, "stumps_break_strike");
    wickets->LoadSceneValues(MatchSceneData::Load("wickets.json"));
    ctrl->Wickets = wickets;

    // The pitch marker with its ten indicators.
    Node* marker = field->CreateChild("PitchPoint");
    auto* pitch = marker->AddComponent<PitchPoint>();
    for (int i = 0; i < PitchPoint::INDICATOR_COUNT; ++i) {
        Node* swing = ImageNode(marker, "Swing" + std::to_string(i), "indicator_swing_" + std::to_string(i));
        Node* spin = ImageNode(marker, "Spin" + std::to_string(i), "indicator_spin_" + std::to_string(i));
        swing->SetActive(false);
        spin->SetActive(false);
        pitch->SwingIndecators[size_t(i)] = swing->GetComponent<engine::Image>();
        pitch->SpinIndecators[size_t(i)] = spin->GetComponent<engine::Image>();
    }
    marker->SetActive(false);

    // The striker.
    Node* batsmanNode = Place(field->CreateChild("Batsman"), L.batsmanRoot);
    auto* batsman = batsmanNode->AddComponent<BatsmanManager>();
    for (int i = 0; i < 19; ++i) {
        AnimationManager* shot = Book(batsmanNode, "bat_shot_" + std::to_string(i));
        if (i < 8) batsman->NormalShots[i] = shot;
        else if (i < 16) batsman->LoftedShots[i - 8] = shot;
        else batsman->DefenseShots[i - 16] = shot;
    }
    batsman->PlayerStand = Book(batsmanNode, "bat_stand");
    batsman->GettingReady = Book(batsmanNode, "bat_ready");
    batsman->Stance = Book(batsmanNode, "bat_stance");
    ctrl->Batsman = batsman;

    // Swipe arrows, in the batsman's space.
    Node* arrows = batsmanNode->CreateChild("Arrows");
    auto arrow = [&](const char* name, const char* picture) {
        Node* n = ImageNode(arrows, name, picture);
        n->SetActive(false);
        return n->GetComponent<engine::Image>();
    };

    // The wicket-keeper, nearest the camera.
    Node* keeperNode = Place(field->CreateChild("Keeper"), L.keeper, Depth(ctrl, L.keeper.y));
    auto* keeper = keeperNode->AddComponent<KeeperManager>();
    keeper->KeeperIdle = Book(keeperNode, "keep_idle");
    keeper->KeeperSit = Book(keeperNode, "keep_sit");
    keeper->KeeperKeepNormal = Book(keeperNode, "keep_normal");
    keeper->KeeperKeepJump = Book(keeperNode, "keep_jump");
    ctrl->Keeper = keeper;

    // The ball, its shadow, the contact flash and the trail template.
    Node* ballNode = field->CreateChild("Ball");
    auto* ball = ballNode->AddComponent<BallDynamics>();
    ball->Shadow = ImageNode(ballNode, "Shadow", "ball_shadow");
    ball->Ball = ImageNode(ballNode, "BallImage", "ball");
    ball->pitchPoint = marker;
    ball->CollissionEffect = ImageNode(field, "ContactFlash", "contact_flash");
    ball->CollissionEffect->AddComponent<ContactStar>();
    ball->CollissionEffect->SetActive(false);
    Node* trail = ImageNode(field, "TrailTemplate", "trail_dot");
    trail->AddComponent<TrailNode>();
    trail->SetActive(false);
    ball->pf_trail = trail;
    ball->LoadSceneData();
    ctrl->Ball = ball;

    // Run-ups carry the bowler from his mark to the crease.
    const std::pair<AnimationManager*, int> releases[] = {{bowler->FastBowler_RO, 15}, {bowler->FastBowler_RR, 15},
                                                          {bowler->OffSpinBowler_RO, 11}, {bowler->OffSpinBowler_RR, 11}};
    for (int i = 0; i < 4; ++i) {
        auto* path = bowlerNode->AddComponent<RunUpPath>();
        path->anim = releases[i].first;
        path->from = runUps[i + 1].second;
        const Vec3 release = i < 2 ? ball->BowlingPosFast[0] : ball->BowlingPosOffSpin[0];
        // The bowler lands beside the ball's release point, on his side of the stumps.
        path->to = {path->from.x, release.y + 20};
        path->releaseFrame = releases[i].second;
        path->scaleFactor100p = ctrl->ScaleFactor100p;
    }

    // ---- the canvas: controls and HUD ---------------------------------------------------------------
    Node* hudRoot = root->CreateChild("Canvas");

    Node* mapNode = Place(hudRoot->CreateChild("MiniMap"), L.miniMap);
    mapNode->AddComponent<engine::Image>("minimap")->setSize(L.miniMapSize);
    auto* map = mapNode->AddComponent<MiniGround>();
    map->MiniGroundSize = L.miniMapSize;
    for (int i = 0; i < L.fielderCount; ++i) map->FieldersPoint.push_back(ImageNode(mapNode, "Dot" + std::to_string(i), "minimap_dot"));
    fielders->HudMap = map;

    Node* battingNode = hudRoot->CreateChild("BattingControls");
    auto* batting = battingNode->AddComponent<BattingControl>();
    batting->ShotTypeButton = ButtonNode(battingNode, "ShotType", "shot_type_lofted", L.shotTypeButton, {110, 110});
    auto* swipe = battingNode->AddComponent<SwipeControl>();
    swipe->normalArrow = arrow("NormalArrow", "arrow_normal");
    swipe->loftedArrowShadow = arrow("LoftedShadow", "arrow_lofted_shadow");
    swipe->arrow_d0 = arrow("Arrow0", "arrow_d0");
    swipe->arrow_d45 = arrow("Arrow45", "arrow_d45");
    swipe->arrow_d90 = arrow("Arrow90", "arrow_d90");
    batting->SwipwBatting = swipe;
    // The move control on its own object: the next-ball panel shows and hides it.
    Node* track = Place(battingNode->CreateChild("MoveTrack"), L.moveHandle);
    Node* handle = ImageNode(track, "MoveHandle", "move_handle");
    handle->AddComponent<engine::DragHandle>()->size = {120, 110};
    auto* move = track->AddComponent<MovementControl>();
    move->MoveIndecator = handle->GetComponent<engine::Image>();
    batting->MoveBatsman = move;
    ctrl->BattingUI = batting;

    // The running control: its panel on the canvas, its figures on the field.
    Node* runPanel = Place(battingNode->CreateChild("RunPanel"), L.runPanel);
    auto* rbtw = runPanel->AddComponent<RBTWControl>();
    ImageNode(runPanel, "Strip", "rbtw_strip")->GetComponent<engine::Image>()->setSize({L.runStripLength + 70, 40});
    rbtw->Batsman = ImageNode(runPanel, "StrikerIcon", "rbtw_icon_striker", {-L.runStripLength / 2, 0})->GetComponent<engine::Image>();
    rbtw->Runner = ImageNode(runPanel, "RunnerIcon", "rbtw_icon_runner", {L.runStripLength / 2, 0})->GetComponent<engine::Image>();
    rbtw->pitchLength = L.runStripLength;
    engine::Button* runButton = ButtonNode(runPanel, "RunButton", "rbtw_take_run", {0, 95}, {150, 100});
    rbtw->RunStatusButton = runButton->node()->GetComponent<engine::Image>();
    rbtw->RBTW_RunFront = runFront;
    rbtw->RBTW_RunBack = runBack;
    rbtw->RBTW_ReachFront = reachFront;
    rbtw->RBTW_ReachBack = reachBack;
    rbtw->RunnerStand = runnerStand;
    rbtw->groundStrikerPosStart = Vec3(L.runnerStart);
    rbtw->groundStrikerPosL = Vec3(L.strikerNear);
    rbtw->groundRunnerPosL = Vec3(L.strikerFar);
    rbtw->groundStrikerPosR = Vec3(L.nonStrikerNear);
    rbtw->groundRunnerPosR = Vec3(L.nonStrikerFar);
    runPanel->SetActive(false);
    batting->Rbtw = runPanel;
    batting->ResetRbtw = [rbtw] { rbtw->Reset(); };
    ctrl->Rbtw = rbtw;

    // The ball result display.
    Node* resultNode = Place(hudRoot->CreateChild("BallResult"), L.ballResult);
    auto* result = resultNode->AddComponent<BallResult>();
    result->NormalBg = ImageNode(resultNode, "NormalBg", "result_bg_normal")->GetComponent<engine::Image>();
    result->BoundaryBg = ImageNode(resultNode, "BoundaryBg", "result_bg_boundary")->GetComponent<engine::Image>();
    result->ResIcon = ImageNode(resultNode, "ResIcon", "result_0")->GetComponent<engine::Image>();
    Node* distPanel = ImageNode(resultNode, "DistPanel", "ui_panel", {0, -110});
    distPanel->GetComponent<engine::Image>()->setSize({200, 56});
    distPanel->GetComponent<engine::Image>()->color = engine::Color(0.1f, 0.1f, 0.15f, 0.8f);
    Node* distText = distPanel->CreateChild("SixDist");
    result->SixDist = distText->AddComponent<engine::Text>("", 30);
    result->SixDist->bold = true;
    result->TimingResult = ImageNode(resultNode, "Timing", "timing_perfect", {0, 160})->GetComponent<engine::Image>();
    result->endBallCycle = [ctrl] { ctrl->EndBallCycle(); };

    // HUD, next-ball panel, popups and the pause menu.
    MatchHudLayout::Parts hud = MatchHudLayout::Build(hudRoot, ctrl);
    hud.hud->BallCycleFeedBack = result;
    hud.hud->MiniGroundManager = map;
    hud.hud->RunningPanel = runPanel;

    // The boundary's ribbon burst, over the HUD.
    ParticleEffect* celebration = ParticleEffect::Build(hudRoot, "Celebration", kRibbonsPerColumn);

    // The calls of the ball and the contact, answered by the actors.
    auto* sceneEvents = root->AddComponent<MatchSceneEvents>();
    sceneEvents->Celebration = celebration;
    auto* actorEvents = root->AddComponent<MatchActorEvents>();
    actorEvents->Next = sceneEvents;
    actorEvents->Install(ctrl);

    // The instant replay, over the field and the HUD (the pre-match card goes over it).
    BuildReplayOverlay(replay, hudRoot, resultNode, hud.pause ? hud.pause->node() : nullptr, ctrl, result);

    // The pre-match card: a full-screen tap area over the field with the card on it.
    Node* card = hudRoot->CreateChild("TapToStart");
    auto* cardImage = card->AddComponent<engine::Image>("ui_white");
    cardImage->setSize({540, 960});
    cardImage->color = engine::Color(0.02f, 0.04f, 0.10f, 0.62f);
    cardImage->raycastTarget = true;
    auto* cardButton = card->AddComponent<engine::Button>();
    cardButton->size = {540, 960};
    cardButton->pressedScale = 1;
    Node* cardContent = card->CreateChild("PreMatchCard");
    auto* loading = cardContent->AddComponent<LoadingScreen>();
    loading->LoadingDone = true;
    BuildMatchCard(cardContent, loading, true);
    Node* cardHint = cardContent->CreateChild("TapHint");
    cardHint->localPosition = {0, -330, 0};
    auto* hint = cardHint->AddComponent<engine::Text>("TAP TO START", 34);
    hint->bold = true;
    hint->outline = 3;
    AutoTween::Attach(cardHint, 0.94f, 1.06f, 0.08f);
    loading->OnEnable();  // fills the card now that it is wired
    // The power-ups for this match are chosen on the card and spent by the tap that starts it. The
    // list sits below the screen's centre, so a tap in the middle of the card still starts the match.
    PowerUpSelectLayout::Parts selection = PowerUpSelectLayout::Build(cardContent, {0, -112}, hud.hud);
    selection.panel->localScale = {0.7f, 0.7f, 1};
    cardButton->onClick = [loading] { loading->OnScreenTap(); };

    rbtw->Reset();  // the non-striker takes his place
}

}  // namespace runchase
