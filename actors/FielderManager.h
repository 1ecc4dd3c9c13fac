#pragma once
// The computer's fielding side: places the fielders by one of six field sets, draws a new set every
// over from how far the innings has gone, and the moment the bat hits the ball sends the one fielder
// who goes for it, timed to arrive when the ball does.
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class DataFile;
}

class Fielder;
class FieldingAttribute;
class MiniGround;

// Owner of the fielders and of the field set in use.
class FielderManager : public engine::ComponentOf<FielderManager> {
public:
    float FielderRunSpeed = 5;  // top running speed, ground units per tick
    // Share of the top speed at which a fielder still gets under a ball in the air and holds it:
    // one who would have to run faster to reach its first landing meets it on the bounce instead.
    // 1 (the default) catches every first landing he can reach at all; (0, 1].
    float CatchReach = 1;
    std::vector<Fielder*> AllFielders;       // index = fielder id
    FieldingAttribute* FieldData = nullptr;  // found on the same object at start
    int currentFieldSet = 0;                 // 0 to 5

    // The HUD's mini-map (nullptr: no map is shown).
    MiniGround* HudMap = nullptr;
    // A fielder has been sent who will field the ball.
    bool ShouldField() const { return fieldBall; }

    // Draws a field set for the innings so far and places it.
    void SelectFieldSetAI(int ballCount);
    // Applies the running speed of fielding.json, checked (engine::DataError otherwise).
    void LoadSceneValues(const engine::DataFile& f);
    // Puts every fielder at his place in set `index` (FieldSet6 for any index above 4).
    void SetFieldPosition(int index);
    // After every ball: back to the current set's places, or a new set after the last ball of an over.
    void Reset();
    // Right after contact: sends the fielder who will get to the ball first, from the ball's
    // predicted landing points.
    void SelectProperFielder();
    // The struck ball has come to rest at `ballPos`: the fielder set to field it, unless he is
    // already fielding it or running to that spot, runs there at full speed (the landing points he
    // was sent by are only a first guess, and one beyond the rope stops him at it).
    void FieldBallAtRest(engine::Vec2 ballPos);
    // The fielder set to field the ball, or nullptr.
    Fielder* Chaser() const { return fieldBall ? chaser_ : nullptr; }

    // The two set indices a ball count draws from, lower first.
    static std::pair<int, int> FieldSetChoices(int ballCount);

    void Start() override;

private:
    // Balls bowled so far in the active challenge.
    static int BallsBowled();
    void SendFielder(Fielder* f, float runSpeed, engine::Vec2 target, bool fields, float eta);

    bool fieldBall = false;
    Fielder* chaser_ = nullptr;  // the fielder sent for the ball
};
