/*
 * Keeps pictures by name and hands out plain pointers into its own storage, with two counters that
 * tell holders when to look a name up again or drop what they built.
 */
#include "engine/render/Sprites.h"

#include "engine/core/Log.h"

namespace engine {

const Picture* SpriteRegistry::Register(Picture picture) {
    auto p = std::make_unique<Picture>(std::move(picture));
    // Taken before the move below, which leaves p empty.
    const Picture* raw = p.get();
    auto& held = pictures_[raw->name];
    if (held) ++replacements_;
    held = std::move(p);
    ++version_;
    return raw;
}

const Picture* SpriteRegistry::Find(const std::string& name) const {
    auto it = pictures_.find(name);
    if (it != pictures_.end()) return it->second.get();
    if (!name.empty() && !reportedMissing_[name]) {
        reportedMissing_[name] = true;
        Log::Warning("No picture named \"" + name + "\"");
    }
    return nullptr;
}

}  // namespace engine
