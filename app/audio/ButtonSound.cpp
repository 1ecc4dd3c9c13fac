/*
 * Plays button and tab clicks through the shared sound player, which GetInstance creates if
 * needed.
 */
#include "app/audio/ButtonSound.h"

#include "app/audio/SoundHelper.h"

void ButtonSound::OnButtonClick() { SoundHelper::GetInstance()->PlaySFX(SOUND_FILE_ID::SFX_BUTTON_CLICK); }

void ButtonSound::OnTabClick() { SoundHelper::GetInstance()->PlaySFX(SOUND_FILE_ID::SFX_TAB_CLICK); }
