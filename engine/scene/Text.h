#pragma once
// A text label drawn with the system font (DejaVu Sans), centred on its node unless aligned.
#include <string>

#include "engine/core/Color.h"
#include "engine/scene/Component.h"

namespace engine {

enum class TextAlign { Left, Center, Right };

class Text : public ComponentOf<Text> {
public:
    Text() = default;
    explicit Text(std::string t, float size = 28) : text(std::move(t)), fontSize(size) {}
    uint8_t UsedHooks() const override { return 0; }
    std::string text;
    float fontSize = 28;  // canvas units
    Color color = Color::White();
    bool bold = false;
    TextAlign align = TextAlign::Center;
    float outline = 0;  // outline thickness in canvas units (0: none)
    Color outlineColor = Color::Black();
};

}  // namespace engine
