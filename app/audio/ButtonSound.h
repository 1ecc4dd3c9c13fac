#pragma once
#include "engine/scene/Component.h"

// Makes a button click: the scene binds the button's press to OnButtonClick (or OnTabClick for tab
// buttons), which plays the click on the sound player's one-shot pool.
class ButtonSound : public engine::ComponentOf<ButtonSound> {
public:
    void OnButtonClick();
    void OnTabClick();
};
