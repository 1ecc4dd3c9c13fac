/*
 * Replays a game's event log as a small state machine and collects what breaks its rules. Line
 * takes the events in log order: match_start loads the score, delivery opens a ball, ball_result
 * closes it and is compared with a score kept here, and match_end is judged by that score. Finish
 * must come after the last line, to catch a ball or match left open. Faults are gathered as text
 * and checking goes on after each.
 */
#include "tests/SoakLog.h"

#include <algorithm>
#include <sstream>

#include <nlohmann/json.hpp>

namespace {

// The reading of a numeric field, or `fallback` when it is missing or not a number.
double Number(const nlohmann::json& e, const char* key, double fallback = 0) {
    auto it = e.find(key);
    return it != e.end() && it->is_number() ? it->get<double>() : fallback;
}
// Drops any fraction; a missing or non-numeric field reads as 0.
int Int(const nlohmann::json& e, const char* key) { return int(Number(e, key)); }

}  // namespace

void SoakLog::Fault(double t, const std::string& what) {
    std::ostringstream s;
    s << "match " << match_ << ", t=" << t << ": " << what;
    faults_.push_back(s.str());
}

void SoakLog::Line(const std::string& line) {
    if (line.empty()) return;
    // With exceptions turned off, bad input comes back as a discarded value, so a broken line
    // becomes a fault and does not end the run.
    const nlohmann::json e = nlohmann::json::parse(line, nullptr, false);
    if (e.is_discarded() || !e.is_object()) {
        Fault(0, "not a JSON event: " + line.substr(0, 80));
        return;
    }
    const std::string name = e.value("event", "");
    const double t = Number(e, "t");
    if (name == "match_start") {
        // Reported before match_ changes, so the fault carries the number of the match left open.
        if (matchOpen_) Fault(t, "a match started before the last one ended");
        matchOpen_ = true;
        ballOpen_ = false;
        match_ = Int(e, "match");
        ++figures_.matches;
        runs_ = Int(e, "currentRun");
        wickets_ = Int(e, "currentWicket");
        balls_ = Int(e, "currentBall");
        runsToMake_ = Int(e, "runsToMake");
        ballToFace_ = Int(e, "ballToFace");
    } else if (name == "delivery") {
        if (!matchOpen_) Fault(t, "a delivery outside a match");
        if (ballOpen_) Fault(t, "a delivery before the last one had its result");
        ballOpen_ = true;
        deliveryAt_ = t;
        ++figures_.deliveries;
    } else if (name == "ball_result") {
        ++figures_.results;
        if (ballOpen_) {
            figures_.longestBall = std::max(figures_.longestBall, t - deliveryAt_);
            if (t - deliveryAt_ > maxBallSeconds_)
                Fault(t, "the ball took " + std::to_string(t - deliveryAt_) + " s to its result");
        } else {
            Fault(t, "a second result for one delivery (or one without a delivery): " + line);
        }
        ballOpen_ = false;
        const int score = Int(e, "score"), added = Int(e, "addedRun");
        const std::string out = e.value("outState", "");
        ++figures_.kinds[std::to_string(score) + out];
        // A score of -1 must go with an out state, and an out state with -1. Added runs are
        // allowed on a run out only: -1 with RUNOUT and one added run is valid.
        if (score < -1 || (score == -1) != (out != "NOT_OUT") || added < 0 || (added > 0 && out != "RUNOUT"))
            Fault(t, "an impossible result: " + line);
        // A wicket's -1 counts as no runs, so a run out with one added run books 1.
        const int r = std::max(score, 0) + added;
        runs_ += r;
        wickets_ += score == -1 ? 1 : 0;
        balls_ += 1;
        // Stops at zero: a four with 3 to make leaves 0, not -1.
        runsToMake_ = std::max(runsToMake_ - r, 0);
        ballToFace_ -= 1;
        if (Int(e, "currentRun") != runs_ || Int(e, "currentWicket") != wickets_ || Int(e, "currentBall") != balls_ ||
            Int(e, "runsToMake") != runsToMake_ || Int(e, "ballToFace") != ballToFace_) {
            std::ostringstream s;
            s << "the booking does not add up (expected " << runs_ << "/" << wickets_ << " after " << balls_
              << " balls, " << runsToMake_ << " to make from " << ballToFace_ << "): " << line;
            Fault(t, s.str());
            // Go on from what was booked, so that one fault is reported once.
            runs_ = Int(e, "currentRun");
            wickets_ = Int(e, "currentWicket");
            balls_ = Int(e, "currentBall");
            runsToMake_ = Int(e, "runsToMake");
            ballToFace_ = Int(e, "ballToFace");
        }
    } else if (name == "result_refused") {
        Fault(t, "a result was refused: " + line);
    } else if (name == "dead_ball") {
        // Only counted; the ball's open state and the score stay as they were.
        ++figures_.deadBalls;
    } else if (name == "match_end") {
        if (!matchOpen_) Fault(t, "a match ended that never started");
        if (ballOpen_) Fault(t, "the match ended on a delivery without a result");
        // A match is decided when the target is reached, the balls have run out or ten wickets are
        // down.
        const bool decided = runsToMake_ < 1 || ballToFace_ == 0 || wickets_ == 10;
        if (!decided) Fault(t, "the match ended undecided");
        const bool won = e.value("isUserWin", false);
        // The user wins exactly when no runs are left to make, even if the balls ran out at the
        // same time.
        if (won != (runsToMake_ < 1)) Fault(t, "the match end names the wrong winner");
        matchOpen_ = ballOpen_ = false;
        ++figures_.ended;
    }
}

void SoakLog::Finish() {
    // An open ball hides the open match around it, so one freeze gives one fault, timed at the
    // delivery.
    if (ballOpen_) Fault(deliveryAt_, "the last delivery never had a result (the match froze)");
    else if (matchOpen_) Fault(0, "the last match never ended");
    // Clearing both flags keeps a second call from repeating the fault.
    matchOpen_ = ballOpen_ = false;
}
