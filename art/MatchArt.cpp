#include "art/MatchArt.h"

#include <filesystem>

#include "art/Art.h"

namespace art {

void MatchArt::RegisterAll() {
    art::RegisterAll();
    RegisterGround();
    RegisterProps();
    RegisterControls();
    RegisterHud();
    RegisterFigures();
}

bool MatchArt::IsMatchBook(const std::string& source) {
    return std::filesystem::path(source).filename().string().rfind("match_", 0) == 0;
}

}  // namespace art
