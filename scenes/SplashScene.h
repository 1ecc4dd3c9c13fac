#pragma once
// The start-up scene: the splash logo over the menu backdrop, and the diagnostic line of the
// one-time import of an older save. It hands over to the menu by itself.
namespace engine {
class Node;
}

namespace runchase {
void BuildSplashScene(engine::Node* root);
}
