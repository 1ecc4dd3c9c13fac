/*
 * Turns the saved records and the daily streak into text and shows them in place of the home
 * screen. Captions, RowTexts and Values are matched by position alone, so a row that is added or
 * moved has to change in all three. The texts are built anew at each opening, and they do not
 * change while the screen stays open.
 */
#include "app/screens/ManagerScreenRecords.h"

#include "engine/Game.h"
#include "engine/core/EventLog.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "progression/DailyChase.h"
#include "progression/PlayerRecords.h"

// An std::array accepts fewer entries than kRows and leaves the rest null, so a forgotten caption
// would still compile.
const std::array<const char*, ManagerScreenRecords::kRows> ManagerScreenRecords::Captions = {
    "MATCHES PLAYED",         "MATCHES WON",           "BEST WINNING CHASE",
    "HIGHEST INNINGS",        "MOST SIXES IN A MATCH", "FASTEST CHASE",
    "LONGEST WINNING STREAK", "PERFECT SHARE",         "DAILY STREAK"};

namespace {
// Gives "1 run" for 1 and "0 runs" for 0; only exactly 1 takes the singular.
std::string Count(int32_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}
}  // namespace

std::array<std::string, ManagerScreenRecords::kRows> ManagerScreenRecords::RowTexts() {
    const PlayerRecords& r = *PlayerRecords::GetInstance();
    DailyChase& daily = *DailyChase::GetInstance();
    const int today = daily.Today();
    // Without a win there is no winning chase to show, so both chase rows give a dash whatever
    // their fields hold. The fastest chase must also not be negative, while 0 is a real value and
    // reads "0 balls to spare".
    const bool won = r.matchesWon > 0;
    // A negative share means there is none to show and becomes a dash; 0 is shown as "0%".
    const int32_t perfect = r.PerfectShare();
    return {
        std::to_string(r.matchesPlayed),
        std::to_string(r.matchesWon),
        won ? Count(r.bestChase, "run", "runs") : "-",
        r.matchesPlayed > 0 ? Count(r.highestInnings, "run", "runs") : "-",
        std::to_string(r.mostSixes),
        won && r.fastestChase >= 0 ? Count(r.fastestChase, "ball", "balls") + " to spare" : "-",
        Count(r.longestWinStreak, "win", "wins"),
        perfect >= 0 ? std::to_string(perfect) + "%" : "-",
        Count(daily.PlayedStreak(today), "day", "days") + " (best " + std::to_string(daily.BestPlayedStreak()) + ")"};
}

void ManagerScreenRecords::Open() {
    if (Home) Home->SetActive(false);
    node()->SetActive(true);
    const std::array<std::string, kRows> texts = RowTexts();
    for (int i = 0; i < kRows; ++i)
        if (Values[size_t(i)]) Values[size_t(i)]->text = texts[size_t(i)];
    game().events().Emit("screen", {{"name", "RECORDS"}});
}

bool ManagerScreenRecords::IsOpen() const { return node()->ActiveSelf(); }

void ManagerScreenRecords::OnBack() {
    node()->SetActive(false);
    if (Home) Home->SetActive(true);
    game().events().Emit("screen", {{"name", "HOME"}});
}
