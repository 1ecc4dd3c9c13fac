/*
 * Runs each group's registration in turn, finishing with the flip-book library, which is loaded
 * before its figure pictures are registered.
 */
#include "art/Art.h"

#include "art/FlipBookLibrary.h"
#include "art/PowerUpArt.h"
#include "art/WagonWheelArt.h"

namespace art {

void RegisterAll() {
    RegisterUiPictures();
    RegisterFieldPictures();
    RegisterUiEffectPictures();
    PowerUpArt::Register();
    WagonWheelArt::Register();
    FlipBookLibrary* library = FlipBookLibrary::GetInstance();
    library->EnsureLoaded();
    library->RegisterFigurePictures();
}

}  // namespace art
