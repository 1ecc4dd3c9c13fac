#pragma once
// The single controller of the match scene: the scene values and shared types the ball flight and
// the bat contact read (field lines, the depth scale, the boundary ellipse, the pause flag, the out
// types), the timing classes of a contact and the hit of the struck ball, the bat contact test, the
// ball cycle and the match's actors. The game around the match is reached through `collaborators`
// (neutral until the app fills it in).
#include "actors/BallResult.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "match/BatsmanManager.h"
#include "match/MatchCollaborators.h"

namespace engine {
class DataFile;
class Node;
}  // namespace engine
class BallDynamics;
class BowlerManager;
class NextBallInfo;
class BattingControl;
class WicketManager;
class UmpireManager;
class FielderManager;
class KeeperManager;
class RBTWControl;

// The match controller: scene values, pause, boundary and contact rules.
class GamePlayController : public engine::Component {
public:
    // How a ball ended for the batsman.
    using OUT_TYPE = ::BallOutType;

    // A timing class with its effect on the struck ball.
    struct HitTiming {
        BallResult::HIT_TIMING timing = BallResult::HIT_TIMING::PERFECT;
        float elevationFactor = 1;
        float speedFactor = 1;
        float powerFactor = 1;
    };

    // The struck ball as the contact hands it to the ball flight.
    struct ContactHit {
        BallResult::HIT_TIMING timing = BallResult::HIT_TIMING::PERFECT;
        float elevation = 0;
        float speed = 0;
        float direction = 0;
    };

    GamePlayController();
    ~GamePlayController() override;

    // Scene values (field units; y grows up the screen towards the bowler).
    float ScaleFactor100p = 0.0227f;  // shrink per 100 units of depth
    float StrikerWicketPos = -60;     // striker's stumps line
    float StrikerBatPos = 0;          // bat line: centre of the contact window
    float WicketKeeperPos = -160;     // wicket-keeper line
    engine::Vec3 InitialGroundPos{0, -330, 0};
    engine::Vec3 InitialGroundScale{1.4f, 1.4f, 1};
    engine::Vec2 GroundOrigin{0, 100};    // boundary ellipse: centre (x, 2 * y)
    engine::Vec2 GroundSize{1250, 1300};  // boundary ellipse: semi-axes
    // The striker's stumps as the ball meets them when the scene has no WicketManager (from
    // wickets.json in LoadSceneData).
    engine::Rect StumpsRect{5, -75, 40, 105};

    // Scene references.
    BatsmanManager* Batsman = nullptr;
    BallDynamics* Ball = nullptr;
    BattingControl* BattingUI = nullptr;  // batting controls: shot type, swipe, move, running control
    WicketManager* Wickets = nullptr;     // stumps
    UmpireManager* Umpire = nullptr;      // umpire
    engine::Node* FieldGround = nullptr;  // the field picture: parent of trail nodes, the camera
    engine::Node* PauseButton = nullptr;
    BowlerManager* Bowler = nullptr;
    NextBallInfo* NextBallPause = nullptr;
    FielderManager* Fielders = nullptr;  // the fielders
    KeeperManager* Keeper = nullptr;     // the wicket-keeper
    RBTWControl* Rbtw = nullptr;         // the running control (the batting controls' run panel)
    // The game around the match (sound, HUD, power-ups, pause menu, celebration, leaving), filled in
    // by the app; each member left null is neutral.
    MatchCollaborators collaborators;

    float batHitRegionRange = 80;  // half height of the bat contact window

    // The one controller of the running scene, or nullptr.
    static GamePlayController* GetInstance() { return instance; }

    bool GamePaused() const { return paused; }
    // The number of the current delivery in this match scene: 1 for the first, 0 before it. Every
    // outcome reported belongs to it, whoever reports it.
    int DeliveryNumber() const { return deliveryNumber_; }
    bool CheckBallHit() const { return ballCollideBat; }
    // A ball is live from its release until its result is booked. The bowler reports the release and
    // the booking reports the result; the seconds of unpaused game time in between are counted, so a
    // ball that never reaches a result shows as one live for long.
    void BallReleased();
    void BallBooked();
    double LiveBallSeconds() const { return liveDelivery_ > 0 && liveDelivery_ == deliveryNumber_ ? liveSeconds_ : 0; }
    // The first ball has been set going (the start card is gone): from then on the match can be paused.
    bool MatchUnderWay() const { return matchUnderWay_; }

    // Match pause; the pause button is shown exactly when not paused.
    void SetPauseState(bool state);
    // True when a field point lies outside the boundary ellipse (a point on it is inside).
    bool CheckPositionOutOfBoundary(engine::Vec2 pos) const;
    // The pause button: pauses the match, closes the next-ball panel if it was open (the pause menu
    // brings it back on resume) and opens the pause menu. Nothing happens while the menu is up.
    void OnGamePause();
    // Leaves the match for the menu through LoadMenuScene. From then on
    // the match is being left: a ball that ends meanwhile ends nothing more and a pause is ignored.
    void LoadMenu();
    // Waits 0.5 s, then asks for the menu ("Menu" is loaded when the game has it).
    engine::Sequence LoadMenuScene();
    // Pseudo-3D scale of an object standing at field depth `y`.
    float DepthScale(float y) const { return 1 - (y / 100) * ScaleFactor100p; }

    // The ball cycle: chooses the next delivery and starts StartBallCycle.
    void InitiateNextBall();
    // Ends the current ball (called when the result display ends): pause, completion check, then
    // either the menu or the next-ball panel and the ball reset.
    void EndBallCycle();
    // Waits 2 s and for the next-ball panel, runs the bowler in and eases the field to the match view.
    engine::Sequence StartBallCycle();
    // Resets every actor, waits 0.2 s and prepares the next ball.
    engine::Sequence ResetBallCycle();
    // Asks the advertising service for its default interstitial directly (bound to nothing).
    void ShowInterstial();
    // The struck ball has come to rest inside the field (one that stops beyond the rope already has
    // its boundary).
    bool BallAtRest() const;
    // A ball at rest that no fielder is set to field: it ends the ball at once as a dead ball.
    bool BallIsDead() const;

    // The bat contact test, run every tick while not paused: when the shot being played reaches the
    // ball in the bat's window, the ball is struck.
    void CheckBatHit();

    // The timing class of D = perfect frame - connect frame for a shot of that kind.
    static HitTiming TimingClass(float D, BatsmanManager::ShotHitData::Stroke stroke = {});
    // The speed factors of a lofted shot met just late and late (every other shot and class: the
    // shared table).
    static constexpr float kLoftedJustLateSpeed = 0.6f;
    static constexpr float kLoftedLateSpeed = 0.8f;
    // The struck ball from hit data: swipe power P = swipeDistance / (0.4 * screenWidth), the
    // timing class of the frame difference divided by the timing boost's factor, the power cap at
    // 1. A super shot counts as perfect timing at full power.
    static ContactHit ComputeContactHit(const BatsmanManager::ShotHitData& H, float swipeDistance, float screenWidth,
                                        bool superShot, float timingBoost = 1);
    // The active timing boost's factor (1.5 gold, 1.2 silver, 1.1 iron), 1 without one.
    static float TimingBoost(const MatchPowerUps& powerUps);
    // Whether the frame difference D (perfect - connect) is expected nearer zero one tick later,
    // the shot showing frames of `frameStayTime` seconds.
    static bool NearerPerfectNextTick(int D, float frameStayTime);

    // Applies the values of controller.json; each key is required and checked (engine::DataError otherwise).
    void LoadSceneValues(const engine::DataFile& f);
    // Loads data/match/controller.json, and StumpsRect from data/match/wickets.json.
    void LoadSceneData();

    void Awake() override;
    // Puts the field picture at its start view.
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    void ShowNextBallPanel(bool isFirstBall);
    static GamePlayController* instance;
    bool deadBallDecided_ = false;
    int deliveryNumber_ = 0;
    int liveDelivery_ = 0;  // the delivery released and not yet booked, 0 for none
    double liveSeconds_ = 0;
    bool leavingMatch_ = false;  // LoadMenu has been asked for
    bool paused = true;
    bool ballCollideBat = false;
    bool matchUnderWay_ = false;
    engine::Vec2 lastBallPos_;  // the ball's field point at the last contact test
};
