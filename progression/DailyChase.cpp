/*
 * Turns a day number into one fixed chase and keeps the player's record of such days in the
 * preferences. A day goes through Choose, OnMatchStarted, OnBallBooked and OnMatchLeft in that
 * order, and OnBallReversed can step back from a booking. The session lives in memory only, while
 * the day fields are saved and flushed when a first attempt begins, is booked or is taken back.
 * Making the chase and playing it use separately seeded sources, and the game's own source is put
 * aside during the match.
 */
#include "progression/DailyChase.h"

#include <algorithm>

#include "engine/Game.h"
#include "engine/core/EventLog.h"
#include "engine/core/Log.h"
#include "progression/ChallengeRecordJson.h"
#include "progression/MatchTally.h"
#include "progression/SavedValue.h"
#include "progression/UtcDate.h"

namespace {
constexpr int kLast = UtcDate::kLastDay;
// The constructor checks saved results against these bounds and Book clamps to them, so a booked
// count is within range when read back.
constexpr int32_t kMaxRuns = 100000, kMaxBalls = 1000;

std::string Plural(int32_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

engine::PrefStore& Prefs() { return engine::Game::Current().prefs(); }
}  // namespace

// The day is narrowed to 32 bits first, so it touches only the low half of the seed, and two
// different days never share one.
uint64_t DailyChase::ChaseSeed(int day) { return 0xDA11C4A5E0000000ull ^ uint64_t(uint32_t(day)); }

// The constant differs from ChaseSeed's, so the deliveries do not replay the draws that made the
// chase.
uint64_t DailyChase::MatchSeed(int day) { return 0x3A7C4D1E00000000ull ^ uint64_t(uint32_t(day)); }

// The order of the draws is fixed: league, player, opponent, then the generator's own. Moving or
// adding one can change the chase a date gives, and with it Digest.
ChallengeDataBundle DailyChase::MakeChase(int day) {
    engine::Random random(ChaseSeed(day));
    const bool national = random.Range(0, 2) == 1;
    const int first = national ? int(TEAM_IDS::INDIA) : int(TEAM_IDS::KKR);
    const int count = national ? TeamData::kTeamCount - int(TEAM_IDS::INDIA) : int(TEAM_IDS::INDIA);
    const int user = random.Range(0, count);
    // Drawn from one team fewer, then moved past the player's own so the two always differ: with
    // user 3, a draw of 2 stays 2 and a draw of 3 becomes 4.
    int opponent = random.Range(0, count - 1);
    if (opponent >= user) ++opponent;
    const TEAM_IDS t1 = TEAM_IDS(first + user), t2 = TEAM_IDS(first + opponent);
    return ChallengeManager::CreateNewChallenge(random, WIN_SHARE, COMPLETION, t1, t2, MATCH_TYPE::QUICK_CHALLENGE, t1);
}

uint64_t DailyChase::Digest(int firstDay, int count) {
    uint64_t h = 0xcbf29ce484222325ull;
    auto add = [&h](int32_t v) {
        for (int i = 0; i < 4; ++i) {
            h ^= uint8_t(uint32_t(v) >> (8 * i));
            h *= 0x100000001b3ull;
        }
    };
    // Days outside the calendar are cut off at both ends. A count of 0 or less leaves the loop
    // empty, and the starting value comes back.
    const int last = std::min(kLast, firstDay + std::max(count, 0) - 1);
    for (int day = std::max(firstDay, UtcDate::kFirstDay); day <= last; ++day) {
        const ChallengeDataBundle c = MakeChase(day);
        // The order is part of the fingerprint: swapping or adding fields changes the digest of
        // the same chases.
        for (int32_t v :
             {c.ballToFace, c.runsToMake, c.currentBall, c.currentRun, c.currentWicket, int32_t(c.battingTeamId),
              int32_t(c.bowlingTeamId), int32_t(c.isTournament), int32_t(c.isFirstInnings), c.oppRun, c.oppBall,
              c.oppWicket, int32_t(c.isComplete), int32_t(c.challengeID)})
            add(v);
    }
    return h;
}

std::string DailyChase::ResultText(const DailyResult& r) {
    const std::string chase = std::to_string(r.target) + " from " + std::to_string(r.targetBalls);
    const std::string head = r.won ? "chased " + chase + " in " + Plural(r.balls, "ball", "balls")
                                   : "fell " + std::to_string(std::max(r.target - r.runs, 1)) + " short of " + chase;
    return head + ", " + Plural(r.sixes, "six", "sixes") + ", " + std::to_string(r.wickets) + " down";
}

std::string DailyChase::ShareLine(int day, const DailyResult& r, int32_t streak, bool practice) {
    return "Run Chase daily " + UtcDate::Format(day) + (practice ? " (practice)" : "") + " \u2014 " + ResultText(r) +
           ". Streak " + std::to_string(streak);
}

DailyChase::DailyChase() {
    const engine::PrefStore& prefs = Prefs();
    lastSeen_ = ReadSavedInt(prefs, "daily_last_seen", -1, -1, kLast);
    begun_ = ReadSavedInt(prefs, "daily_begun", -1, -1, kLast);
    lastPlayed_ = ReadSavedInt(prefs, "daily_last_played", -1, -1, kLast);
    playedStreak_ = ReadSavedInt(prefs, "daily_played_streak", 0, 0, kLast + 1);
    lastWon_ = ReadSavedInt(prefs, "daily_last_won", -1, -1, kLast);
    wonStreak_ = ReadSavedInt(prefs, "daily_won_streak", 0, 0, kLast + 1);
    bestStreak_ = ReadSavedInt(prefs, "daily_best_streak", 0, 0, kLast + 1);
    lastResult_.won = ReadSavedInt(prefs, "daily_result_won", 0, 0, 1) == 1;
    lastResult_.target = ReadSavedInt(prefs, "daily_result_target", 0, 0, kMaxRuns);
    lastResult_.targetBalls = ReadSavedInt(prefs, "daily_result_target_balls", 0, 0, kMaxBalls);
    lastResult_.runs = ReadSavedInt(prefs, "daily_result_runs", 0, 0, kMaxRuns);
    lastResult_.balls = ReadSavedInt(prefs, "daily_result_balls", 0, 0, kMaxBalls);
    lastResult_.sixes = ReadSavedInt(prefs, "daily_result_sixes", 0, 0, kMaxBalls);
    lastResult_.wickets = ReadSavedInt(prefs, "daily_result_wickets", 0, 0, 10);
    // Days that contradict each other: a win is a day played, and no day played lies ahead of the
    // last date seen.
    if (lastWon_ > lastPlayed_) lastWon_ = -1, wonStreak_ = 0;
    // Without a day played there is no streak, a won streak cannot exceed the played one, and the
    // best is at least the current one.
    if (lastPlayed_ < 0) playedStreak_ = 0;
    wonStreak_ = std::min(wonStreak_, playedStreak_);
    bestStreak_ = std::max(bestStreak_, playedStreak_);
    lastSeen_ = std::max({lastSeen_, lastPlayed_, begun_});

    // An attempt begun and never booked: the game ended in the middle of it, which counts as lost.
    if (begun_ >= 0 && begun_ != lastPlayed_) {
        // The chase is made again from its day, so only the day had to be saved. Runs, balls,
        // sixes and wickets stay 0.
        const int day = begun_;
        const ChallengeDataBundle chase = MakeChase(day);
        DailyResult lost;
        lost.target = chase.runsToMake;
        lost.targetBalls = chase.ballToFace;
        engine::Log::Info("Daily chase " + UtcDate::Format(day) + " was left unfinished; booked as lost");
        BookFirst(day, lost);
        engine::Game::Current().events().Emit(
            "daily_result", {{"date", UtcDate::Format(day)}, {"won", false}, {"first", true}, {"unfinished", true}});
    } else if (begun_ >= 0) {
        begun_ = -1;
    }
}

DailyChase* DailyChase::GetInstance() { return &engine::Game::Current().services().Get<DailyChase>(); }

// The date does not go back: with 20000 as the last date seen, a clock at 19998 gives 20000, while
// 20001 is returned and remembered.
int DailyChase::Today() {
    const int clock = std::clamp(clockDay.value_or(UtcDate::Today()), UtcDate::kFirstDay, kLast);
    if (clock <= lastSeen_) return lastSeen_;
    lastSeen_ = clock;
    Prefs().SetInt("daily_last_seen", lastSeen_);
    return clock;
}

// Yesterday still counts, as today's chase may yet be played: with today at 100, a last day of 99
// keeps the streak and 98 gives 0.
int32_t DailyChase::PlayedStreak(int today) const { return lastPlayed_ >= today - 1 ? playedStreak_ : 0; }

int32_t DailyChase::WonStreak(int today) const { return lastWon_ >= today - 1 ? wonStreak_ : 0; }

std::optional<DailyResult> DailyChase::ResultOf(int day) const {
    if (day != lastPlayed_) return std::nullopt;
    return lastResult_;
}

std::string DailyChase::ShareLine() const {
    if (!session_ || !session_->booked) return "";
    return ShareLine(session_->day, session_->result, session_->streak, !session_->first);
}

// This also sets the challenge's backup, from which Book later takes the counts at the start. The
// chosen day waits for OnMatchStarted.
void DailyChase::Choose(int day) {
    chosen_ = day;
    ChallengeManager::GetInstance()->SetCurActiveChallenge(MakeChase(day));
}

void DailyChase::OnMatchStarted() {
    session_.reset();
    if (!chosen_) return;
    Session s;
    s.day = *chosen_;
    chosen_.reset();
    // Asked before begun_ is set below; afterwards Played would be true because of this very
    // attempt.
    s.first = !Played(s.day);
    session_ = s;
    if (s.first) {
        begun_ = s.day;
        Save();
        Prefs().Flush();
    }
    SeedMatchRandom(s.day);
    inMatch_ = true;
    engine::Game::Current().events().Emit(
        "daily_start", {{"date", UtcDate::Format(s.day)},
                        {"chase", ChallengeRecordJson(ChallengeManager::GetInstance()->CurrentChallenge())},
                        {"first", s.first}});
}

void DailyChase::OnBallBooked() {
    if (!session_ || session_->booked || !inMatch_) return;
    const ResultBundle r = ChallengeManager::GetInstance()->CheckChallengeComplete();
    if (r.isValid) Book(r);
}

// Call it once ChallengeManager has undone the ball, because a chase that is still over keeps its
// booking. Practice never changed the days, so there only the session's marks are cleared.
void DailyChase::OnBallReversed() {
    if (!session_ || !session_->booked || !inMatch_) return;
    if (ChallengeManager::GetInstance()->CheckChallengeComplete().isValid) return;
    if (session_->first && beforeBooking_) {
        const Days& d = *beforeBooking_;
        lastPlayed_ = d.lastPlayed, lastWon_ = d.lastWon;
        playedStreak_ = d.playedStreak, wonStreak_ = d.wonStreak, bestStreak_ = d.bestStreak;
        lastResult_ = d.lastResult;
        // Marked as begun again, so a game ended from here on still counts the attempt as lost.
        begun_ = session_->day;
        Save();
        Prefs().Flush();
    }
    beforeBooking_.reset();
    session_->booked = false;
    session_->newBestStreak = false;
}

// A match left early is booked from a check that is not valid, which Book reads as not won. The
// session stays for ShareLine until the next match starts.
void DailyChase::OnMatchLeft() {
    if (session_ && inMatch_) {
        if (!session_->booked) Book(ChallengeManager::GetInstance()->CheckChallengeComplete());
        engine::Game::Current().events().Emit(
            "daily_result",
            {{"date", UtcDate::Format(session_->day)}, {"won", session_->result.won}, {"first", session_->first}});
    }
    beforeBooking_.reset();
    inMatch_ = false;
    RestoreGameRandom();
}

// Needs an open session. The chase may start with runs already scored, so the attempt's figures
// are differences from the backup: 60 runs then and 102 now book 42.
void DailyChase::Book(const ResultBundle& r) {
    Session& s = *session_;
    const ChallengeDataBundle& c = r.challengeData;
    const ChallengeDataBundle b = ChallengeManager::GetInstance()->CurrentChallengeBackUp();
    DailyResult& res = s.result;
    res.won = r.isValid && r.isUserWin;
    res.target = std::clamp(b.runsToMake, 0, kMaxRuns);
    res.targetBalls = std::clamp(b.ballToFace, 0, kMaxBalls);
    res.runs = std::clamp(c.currentRun - b.currentRun, 0, kMaxRuns);
    res.balls = std::clamp(c.currentBall - b.currentBall, 0, kMaxBalls);
    res.sixes = std::clamp(MatchTally::GetInstance()->sixes, 0, kMaxBalls);
    res.wickets = std::clamp(c.currentWicket - b.currentWicket, 0, 10);
    s.booked = true;
    if (s.first) {
        // Copied before BookFirst overwrites the days, for OnBallReversed to put back and for the
        // comparison of best streaks below.
        beforeBooking_ = Days{lastPlayed_, lastWon_, playedStreak_, wonStreak_, bestStreak_, lastResult_};
        BookFirst(s.day, res);
        s.newBestStreak = bestStreak_ > beforeBooking_->bestStreak;
    }
    s.streak = PlayedStreak(s.day);
}

// A streak grows only from the day before: last played on 99 with a streak of 4, day 100 gives 5
// and day 102 gives 1. The old days must be read before they are overwritten.
void DailyChase::BookFirst(int day, const DailyResult& result) {
    playedStreak_ = lastPlayed_ == day - 1 ? playedStreak_ + 1 : 1;
    lastPlayed_ = day;
    if (result.won) {
        wonStreak_ = lastWon_ == day - 1 ? wonStreak_ + 1 : 1;
        lastWon_ = day;
    } else {
        wonStreak_ = 0;
    }
    bestStreak_ = std::max(bestStreak_, playedStreak_);
    lastResult_ = result;
    // Cleared in the same flush that saves the result, so the next start does not book the attempt
    // again.
    begun_ = -1;
    lastSeen_ = std::max(lastSeen_, day);
    Save();
    Prefs().Flush();
}

// Does not flush; each caller does so right after, once all fields are set.
void DailyChase::Save() const {
    engine::PrefStore& prefs = Prefs();
    prefs.SetInt("daily_last_seen", lastSeen_);
    prefs.SetInt("daily_begun", begun_);
    prefs.SetInt("daily_last_played", lastPlayed_);
    prefs.SetInt("daily_played_streak", playedStreak_);
    prefs.SetInt("daily_last_won", lastWon_);
    prefs.SetInt("daily_won_streak", wonStreak_);
    prefs.SetInt("daily_best_streak", bestStreak_);
    prefs.SetInt("daily_result_won", lastResult_.won ? 1 : 0);
    prefs.SetInt("daily_result_target", lastResult_.target);
    prefs.SetInt("daily_result_target_balls", lastResult_.targetBalls);
    prefs.SetInt("daily_result_runs", lastResult_.runs);
    prefs.SetInt("daily_result_balls", lastResult_.balls);
    prefs.SetInt("daily_result_sixes", lastResult_.sixes);
    prefs.SetInt("daily_result_wickets", lastResult_.wickets);
}

void DailyChase::SeedMatchRandom(int day) {
    engine::Random& random = engine::Game::Current().random();
    // A second call without a restore keeps the source first put aside, not the daily one now in
    // use.
    if (!gameRandom_) gameRandom_ = random;
    random.Seed(MatchSeed(day));
}

// The game's source resumes where it stopped, so the draws of a daily match do not shift later
// ones.
void DailyChase::RestoreGameRandom() {
    if (!gameRandom_) return;
    engine::Game::Current().random() = *gameRandom_;
    gameRandom_.reset();
}
