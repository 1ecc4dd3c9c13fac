#include "scenes/FlipBooks.h"

namespace runchase {

std::vector<FlipBookFrame> FlipBookFrames(const std::string& name) {
    (void)name;
    return {};
}

}  // namespace runchase
