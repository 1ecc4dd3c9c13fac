#pragma once
// The pre-match card's contents, shared by the menu's loading overlay and the match's tap-to-start
// card: the two sides' logos, names and score lines and the target; the match's card also leaves room
// below the target for the power-up list.
namespace engine {
class Node;
}
class LoadingScreen;

namespace runchase {
// Builds the card under `parent` and wires it to `screen`; `roomForPowerUps` makes the box tall
// enough for the power-up list.
void BuildMatchCard(engine::Node* parent, LoadingScreen* screen, bool roomForPowerUps);
}  // namespace runchase
