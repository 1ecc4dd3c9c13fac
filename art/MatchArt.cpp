#include "art/MatchArt.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "art/Art.h"
#include "art/FlipBookLibrary.h"

namespace art {

void MatchArt::RegisterAll() {
    art::RegisterAll();
    RegisterGround();
    RegisterProps();
    RegisterControls();
    RegisterHud();
    RegisterFigures();
    // The books of the props' pictures (the stumps) live beside the figure books, in their own
    // directory, so that the toolkit's own registration never meets pictures it does not draw.
    FlipBookLibrary* library = FlipBookLibrary::GetInstance();
    const std::vector<std::string> names = library->Names();
    if (std::find(names.begin(), names.end(), kPropBooksMarker) == names.end())
        library->LoadDirectory(FlipBookLibrary::DefaultDirectory() + "/" + kPropBooksDirectory);
}

bool MatchArt::IsMatchBook(const std::string& source) {
    return std::filesystem::path(source).filename().string().rfind("match_", 0) == 0;
}

}  // namespace art
