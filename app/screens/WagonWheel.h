#pragma once
// The innings at a glance on the challenge-end screen: a line from the striker's stumps to where each
// scoring shot ended, coloured by its runs (1 to 3, four, six), a mark where each wicket fell, on a
// small plan of the ground; and the timing of the innings' contacts as one bar of classes.
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

class MatchTally;
namespace engine {
class Node;
}

class WagonWheel : public engine::ComponentOf<WagonWheel> {
public:
    uint8_t UsedHooks() const override { return 0; }

    engine::Node* Plan = nullptr;       // the ground's plan; lines and marks go on it
    engine::Node* TimingBar = nullptr;  // its segments go on it, left to right
    float barWidth = 400, barHeight = 16;

    // What is drawn, in the plan's units from its centre (y up).
    struct Line {
        engine::Vec2 from, to;
        int runs = 0;
    };
    std::vector<Line> lines;
    std::vector<engine::Vec2> wickets;
    // The bar's segments: timing class and count, in order.
    struct Segment {
        int timing = 0;
        int count = 0;
        float width = 0;
    };
    std::vector<Segment> segments;

    static engine::Color RunsColour(int runs);
    static engine::Color TimingColour(int timing);

    // Draws the innings of `tally` (anything drawn before goes).
    void Show(const MatchTally& tally);
    // Shows the innings of the match just played.
    void OnEnable() override;

private:
    std::vector<engine::Node*> made_;
};
