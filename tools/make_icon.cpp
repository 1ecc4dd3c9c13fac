// Writes the game's icon as a PNG: make_icon FILE [PIXELS] (default 256). The build runs it for the
// desktop entry's icon.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "art/GameIcon.h"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s FILE [PIXELS]\n", argv[0]);
        return 2;
    }
    const int pixels = argc == 3 ? std::atoi(argv[2]) : 256;
    if (pixels < 16 || pixels > 1024) {
        std::fprintf(stderr, "icon size must be 16 to 1024 pixels\n");
        return 2;
    }
    if (!art::GameIcon::WritePng(argv[1], pixels)) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
