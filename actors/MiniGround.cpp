/*
 * Places a dot by plain proportion, without clamping: x = 2293.2, half of kGroundWidth, lands at
 * half of MiniGroundSize.x.
 */
#include "actors/MiniGround.h"

#include "engine/scene/Node.h"

void MiniGround::SetHUDFielderPosition(int index, engine::Vec2 actualFielderPosition) {
    if (index < 0 || size_t(index) >= FieldersPoint.size() || !FieldersPoint[size_t(index)]) return;
    FieldersPoint[size_t(index)]->localPosition = {actualFielderPosition.x / kGroundWidth * MiniGroundSize.x,
                                                   actualFielderPosition.y / kGroundHeight * MiniGroundSize.y, 0};
}
