/*
 * Rebuilds the innings picture from a match tally. Show first clears the previous drawing, then
 * turns the shots into lines and wickets and the timing counts into segments, creating scene nodes
 * for them only where Plan and TimingBar are set. Line, mark and segment nodes are kept in made_
 * so that the next Show can destroy them.
 */
#include "app/screens/WagonWheel.h"

#include <cmath>
#include <string>

#include "art/WagonWheelArt.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "progression/MatchTally.h"

namespace {

// Timing classes as the bat-hit check gives them, from too early to too late.
const char* const kTimingNames[] = {"TOO EARLY", "EARLY", "JUST EARLY", "PERFECT", "JUST LATE", "LATE", "TOO LATE"};

}  // namespace

engine::Color WagonWheel::RunsColour(int runs) {
    if (runs >= 6) return {0.93f, 0.25f, 0.85f, 1};  // six: magenta
    if (runs >= 4) return {1.0f, 0.82f, 0.15f, 1};   // four: gold
    return {0.92f, 0.96f, 1.0f, 1};                  // 1 to 3: white
}

engine::Color WagonWheel::TimingColour(int timing) {
    switch (timing) {
        case 3: return {0.25f, 0.80f, 0.30f, 1};  // perfect
        case 2:
        case 4: return {0.95f, 0.80f, 0.20f, 1};
        case 1:
        case 5: return {0.95f, 0.50f, 0.18f, 1};
        // Classes 0 and 6, the two extremes, and any value out of range.
        default: return {0.85f, 0.22f, 0.20f, 1};
    }
}

void WagonWheel::OnEnable() { Show(*MatchTally::GetInstance()); }

void WagonWheel::Show(const MatchTally& tally) {
    for (engine::Node* n : made_) n->Destroy();
    made_.clear();
    lines.clear();
    wickets.clear();
    segments.clear();
    using art::WagonWheelArt;
    const engine::Vec2 stumps = WagonWheelArt::FieldToPlan({tally.strikerX, tally.strikerY});
    for (const MatchTally::ShotEnd& s : tally.shots) {
        const engine::Vec2 end = WagonWheelArt::FieldToPlan({s.x, s.y});
        // A shot without runs draws no line but can still add a wicket below.
        if (s.runs > 0) lines.push_back({stumps, end, s.runs});
        // A catch falls where the ball was taken, a bowled or run-out batsman at his stumps.
        if (s.outType == 1) wickets.push_back(end);
        else if (s.outType == 0 || s.outType == 2) wickets.push_back(stumps);
    }
    if (Plan) {
        // Fours and sixes over the singles, so the boundaries stand out.
        std::vector<const Line*> order;
        // The pointers stay valid because lines is not changed again in this call; the stable sort
        // keeps equal runs in shot order.
        for (const Line& l : lines) order.push_back(&l);
        std::stable_sort(order.begin(), order.end(), [](const Line* a, const Line* b) { return a->runs < b->runs; });
        for (const Line* l : order) {
            const engine::Vec2 d = l->to - l->from;
            const float length = d.Length();
            if (length < 0.5f) continue;
            engine::Node* n = Plan->CreateChild("WagonLine");
            // The bar is centred on the midpoint and turned: from (0, 0) to (30, 40) it is 50
            // long, at (15, 20), turned about 53 degrees.
            n->localPosition = {(l->from.x + l->to.x) / 2, (l->from.y + l->to.y) / 2, 0};
            n->localRotation = std::atan2(d.y, d.x) * engine::kRad2Deg;
            auto* image = n->AddComponent<engine::Image>("ui_white");
            image->setSize({length, l->runs >= 4 ? 2.4f : 1.6f});
            image->color = RunsColour(l->runs);
            made_.push_back(n);
        }
        for (const engine::Vec2& w : wickets) {
            engine::Node* n = Plan->CreateChild("WagonWicket");
            n->localPosition = {w.x, w.y, 0};
            n->AddComponent<engine::Image>("wagon_wicket");
            made_.push_back(n);
        }
    }
    int contacts = 0;
    for (int c : tally.timings) contacts += c;
    if (TimingBar) TimingBar->SetActive(contacts > 0);
    // Leaving here also keeps the width calculation below from dividing by zero.
    if (contacts == 0) return;
    float x = -barWidth / 2;
    for (int t = 0; t < int(tally.timings.size()); ++t) {
        const int count = tally.timings[size_t(t)];
        if (count <= 0) continue;
        // A share of the bar: with barWidth 400, 5 of 20 contacts give 100, so a first segment
        // starts at -200 and is centred at -150.
        const float width = barWidth * float(count) / float(contacts);
        segments.push_back({t, count, width});
        if (!TimingBar) continue;
        engine::Node* n = TimingBar->CreateChild("TimingSegment");
        n->localPosition = {x + width / 2, 0, 0};
        auto* image = n->AddComponent<engine::Image>("ui_white");
        // Drawn 1.5 short to leave a gap between neighbours, but never under 1 wide; x still moves
        // on by the full width.
        image->setSize({std::max(width - 1.5f, 1.0f), barHeight});
        image->color = TimingColour(t);
        // The class and its count where there is room, else the count alone.
        const std::string name = kTimingNames[t];
        // The name needs ten units per character: PERFECT needs 70, so at 100 wide it reads
        // PERFECT 5, while a 20-wide EARLY shows only its count and a 10-wide one nothing.
        const std::string text = width >= 10.0f * float(name.size()) ? name + " " + std::to_string(count)
                                 : width >= 14                       ? std::to_string(count)
                                                                     : "";
        if (!text.empty()) {
            auto* label = n->CreateChild("Label")->AddComponent<engine::Text>(text, barHeight * 0.72f);
            label->bold = true;
            label->color = engine::Color(0.05f, 0.05f, 0.08f, 1);
        }
        made_.push_back(n);
        x += width;
    }
}
