/*
 * Reads the scene's layout values and builds what stands on the match field: umpire, bowler,
 * runners, fielders, stumps, pitch marker, batsman, keeper and ball. The builders make the nodes,
 * hang flip-books or pictures on them and hand back the manager or node for BuildGameScene to pass
 * on. Where a figure's size depends on its distance, it comes from the controller's depth scale at
 * the y where the figure stands. RunUpPaths has to come after Bowler and Ball, as it joins the
 * bowler's marks to the ball's release points.
 */
#include <string>
#include <utility>

#include "actors/AnimationManager.h"
#include "actors/BowlerManager.h"
#include "actors/ContactStar.h"
#include "actors/Fielder.h"
#include "actors/FielderActionAnim.h"
#include "actors/FielderManager.h"
#include "actors/FieldingAttribute.h"
#include "actors/FlipBook.h"
#include "actors/KeeperManager.h"
#include "engine/platform/DataFile.h"
#include "engine/scene/Button.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "match/BallDynamics.h"
#include "match/BatsmanManager.h"
#include "match/GamePlayController.h"
#include "match/PitchPoint.h"
#include "match/TrailNode.h"
#include "match/UmpireManager.h"
#include "match/WicketManager.h"
#include "scenes/FlipBooks.h"
#include "scenes/MatchActors.h"
#include "scenes/RunUpPath.h"

namespace runchase {

namespace {

using engine::Node;
using engine::Vec2;
using engine::Vec3;

// Pseudo-3D scale of a figure standing at field depth y.
float Depth(const GamePlayController& ctrl, float y) { return ctrl.DepthScale(y); }

// These names end the flip-books' names, and their order is the index into a fielder's idle list
// and his four action lists, so one index means one direction in all five. Changing the order here
// shifts them all together.
const char* kDirections[FieldingAttribute::kDirectionCount] = {
    "BACK",          "FRONT", "LEFT", "LEFT_DOWN", "LEFT_UP", "SLIGHT_BACK", "SLIGHT_FRONT", "SLIGHT_LEFT_DOWN",
    "SLIGHT_LEFT_UP"};

// One fielder: idle flip-books under his own object, the four action sets beside them.
Fielder* BuildFielder(Node* field, int index) {
    Node* node = field->CreateChild("Fielder" + std::to_string(index));
    auto* fielder = node->AddComponent<Fielder>();
    for (const char* d : kDirections)
        fielder->IdleAnimations.push_back(MatchActors::Book(node, std::string("field_idle_") + d));
    // The action sets are siblings of the fielder's node, not children, so they do not move or
    // hide with him. For index 3 and the kind "run", the node is Fielder3_run and its book for
    // LEFT is field_run_LEFT.
    auto actions = [&](const char* kind) {
        Node* set = field->CreateChild(std::string("Fielder") + std::to_string(index) + "_" + kind);
        auto* anim = set->AddComponent<FielderActionAnim>();
        for (const char* d : kDirections)
            anim->AnimationList.push_back(MatchActors::Book(set, std::string("field_") + kind + "_" + d));
        return anim;
    };
    fielder->RunAction = actions("run");
    fielder->CatchAction = actions("C");
    fielder->PickUpAction = actions("P");
    fielder->ThrowAction = actions("throw");
    return fielder;
}

// Each run-up with the mark it starts from (the stand is where the round-the-wicket fast bowler stands).
std::pair<AnimationManager*, Vec2> RunUpMark(const BowlerManager& b, int i) {
    // Entry 0 is the stand and entries 1 to 4 are the run-ups in the order of kRunUpBooks, so i
    // must be 0 to 4. The table is made afresh from the bowler's fields at each call, which is why
    // his books and marks must be set first.
    const std::pair<AnimationManager*, Vec2> marks[] = {{b.BowlerStand, b.FastPos_RR},
                                                        {b.FastBowler_RO, b.FastPos_RO},
                                                        {b.FastBowler_RR, b.FastPos_RR},
                                                        {b.OffSpinBowler_RO, b.OffSpinPos_RO},
                                                        {b.OffSpinBowler_RR, b.OffSpinPos_RR}};
    return marks[i];
}

}  // namespace

void MatchLayout::Load(const engine::DataFile& f) {
    auto field = [&](const char* key) { return f[key].Point(-2000, 2000); };
    auto canvas = [&](const char* key) { return f[key].Point(-1000, 1000); };
    batsmanRoot = field("BatsmanRoot");
    stumpsStriker = field("StumpsStriker");
    stumpsNonStriker = field("StumpsNonStriker");
    umpire = field("Umpire");
    keeper = field("Keeper");
    runnerStart = field("RunnerStrikerStart");
    strikerNear = field("RunnerStrikerNear");
    strikerFar = field("RunnerStrikerFar");
    nonStrikerNear = field("RunnerNonStrikerNear");
    nonStrikerFar = field("RunnerNonStrikerFar");
    // At least one fielder and no more than FieldingAttribute allows; the same count later sets
    // the number of fielders built and of dots on the mini-map.
    fielderCount = f["FielderCount"].Integer(1, int(FieldingAttribute::kMaxFielders));
    shotTypeButton = canvas("ShotTypeButton");
    moveHandle = canvas("MoveHandle");
    runPanel = canvas("RunPanel");
    runStripLength = f["RunStripLength"].Float(10, 540);
    ballResult = canvas("BallResult");
    miniMap = canvas("MiniMap");
    miniMapSize = f["MiniMapSize"].Point(10, 540);
}

// Replaces the node's position and scale, with z at 0, and returns the same node so that a call
// can wrap CreateChild.
Node* MatchActors::Place(Node* node, Vec2 at, float scale) {
    node->localPosition = {at.x, at.y, 0};
    node->localScale = {scale, scale, 1};
    return node;
}

// The one name both looks up the frames and is given to the flip-book.
AnimationManager* MatchActors::Book(Node* parent, const std::string& name, Vec2 at) {
    return BuildFlipBook(parent, name, FlipBookFrames(name), at);
}

Node* MatchActors::ImageNode(Node* parent, const std::string& name, const std::string& picture, Vec2 at) {
    Node* n = parent->CreateChild(name);
    n->AddComponent<engine::Image>(picture);
    n->localPosition = {at.x, at.y, 0};
    return n;
}

engine::Button* MatchActors::ButtonNode(Node* parent, const std::string& name, const std::string& picture, Vec2 at,
                                        Vec2 size) {
    Node* n = ImageNode(parent, name, picture, at);
    auto* b = n->AddComponent<engine::Button>();
    b->size = size;
    return b;
}

// Both books hang under one scaled node, so standing and signalling share the umpire's place and
// size.
UmpireManager* MatchActors::Umpire(Node* field, const GamePlayController& ctrl, Vec2 at) {
    Node* node = Place(field->CreateChild("Umpire"), at, Depth(ctrl, at.y));
    auto* umpire = node->AddComponent<UmpireManager>();
    umpire->UmPireStand = Book(node, "ump_stand");
    umpire->UmPireSignalOut = Book(node, "ump_out");
    return umpire;
}

BowlerManager* MatchActors::Bowler(Node* field, const GamePlayController& ctrl) {
    // This node stays unscaled, unlike the umpire's: the stand and the run-ups have their own
    // marks, so each book gets its own place and scale below.
    Node* node = field->CreateChild("Bowler");
    auto* bowler = node->AddComponent<BowlerManager>();
    // The marks must be read before the loop below puts the books on them.
    bowler->LoadSceneData();
    bowler->BowlerStand = Book(node, "bowl_stand");
    bowler->FastBowler_RO = Book(node, kRunUpBooks[0]);
    bowler->FastBowler_RR = Book(node, kRunUpBooks[1]);
    bowler->OffSpinBowler_RO = Book(node, kRunUpBooks[2]);
    bowler->OffSpinBowler_RR = Book(node, kRunUpBooks[3]);
    // Each run-up starts where its bowler stands; the frames carry him in to the crease.
    for (int i = 0; i < 5; ++i) {
        // The stand and FastBowler_RR share the mark FastPos_RR, so they get the same place and
        // scale.
        const auto [anim, at] = RunUpMark(*bowler, i);
        Place(anim->node(), at, Depth(ctrl, at.y));
    }
    return bowler;
}

// The books hang under an unscaled node at the field's origin, so their positions are in field
// units. Only the stand gets a place here; RunningControl later receives all five books along with
// the ground positions.
RunnerBooks MatchActors::Runners(Node* field, Vec2 nonStrikerStands) {
    Node* runners = field->CreateChild("Runners");
    RunnerBooks b;
    b.runFront = Book(runners, "run_front");
    b.runBack = Book(runners, "run_back");
    b.reachFront = Book(runners, "reach_front");
    b.reachBack = Book(runners, "reach_back");
    b.stand = Book(runners, "runner_stand", nonStrikerStands);
    return b;
}

FielderManager* MatchActors::Fielders(Node* field, int count) {
    Node* node = field->CreateChild("Fielders");
    node->AddComponent<FieldingAttribute>()->LoadSceneData();
    auto* fielders = node->AddComponent<FielderManager>();
    fielders->LoadSceneValues(engine::DataFile::Load("match/fielding.json"));
    // The fielders' nodes go under the field, not under the manager's node, and a fielder's index
    // in AllFielders is the number in his node's name.
    for (int i = 0; i < count; ++i) fielders->AllFielders.push_back(BuildFielder(field, i));
    return fielders;
}

// The non-striker's node comes already placed and scaled by the caller, while the striker's is
// made here with its own depth scale. The idle and break books share the striker's node, so one
// can take over from the other on the same spot.
WicketManager* MatchActors::Wickets(Node* field, Node* nonStriker, Vec2 strikerAt, const GamePlayController& ctrl) {
    auto* wickets = field->CreateChild("Wickets")->AddComponent<WicketManager>();
    wickets->WicketIdleNonStrike = Book(nonStriker, "stumps_idle_nonstrike");
    Node* striker = Place(field->CreateChild("StumpsStriker"), strikerAt, Depth(ctrl, strikerAt.y));
    wickets->WicketIdleStrike = Book(striker, "stumps_idle_strike");
    wickets->WicketBreakStrike = Book(striker, "stumps_break_strike");
    wickets->LoadSceneValues(engine::DataFile::Load("match/wickets.json"));
    return wickets;
}

Node* MatchActors::PitchMarker(Node* field) {
    Node* marker = field->CreateChild("PitchPoint");
    auto* pitch = marker->AddComponent<PitchPoint>();
    for (int i = 0; i < PitchPoint::INDICATOR_COUNT; ++i) {
        Node* swing = ImageNode(marker, "Swing" + std::to_string(i), "indicator_swing_" + std::to_string(i));
        Node* spin = ImageNode(marker, "Spin" + std::to_string(i), "indicator_spin_" + std::to_string(i));
        // Each indicator is hidden on its own as well as through the marker below, so showing the
        // marker alone brings up none of them.
        swing->SetActive(false);
        spin->SetActive(false);
        pitch->SwingIndecators[size_t(i)] = swing->GetComponent<engine::Image>();
        pitch->SpinIndecators[size_t(i)] = spin->GetComponent<engine::Image>();
    }
    marker->SetActive(false);
    return marker;
}

BatsmanManager* MatchActors::Batsman(Node* field, Vec2 at) {
    Node* node = Place(field->CreateChild("Batsman"), at);
    auto* batsman = node->AddComponent<BatsmanManager>();
    // Nineteen books fill three arrays: 0 to 7 are the normal shots, 8 to 15 the lofted ones and
    // 16 to 18 the defensive ones. Book 10, for example, becomes LoftedShots[2] and book 17
    // DefenseShots[1].
    for (int i = 0; i < 19; ++i) {
        AnimationManager* shot = Book(node, "bat_shot_" + std::to_string(i));
        if (i < 8) batsman->NormalShots[i] = shot;
        else if (i < 16) batsman->LoftedShots[i - 8] = shot;
        else batsman->DefenseShots[i - 16] = shot;
    }
    batsman->PlayerStand = Book(node, "bat_stand");
    batsman->GettingReady = Book(node, "bat_ready");
    batsman->Stance = Book(node, "bat_stance");
    // BuildGameScene finds this node by its name and passes it to BattingControls, so the name
    // must be the same in both places.
    node->CreateChild("Arrows");  // the swipe arrows, in the batsman's space
    return batsman;
}

KeeperManager* MatchActors::Keeper(Node* field, const GamePlayController& ctrl, Vec2 at) {
    Node* node = Place(field->CreateChild("Keeper"), at, Depth(ctrl, at.y));
    auto* keeper = node->AddComponent<KeeperManager>();
    // The four books share the keeper's placed and scaled node, so changing from one to another
    // does not shift him.
    keeper->KeeperIdle = Book(node, "keep_idle");
    keeper->KeeperSit = Book(node, "keep_sit");
    keeper->KeeperKeepNormal = Book(node, "keep_normal");
    keeper->KeeperKeepJump = Book(node, "keep_jump");
    return keeper;
}

BallDynamics* MatchActors::Ball(Node* field, Node* marker) {
    Node* node = field->CreateChild("Ball");
    auto* ball = node->AddComponent<BallDynamics>();
    // The shadow is made before the ball's picture so that it is drawn beneath it.
    ball->Shadow = ImageNode(node, "Shadow", "ball_shadow");
    ball->Ball = ImageNode(node, "BallImage", "ball");
    ball->pitchPoint = marker;
    // The flash and the trail template hang under the field, so they do not move with the ball's
    // node, and both start hidden.
    ball->CollissionEffect = ImageNode(field, "ContactFlash", "contact_flash");
    ball->CollissionEffect->AddComponent<ContactStar>();
    ball->CollissionEffect->SetActive(false);
    Node* trail = ImageNode(field, "TrailTemplate", "trail_dot");
    trail->AddComponent<TrailNode>();
    trail->SetActive(false);
    ball->pf_trail = trail;
    ball->LoadSceneData();
    return ball;
}

void MatchActors::RunUpPaths(BowlerManager* bowler, const BallDynamics& ball, const GamePlayController& ctrl) {
    // In the order of kRunUpBooks: the two fast run-ups, then the two off-spin ones.
    const int releaseFrames[4] = {15, 15, 11, 11};
    for (int i = 0; i < 4; ++i) {
        auto* path = bowler->node()->AddComponent<RunUpPath>();
        // The + 1 skips the stand, which has no path: i = 2 gives entry 3, OffSpinBowler_RO.
        const auto [anim, mark] = RunUpMark(*bowler, i + 1);
        path->anim = anim;
        path->from = mark;
        // Only the y of the first release point for this kind of bowling is used: a release at y
        // 400 would end the path at 420, with x still that of the mark.
        const Vec3 release = i < 2 ? ball.BowlingPosFast[0] : ball.BowlingPosOffSpin[0];
        // The bowler lands beside the ball's release point, on his side of the stumps.
        path->to = {path->from.x, release.y + 20};
        path->releaseFrame = releaseFrames[i];
        path->scaleFactor100p = ctrl.ScaleFactor100p;
    }
}

}  // namespace runchase
