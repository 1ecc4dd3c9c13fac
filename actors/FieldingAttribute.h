#pragma once
// The fielding side's scene data: where every named field position lies on the ground and the six
// field sets that say which position each fielder takes. Also holds the enumerations the fielders
// share (animation kinds, facings, field positions). Lives on the same object as FielderManager.
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class DataFile;
}

// Field positions and field sets.
class FieldingAttribute : public engine::ComponentOf<FieldingAttribute> {
public:
    // What a fielder is doing.
    enum class FIELDER_ANIM_TYPE : int { IDLE = 0, RUNNING = 1, PICKING_UP = 2, THROWING = 3, CATCHING = 4 };

    // Which way a fielder's animation faces (before mirroring).
    enum class DIRECTION_ID : int {
        BACK = 0,
        FRONT = 1,
        LEFT = 2,
        LEFT_DOWN = 3,
        LEFT_UP = 4,
        SLIGHT_BACK = 5,
        SLIGHT_FRONT = 6,
        SLIGHT_LEFT_DOWN = 7,
        SLIGHT_LEFT_UP = 8,
    };
    static constexpr int kDirectionCount = 9;

    // The named field positions, indexing AllFieldPostions.
    enum class FIELD_POSITION_ID : int {
        SLIP_1,
        SLIP_2,
        SLIP_3,
        SLIP_SHORT,
        SLIP_LEG,
        SHORT_LEG,
        SILLY_POINT,
        SILLY_MID_OFF,
        SILLY_MID_ON,
        GULLY,
        GULLY_LEG,
        DEEP_SLIP,
        SHORT_FINE_LEG,
        BW_SQUARE_LEG,
        SQUARE_LEG,
        SHORT_SQUARE_LEG,
        MID_WICKET,
        SHORT_MID_WICKET,
        EXTRA_MID_WICKET,
        MID_ON,
        MID_OFF,
        EXTRA_COVER,
        SHORT_EXTRA_COVER,
        COVER,
        SHORT_COVER,
        POINT,
        BW_POINT,
        SHORT_THIRD_MAN,
        LONG_ON,
        LONG_OFF,
        DEEP_EXTRA_COVER,
        DEEP_COVER,
        DEEP_POINT,
        DEEP_BW_PONT,
        THIRD_MAN,
        EXTRA_FINE_LEG,
        DEEP_FINE_LEG,
        LONG_LEG,
        DEEP_SQUARE_LEG,
        DEEP_MID_WICKET,
        EXTRA_DEEP_MID_WICKET,
    };
    static constexpr int kFieldPositionCount = 41;
    // The most places a field set may hold: a side of eleven.
    static constexpr size_t kMaxFielders = 11;

    // Ground position of every field position, by FIELD_POSITION_ID.
    std::vector<engine::Vec2> AllFieldPostions = std::vector<engine::Vec2>(kFieldPositionCount);
    // Entry i is where fielder i stands in that set.
    std::vector<FIELD_POSITION_ID> FieldSet1, FieldSet2, FieldSet3, FieldSet4, FieldSet5, FieldSet6;

    // The set for a set index: FieldSet1 ... FieldSet5 for 0 ... 4, FieldSet6 for any other value.
    const std::vector<FIELD_POSITION_ID>& FieldSet(int index) const;
    // Ground position of a field position ((0, 0) for an id out of range).
    engine::Vec2 PositionOf(FIELD_POSITION_ID id) const;

    // The name of a field position as written in the data ("SLIP_1"), and back.
    static const char* PositionName(FIELD_POSITION_ID id);
    static std::optional<FIELD_POSITION_ID> PositionFromName(std::string_view name);

    // Applies fielding.json: "AllFieldPostions" maps position names to [x, y]; "FieldSet1" ...
    // "FieldSet6" are lists of distinct position names, each given in "AllFieldPostions". An unknown
    // name, a bad point or a missing key throws engine::DataError.
    void LoadSceneValues(const engine::DataFile& f);
    // Loads data/match/fielding.json.
    void LoadSceneData();
};
