// Screenshots in the browser build: the page has no PNG writer, so a screenshot fails clearly.
#include <SDL_image.h>

extern "C" int IMG_SavePNG(SDL_Surface*, const char*) {
    return SDL_SetError("screenshots are a desktop feature, not in the browser build");
}

extern "C" int IMG_SavePNG_RW(SDL_Surface*, SDL_RWops* dst, int freedst) {
    if (dst && freedst) SDL_RWclose(dst);
    return SDL_SetError("screenshots are a desktop feature, not in the browser build");
}
