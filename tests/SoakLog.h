#pragma once
// Checks the event log of bot-played matches line by line: every delivery ends in exactly one
// booked result, none is refused, none takes longer than a set time, every booking adds up from the
// score the match started with, and every match that starts ends. Gathers the figures of the run.
#include <map>
#include <string>
#include <vector>

// The checker of one event log (one run of the game, any number of matches).
class SoakLog {
public:
    // What a run played.
    struct Figures {
        int matches = 0;  // started
        int ended = 0;    // ended with match_end
        int deliveries = 0;
        int results = 0;
        int deadBalls = 0;
        double longestBall = 0;            // seconds of game time from a delivery to its result
        std::map<std::string, int> kinds;  // results by score and out state, e.g. "4NOT_OUT"
    };

    // `maxBallSeconds`: the longest a delivery may take to its result.
    explicit SoakLog(double maxBallSeconds = 30) : maxBallSeconds_(maxBallSeconds) {}

    // One line of the log.
    void Line(const std::string& line);
    // The log has ended: a match or a ball still open is a fault.
    void Finish();

    // Every fault found, each with the match and the game time; empty when the log is sound.
    const std::vector<std::string>& Faults() const { return faults_; }
    const Figures& figures() const { return figures_; }

private:
    void Fault(double t, const std::string& what);

    double maxBallSeconds_;
    Figures figures_;
    std::vector<std::string> faults_;
    bool matchOpen_ = false;
    bool ballOpen_ = false;
    double deliveryAt_ = 0;
    int match_ = 0;
    // The score as the bookings so far make it.
    int runs_ = 0, wickets_ = 0, balls_ = 0, runsToMake_ = 0, ballToFace_ = 0;
};
