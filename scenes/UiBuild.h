#pragma once
// Small builders for the menus' node trees: placed nodes, pictures, labels, buttons that click, and
// pop-ups (a dimming backdrop that catches touches, and the box that rises over it).
#include <functional>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Math.h"

namespace engine {
class Button;
class Image;
class Node;
class Text;
}  // namespace engine

namespace runchase {

// What a button's press sounds like.
enum class Click { Button, Tab, None };

struct UiBuild {
    static constexpr float MIN_TARGET = 76;                          // smallest touch target, canvas units
    static constexpr engine::Color kGoldText{1.0f, 0.85f, 0.3f, 1};  // targets, captions and highlights

    static engine::Node* Place(engine::Node* parent, const std::string& name, engine::Vec2 at);
    static engine::Image* Picture(engine::Node* parent, const std::string& name, const std::string& picture,
                                  engine::Vec2 at, engine::Vec2 size = {});
    static engine::Text* Label(engine::Node* parent, const std::string& name, const std::string& text, engine::Vec2 at,
                               float fontSize, bool bold = false);
    // A button showing `picture` at `size`, touchable over at least MIN_TARGET square.
    static engine::Button* MakeButton(engine::Node* parent, const std::string& name, const std::string& picture,
                                      engine::Vec2 at, engine::Vec2 size, std::function<void()> onClick,
                                      Click click = Click::Button);

    // The national and franchise tab headers of a team choice screen, side by side under its
    // heading: each a gold picture for the tab shown and a button that shows the tab.
    struct TeamTabHeads {
        engine::Node* nationalActive;
        engine::Node* nationalButton;
        engine::Node* franchiseActive;
        engine::Node* franchiseButton;
    };
    static TeamTabHeads TeamTabs(engine::Node* screen, std::function<void()> onNational,
                                 std::function<void()> onFranchise);
    // The same for a team choice screen component: its tab header nodes (`InternationalHeadActive`,
    // `InternationalHeadBtn`, `IPLHeadActive`, `IPLHeadBtn`) are set and the buttons call its
    // `OnInternationalHead` and `OnIPLHead`.
    template <class Screen>
    static void TeamTabs(engine::Node* screen, Screen* choice) {
        const TeamTabHeads tabs = TeamTabs(
            screen, [choice] { choice->OnInternationalHead(); }, [choice] { choice->OnIPLHead(); });
        choice->InternationalHeadActive = tabs.nationalActive;
        choice->InternationalHeadBtn = tabs.nationalButton;
        choice->IPLHeadActive = tabs.franchiseActive;
        choice->IPLHeadBtn = tabs.franchiseButton;
    }

    // The foot of a choice screen: a back button at the left and a glowing, gently pulsing Play
    // button beside it. Returns the Play button.
    static engine::Button* BackAndPlay(engine::Node* screen, std::function<void()> onBack,
                                       std::function<void()> onPlay);

    // A pop-up (PopupTransform) named `name`, hidden, whose content shows the box picture. Returns
    // the content node; its parent is the pop-up.
    static engine::Node* Popup(engine::Node* parent, const std::string& name, const std::string& box,
                               engine::Vec2 boxSize, engine::Vec2 at = {});
};

}  // namespace runchase
