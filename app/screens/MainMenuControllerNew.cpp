/*
 * Sends all three link buttons through one static check, which passes an address to the platform
 * only if it starts with a listed scheme.
 */
#include "app/screens/MainMenuControllerNew.h"

#include "engine/Game.h"
#include "engine/core/EventLog.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

void MainMenuControllerNew::OpenMoreGames() { OpenAddress(MoreGamesAddress); }
void MainMenuControllerNew::OpenPrivacyGames() { OpenAddress(PrivacyAddress); }
void MainMenuControllerNew::OpenRateUS() { OpenAddress(RateAddress); }

bool MainMenuControllerNew::OpenAddress(const std::string& address) {
    bool known = false;
    for (const char* scheme : {"https://", "http://", "market://"})
        if (address.rfind(scheme, 0) == 0 && address.size() > std::char_traits<char>::length(scheme)) known = true;
    if (!known) {
        engine::Log::Warning("Not opening \"" + address + "\": not a web or store address");
        return false;
    }
    engine::Game& game = engine::Game::Current();
    engine::Log::Info("Opening " + address);
    if (game.options().headless) {
        // Switched off before the shared call below, which still supplies the return value.
        game.platform().SetOpenURLEnabled(false);
        game.events().Emit("open_url", {{"url", address}});
    }
    return game.platform().OpenURL(address);
}
