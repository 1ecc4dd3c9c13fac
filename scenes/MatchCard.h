#pragma once
// The pre-match card's contents, shared by the menu's loading overlay and the match's tap-to-start
// card: the two sides' logos, names and score lines, the target, and the room where the power-ups
// chosen for the match will be listed.
namespace engine { class Node; }
class LoadingScreen;

namespace runchase {
// Builds the card under `parent` and wires it to `screen`.
void BuildMatchCard(engine::Node* parent, LoadingScreen* screen);
}
