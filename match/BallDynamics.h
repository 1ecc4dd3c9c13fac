#pragma once
// The ball of a match on the flat field plane seen from behind the batsman. The ball object stands
// on the ball's ground point; its child image is raised by the ball's height, and both shrink with
// depth. Three flights advance once per simulation tick: the bowled delivery (run to the pitch with
// a swing bulge, bounce with spin, stumps and keeper tests), the struck ball (bounces, slowing,
// boundary four or six, the field picture following it) and a fielder's throw back to the keeper
// (with the run-out decision). A struck ball slows at every bounce and comes to rest once it barely
// creeps along the ground. At release and at contact the flight is also predicted: the keeper's
// take and the struck ball's landing points. A struck ball leaves a fading trail of pooled dots.
//
// Field units: x to the right, y up the screen towards the bowler; a delivery travels towards
// smaller y. After set-up the stored speeds are per tick.
#include <vector>

#include "actors/BowlerAttribute.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class DataFile;
class Node;
}  // namespace engine
class TrailNode;
class GamePlayController;

// The ball flight model.
class BallDynamics : public engine::ComponentOf<BallDynamics> {
public:
    static constexpr float MIN_BOWL_SPEED = 250;           // fast delivery base speed, units per second
    static constexpr float BOWL_SPEED_RANGE = 200;         // added for a full speed factor
    static constexpr float MAX_BOWL_MOVEMENT_SWING = 400;  // scale of the swing amount
    static constexpr float MAX_BOWL_MOVEMENT_SPIN = 10;    // scale of the spin amount
    static constexpr float GRAVITY_FIELD = 28;             // struck ball, units per tick per second
    static constexpr float AVG_THROW_SPEED = 10;           // throw base speed, units per tick

    enum class BALL_STATE : int {
        INVISIBLE = 0,
        BOWLER_BALL = 1,
        BALL_HIT_BATSMAN = 2,
        BALL_RETURN_KEEPER = 3,
        BALL_RETURN_DIRECT_HIT = 4,
    };

    // A predicted landing point of the struck ball and the seconds from contact until it lands there.
    struct BallPositionData {
        engine::Vec3 Position;
        float ETA = 0;
        BallPositionData() = default;
        BallPositionData(engine::Vec3 position, float time) : Position(position), ETA(time) {}
    };

    // Scene values.
    engine::Rect BallScreenRect{-230, -300, 460, 820};  // the ball is on screen inside this field area
    engine::Vec2 GroundRectMin{-700, -800};             // field picture position limits while following
    engine::Vec2 GroundRectMax{700, 500};
    float GroundEndScale = 0.6f;                                    // smallest field picture scale while following
    engine::Node* Ball = nullptr;                                   // ball image; its local y is the height
    engine::Node* Shadow = nullptr;                                 // shadow at the ground point
    engine::Node* pitchPoint = nullptr;                             // the pitch marker
    engine::Node* CollissionEffect = nullptr;                       // flash at the point of bat contact
    engine::Vec3 BowlingPosFast[2]{{30, 460, 60}, {-30, 460, 60}};  // x, y ground point; z height
    engine::Vec3 BowlingPosOffSpin[2]{{25, 450, 50}, {-25, 450, 50}};
    engine::Node* pf_trail = nullptr;  // template of one trail node

    // Flight state.
    BALL_STATE BallState = BALL_STATE::INVISIBLE;
    float whiteBallHeight = 0;
    engine::Vec3 curBallSpeed;
    engine::Vec3 curBallLinearPos;
    float curBallSwingAmount = 0;
    float curBallSpinAmount = 0;
    float curBallMoveFactor = 0;
    float curBallAccr = 0;
    float curBallGravity = 0;
    float ballTraverseTime = 0;
    float balldropTime = 0;
    float ballSpeedFactor = 0;
    bool isPitchPointReached = false;
    float groundScaleSpeed = 0.02f;
    float tmpDist = 0;
    bool isBallDroppedOnce = false;
    bool isBoundaryChecked = false;
    bool isBowled = false;
    bool isKept = false;  // the wicket-keeper has taken the delivery
    std::vector<BallPositionData> sFieldPosition;
    // Where and when the delivery reaches the keeper's line, as predicted at release (the take the
    // keeper is told of).
    struct KeeperTake {
        engine::Vec3 position;
        float reachTime = 0;
    } keeperTake;

    bool BallDroppedOnce() const { return isBallDroppedOnce; }
    // The delivery can no longer be struck: it has hit the stumps or the keeper has it.
    bool DeliveryFinished() const { return isBowled || isKept; }
    // The struck ball is still to be fielded: in flight or rolling, and not over the rope.
    // Where the struck ball was last in play before a fielder took it (or where it stopped or left
    // the field); the contact point until it moves.
    engine::Vec2 StruckBallEnd() const { return struckBallEnd_; }
    bool StruckBallInPlay() const { return BallState == BALL_STATE::BALL_HIT_BATSMAN && !isBoundaryChecked; }
    // The struck ball has come to rest inside the field.
    bool StruckBallAtRest() const { return StruckBallInPlay() && ballSpeedFactor <= 0.001f; }
    const std::vector<BallPositionData>& SimulatedFieldPositions() const { return sFieldPosition; }

    // Places the ball at the bowler's release point (element 0 from the left, else 1).
    void SetBowlerParameters(const BowlerAttribute::BowlerProfile& bowlerProfile, bool from_left);
    // Moves, shows and scales the pitch marker.
    void SetPitchPoint(engine::Vec3 pitch_pos);
    // Computes the delivery; after SetBowlerParameters and SetPitchPoint.
    void SetBowlingParameter(float speed_factor, float movement_factor_swing, float movement_factor_spin,
                             float flight_speed);
    // The release: the delivery starts to fly.
    void StartBowlerBowl();
    // The keeper's take of the delivery, predicted and handed to the keeper.
    void SimulateBowlingBall();
    // The struck ball.
    void SetBallHitParameter(float elevation, float hit_speed, float direction);
    // Fills the predicted landing points of the struck ball.
    void SimulateBallPathAfterHit();
    // A fielder's throw from `fromPos`, released at `height`; at the striker's stumps when `toWicket`.
    void SetBallReturnToKeeper(engine::Vec2 fromPos, float height, bool toWicket);
    // A fielder has the ball.
    void SetBallFielded();
    // The wicket-keeper takes an unstruck delivery (a dot ball unless bowled).
    void BallKeeped();
    float GetBallHeight() const;
    // End of a ball.
    void ResetBall();
    // Pseudo-3D scale of ball image and shadow from the ball's depth.
    void Set3DScale();
    // One trail node behind the ball.
    void createTrailNode(engine::Vec3 ballPos, engine::Vec3 actualBallPos);

    // Applies the values of ball.json; each key is required and checked (engine::DataError otherwise).
    void LoadSceneValues(const engine::DataFile& f);
    // Loads data/match/ball.json.
    void LoadSceneData();
    // Trail nodes ready in the pool (shown or not).
    size_t TrailPoolSize() const { return trailPool_.size(); }

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

private:
    engine::Vec2 struckBallEnd_;
    void UpdateBowledBall(GamePlayController& ctrl);
    void UpdateAfterContact(GamePlayController& ctrl);
    void FollowBall(GamePlayController& ctrl, float f, float vx, float S);
    void ShowBall(bool shown);
    TrailNode* AcquireTrailNode(engine::Node* parent);
    void PrewarmTrail();
    engine::Vec3 MarkerPosition() const;
    // Where the keeper's gloves are for a throw (0 without a keeper), and the striker's position.
    static float KeeperOffset(const GamePlayController& ctrl);
    static engine::Vec3 StrikerPosition(const GamePlayController& ctrl);

    BowlerAttribute::BOWLER_TYPE bowlerType_ = BowlerAttribute::BOWLER_TYPE::FAST;  // of the last profile
    engine::Vec3 markerPos_;      // the pitch point when the scene has no marker
    float trailStayTime_ = 0.2f;  // used when the trail template has no TrailNode
    std::vector<engine::Weak<TrailNode>> trailPool_;
    size_t trailNext_ = 0;
    engine::Node* trailParent_ = nullptr;
};
