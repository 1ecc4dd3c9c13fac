#pragma once
// The card the house-ad service shows: a full-screen panel with the game's own face on it (see
// HouseAdFace), a countdown of the seconds left and a Skip button that appears once skipping is
// allowed. When the time is up the countdown and Skip give way to a Close button, which ends the card
// as watched to the end. Either way it reports to its service and goes away.
#include <functional>
#include <string>

#include "engine/ads/AdService.h"
#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class HouseAdService;
class Node;
class Text;
class World;

// What the game shows on its house card: the picture that fills the panel (registered by the game;
// empty: a plain dark panel) and what it puts over it (`decorate`, called with the card's node before
// the countdown and buttons are added). The game fills it in the game's services.
struct HouseAdFace {
    std::string panelPicture;
    std::function<void(Node* card)> decorate;
};

class HouseAdCard : public Component {
public:
    static constexpr const char* kPanelPicture = "housead_panel";
    static constexpr const char* kButtonPicture = "housead_button";
    static constexpr const char* kBadgePicture = "housead_badge";

    explicit HouseAdCard(HouseAdService* service) : service_(service) {}

    // Builds the card under the world's kept objects and starts its countdown. A rewarded placement
    // tells the player that the reward comes with watching to the end.
    static HouseAdCard* Open(World& world, HouseAdService* service, bool rewarded = false);
    static constexpr const char* kRewardLine = "Watch to the end for your reward";
    // Registers the card's pictures if they are not there yet.
    static void RegisterPictures();
    // A label under `parent` at `at`, as the card's own lines are made.
    static Text* AddLabel(Node* parent, const char* name, Vec2 at, std::string text, float size, Color color,
                          bool bold);

    void OnDestroy() override;
    // Ends the card as skipped; does nothing before the Skip button is shown.
    void Skip();
    bool Skippable() const;
    // Ends the card as watched to the end; does nothing before the Close button is shown.
    void CloseWatched();
    bool Closable() const;
    Node* CloseButton() const { return close_; }
    int SecondsLeft() const { return secondsLeft_; }
    Node* SkipButton() const { return skip_; }
    Text* Countdown() const { return countdown_; }
    // Leaves the card without a service (the service is going away); the card closes.
    void Detach();

private:
    Sequence Run();
    void Close(ShowResult result);

    HouseAdService* service_;
    Node* skip_ = nullptr;
    Node* close_ = nullptr;
    Text* countdown_ = nullptr;
    int secondsLeft_ = 0;
    bool closed_ = false;
};

}  // namespace engine
