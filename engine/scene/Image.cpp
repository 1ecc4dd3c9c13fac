/*
 * Resolves a picture name to its registry entry and takes the image's size from it unless one was
 * set.
 */
#include "engine/scene/Image.h"

#include "engine/Game.h"
#include "engine/render/Sprites.h"

namespace engine {

const Picture* Image::GetPicture() const {
    if (picture_.empty()) return nullptr;
    SpriteRegistry& reg = Game::Current().services().Get<SpriteRegistry>();
    // A changed version means the cached pointer may dangle. A name not found is searched for
    // again on each call.
    if (!resolved_ || resolvedVersion_ != reg.Version()) {
        resolved_ = reg.Find(picture_);
        resolvedVersion_ = reg.Version();
    }
    return resolved_;
}

Vec2 Image::size() const {
    if (sizeSet_) return size_;
    const Picture* p = GetPicture();
    return p ? p->size : Vec2{};
}

}  // namespace engine
