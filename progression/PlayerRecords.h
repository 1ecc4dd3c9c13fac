#pragma once
// The player's records over every match seen to its result: matches played and won, the best
// winning chase (most runs required), the highest innings, the most sixes in a match, the fastest
// chase (most balls to spare), the longest run of wins, and the share of bat contacts timed PERFECT.
// Kept in the preference store under "record_*" keys, each checked against its range when read.
// One instance per running game.
#include <cstdint>
#include <string>
#include <vector>

// One finished match, as the records see it.
struct MatchSummary {
    bool won = false;
    int32_t target = 0;        // runs required when the match began
    int32_t runs = 0;          // runs made in the match
    int32_t ballsToSpare = 0;  // balls left when it ended
    int32_t sixes = 0;
    int32_t contacts = 0;
    int32_t perfectContacts = 0;
};

// A record just beaten: its event name, its new value and the line that announces it.
struct NewRecord {
    std::string name;
    int32_t value = 0;
    std::string text;  // "New record: 3 sixes in a match"
};

class PlayerRecords {
public:
    static constexpr int32_t kMaxCount = 100000000;  // matches, contacts
    static constexpr int32_t kMaxRuns = 100000;      // runs of one chase
    static constexpr int32_t kMaxBalls = 1000;       // balls and sixes of one chase

    // Reads the saved records; an absent or damaged one starts from its default.
    PlayerRecords();
    static PlayerRecords* GetInstance();

    // Books one match and writes every record (no flush). Returns the records it beat; on the very
    // first match nothing is announced, since everything it sets is a first.
    std::vector<NewRecord> Book(const MatchSummary& match);
    // Announces a daily streak that beat the best so far (two days or more).
    static NewRecord DailyStreakRecord(int32_t days);
    // PERFECT contacts in percent of all contacts (rounded down), -1 before the first contact.
    int32_t PerfectShare() const;

    int32_t matchesPlayed = 0;
    int32_t matchesWon = 0;
    int32_t bestChase = 0;       // most runs required by a chase that was won; 0 before the first win
    int32_t highestInnings = 0;  // most runs made in one match
    int32_t mostSixes = 0;
    int32_t fastestChase = -1;  // most balls to spare in a win; -1 before the first win
    int32_t winStreak = 0;      // wins in a row up to the last match
    int32_t longestWinStreak = 0;
    int32_t contacts = 0;
    int32_t perfectContacts = 0;

private:
    void Save() const;
};
