/*
 * Keeps a sliding window of match results in memory and in the preference store, recounting the
 * wins after each change so the percentage needs no scan.
 */
#include "progression/ProfileManager.h"

#include "engine/Game.h"
#include "engine/prefs/PrefStore.h"

ProfileManager::ProfileManager() {
    engine::PrefStore& prefs = engine::Game::Current().prefs();
    // Only a stored 1 is a win; other values read as a loss.
    for (int i = 0; i < MATCH_HISTORY_COUNT; ++i) lastMatchHistoryList[i] = prefs.GetInt(HistoryKey(i), 0) == 1;
    Recount();
}

ProfileManager* ProfileManager::GetInstance() { return &engine::Game::Current().services().Get<ProfileManager>(); }

std::string ProfileManager::HistoryKey(int index) { return "data_" + std::to_string(index + 4); }

void ProfileManager::SetMatchResult(bool isWon) {
    // Copies upwards from index 0 so each entry is read before it is overwritten; the last slot is
    // then free for the new result.
    for (int i = 0; i < MATCH_HISTORY_COUNT - 1; ++i) lastMatchHistoryList[i] = lastMatchHistoryList[i + 1];
    lastMatchHistoryList[MATCH_HISTORY_COUNT - 1] = isWon;
    Recount();
    engine::PrefStore& prefs = engine::Game::Current().prefs();
    for (int i = 0; i < MATCH_HISTORY_COUNT; ++i) prefs.SetInt(HistoryKey(i), lastMatchHistoryList[i] ? 1 : 0);
}

float ProfileManager::GetWinPercentHistory() const {
    return static_cast<float>(last10WinCount) * 100.0f / static_cast<float>(MATCH_HISTORY_COUNT);
}

void ProfileManager::Recount() {
    last10WinCount = 0;
    for (bool won : lastMatchHistoryList)
        if (won) ++last10WinCount;
}
