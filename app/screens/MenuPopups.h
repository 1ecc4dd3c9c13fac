#pragma once
// Opening and closing the menu's boxes and pop-ups, and telling the event log. A pop-up is an object
// that is shown to open it; closing it lets it fall away (or hides it at once when it has no
// pop-up motion).
namespace engine {
class Node;
}

class MenuPopups {
public:
    MenuPopups() = delete;
    static void Open(engine::Node* popup);
    static void Close(engine::Node* popup);
    // Shown and not on its way out.
    static bool IsOpen(const engine::Node* popup);
};
