#pragma once
// A bot that bats as a player does: it looks at what the screen shows (the start card, the next-ball
// panel, the ball, the fielders, the run button, the score line) and acts only through touches on the
// screen. Its skill is a human's error: the moment of its swipe misses the ideal one by a normally
// distributed error of (1 - skill) x 0.2 s, and its aim by one of (1 - skill) x 25 degrees.
#include <string>
#include <vector>

#include "app/flow/TouchPlan.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/scene/Component.h"
#include "progression/PowerUpData.h"

namespace engine {
class Node;
}

class AutoplayBot : public engine::ComponentOf<AutoplayBot> {
public:
    float skill = 0.8f;
    // Instant replays are skipped with a tap as they start (false: the bot watches them).
    bool skipReplays = true;
    // Power-ups it takes into every match: boosts ticked on the start card, the super shot armed on
    // the HUD before each ball while any are left.
    std::vector<PW_ID> powerUps;
    // How it bats: its own choice of lofted or grounded ball by ball, or always one way (the
    // direction still chosen for the gap and the ball's line), or always the lofted pull.
    enum class Style : uint8_t { Mixed, Lofted, Grounded, LoftedPull, Defensive };
    Style style = Style::Mixed;
    // Swipe length as a share of a full-power swipe; 0 swipes a little over full power.
    float power = 0;
    // "mixed", "lofted", "grounded", "lofted-pull" or "defensive"; anything else is Mixed.
    static Style StyleFromName(const std::string& name);

    // Puts a bot on an object that survives scene changes.
    static AutoplayBot* Create(float skill);

    void Update() override;

private:
    // The bot's own errors draw from their own source, so the game's sequence is the same whether
    // the bot or a replay of its touches plays.
    engine::Random random_{1};
    // What the bot can see of the current ball.
    struct BallSight {
        bool visible = false;
        engine::Vec2 field;  // the ball's ground point on the field
        float height = 0;
    };

    // The nodes the bot looks at in a match, each found by name once per scene.
    enum class Looked : uint8_t {
        TapToStart,
        FaceButton,
        PauseScreen,
        ShotType,
        RunPanel,
        BallImage,
        Ball,
        InfoString,
        RunButton,
        Fielder0,
        Count = Fielder0 + 11
    };
    static Looked Fielder(int i) { return Looked(int(Looked::Fielder0) + i); }
    engine::Node* Find(Looked which) const;
    bool Shown(Looked which) const;
    // Any other node of this scene by name (found once a scene, then remembered).
    engine::Node* Find(const char* name) const;
    // Screen point (virtual pixels) of a node's centre.
    engine::Vec2 ScreenOf(engine::Node* node) const;
    void Tap(engine::Vec2 screen, double delay);
    void Swipe(engine::Vec2 from, float angleDeg, float length, double at);
    bool Busy() const;
    BallSight SeeBall() const;
    void ChooseShotType();
    void WatchDelivery();
    void CallRuns();
    // The gap to aim at: a direction (degrees, 0 = right, 90 = straight) away from the fielders.
    float ChooseGap(bool lofted) const;
    // The runs still wanted and the balls left, read from the score line.
    bool ReadTarget(int& runs, int& balls) const;
    float RequiredRate() const;
    // Whether to hit this ball in the air.
    bool WantLofted() const;
    // Start card: ticks the wanted boosts (each tapped once per card), then true when done.
    bool SelectPowerUps();
    // Before a ball: arms the super shot when wanted and offered; true when it tapped.
    bool ArmSuperShot();
    // A house video on the screen: one that pays is watched to the end and closed, any other is
    // skipped when it may be.
    bool HandleVideo();

    mutable std::vector<std::pair<std::string, engine::Node*>> found_;  // nodes of this scene by name
    mutable uint64_t foundGeneration_ = ~0ull;
    mutable engine::Node* looked_[size_t(Looked::Count)] = {};
    mutable bool lookedUp_[size_t(Looked::Count)] = {};
    mutable uint64_t lookedGeneration_ = ~0ull;
    TouchPlan plan_;
    double nextLook_ = 0;
    // The delivery being watched.
    bool swipePlanned_ = false;
    bool sawRelease_ = false;
    struct Seen {
        double t;
        engine::Vec2 p;
    };
    std::vector<Seen> seen_;  // the delivery's last sightings
    double lastPanelTap_ = -10;
    double settleUntil_ = 0;
    int lastRunCount_ = -1;
    bool ballFielded_ = false;   // a fielder has had the struck ball
    engine::Vec2 lastBallSeen_;  // where the struck ball was last seen loose
    double runDecisionAt_ = 0;
    std::vector<PW_ID> tappedOnCard_;  // boosts tapped on the current start card
    uint64_t cardGeneration_ = ~0ull;
};
