#pragma once
// A tournament result the player has seen but not yet booked into its season. The result screen
// saves it as it opens; leaving the screen books it (or a paid retry drops it), and a result left
// behind by a closed or killed game is booked at the next start, before the menus show. So a
// result never depends on which button the player reached, and a retry is never free.
#include <cstdint>
#include <optional>
#include <string>

#include "progression/ChallengeManager.h"

class PendingTournamentResult {
public:
    // String preference holding the pending result as JSON; absent or "" when none is pending.
    static constexpr const char* KEY = "pending_tournament_result";

    // What booking needs: the season's team, whether the player won, and the season's last played
    // stage when the result was saved (so a result is booked into the match it belongs to, once).
    // The saved text also holds the challenge as it ended and as it was entered, for the record.
    struct Record {
        int32_t team = -1;
        bool win = false;
        int32_t stage = -1;
    };

    // Saves the result of the tournament challenge just played (season loaded for its team) and
    // flushes the store.
    static void Save(const ResultBundle& result, const ChallengeDataBundle& backup);
    // The pending record, or nothing when none is pending or it does not read as one (logged).
    static std::optional<Record> Read();
    // Drops the pending result (no flush).
    static void Clear();
    // Books the pending result into its season (loading that season first when another is loaded),
    // drops it and flushes, in one write. False when nothing was booked; a record that does not
    // belong to the season's next match is dropped with a log line.
    static bool Book();
    // At start-up: books a result left behind, then leaves no challenge current, so the menus open
    // on the home screen as after any fresh start.
    static void BookLeftBehind();
};
