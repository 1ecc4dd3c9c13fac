#pragma once
// Builds the daily chase and records screens of the menu scene, and the result screen's records
// line and share control.
namespace engine {
class Node;
}
class ManagerScreenChallengeEnd;
class ManagerScreenDaily;
class ManagerScreenHome;
class ManagerScreenRecords;

namespace runchase {

// Both hidden, opened from `home` in its place.
ManagerScreenDaily* BuildDaily(engine::Node* root, ManagerScreenHome* home);
ManagerScreenRecords* BuildRecords(engine::Node* root, ManagerScreenHome* home);
// The new-records line, the share line and the share button of the result screen.
void BuildResultRecords(engine::Node* screen, ManagerScreenChallengeEnd* end);

}  // namespace runchase
