#pragma once
// The part of SDL2_image the renderer uses, for the browser build, which has no SDL2_image:
// screenshots are a desktop feature, so saving one fails with a clear error (web/NoScreenshots.cpp).
#include <SDL.h>

#ifdef __cplusplus
extern "C" {
#endif

int IMG_SavePNG(SDL_Surface* surface, const char* file);
int IMG_SavePNG_RW(SDL_Surface* surface, SDL_RWops* dst, int freedst);
#define IMG_GetError SDL_GetError

#ifdef __cplusplus
}
#endif
