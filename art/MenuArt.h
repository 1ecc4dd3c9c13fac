#pragma once
// The art of the start-up and menu scenes, in the match's style: the splash logo, the title, the
// menu backdrop, every menu button and tab, the boxes of the pop-ups, the team selection glow, the
// result headings and the pre-match card. Registered by name; nothing is drawn
// until a picture is first shown.
//
// Pictures (canvas units, pivot at the centre):
// - "splash_logo" 360 x 360, "menu_title" 480 x 230, "menu_bg" 540 x 960.
// - "btn_quick_challenge", "btn_tournament", "btn_daily" 380 x 116; "btn_share" pill 200 x 64; "btn_save_replay" pill
// 150 x 64; "btn_play", "btn_continue", "btn_retry",
//   "btn_decline", "btn_watch", "btn_yes", "btn_no" pills 260 x 96; "btn_inventory",
//   "btn_free_powerup" 240 x 86.
// - Round buttons 100 x 100: "btn_music_on", "btn_music_off", "btn_info", "btn_rate",
//   "btn_more_games", "btn_privacy", "btn_exit", "btn_back", "btn_records", "btn_close" (72 x 72).
// - Tabs 250 x 76: "tab_national", "tab_national_active", "tab_franchise", "tab_franchise_active".
// - Boxes: "box_info" 480 x 560, "box_exit" 440 x 320, "box_offer" 460 x 400, "box_inventory"
//   480 x 600, "box_retry" 460 x 380, "box_reward" 400 x 340, "box_card" 500 x 620,
//   "box_selected" 520 x 250, "box_stats" 480 x 170, "box_soon" 460 x 360, "box_records" 520 x 690.
// - "logo_glow" 120 x 120 ring, "vs_badge" 84 x 84, "heading_win" and
//   "heading_lose" 440 x 140, "heading_qc", "heading_daily", "heading_records" 460 x 90, "empty_slot" 86 x 86 (a
//   power-up's place).
namespace art {

class MenuArt {
public:
    static void RegisterAll();
};

}  // namespace art
