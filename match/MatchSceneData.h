#pragma once
// Reading the match scene's values from data/match/: JSON files with comments. A missing or damaged
// file gives an empty object (and a log line), so every value keeps its built-in default.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"

// Loads data/match/ files and reads typed values out of them.
class MatchSceneData {
public:
    // The object in data/match/<fileName> under the game's root; empty when unreadable.
    static nlohmann::json Load(const std::string& fileName);
    // Parses text of such a file; empty object (logged) when it is not a JSON object.
    static nlohmann::json Parse(const std::string& text, const std::string& what);

    // Each reader leaves `value` unchanged when the key is missing or of the wrong shape.
    static void Read(const nlohmann::json& j, const char* key, float& value);
    // A finite number in (lo, hi] (or [lo, hi] with `loIncluded`); anything else keeps `value`
    // and logs the file, the key and what was wrong. A missing key keeps `value` silently.
    static void ReadInRange(const nlohmann::json& j, const char* file, const char* key, float lo, bool loIncluded,
                            float hi, float& value);
    static void Read(const nlohmann::json& j, const char* key, engine::Vec2& value);  // [x, y]
    static void Read(const nlohmann::json& j, const char* key, engine::Vec3& value);  // [x, y, z]
    static void Read(const nlohmann::json& j, const char* key, engine::Rect& value);  // [x, y, w, h]
};
