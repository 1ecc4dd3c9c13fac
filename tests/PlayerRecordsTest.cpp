// The player's records: what each match books, what is announced, and damaged saves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Game.h"
#include "engine/prefs/PrefStore.h"
#include "progression/MatchTally.h"
#include "progression/PlayerRecords.h"

namespace {
// Tests the lasting records and the tally of a single match. Short helpers build a match summary
// from positional values and reduce the announced records to their texts, so a whole series of
// matches can be written as a table. The records object is fetched after a game exists and reads
// that game's preferences, which is how the second test feeds it damaged values. The tally test
// follows contacts and balls in the order they are reported.
MatchSummary Match(bool won, int target, int runs, int spare, int sixes, int contacts = 0, int perfect = 0) {
    return {won, target, runs, spare, sixes, contacts, perfect};
}
std::vector<std::string> Texts(const std::vector<NewRecord>& records) {
    std::vector<std::string> out;
    for (const auto& r : records) out.push_back(r.text);
    return out;
}
}  // namespace

TEST(PlayerRecords, EachMatchUpdatesTheRecordsAndAnnouncesWhatItBeat) {
    engine::Game game;
    PlayerRecords& r = *PlayerRecords::GetInstance();
    using V = std::vector<std::string>;
    struct Step {
        MatchSummary match;
        V announced;
    };
    // A record must be beaten, not equalled: the second match repeats 2 sixes and announces
    // nothing. Its target of 50 was not reached, so the later chase of 40 still beats 30. Texts
    // are compared in order.
    const Step steps[] = {
        {Match(true, 30, 31, 4, 2, 10, 3), {}},  // the very first match: everything is a first, nothing announced
        {Match(false, 50, 20, 0, 2, 8, 2), {}},
        {Match(true, 40, 41, 0, 3, 6, 6),
         {"New record: 3 sixes in a match", "New record: 41 runs in a match", "New record: chased 40 runs"}},
        {Match(true, 20, 20, 9, 0, 0, 0), {"New record: 9 balls to spare", "New record: 2 wins in a row"}},
        {Match(true, 12, 12, 1, 1), {"New record: 3 wins in a row"}},
    };
    for (const Step& s : steps) EXPECT_EQ(Texts(r.Book(s.match)), s.announced);
    EXPECT_EQ(r.matchesPlayed, 5);
    EXPECT_EQ(r.matchesWon, 4);
    EXPECT_EQ(r.bestChase, 40);
    EXPECT_EQ(r.highestInnings, 41);
    EXPECT_EQ(r.mostSixes, 3);
    // This holds balls to spare, so a larger value is better: 9 replaced 4.
    EXPECT_EQ(r.fastestChase, 9);
    EXPECT_EQ(r.winStreak, 3);
    EXPECT_EQ(r.longestWinStreak, 3);
    // Contacts add up to 10 + 8 + 6 = 24 and perfect ones to 3 + 2 + 6 = 11; whole-number division
    // gives 45.
    EXPECT_EQ(r.PerfectShare(), 11 * 100 / 24);
    // A loss ends the run of wins but not its record.
    r.Book(Match(false, 30, 3, 0, 0));
    EXPECT_EQ(r.winStreak, 0);
    EXPECT_EQ(r.longestWinStreak, 3);
    // Sixes count in a lost match too, and 7 beats 3.
    const std::vector<NewRecord> sixes = r.Book(Match(false, 30, 3, 0, 7));
    ASSERT_EQ(sixes.size(), 1u);
    EXPECT_EQ(sixes[0].name, "most_sixes");
    EXPECT_EQ(sixes[0].value, 7);
}

TEST(PlayerRecords, SavedAndReadBackWithTheirRangesChecked) {
    {
        // The inner scope ends this game before the next one is created.
        engine::Game game;
        PlayerRecords::GetInstance()->Book(Match(true, 30, 31, 4, 2, 10, 3));
        EXPECT_EQ(game.prefs().GetInt("record_matches"), 1);
        EXPECT_EQ(game.prefs().GetInt("record_fastest_chase"), 4);
    }
    engine::Game other;
    engine::PrefStore& prefs = other.prefs();
    prefs.SetInt("record_matches", 3);
    prefs.SetInt("record_wins", 9);            // more wins than matches
    prefs.SetInt("record_most_sixes", 5000);   // out of range
    prefs.SetInt("record_fastest_chase", -7);  // out of range
    prefs.SetInt("record_contacts", 4);
    prefs.SetInt("record_perfect_contacts", 10);  // more PERFECT contacts than contacts
    // The preferences are filled before this first fetch, because the values are checked as they
    // are read.
    const PlayerRecords& r = *PlayerRecords::GetInstance();
    EXPECT_EQ(r.matchesPlayed, 3);
    EXPECT_EQ(r.matchesWon, 3);
    EXPECT_EQ(r.mostSixes, 0);
    // The fallback is -1 rather than 0, since a win with 0 balls to spare is possible.
    EXPECT_EQ(r.fastestChase, -1);
    // Taken as saved, 10 of 4 would give 250 percent.
    EXPECT_EQ(r.PerfectShare(), 100);
}

TEST(MatchTally, CountsSixesAndPerfectContactsAndUndoesTheLastBall) {
    engine::Game game;
    MatchTally& t = *MatchTally::GetInstance();
    // A contact is reported before the result of its ball, and OnBall closes that ball.
    t.OnContact(true);
    t.OnBall(6);
    t.OnBall(-1);  // missed and bowled: no contact
    t.OnContact(false);
    t.OnBall(6);
    EXPECT_EQ(t.sixes, 2);
    EXPECT_EQ(t.contacts, 2);
    EXPECT_EQ(t.perfectContacts, 1);
    t.UndoLastBall();
    t.UndoLastBall();  // only the last ball can be undone
    // The third ball's six and contact are subtracted once; the second undo does not take them off
    // again.
    EXPECT_EQ(t.sixes, 1);
    EXPECT_EQ(t.contacts, 1);
    EXPECT_EQ(t.perfectContacts, 1);
    t.Reset();
    EXPECT_EQ(t.sixes + t.contacts + t.perfectContacts, 0);
}
