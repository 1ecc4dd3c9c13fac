#include "tests/DamagedData.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

constexpr const char* kMark = "@@number@@";

// The path of the first number at or below `j` (object members by name, array elements by index),
// with the last member name on it; false when there is none.
bool FirstNumber(json& j, std::vector<json*>& path, std::string& member) {
    if (j.is_number()) return true;
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            path.push_back(&it.value());
            const std::string before = member;
            member = it.key();
            if (FirstNumber(it.value(), path, member)) return true;
            member = before;
            path.pop_back();
        }
    } else if (j.is_array()) {
        for (json& e : j) {
            path.push_back(&e);
            if (FirstNumber(e, path, member)) return true;
            path.pop_back();
        }
    }
    return false;
}

// Flip-book fields a definition may leave out.
bool OptionalBookField(const std::string& key) { return key != "name" && key != "frames"; }

}  // namespace

std::vector<DamagedData> DamagedVariants(const std::string& root, const std::vector<std::string>& files) {
    std::vector<DamagedData> out;
    for (const std::string& file : files) {
        std::ifstream in(root + "/data/" + file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        const std::string original = s.str();
        out.push_back({file, "missing file", std::nullopt, "", false});
        out.push_back({file, "truncated", original.substr(0, original.size() / 2), "", false});

        const json doc = json::parse(original, nullptr, true, true);
        const bool books = file.rfind("flipbooks/", 0) == 0;
        // The object whose keys are damaged: the file's, or a flip-book file's first definition.
        auto target = [books](json& d) -> json& { return books ? d["flipbooks"][0] : d; };
        json base = doc;
        for (const auto& [key, value] : target(base).items()) {
            json wrong = doc;
            target(wrong)[key] = value.is_string() ? json(5) : json("yes");
            out.push_back({file, key + " of the wrong type", wrong.dump(1), key, false});

            json missing = doc;
            target(missing).erase(key);
            out.push_back({file, key + " left out", missing.dump(1), key, books && OptionalBookField(key)});

            json numbered = doc;
            std::vector<json*> path{&target(numbered)[key]};
            std::string member = key;
            if (!FirstNumber(*path.back(), path, member)) continue;
            *path.back() = kMark;
            const std::string text = numbered.dump(1);
            const size_t at = text.find(std::string("\"") + kMark + "\"");
            for (const char* number : {"-1", "-1e30", "1e308", "1e999", "NaN"}) {
                std::string damaged = text;
                damaged.replace(at, std::string(kMark).size() + 2, number);
                const std::string n = number;
                // NaN is no JSON at all and 1e999 no JSON number the parser holds: the refusal
                // names the place in the text, not the key.
                const bool unparsed = n == "NaN" || n == "1e999";
                out.push_back({file, member + " = " + n, damaged, unparsed ? "" : member, n == "-1"});
            }
        }
    }
    return out;
}
