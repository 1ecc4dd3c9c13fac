// The leak checker's suppressions for the whole test binary: fontconfig (used by cairo's and
// SDL_ttf's text) keeps caches for the life of the process on purpose.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
