#pragma once
// The menu scene "Menu": the home, quick-challenge, tournament and challenge-end screens, the
// menu-level pop-ups and the loading overlay, wired to the menu controller. Built from code and the
// values in data/menu/.
namespace engine {
class Node;
}

namespace runchase {
void BuildMenuScene(engine::Node* root);
}
