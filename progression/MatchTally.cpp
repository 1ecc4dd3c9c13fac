/*
 * Gathers what is known of the delivery under way in pending_ and adds it to the match totals when
 * OnBall books it. OnBallEnd must come after OnBall, because it marks the booked copy in last_.
 * UndoLastBall subtracts that same copy.
 */
#include "progression/MatchTally.h"

#include "engine/Game.h"

MatchTally* MatchTally::GetInstance() { return &engine::Game::Current().services().Get<MatchTally>(); }

void MatchTally::Reset() { *this = MatchTally(); }

void MatchTally::OnContact(bool perfect) {
    pending_.contact = true;
    pending_.perfect = perfect;
}

void MatchTally::OnTiming(int timing) {
    if (timing >= 0 && timing < int(timings.size())) pending_.timing = timing;
}

void MatchTally::OnBall(int score) {
    pending_.six = score == 6;
    sixes += pending_.six;
    contacts += pending_.contact;
    perfectContacts += pending_.perfect;
    if (pending_.timing >= 0) ++timings[size_t(pending_.timing)];
    last_ = pending_;
    pending_ = {};
    canUndo_ = true;
}

void MatchTally::OnBallEnd(float x, float y, float fromX, float fromY, int runs, int outType) {
    shots.push_back({x, y, runs, outType});
    strikerX = fromX;
    strikerY = fromY;
    last_.shot = true;
}

void MatchTally::UndoLastBall() {
    if (!canUndo_) return;
    // Only last_ is remembered, so a second undo before another ball is booked does nothing.
    canUndo_ = false;
    if (last_.shot && !shots.empty()) shots.pop_back();
    if (last_.timing >= 0) --timings[size_t(last_.timing)];
    sixes -= last_.six;
    contacts -= last_.contact;
    perfectContacts -= last_.perfect;
}
