#pragma once
// The match scene "Game": the field with every figure, the ball, the batting controls, the HUD,
// the next-ball panel and the pause menu, wired to the match controller. Built actor by actor with
// MatchActors from code and the values in data/match/.
namespace art {
class FlipBookLibrary;
}
namespace engine {
class Node;
}

namespace runchase {
void BuildGameScene(engine::Node* root);
// Reads every file of data/match/ as BuildGameScene does and checks what the files must agree on
// (each field set places every fielder); with `books`, also that the bowler's run-ups in it let the
// ball go. Throws engine::DataError naming the first bad file and key.
void CheckMatchData(const art::FlipBookLibrary* books);
}  // namespace runchase
