#pragma once
// Builds the two tournament screens of the menu scene: the team choice and the season's status.
namespace engine {
class Node;
}
class ManagerScreenTSelect;
class ManagerScreenTDetails;

namespace runchase {

// Both hidden; their components are wired to their objects and buttons.
ManagerScreenTSelect* BuildTournamentSelect(engine::Node* root);
ManagerScreenTDetails* BuildTournamentDetails(engine::Node* root);

}  // namespace runchase
