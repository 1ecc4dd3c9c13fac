/*
 * Loads the player's records from the preference store, folds each finished match into them and
 * writes them back. One table, kFields, drives both the constructor and Save, so a record is read
 * and written under the same key. Book limits the match's numbers, raises the bests they beat and
 * collects the announcements, then saves without flushing, so the flush is left to the caller. The
 * constructor restores the relations between counts, such as wins within matches, and Book keeps
 * them.
 */
#include "progression/PlayerRecords.h"

#include <algorithm>

#include "engine/Game.h"
#include "progression/SavedValue.h"

namespace {
// One saved record: its key, the member it fills, its default and its accepted range. A new record
// needs a row in kFields, or it is neither loaded nor saved.
struct Field {
    const char* key;
    int32_t PlayerRecords::*value;
    int32_t def, lo, hi;
};
constexpr int32_t N = PlayerRecords::kMaxCount;
const Field kFields[] = {
    {"record_matches", &PlayerRecords::matchesPlayed, 0, 0, N},
    {"record_wins", &PlayerRecords::matchesWon, 0, 0, N},
    {"record_best_chase", &PlayerRecords::bestChase, 0, 0, PlayerRecords::kMaxRuns},
    {"record_highest_innings", &PlayerRecords::highestInnings, 0, 0, PlayerRecords::kMaxRuns},
    {"record_most_sixes", &PlayerRecords::mostSixes, 0, 0, PlayerRecords::kMaxBalls},
    {"record_fastest_chase", &PlayerRecords::fastestChase, -1, -1, PlayerRecords::kMaxBalls},
    {"record_win_streak", &PlayerRecords::winStreak, 0, 0, N},
    {"record_longest_win_streak", &PlayerRecords::longestWinStreak, 0, 0, N},
    {"record_contacts", &PlayerRecords::contacts, 0, 0, N},
    {"record_perfect_contacts", &PlayerRecords::perfectContacts, 0, 0, N},
};

std::string Plural(int32_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}
}  // namespace

PlayerRecords::PlayerRecords() {
    const engine::PrefStore& prefs = engine::Game::Current().prefs();
    for (const Field& f : kFields) this->*f.value = ReadSavedInt(prefs, f.key, f.def, f.lo, f.hi);
    // Counts that contradict each other are damaged too: the parts never exceed their whole.
    if (matchesWon > matchesPlayed) matchesWon = matchesPlayed;
    if (perfectContacts > contacts) perfectContacts = contacts;
    if (winStreak > matchesWon) winStreak = matchesWon;
    // Runs after winStreak has been limited to matchesWon, so raising the longest run to the
    // current one cannot exceed the wins. With 5 wins, a streak of 3 and a saved longest of 2, the
    // longest becomes 3.
    longestWinStreak = std::clamp(std::max(longestWinStreak, winStreak), 0, matchesWon);
}

PlayerRecords* PlayerRecords::GetInstance() { return &engine::Game::Current().services().Get<PlayerRecords>(); }

std::vector<NewRecord> PlayerRecords::Book(const MatchSummary& m) {
    std::vector<NewRecord> beaten;
    // Taken before matchesPlayed is raised below; on the first match the bests are still stored,
    // only not announced.
    const bool announce = matchesPlayed > 0;
    // A value above the best is kept; it is announced from `floor` up (a win with no ball to spare
    // or a "run" of one win is no news).
    auto better = [&](int32_t& best, int32_t value, int32_t floor, const char* name, std::string text) {
        // Equalling a best is no record. Since fastestChase starts at -1, a first win with 0 balls
        // to spare is stored.
        if (value <= best) return;
        best = value;
        if (announce && value >= floor) beaten.push_back({name, value, "New record: " + text});
    };
    // Negative input counts as 0, and the upper limits are those of the kFields ranges, so what is
    // saved fits what is read back.
    auto cap = [](int32_t v, int32_t hi) { return std::clamp(v, 0, hi); };
    const int32_t runs = cap(m.runs, kMaxRuns), sixes = cap(m.sixes, kMaxBalls);
    const int32_t target = cap(m.target, kMaxRuns), spare = cap(m.ballsToSpare, kMaxBalls);

    matchesPlayed = std::min(matchesPlayed + 1, kMaxCount);
    // The liveliest first: the result screen shows the first few.
    better(mostSixes, sixes, 1, "most_sixes", Plural(sixes, "six", "sixes") + " in a match");
    better(highestInnings, runs, 1, "highest_innings", Plural(runs, "run", "runs") + " in a match");
    if (m.won) {
        // Each count is limited by the one raised just before it, so the order must stay matches,
        // wins, streak.
        matchesWon = std::min(matchesWon + 1, matchesPlayed);
        winStreak = std::min(winStreak + 1, matchesWon);
        better(bestChase, target, 1, "best_chase", "chased " + Plural(target, "run", "runs"));
        better(fastestChase, spare, 1, "fastest_chase", Plural(spare, "ball", "balls") + " to spare");
        better(longestWinStreak, winStreak, 2, "longest_win_streak", Plural(winStreak, "win", "wins") + " in a row");
    } else {
        winStreak = 0;
    }
    contacts = std::min(contacts + cap(m.contacts, kMaxBalls), kMaxCount);
    // Limited twice: a match cannot add more perfect contacts than contacts, and the sum cannot
    // pass the total once that has stopped at kMaxCount.
    perfectContacts = std::min(perfectContacts + cap(std::min(m.perfectContacts, m.contacts), kMaxBalls), contacts);
    Save();
    return beaten;
}

NewRecord PlayerRecords::DailyStreakRecord(int32_t days) {
    return {"daily_streak", days, "New record: " + Plural(days, "daily chase", "daily chases") + " in a row"};
}

int32_t PlayerRecords::PerfectShare() const {
    // Multiplied in 64 bits because 100000000 times 100 does not fit in int32_t. 2 perfect
    // contacts of 3 give 66.
    return contacts > 0 ? int32_t(int64_t(perfectContacts) * 100 / contacts) : -1;
}

void PlayerRecords::Save() const {
    engine::PrefStore& prefs = engine::Game::Current().prefs();
    for (const Field& f : kFields) prefs.SetInt(f.key, this->*f.value);
}
