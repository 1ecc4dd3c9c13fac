/*
 * Plays a randomly drawn commentary line for a six, a four or an out, and keeps the player's
 * commentary switch. The switch is read from the preferences on construction and written back by
 * SetEnableCommentry. A line is heard only when both this switch and the music switch are on.
 */
#include "app/audio/Commentry.h"

#include "app/audio/SoundHelper.h"
#include "engine/Game.h"
#include "engine/prefs/PrefStore.h"

// Commentary is on until the player turns it off; a stored value other than 1 counts as off.
Commentry::Commentry() : isCommentryEnable(engine::Game::Current().prefs().GetInt(SAVE_DATA_COMMENTRY, 1) == 1) {}

Commentry* Commentry::GetInstance() { return &engine::Game::Current().services().Get<Commentry>(); }

void Commentry::PlayCommentry(COMMENTRY_ID type) {
    SoundHelper* sound = SoundHelper::GetInstance();
    // The music switch is the player's sound switch: it silences commentary too.
    if (!sound->MusicEnabled()) return;
    if (!isCommentryEnable) return;
    // The lines of each kind are consecutive identifiers; the upper end is excluded from the draw.
    int first = 0, end = 0;
    switch (type) {
        case COMMENTRY_ID::SOUND_SIX:
            first = int(SOUND_FILE_ID::SFX_CMNTRY_SIX_1);
            end = int(SOUND_FILE_ID::SFX_CMNTRY_SIX_6) + 1;
            break;
        case COMMENTRY_ID::SOUND_FOUR:
            first = int(SOUND_FILE_ID::SFX_CMNTRY_BOUNDARY_1);
            end = int(SOUND_FILE_ID::SFX_CMNTRY_BOUNDARY_3) + 1;
            break;
        case COMMENTRY_ID::SOUND_OUT:
            first = int(SOUND_FILE_ID::SFX_CMNTRY_OUT_1);
            end = int(SOUND_FILE_ID::SFX_CMNTRY_OUT_3) + 1;
            break;
        // Other kinds stay silent, and the empty range 0 to 0 never reaches the draw.
        default: return;
    }
    sound->PlaySFX(SOUND_FILE_ID(engine::Game::Current().random().Range(first, end)));
}

void Commentry::SetEnableCommentry(bool state) {
    isCommentryEnable = state;
    engine::PrefStore& prefs = engine::Game::Current().prefs();
    prefs.SetInt(SAVE_DATA_COMMENTRY, state ? 1 : 0);
    prefs.Flush();
}
