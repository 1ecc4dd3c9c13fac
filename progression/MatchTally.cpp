#include "progression/MatchTally.h"

#include "engine/Game.h"

MatchTally* MatchTally::GetInstance() { return &engine::Game::Current().services().Get<MatchTally>(); }

void MatchTally::Reset() { *this = MatchTally(); }

void MatchTally::OnContact(bool perfect) {
    pending_.contact = true;
    pending_.perfect = perfect;
}

void MatchTally::OnBall(int score) {
    pending_.six = score == 6;
    sixes += pending_.six;
    contacts += pending_.contact;
    perfectContacts += pending_.perfect;
    last_ = pending_;
    pending_ = {};
    canUndo_ = true;
}

void MatchTally::UndoLastBall() {
    if (!canUndo_) return;
    canUndo_ = false;
    sixes -= last_.six;
    contacts -= last_.contact;
    perfectContacts -= last_.perfect;
}
