#pragma once
// The builders of the match scene, one per actor: each makes its actor's objects, flip-books and
// pictures under the node it is given and returns the actor, for BuildGameScene to hand to the
// match controller (and for tests, which build their match scenes with the same builders). Field
// builders place their figures in field units with the depth scale of the controller given; canvas
// builders lay out the 540 x 960 canvas (origin at the centre, y up).
#include <string>

#include "engine/core/Math.h"

namespace engine {
class Button;
class DataFile;
class Node;
}  // namespace engine
class AnimationManager;
class BallDynamics;
class BallResult;
class BatsmanManager;
class BattingControl;
class BowlerManager;
class FielderManager;
class GamePlayController;
class HUDManager;
class KeeperManager;
class MiniGround;
class RBTWControl;
class UmpireManager;
class WicketManager;

namespace runchase {

// Scene values of data/match/scene.json with their defaults.
struct MatchLayout {
    engine::Vec2 batsmanRoot{-22, -12}, stumpsStriker{0, -60}, stumpsNonStriker{0, 440}, umpire{-55, 500},
        keeper{70, -180};
    engine::Vec2 runnerStart{-22, -12}, strikerNear{-45, -40}, strikerFar{-45, 430}, nonStrikerNear{65, -40},
        nonStrikerFar{65, 430};
    int fielderCount = 9;
    engine::Vec2 shotTypeButton{205, -300}, moveHandle{0, -395}, runPanel{0, -300}, ballResult{0, 120},
        miniMap{-205, -300};
    engine::Vec2 miniMapSize{110, 110};
    float runStripLength = 300;

    // Field points within a few grounds' width; canvas points on or near the canvas. Every key is
    // required (engine::DataError otherwise).
    void Load(const engine::DataFile& f);
};

// The flip-books of the two running batsmen, under one object on the field.
struct RunnerBooks {
    AnimationManager *runFront = nullptr, *runBack = nullptr, *reachFront = nullptr, *reachBack = nullptr,
                     *stand = nullptr;
};

struct MatchActors {
    // The bowler's four run-ups: fast and off-spin, over and round the wicket.
    static constexpr const char* kRunUpBooks[4] = {"bowl_fast_ro", "bowl_fast_rr", "bowl_spin_ro", "bowl_spin_rr"};

    // Small parts: a node moved to `at` and scaled; the named flip-book of the art; a node showing a
    // picture; a button on such a node.
    static engine::Node* Place(engine::Node* node, engine::Vec2 at, float scale = 1);
    static AnimationManager* Book(engine::Node* parent, const std::string& name, engine::Vec2 at = {});
    static engine::Node* ImageNode(engine::Node* parent, const std::string& name, const std::string& picture,
                                   engine::Vec2 at = {});
    static engine::Button* ButtonNode(engine::Node* parent, const std::string& name, const std::string& picture,
                                      engine::Vec2 at, engine::Vec2 size);

    // ---- the field ----------------------------------------------------------------------------------
    static UmpireManager* Umpire(engine::Node* field, const GamePlayController& ctrl, engine::Vec2 at);
    // The bowler with his stand and four run-ups, each placed where its bowler stands (scene data
    // from data/match/bowler.json).
    static BowlerManager* Bowler(engine::Node* field, const GamePlayController& ctrl);
    static RunnerBooks Runners(engine::Node* field, engine::Vec2 nonStrikerStands);
    // The fielders' manager with `count` fielders and their field sets (data/match/fielding.json).
    static FielderManager* Fielders(engine::Node* field, int count);
    // The stumps: the non-striker's under `nonStriker`, the striker's at `strikerAt`
    // (data/match/wickets.json).
    static WicketManager* Wickets(engine::Node* field, engine::Node* nonStriker, engine::Vec2 strikerAt,
                                  const GamePlayController& ctrl);
    // The pitch marker with its swing and spin indicators, hidden; returns its object.
    static engine::Node* PitchMarker(engine::Node* field);
    // The striker with his shots, stand and stance, and an "Arrows" object for the swipe arrows.
    static BatsmanManager* Batsman(engine::Node* field, engine::Vec2 at);
    static KeeperManager* Keeper(engine::Node* field, const GamePlayController& ctrl, engine::Vec2 at);
    // The ball with its shadow, the contact flash and the trail template (data/match/ball.json).
    static BallDynamics* Ball(engine::Node* field, engine::Node* marker);
    // The paths that carry the bowler's run-ups from his mark to the ball's release.
    static void RunUpPaths(BowlerManager* bowler, const BallDynamics& ball, const GamePlayController& ctrl);

    // ---- the canvas ---------------------------------------------------------------------------------
    static MiniGround* MiniMap(engine::Node* canvas, const MatchLayout& L);
    // The shot-type button, the swipe (its arrows under `arrows`) and the move control.
    static BattingControl* BattingControls(engine::Node* canvas, engine::Node* arrows, const MatchLayout& L);
    // The running control: its panel among the batting controls, hidden; its figures the runners'.
    static RBTWControl* RunningControl(BattingControl* batting, const RunnerBooks& runners, const MatchLayout& L);
    static BallResult* BallResultDisplay(engine::Node* canvas, const MatchLayout& L);
    // The pre-match card over the field: the two sides, the chase, the power-ups to choose for the
    // match (booked on `hud`), and a tap anywhere that starts the first ball.
    static void StartCard(engine::Node* canvas, HUDManager* hud);
};

}  // namespace runchase
