/*
 * Links a frame to its image and recolours it; without a material the colour is ignored too.
 */
#include "actors/FrameManager.h"

#include "engine/scene/Node.h"

void FrameManager::Awake() { Frame = node()->GetComponent<engine::Image>(); }

void FrameManager::LoadFrameData(engine::Color color, const engine::MaterialRef& targetMaterial) {
    // Covers a call made while Frame is still unset.
    if (!Frame) Frame = node()->GetComponent<engine::Image>();
    if (targetMaterial && Frame) {
        Frame->material = targetMaterial;
        Frame->color = color;
    }
}
