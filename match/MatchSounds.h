#pragma once
// The sounds and commentary lines the match asks for, by the numbers the sound player knows them by.
// The match names them here; the app's sound player and commentary play them.
#include <cstdint>

// Names a sound of the game. The value is the index into the clip table, so it must not change.
enum class SOUND_FILE_ID : int32_t {
    BG_MUSIC_MENU = 0,
    SFX_BALL_HIT = 1,
    SFX_BOWLED = 2,
    SFX_CROWD_CHEER = 3,
    BG_CROWD = 4,
    SFX_CMNTRY_BOUNDARY_1 = 5,
    SFX_CMNTRY_BOUNDARY_2 = 6,
    SFX_CMNTRY_BOUNDARY_3 = 7,
    SFX_CMNTRY_OUT_1 = 8,
    SFX_CMNTRY_OUT_2 = 9,
    SFX_CMNTRY_OUT_3 = 10,
    SFX_CMNTRY_SIX_1 = 11,
    SFX_CMNTRY_SIX_2 = 12,
    SFX_CMNTRY_SIX_3 = 13,
    SFX_CMNTRY_SIX_4 = 14,
    SFX_CMNTRY_SIX_5 = 15,
    SFX_CMNTRY_SIX_6 = 16,
    SFX_BUTTON_CLICK = 17,
    SFX_TAB_CLICK = 18,
    TOTAL_COUNT = 19,
};

// The kind of event a commentary line is spoken for (the commentary's own COMMENTRY_ID).
enum class COMMENTRY_ID : int32_t { SOUND_SIX = 0, SOUND_FOUR = 1, SOUND_OUT = 2 };
