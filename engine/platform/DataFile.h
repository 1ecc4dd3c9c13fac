#pragma once
// Checked reading of the game's own data files (JSON with comments under <root>/data). Every value is
// read with the type and range its reader needs; anything else throws DataError, whose text is one
// line naming the file and the key, e.g.
//   data/match/ball.json: TrailStayTime: must be a number from 0 to 2, not -1
// A file that is missing, not a regular file, larger than kMaxBytes or not a JSON object throws the
// same way, so a damaged install stops at start-up instead of running on values nobody chose.
#include <cstddef>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Color.h"
#include "engine/core/Math.h"

namespace engine {

// A value of data/ that the game cannot use; what() is the one line to show.
class DataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One value inside a data file, with the key path that names it in messages ("BowlingPosFast[1]").
// It refers to its file's document, which must outlive it.
class DataValue {
public:
    DataValue(const std::string& file, const nlohmann::json& value, std::string key);

    const std::string& Key() const { return key_; }
    const nlohmann::json& Json() const { return *value_; }

    // A member of this object (which must be an object); a missing member is an error.
    DataValue operator[](const std::string& member) const;
    // Element i of this array (which must be an array holding it).
    DataValue operator[](size_t i) const;
    bool Has(const std::string& member) const;

    // A finite number in [min, max].
    double Number(double min, double max) const;
    float Float(float min, float max) const { return float(Number(min, max)); }
    // A whole number in [min, max].
    int Integer(int min, int max) const;
    bool Flag() const;
    // A string of at most maxBytes bytes.
    std::string Text(size_t maxBytes) const;
    // A colour "#RRGGBB" (or "#RRGGBBAA").
    Color Colour() const;
    // An array of min..max elements; returns its size.
    size_t Array(size_t min, size_t max) const;
    // An object; returns it for iterating its members.
    const nlohmann::json& Object() const;

    // Arrays of numbers, each in [min, max]: [x, y], [x, y, z].
    Vec2 Point(float min, float max) const;
    Vec3 Point3(float min, float max) const;
    // [x, y, width, height]: the corner in [minXY, maxXY], the size in [minSize, maxSize].
    Rect Box(float minXY, float maxXY, float minSize, float maxSize) const;

    // Throws DataError "<file>: <key>: <what>".
    [[noreturn]] void Fail(const std::string& what) const;

private:
    const std::string* file_;
    const nlohmann::json* value_;
    std::string key_;
};

// A whole data file: its name as shown in messages ("data/match/ball.json") and its object.
class DataFile {
public:
    // Far above any file the game ships; a larger one is damaged, not read into memory.
    static constexpr size_t kMaxBytes = 4u << 20;

    // Reads data/<relativePath> under the running game's root.
    static DataFile Load(const std::string& relativePath);
    // Reads data/<relativePath> under `root`.
    static DataFile Load(const std::string& root, const std::string& relativePath);
    // The text of data/<relativePath> under `root`, read with the same checks (a regular file of at
    // most kMaxBytes), for data files that are not read through DataFile.
    static std::string ReadText(const std::string& root, const std::string& relativePath);
    // Parses the text of a file shown as `name`; the top level must be an object.
    static DataFile Parse(const std::string& text, const std::string& name);

    const std::string& Name() const { return name_; }
    const nlohmann::json& Json() const { return json_; }
    DataValue Root() const { return DataValue(name_, json_, ""); }
    DataValue operator[](const std::string& member) const { return Root()[member]; }
    bool Has(const std::string& member) const { return Root().Has(member); }

private:
    std::string name_;
    nlohmann::json json_;
};

}  // namespace engine
