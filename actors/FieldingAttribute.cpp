/*
 * Reads the fielding data into ground points and six lists of positions, and answers lookups by
 * index, id and name. Loading runs in two passes: the points come first, with a note of which
 * positions were given, and then the sets, whose entries are checked against that note. Both
 * passes turn names into ids through one name table, so its order has to match the enumeration.
 */
#include "actors/FieldingAttribute.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/platform/DataFile.h"

namespace {

// Entry i must be the name of the enumerator with value i, because PositionFromName casts the
// index straight to the id: "GULLY" is entry 9 and so becomes id 9. A new position needs its name
// at the same place here and a higher kFieldPositionCount.
constexpr const char* kPositionNames[FieldingAttribute::kFieldPositionCount] = {
    "SLIP_1",
    "SLIP_2",
    "SLIP_3",
    "SLIP_SHORT",
    "SLIP_LEG",
    "SHORT_LEG",
    "SILLY_POINT",
    "SILLY_MID_OFF",
    "SILLY_MID_ON",
    "GULLY",
    "GULLY_LEG",
    "DEEP_SLIP",
    "SHORT_FINE_LEG",
    "BW_SQUARE_LEG",
    "SQUARE_LEG",
    "SHORT_SQUARE_LEG",
    "MID_WICKET",
    "SHORT_MID_WICKET",
    "EXTRA_MID_WICKET",
    "MID_ON",
    "MID_OFF",
    "EXTRA_COVER",
    "SHORT_EXTRA_COVER",
    "COVER",
    "SHORT_COVER",
    "POINT",
    "BW_POINT",
    "SHORT_THIRD_MAN",
    "LONG_ON",
    "LONG_OFF",
    "DEEP_EXTRA_COVER",
    "DEEP_COVER",
    "DEEP_POINT",
    "DEEP_BW_PONT",
    "THIRD_MAN",
    "EXTRA_FINE_LEG",
    "DEEP_FINE_LEG",
    "LONG_LEG",
    "DEEP_SQUARE_LEG",
    "DEEP_MID_WICKET",
    "EXTRA_DEEP_MID_WICKET",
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
    // A negative id turns into a huge unsigned value, so the single comparison below rejects both
    // ends of the range.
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

void FieldingAttribute::LoadSceneValues(const engine::DataFile& f) {
    const engine::DataValue all = f["AllFieldPostions"];
    // Tells a position the data placed from one still at its default (0, 0), which the point alone
    // could not show.
    std::array<bool, kFieldPositionCount> given{};
    for (const auto& [name, value] : all.Object().items()) {
        const engine::DataValue point = all[name];
        const auto id = PositionFromName(name);
        if (!id) point.Fail("no field position has this name");
        AllFieldPostions[size_t(int(*id))] = point.Point(-5000, 5000);
        given[size_t(int(*id))] = true;
    }
    std::vector<FIELD_POSITION_ID>* sets[] = {&FieldSet1, &FieldSet2, &FieldSet3, &FieldSet4, &FieldSet5, &FieldSet6};
    for (int s = 0; s < 6; ++s) {
        const engine::DataValue list = f["FieldSet" + std::to_string(s + 1)];
        const size_t n = list.Array(1, kMaxFielders);
        // Filled separately and moved into the member after its last entry has passed, so a bad
        // entry leaves that set as it was.
        std::vector<FIELD_POSITION_ID> set;
        for (size_t i = 0; i < n; ++i) {
            const engine::DataValue entry = list[i];
            const auto id = PositionFromName(entry.Text(64));
            if (!id) entry.Fail("no field position is named \"" + entry.Text(64) + "\"");
            if (!given[size_t(int(*id))]) entry.Fail(entry.Text(64) + " is not placed in AllFieldPostions");
            if (std::find(set.begin(), set.end(), *id) != set.end())
                entry.Fail(entry.Text(64) + " is in the set twice");
            set.push_back(*id);
        }
        *sets[s] = std::move(set);
    }
}

void FieldingAttribute::LoadSceneData() { LoadSceneValues(engine::DataFile::Load("match/fielding.json")); }
