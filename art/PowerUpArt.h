#pragma once
// The power-up pictures: an icon for each of the eleven kinds (boosts ringed in their grade's metal
// with one, two or three stars, the super shot and the reverse ball on their own colours), the tick
// of a selected power-up, the pre-match selection panel, the HUD slot frame, the inventory pop-up
// with its rows and watch button, and the reward result panel.
#include <string>

namespace art {

// Registers the power-up pictures by name.
class PowerUpArt {
public:
    // "powerup_icon_" + kind (0 to 10), 96 x 96.
    static std::string IconName(int kind);
    static constexpr const char* kTick = "hud_pw_tick";                   // 40 x 40
    static constexpr const char* kSelectPanel = "panel_pw_select";        // 500 x 480
    static constexpr const char* kSlot = "hud_pw_slot";                   // 64 x 64
    static constexpr const char* kInventoryPanel = "panel_pw_inventory";  // 520 x 940
    static constexpr const char* kRow = "pw_row";                         // 480 x 66
    static constexpr const char* kWatchButton = "button_pw_watch";        // 150 x 62
    static constexpr const char* kCloseButton = "button_pw_close";        // 80 x 80
    static constexpr const char* kRewardPanel = "panel_pw_reward";        // 460 x 520
    static constexpr const char* kOkButton = "button_pw_ok";              // 200 x 88

    static void Register();
};

}  // namespace art
