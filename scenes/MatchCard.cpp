/*
 * Lays out the pre-match card as pictures and labels at fixed positions, and hands the ones that
 * change from match to match to the loading screen, which fills them in.
 */
#include "scenes/MatchCard.h"

#include <string>

#include "app/flow/LoadingScreen.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "scenes/UiBuild.h"

namespace runchase {

void BuildMatchCard(engine::Node* parent, LoadingScreen* screen, bool roomForPowerUps) {
    using B = UiBuild;
    // The box comes first so that the rest is drawn over it. Both boxes end near y 370 at the top;
    // the tall one reaches down to 40 - 332 = -292, the short one to 210 - 160 = 50.
    if (roomForPowerUps) B::Picture(parent, "CardBox", "box_card", {0, 40}, {500, 664});
    else B::Picture(parent, "CardBox", "box_card", {0, 210}, {500, 320});
    B::Picture(parent, "CardHeading", "heading_match", {0, 340}, {460, 90});
    screen->T1Logo = B::Picture(parent, "T1Logo", "", {-130, 240}, {100, 100});
    screen->T2Logo = B::Picture(parent, "T2Logo", "", {130, 240}, {100, 100});
    B::Picture(parent, "Vs", "vs_badge", {0, 240}, {72, 72});
    screen->T1Name = B::Label(parent, "T1Name", "", {-130, 172}, 20, true);
    screen->T2Name = B::Label(parent, "T2Name", "", {130, 172}, 20, true);
    screen->T1Score = B::Label(parent, "T1Score", "", {-130, 144}, 20);
    screen->T2Score = B::Label(parent, "T2Score", "", {130, 144}, 20);
    screen->ChallengeText = B::Label(parent, "ChallengeText", "", {0, 108}, 19, true);
    screen->ChallengeText->color = B::kGoldText;
}

}  // namespace runchase
