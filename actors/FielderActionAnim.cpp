/*
 * Dresses one fielder action's flip-books and looks them up by facing; null list entries are
 * skipped when dressing, and For can return nullptr.
 */
#include "actors/FielderActionAnim.h"

#include "actors/AnimationManager.h"

void FielderActionAnim::InitAnims(engine::Color color, const engine::MaterialRef& m) {
    for (AnimationManager* a : AnimationList)
        if (a) a->Init(color, m, nullptr, nullptr);
}

AnimationManager* FielderActionAnim::For(int direction) const {
    return direction >= 0 && size_t(direction) < AnimationList.size() ? AnimationList[size_t(direction)] : nullptr;
}
