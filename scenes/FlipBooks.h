#pragma once
// The frames of a named flip-book from the art's definitions in data/.
#include <string>
#include <vector>

#include "actors/FlipBook.h"

namespace runchase {
std::vector<FlipBookFrame> FlipBookFrames(const std::string& name);
}
