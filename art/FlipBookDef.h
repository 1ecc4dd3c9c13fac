#pragma once
// A named flip-book as the art defines it: the frames in order, each a picture shown for its stay
// time, some carrying an event key that the animation player reports when the frame appears.
#include <string>
#include <vector>

namespace art {

// One frame of a flip-book.
struct FlipBookFrame {
    std::string picture;
    float stayTime = 0.15f;  // seconds
    std::string eventKey;    // empty: no event
};

// A flip-book definition.
struct FlipBookDef {
    std::string name;
    bool loop = false;  // meant to be played looping (the player decides)
    std::vector<FlipBookFrame> frames;
    std::string source;  // the file it came from
};

}  // namespace art
