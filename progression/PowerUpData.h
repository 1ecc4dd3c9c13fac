#pragma once
// The power-up inventory: eleven kinds (strength, accuracy and timing boosts in gold, silver and
// iron grades, the super shot and the reverse ball), the count owned of each, saved under
// "PW_Count_" + kind, the random draw of a rewarded power-up and the icon of each kind.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// Power-up kinds, by their saved numeric value.
enum class PW_ID : int32_t {
    NONE = -1,
    GOLD_STRENGTH = 0,
    GOLD_ACCURACY = 1,
    GOLD_TIMING = 2,
    SILVER_STRENGTH = 3,
    SILVER_ACCURACY = 4,
    SILVER_TIMING = 5,
    IRON_STRENGTH = 6,
    IRON_ACCURACY = 7,
    IRON_TIMING = 8,
    SUPER_SHOT = 9,
    REVERSE_BALL = 10,
    TOTAL_PW = 11,
};

// Counts, spending, rewards and icons of the power-ups; one instance per running game.
class PowerUpData {
public:
    static constexpr int KIND_COUNT = int(PW_ID::TOTAL_PW);
    static constexpr const char* KEY_PREFIX = "PW_Count_";

    // Reads every count from the store (absent: the initial count), writes it back and flushes.
    PowerUpData();
    static PowerUpData* GetInstance();

    // The kind's name as the code spells it ("GOLD_TIMING"); "NONE" for anything else.
    static const char* Name(PW_ID pwid);
    // The kind named `name`, or NONE.
    static PW_ID FromName(std::string_view name);
    // A kind 0 to 10.
    static bool IsKind(PW_ID pwid) { return int(pwid) >= 0 && int(pwid) < KIND_COUNT; }
    // "PW_Count_" + the kind's value.
    static std::string Key(PW_ID pwid);
    // Whether `key` is the saved count of a kind ("PW_Count_0" to "PW_Count_10").
    static bool IsCountKey(std::string_view key) {
        if (key.substr(0, 9) != KEY_PREFIX) return false;
        const std::string_view n = key.substr(9);
        return (n.size() == 1 && n[0] >= '0' && n[0] <= '9') || n == "10";
    }
    // The kinds of the same boost (strength, accuracy or timing) in the other two grades, in the
    // order a new selection drops them; NONE twice for the super shot and the reverse ball.
    static std::array<PW_ID, 2> OtherGrades(PW_ID pwid);

    int32_t GetPowerUpCount(PW_ID pwid) const;
    // One fewer (never below 0); the count is written and flushed either way.
    void UsedPowerUp(PW_ID pwid);
    // `addCount` more; written and flushed.
    void IncreasedPowerUp(PW_ID pwid, int32_t addCount);
    // The kind a rewarded video grants: gold 8 %, silver 13 %, iron 51 %, special 28 %, then the
    // boost (or the special) evenly within that band.
    PW_ID GetRewardPowerUp() const;
    // The same draw from the band value `r` in [0, 100) and the second value `k` (in [0, 90) for a
    // grade, [0, 100) for the special band).
    PW_ID RewardFor(int r, int k) const;
    // Whether a band value `r` falls in the special band (its second draw is then in [0, 100)).
    bool IsSpecialBand(int r) const { return r >= Pw_Probability[3]; }

    // The free power-up of a finished rewarded video: one of the kind the reward draw gives, added
    // and saved, and the event log told; returns the kind.
    PW_ID GrantRewardPowerUp();

    // Icon of each kind, registered by the inventory rows; "" until then.
    void ConnectPowerUpSprite(PW_ID pwid, const std::string& sprite);
    const std::string& GetIconSprite(PW_ID pwid) const;

    std::array<int32_t, KIND_COUNT> Pw_upCounts{};
    std::array<int32_t, KIND_COUNT> defaultPwCount{1, 1, 1, 2, 2, 2, 3, 3, 3, 6, 6};
    std::array<int32_t, 5> Pw_Probability{8, 21, 39, 72, 100};
    std::array<std::string, KIND_COUNT> PW_Sprites{};

private:
    void Save(PW_ID pwid);
};
