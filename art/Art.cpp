#include "art/Art.h"

#include "art/FlipBookLibrary.h"

namespace art {

void RegisterAll() {
    RegisterUiPictures();
    RegisterFieldPictures();
    RegisterUiEffectPictures();
    FlipBookLibrary* library = FlipBookLibrary::GetInstance();
    library->EnsureLoaded();
    library->RegisterFigurePictures();
}

}  // namespace art
