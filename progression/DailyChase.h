#pragma once
// The daily chase: one chase for everyone on a UTC date, made by the challenge generator from a
// random source seeded by the date alone, and the player's days of it. The first attempt of a day is
// the one that counts (later ones are practice); it is saved as begun when its match starts and
// booked once when the chase is over or left (a last ball undone takes the booking back), so a game
// killed at any moment neither loses it nor books it twice (an attempt begun and never booked
// counts as lost at the next start). A clock moved
// back counts as the last date seen, which never gives a second first attempt. One instance per
// running game.
//
// Saved (integers, days counted from 1970-01-01, -1 for none; each checked against its range when
// read): "daily_last_seen", "daily_begun", "daily_last_played", "daily_played_streak",
// "daily_last_won", "daily_won_streak", "daily_best_streak", and the last booked result
// "daily_result_won", "daily_result_target", "daily_result_target_balls", "daily_result_runs",
// "daily_result_balls", "daily_result_sixes", "daily_result_wickets".
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Random.h"
#include "progression/ChallengeManager.h"

// How one attempt at a daily chase went.
struct DailyResult {
    bool won = false;
    int32_t target = 0;                                   // runs required when it began
    int32_t targetBalls = 0;                              // balls to face when it began
    int32_t runs = 0, balls = 0, sixes = 0, wickets = 0;  // made, faced, hit and lost in the match

    bool operator==(const DailyResult&) const = default;
};

class DailyChase {
public:
    static constexpr float WIN_SHARE = 0.5f;  // stands for the win history in the generator
    static constexpr float COMPLETION = 0.5f;

    // The chase of `day`: the league (franchise or national), the player's team and the opponent,
    // then the generator, every draw from one source seeded by the day alone.
    static ChallengeDataBundle MakeChase(int day);
    static uint64_t ChaseSeed(int day);
    // A fingerprint of the chases of `count` dates from `firstDay` (both within the calendar's
    // range): FNV-1a 64 over every field of each chase in a fixed order, for comparing the
    // generator between builds (the desktop's and the browser's must agree).
    static uint64_t Digest(int firstDay, int count);
    // The seed of the match's own random source on `day`: the same deliveries for the same swipes.
    static uint64_t MatchSeed(int day);
    // "Run Chase daily 2027-01-04 — chased 42 from 30 in 26 balls, 3 sixes, 2 down. Streak 5".
    static std::string ShareLine(int day, const DailyResult& result, int32_t streak, bool practice);
    // "chased 42 from 30 in 26 balls, 3 sixes, 2 down" or "fell 7 short of 42 from 30, 1 six, 10 down".
    static std::string ResultText(const DailyResult& result);

    DailyChase();
    static DailyChase* GetInstance();

    // The clock's date, when a flag sets it; nothing: the system clock.
    std::optional<int> clockDay;
    // The date of the daily chase now: the clock's, or the last date seen when the clock is behind it
    // (remembered as the last date seen, saved with the next flush).
    int Today();
    // Days played (won) in a row up to `today` or the day before; 0 once a day was missed.
    int32_t PlayedStreak(int today) const;
    int32_t WonStreak(int today) const;
    int32_t BestPlayedStreak() const { return bestStreak_; }
    // The first attempt of `day` was begun (and then booked, or it is under way).
    bool Played(int day) const { return lastPlayed_ == day || begun_ == day; }
    // The booked first attempt of `day`.
    std::optional<DailyResult> ResultOf(int day) const;

    // The daily match from its start to the start of the next match.
    struct Session {
        int day = 0;
        bool first = false;  // the attempt that counts (else practice)
        bool booked = false;
        DailyResult result;
        int32_t streak = 0;          // days played in a row once booked
        bool newBestStreak = false;  // booking it made the longest run of days so far
    };
    const std::optional<Session>& LastSession() const { return session_; }
    // The share line of the last daily match once booked; "" otherwise.
    std::string ShareLine() const;

    // The daily screen's Play: `day`'s chase becomes the current challenge, played next.
    void Choose(int day);
    // The match scene is built from the menus: a chosen daily chase begins (a first attempt is saved
    // as begun at once, the match's random source is seeded from the date); any other match ends
    // the last daily session.
    void OnMatchStarted();
    // A ball was booked: once the chase is over, its result is booked (and saved at once).
    void OnBallBooked();
    // The last ball was undone: a result it booked is taken back, and the attempt is under way again.
    void OnBallReversed();
    // The match is left, over or quit: a result not booked yet is booked, the result is reported,
    // and the game's own random source comes back.
    void OnMatchLeft();

    // The match's source seeded from `day`, the game's own kept aside; and the game's back.
    void SeedMatchRandom(int day);
    void RestoreGameRandom();

private:
    void Book(const ResultBundle& r);
    // Books `result` as the first attempt of `day` and saves at once.
    void BookFirst(int day, const DailyResult& result);
    void Save() const;

    int lastSeen_ = -1, begun_ = -1, lastPlayed_ = -1, lastWon_ = -1;
    int32_t playedStreak_ = 0, wonStreak_ = 0, bestStreak_ = 0;
    DailyResult lastResult_{};
    std::optional<int> chosen_;
    std::optional<Session> session_;
    bool inMatch_ = false;
    std::optional<engine::Random> gameRandom_;  // the game's own source while a daily match draws
    // The days as they were before the booking of the match under way, for an undone last ball.
    struct Days {
        int lastPlayed, lastWon;
        int32_t playedStreak, wonStreak, bestStreak;
        DailyResult lastResult;
    };
    std::optional<Days> beforeBooking_;
};
