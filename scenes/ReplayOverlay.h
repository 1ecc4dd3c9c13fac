#pragma once
// The instant replay's objects in the match scene: the tap-to-skip overlay with its "REPLAY" tag
// and timing badge, the Replay button on the result banner and the switch in the pause menu.
namespace engine {
class Node;
}
class GamePlayController;
class BallResult;
class InstantReplay;

namespace runchase {

// Builds them for `replay` under `canvas` (the overlay over everything built before it), `resultNode` and
// `pauseMenu`, and hands the end of every ball's result display to the replay.
void BuildReplayOverlay(InstantReplay* replay, engine::Node* canvas, engine::Node* resultNode, engine::Node* pauseMenu,
                        GamePlayController* ctrl, BallResult* result);

}  // namespace runchase
