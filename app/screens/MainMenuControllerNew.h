#pragma once
// The home screen's three link buttons: the maker's other games, the privacy policy and the game's
// store page. The addresses are settings of the menu scene (data/menu/menu.json).
#include <string>

#include "engine/scene/Component.h"

class MainMenuControllerNew : public engine::ComponentOf<MainMenuControllerNew> {
public:
    uint8_t UsedHooks() const override { return 0; }
    std::string MoreGamesAddress;
    std::string PrivacyAddress;
    std::string RateAddress;

    void OpenMoreGames();
    void OpenPrivacyGames();
    void OpenRateUS();

    // Opens an address in the browser or store through the platform. Only web and store addresses
    // are opened; anything else is refused with a log line. Headless runs open nothing and write
    // an "open_url" event instead.
    static bool OpenAddress(const std::string& address);
};
