/*
 * Turns JSON text into typed scene values without throwing on a missing file or bad syntax. Load
 * finds and reads the file and hands its text to Parse, which yields an object in every case. The
 * readers then look up one key at a time and write to the caller's variable only once the value
 * has passed its checks, so the variable's earlier content serves as the default.
 */
#include "match/MatchSceneData.h"

#include <cmath>
#include <sstream>

#include "engine/Game.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

nlohmann::json MatchSceneData::Load(const std::string& fileName) {
    const std::string path = engine::Game::Current().platform().Root() + "/data/match/" + fileName;
    auto text = engine::Platform::ReadAllText(path);
    if (!text) {
        engine::Log::Warning("Match data not found, using defaults: " + path);
        return nlohmann::json::object();
    }
    return Parse(*text, path);
}

nlohmann::json MatchSceneData::Parse(const std::string& text, const std::string& what) {
    // The arguments after the text mean no callback, no exceptions and comments allowed; a syntax
    // error therefore comes back as a discarded value, tested next.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false, true);
    if (j.is_discarded() || !j.is_object()) {
        engine::Log::Warning("Match data is not a JSON object, using defaults: " + what);
        return nlohmann::json::object();
    }
    return j;
}

namespace {

// The numbers of an array of exactly `n` numbers, or false.
bool Numbers(const nlohmann::json& j, const char* key, size_t n, float* out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_array() || it->size() != n) return false;
    // All elements are checked before the first is copied, so a bad third number cannot leave
    // `out` half filled.
    for (size_t i = 0; i < n; ++i) {
        if (!(*it)[i].is_number()) return false;
    }
    for (size_t i = 0; i < n; ++i) out[i] = (*it)[i].get<float>();
    return true;
}

}  // namespace

void MatchSceneData::Read(const nlohmann::json& j, const char* key, float& value) {
    auto it = j.find(key);
    if (it != j.end() && it->is_number()) value = it->get<float>();
}

void MatchSceneData::ReadInRange(const nlohmann::json& j, const char* file, const char* key, float lo,
                                 bool loIncluded, float hi, float& value) {
    auto it = j.find(key);
    if (it == j.end()) return;
    const bool number = it->is_number();
    // The range is tested in double precision, before the narrowing to float.
    const double v = number ? it->get<double>() : 0;
    if (number && std::isfinite(v) && (loIncluded ? v >= lo : v > lo) && v <= hi) {
        value = float(v);
        return;
    }
    // With lo 0 excluded and hi 10, the message reads "must be a number above 0 to 10", followed
    // by the rejected JSON and the value kept.
    std::ostringstream line;
    line << file << ": \"" << key << "\" must be a number " << (loIncluded ? "from " : "above ") << lo << " to " << hi
         << "; " << it->dump() << " ignored, " << value << " used";
    engine::Log::Warning(line.str());
}

void MatchSceneData::Read(const nlohmann::json& j, const char* key, engine::Vec2& value) {
    float v[2];
    if (Numbers(j, key, 2, v)) value = {v[0], v[1]};
}

void MatchSceneData::Read(const nlohmann::json& j, const char* key, engine::Vec3& value) {
    float v[3];
    if (Numbers(j, key, 3, v)) value = {v[0], v[1], v[2]};
}

void MatchSceneData::Read(const nlohmann::json& j, const char* key, engine::Rect& value) {
    float v[4];
    if (Numbers(j, key, 4, v)) value = {v[0], v[1], v[2], v[3]};
}
