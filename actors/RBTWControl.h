#pragma once
// Running between the wickets. After a hit a run button is shown: a tap while the batsmen stand
// sends both running to the other end, a tap in the first half of a run sends them back (the run
// does not count). A run takes a fixed 0.7 s. Progress shows twice: two icons moving along a strip on
// the HUD (centred on x = 0, the striker's home end at negative x) and the two batsman figures
// running on the pitch. Owns the button, the icons, the figures and the run count; the ball decides
// a run-out from `isRunning` and `Runs` when the throw comes in.
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class Image;
}
class AnimationManager;

// The running control.
class RBTWControl : public engine::ComponentOf<RBTWControl> {
public:
    // Scene references and values.
    engine::Image* Batsman = nullptr;          // HUD icon of the striker
    engine::Image* Runner = nullptr;           // HUD icon of the non-striker
    engine::Image* RunStatusButton = nullptr;  // face of the run button (its object has the Button)
    std::string TakeRun = "rbtw_take_run";     // button faces
    std::string CancelRun = "rbtw_cancel_run";
    float pitchLength = 300;                      // HUD strip between the two icon ends
    AnimationManager* RBTW_RunFront = nullptr;    // running towards the camera
    AnimationManager* RBTW_RunBack = nullptr;     // running away from it
    AnimationManager* RBTW_ReachFront = nullptr;  // arriving facing the camera
    AnimationManager* RBTW_ReachBack = nullptr;   // arriving facing away
    AnimationManager* RunnerStand = nullptr;      // non-striker at the bowler's end
    engine::Vec3 groundStrikerPosStart;           // striker when the first run starts
    engine::Vec3 groundStrikerPosL;               // striker's path: near end
    engine::Vec3 groundRunnerPosL;                // striker's path: far end
    engine::Vec3 groundStrikerPosR;               // non-striker's path: near end
    engine::Vec3 groundRunnerPosR;                // non-striker's path: far end
    float ReachAnimOffset = 100;                  // a figure arriving facing the camera stands this much lower

    bool isTakingRun = false;
    bool isGoingBack = false;
    float runningTime = 0.7f;  // one run, seconds
    float speed = 0;           // icon step per tick, signed (+ while the striker's icon leaves home)
    int runCount = 0;
    engine::Vec3 hudStrikerPos, hudRunnerPos;            // home positions of the icons
    AnimationManager* StrikerAnim = nullptr;             // drawing the striker now
    AnimationManager* RunnerAnim = nullptr;              // drawing the non-striker now
    engine::Vec2 groundSpeedStriker, groundSpeedRunner;  // figure steps per tick, signed like speed

    int Runs() const { return runCount; }
    bool isRunning() const { return isTakingRun || isGoingBack; }

    // The run button: take a run, or go back in the first half of one.
    void OnRunState();
    // Freezes both batsmen where they are and hides the button.
    void StopRBTW();
    // After every ball: no runs, everyone home, the panel hidden.
    void Reset();

    void Start() override;

private:
    enum class End { None, Far, Home };

    void Create();
    void ComputeSpeeds();
    void ShowButton(bool shown);
    void SetFace(const std::string& face);
    void DisableShotAnim();
    // One tick of icons and figures, `dir` +1 along the run, -1 back; returns the end reached.
    End Advance(int dir, bool checkMiddle);
    void Arrive(End end, bool completesRun);
    engine::Sequence RunForRun();
    engine::Sequence RunForLife();

    bool created_ = false;
};
