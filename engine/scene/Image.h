#pragma once
// A picture on a node: the named picture, tint colour, alpha, optional material, size (the picture's
// native size unless set) and fill amount (0..1, filled from the left, for bars).
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace engine {

struct Picture;

class Image : public ComponentOf<Image> {
public:
    Image() = default;
    explicit Image(std::string pictureName) : picture_(std::move(pictureName)) {}

    const std::string& picture() const { return picture_; }
    void setPicture(std::string name) {
        picture_ = std::move(name);
        resolved_ = nullptr;
        resolvedVersion_ = 0;
    }
    // The registered picture, or nullptr.
    const Picture* GetPicture() const;

    uint8_t UsedHooks() const override { return 0; }
    uint8_t UiRole() const override { return kUiImage; }
    Color color = Color::White();  // tint; alpha multiplies `alpha`
    float alpha = 1;
    MaterialRef material;  // nullptr: drawn as authored
    float fillAmount = 1;
    bool raycastTarget = false;  // true: touches on it do not reach buttons below

    // Size in canvas units before the node's scale; the picture's native size unless set.
    Vec2 size() const;
    void setSize(Vec2 s) {
        size_ = s;
        sizeSet_ = true;
    }
    void SetNativeSize() { sizeSet_ = false; }

private:
    std::string picture_;
    Vec2 size_;
    bool sizeSet_ = false;
    mutable const Picture* resolved_ = nullptr;
    mutable uint64_t resolvedVersion_ = 0;
};

}  // namespace engine
