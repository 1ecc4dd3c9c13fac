#pragma once
// The match scene "Game": the field with every figure, the ball, the batting controls, the HUD,
// the next-ball panel and the pause menu, wired to the match controller. Built from code and the
// values in data/match/.
namespace engine { class Node; }

namespace runchase {
void BuildGameScene(engine::Node* root);
}
