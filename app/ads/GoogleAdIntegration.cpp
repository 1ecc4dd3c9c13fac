/*
 * Passes a control's request straight to the service, bypassing AdHelper's ready flags.
 */
#include "app/ads/GoogleAdIntegration.h"

#include "engine/Game.h"
#include "engine/ads/AdService.h"

void GoogleAdIntegration::ShowInterstial() { game().ads().ShowDefault(); }
