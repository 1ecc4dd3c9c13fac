/*
 * Holds the owned count of each power-up kind, keeps the preference store in step with it and
 * draws the rewards. The constructor loads the counts; afterwards UsedPowerUp and IncreasedPowerUp
 * change the array, and Save writes that one key and flushes. GrantRewardPowerUp joins the draw,
 * the added count and the event. The numeric values of PW_ID index the arrays, end the saved keys
 * and are computed by RewardFor, so renumbering the kinds would break both saved counts and the
 * draw.
 */
#include "progression/PowerUpData.h"

#include <algorithm>
#include <climits>

#include "engine/Game.h"
#include "engine/core/EventLog.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/prefs/PrefStore.h"

namespace {

// Indexed by the PW_ID value, so the order must follow the enum. FromName searches the same table,
// which keeps both directions in agreement.
constexpr const char* kNames[PowerUpData::KIND_COUNT] = {
    "GOLD_STRENGTH", "GOLD_ACCURACY", "GOLD_TIMING", "SILVER_STRENGTH", "SILVER_ACCURACY", "SILVER_TIMING",
    "IRON_STRENGTH", "IRON_ACCURACY", "IRON_TIMING", "SUPER_SHOT",      "REVERSE_BALL"};

engine::PrefStore& Prefs() { return engine::Game::Current().prefs(); }

}  // namespace

PowerUpData* PowerUpData::GetInstance() { return &engine::Game::Current().services().Get<PowerUpData>(); }

PowerUpData::PowerUpData() {
    engine::PrefStore& prefs = Prefs();
    for (int kind = 0; kind < KIND_COUNT; ++kind) {
        const std::string key = Key(PW_ID(kind));
        int32_t count = prefs.GetInt(key, defaultPwCount[size_t(kind)]);
        // A count below 0 is damaged data: it reads as none, never as a stock that cannot run out.
        if (count < 0) {
            engine::Log::Warning("Saved " + key + " = " + std::to_string(count) + " is below 0; read as 0");
            count = 0;
        }
        Pw_upCounts[size_t(kind)] = count;
        // Writing back stores the initial count under an absent key and replaces a negative one
        // with 0, so the store and the array agree from here on.
        prefs.SetInt(key, count);
        engine::Log::Info("PW Data initiated: " + key + " = " + std::to_string(Pw_upCounts[size_t(kind)]));
    }
    prefs.Flush();
}

const char* PowerUpData::Name(PW_ID pwid) { return IsKind(pwid) ? kNames[int(pwid)] : "NONE"; }

PW_ID PowerUpData::FromName(std::string_view name) {
    for (int kind = 0; kind < KIND_COUNT; ++kind)
        if (name == kNames[kind]) return PW_ID(kind);
    return PW_ID::NONE;
}

std::string PowerUpData::Key(PW_ID pwid) { return KEY_PREFIX + std::to_string(int(pwid)); }

// The order within a pair is not uniform: iron strength lists gold first, while iron accuracy and
// iron timing list silver first. A formula over the grades would change it.
std::array<PW_ID, 2> PowerUpData::OtherGrades(PW_ID pwid) {
    switch (pwid) {
        case PW_ID::GOLD_STRENGTH: return {PW_ID::SILVER_STRENGTH, PW_ID::IRON_STRENGTH};
        case PW_ID::GOLD_ACCURACY: return {PW_ID::SILVER_ACCURACY, PW_ID::IRON_ACCURACY};
        case PW_ID::GOLD_TIMING: return {PW_ID::SILVER_TIMING, PW_ID::IRON_TIMING};
        case PW_ID::SILVER_STRENGTH: return {PW_ID::GOLD_STRENGTH, PW_ID::IRON_STRENGTH};
        case PW_ID::SILVER_ACCURACY: return {PW_ID::GOLD_ACCURACY, PW_ID::IRON_ACCURACY};
        case PW_ID::SILVER_TIMING: return {PW_ID::GOLD_TIMING, PW_ID::IRON_TIMING};
        case PW_ID::IRON_STRENGTH: return {PW_ID::GOLD_STRENGTH, PW_ID::SILVER_STRENGTH};
        case PW_ID::IRON_ACCURACY: return {PW_ID::SILVER_ACCURACY, PW_ID::GOLD_ACCURACY};
        case PW_ID::IRON_TIMING: return {PW_ID::SILVER_TIMING, PW_ID::GOLD_TIMING};
        default: return {PW_ID::NONE, PW_ID::NONE};
    }
}

int32_t PowerUpData::GetPowerUpCount(PW_ID pwid) const { return IsKind(pwid) ? Pw_upCounts[size_t(pwid)] : 0; }

// Indexes the array without a check of its own; both callers test IsKind first.
void PowerUpData::Save(PW_ID pwid) {
    Prefs().SetInt(Key(pwid), Pw_upCounts[size_t(pwid)]);
    Prefs().Flush();
}

void PowerUpData::UsedPowerUp(PW_ID pwid) {
    if (!IsKind(pwid)) return;
    int32_t& count = Pw_upCounts[size_t(pwid)];
    if (count > 0) --count;
    Save(pwid);
}

void PowerUpData::IncreasedPowerUp(PW_ID pwid, int32_t addCount) {
    if (!IsKind(pwid)) return;
    int32_t& count = Pw_upCounts[size_t(pwid)];
    // A saved count near the top of the range must not wrap to a negative one.
    const int64_t sum = int64_t(count) + addCount;
    // A negative addCount stops at none: 2 owned and -5 added stores 0.
    count = int32_t(std::clamp<int64_t>(sum, 0, INT32_MAX));
    Save(pwid);
}

PW_ID PowerUpData::GetRewardPowerUp() const {
    engine::Random& random = engine::Game::Current().random();
    const int r = random.Range(0, 100);
    // The range of the second draw depends on the first, so r must be drawn before k. 90 values
    // split into 30 for each of the three boosts, and 100 into 50 for each special.
    const int k = random.Range(0, IsSpecialBand(r) ? 100 : 90);
    return RewardFor(r, k);
}

PW_ID PowerUpData::GrantRewardPowerUp() {
    const PW_ID kind = GetRewardPowerUp();
    IncreasedPowerUp(kind, 1);
    engine::Game::Current().events().Emit("reward", {{"kind", Name(kind)}, {"count", 1}, {"source", "offer"}});
    return kind;
}

// The entries of Pw_Probability are rising upper limits, not separate shares. With 8, 21, 39, 72,
// 100, r = 50 falls below 72 and gives iron; k = 45 gives accuracy, so 2 * 3 + 1 = 7 is
// IRON_ACCURACY. With r = 80 the special band applies, and k = 50 gives REVERSE_BALL.
PW_ID PowerUpData::RewardFor(int r, int k) const {
    const std::array<int32_t, 5>& P = Pw_Probability;
    int grade = -1;  // 0 gold, 1 silver, 2 iron
    if (r < P[0]) grade = 0;
    else if (r < P[1]) grade = 1;
    else if (r < P[3]) grade = 2;  // both bands below P[3] give iron
    else if (r < P[4]) return k < 50 ? PW_ID::SUPER_SHOT : PW_ID::REVERSE_BALL;
    else return PW_ID::NONE;
    const int boost = k < 30 ? 0 : k < 60 ? 1 : 2;  // strength, accuracy, timing
    // Relies on the enum listing the grades in threes, each as strength, accuracy, timing.
    return PW_ID(grade * 3 + boost);
}

void PowerUpData::ConnectPowerUpSprite(PW_ID pwid, const std::string& sprite) {
    if (IsKind(pwid)) PW_Sprites[size_t(pwid)] = sprite;
}

const std::string& PowerUpData::GetIconSprite(PW_ID pwid) const {
    // Static because the method returns a reference, which must outlive the call when pwid is not
    // a kind.
    static const std::string kEmpty;
    return IsKind(pwid) ? PW_Sprites[size_t(pwid)] : kEmpty;
}
