#pragma once
// The player's last ten finished challenges, oldest first, kept in the preference store under
// "data_4" .. "data_13", and the win percentage made from them. One instance per running game.
#include <array>
#include <cstdint>
#include <string>

class ProfileManager {
public:
    static constexpr int32_t MATCH_HISTORY_COUNT = 10;

    // Reads the ten history keys (absent = lost) and counts the wins.
    ProfileManager();
    static ProfileManager* GetInstance();

    // Drops the oldest result, appends `isWon` as the newest and writes all ten keys (no flush).
    void SetMatchResult(bool isWon);
    // last10WinCount * 100 / 10, 0..100.
    float GetWinPercentHistory() const;

    const std::array<bool, MATCH_HISTORY_COUNT>& LastMatchHistoryList() const { return lastMatchHistoryList; }
    int32_t Last10WinCount() const { return last10WinCount; }

    // Preference key of history entry `index` (0 = oldest): "data_" + (index + 4).
    static std::string HistoryKey(int index);

private:
    void Recount();

    std::array<bool, MATCH_HISTORY_COUNT> lastMatchHistoryList{};
    int32_t last10WinCount = 0;
};
