/*
 * Maps field position names from the scene data to enumeration ids, and ids to ground coordinates.
 * LoadSceneData reads the JSON and LoadSceneValues merges it into the coordinate table and the six
 * sets, with PositionFromName translating each name. Afterwards a fielder's place is found in two
 * steps: FieldSet gives the list, and PositionOf turns its entry into a point.
 */
#include "actors/FieldingAttribute.h"

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "match/MatchSceneData.h"

namespace {

// The order must match FIELD_POSITION_ID, because ids are cast straight to indices: GULLY is 9 in
// both. The spellings are also the keys matched in the data, so changing one here makes the old
// name unknown.
constexpr const char* kPositionNames[FieldingAttribute::kFieldPositionCount] = {
    "SLIP_1", "SLIP_2", "SLIP_3", "SLIP_SHORT", "SLIP_LEG", "SHORT_LEG", "SILLY_POINT", "SILLY_MID_OFF",
    "SILLY_MID_ON", "GULLY", "GULLY_LEG", "DEEP_SLIP", "SHORT_FINE_LEG", "BW_SQUARE_LEG", "SQUARE_LEG",
    "SHORT_SQUARE_LEG", "MID_WICKET", "SHORT_MID_WICKET", "EXTRA_MID_WICKET", "MID_ON", "MID_OFF",
    "EXTRA_COVER", "SHORT_EXTRA_COVER", "COVER", "SHORT_COVER", "POINT", "BW_POINT", "SHORT_THIRD_MAN",
    "LONG_ON", "LONG_OFF", "DEEP_EXTRA_COVER", "DEEP_COVER", "DEEP_POINT", "DEEP_BW_PONT", "THIRD_MAN",
    "EXTRA_FINE_LEG", "DEEP_FINE_LEG", "LONG_LEG", "DEEP_SQUARE_LEG", "DEEP_MID_WICKET", "EXTRA_DEEP_MID_WICKET",
};

}  // namespace

const std::vector<FieldingAttribute::FIELD_POSITION_ID>& FieldingAttribute::FieldSet(int index) const {
    switch (index) {
        case 0: return FieldSet1;
        case 1: return FieldSet2;
        case 2: return FieldSet3;
        case 3: return FieldSet4;
        case 4: return FieldSet5;
        default: return FieldSet6;
    }
}

engine::Vec2 FieldingAttribute::PositionOf(FIELD_POSITION_ID id) const {
    // A negative id wraps to a huge unsigned value, so the single upper-bound test rejects it as
    // well.
    const size_t i = size_t(int(id));
    return i < AllFieldPostions.size() ? AllFieldPostions[i] : engine::Vec2{};
}

const char* FieldingAttribute::PositionName(FIELD_POSITION_ID id) {
    const int i = int(id);
    return i >= 0 && i < kFieldPositionCount ? kPositionNames[i] : "";
}

std::optional<FieldingAttribute::FIELD_POSITION_ID> FieldingAttribute::PositionFromName(std::string_view name) {
    for (int i = 0; i < kFieldPositionCount; ++i)
        if (name == kPositionNames[i]) return FIELD_POSITION_ID(i);
    return std::nullopt;
}

void FieldingAttribute::LoadSceneValues(const nlohmann::json& j) {
    if (auto it = j.find("AllFieldPostions"); it != j.end() && it->is_object()) {
        for (auto& [name, value] : it->items()) {
            const auto id = PositionFromName(name);
            // Checking the exact shape first keeps the float conversions below from throwing on
            // malformed data.
            const bool point = value.is_array() && value.size() == 2 && value[0].is_number() && value[1].is_number();
            if (!id || !point) {
                engine::Log::Warning("Field position skipped: " + name);
                continue;
            }
            AllFieldPostions[size_t(int(*id))] = {value[0].get<float>(), value[1].get<float>()};
        }
    }
    std::vector<FIELD_POSITION_ID>* sets[] = {&FieldSet1, &FieldSet2, &FieldSet3, &FieldSet4, &FieldSet5, &FieldSet6};
    // Keys count from 1 while set indices count from 0, so "FieldSet1" fills the set returned for
    // index 0.
    for (int s = 0; s < 6; ++s) {
        const std::string key = "FieldSet" + std::to_string(s + 1);
        auto it = j.find(key);
        if (it == j.end() || !it->is_array()) continue;
        // The list is built aside and then replaces the old set whole, so even an empty array
        // clears it.
        std::vector<FIELD_POSITION_ID> set;
        for (const auto& entry : *it) {
            auto id = entry.is_string() ? PositionFromName(entry.get<std::string>()) : std::nullopt;
            if (!id) {
                engine::Log::Warning("Unknown field position in " + key + ": " + entry.dump());
                // A skipped name leaves no gap: if the second of three names is unknown, the third
                // becomes the place of fielder 1.
                continue;
            }
            set.push_back(*id);
        }
        *sets[s] = std::move(set);
    }
}

void FieldingAttribute::LoadSceneData() { LoadSceneValues(MatchSceneData::Load("fielding.json")); }
