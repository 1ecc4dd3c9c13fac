#pragma once
// The saved keys the game knows and the type each must have: a known key found in the save (or in
// the older edition's preferences) with another type is damaged and is dropped, never read as its
// default and silently replaced.
#include <optional>
#include <string>

#include "engine/prefs/PrefStore.h"

namespace SavedKeys {

// The type `key` must have, or nothing for a key the game does not know.
std::optional<engine::PrefStore::Type> TypeOf(const std::string& key);

}  // namespace SavedKeys
