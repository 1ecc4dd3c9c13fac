#pragma once
// The art of the two tournament screens, in the menus' style: the heading band, the league-table and
// knock-out tabs, the table's frame with its header and row bands, the strength bars, the bracket's
// match cards, the trophy of a finished season and the reset buttons. Registered by name; nothing is
// drawn until a picture is first shown.
//
// Pictures (canvas units, pivot at the centre):
// - "heading_tournament" 460 x 90.
// - Tabs 250 x 76: "tab_table", "tab_table_active", "tab_knockouts", "tab_knockouts_active".
// - "box_table" 520 x 380 (the table and the bracket sit in it), "table_header" 496 x 40 (behind
//   the column heads), "row_band" 500 x 34 (every other row), "row_band_user" 500 x 34 (the
//   player's row).
// - "bar_track" 240 x 26, "bar_bat" and "bar_bowl" 240 x 26 (filled from the left).
// - "ko_card" 500 x 84, a bracket match with its caption room at the left.
// - "trophy" 120 x 140.
// - "btn_reset" 260 x 96, "box_reset" 460 x 360.
namespace art {

class TournamentArt {
public:
    static void RegisterAll();
};

}  // namespace art
