#include "progression/LegacySaveImport.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <stdexcept>

#include "engine/Game.h"
#include "engine/core/ParseFloat.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PrefStore.h"
#include "engine/scene/Text.h"

namespace {
std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

// Decimal integer with optional sign and surrounding blanks; 0 for anything else (or out of range).
int ParseIntOrZero(const std::string& text) {
    std::string t = Trim(text);
    if (!t.empty() && t[0] == '+') t.erase(0, 1);
    long long v = 0;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (t.empty() || ec != std::errc() || p != t.data() + t.size() || v < INT_MIN || v > INT_MAX) return 0;
    return static_cast<int>(v);
}

// Decimal number with optional sign and surrounding blanks; 0 for anything else.
float ParseFloatOrZero(const std::string& text) {
    std::string t = Trim(text);
    if (!t.empty() && t[0] == '+') t.erase(0, 1);
    float v = 0;
    if (!engine::ParseFloat(t, v) || !std::isfinite(v)) return 0;
    return v;
}
}  // namespace

void LegacySaveImport::SetText(std::string text) {
    text_ = std::move(text);
    if (label_) label_->text = text_;
}

std::string LegacySaveImport::OldPrefsDirectory() {
    engine::Game& game = engine::Game::Current();
    return game.prefs().GetString(kRootKey, kDefaultRoot) + game.platform().ApplicationIdentifier() + "/shared_prefs/";
}

void LegacySaveImport::Start() {
    if (engine::Game::Current().prefs().GetInt(kCheckedKey, 0) != 0) {
        SetText("Old data already applied");
        return;
    }
    CheckOldData();
}

void LegacySaveImport::CheckOldData() {
    engine::Game::Current().prefs().SetInt(kCheckedKey, 1);
    const std::string d = OldPrefsDirectory();
    const std::string f = kFileName;
    SetText("Checking Old pref ...");
    try {
        auto text = engine::Platform::ReadAllText(d + f);
        if (!text) throw std::runtime_error("cannot read the file");
        std::string stripped = RemoveXmlHeader(*text);
        Append("\nText Fetched...Data:\n" + stripped);
        auto doc = engine::Platform::ParseXml(stripped);
        if (!doc) throw std::runtime_error("not XML");
        pugi::xml_node root = doc->first_child();
        int count = 0;
        for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) ++count;
        Append("\nXML Loaded ...Data Count:\n" + std::to_string(count));
        for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
            const std::string type = child.name();
            pugi::xml_attribute name = child.attribute("name");
            pugi::xml_attribute value = child.attribute("value");
            if (!name) throw std::runtime_error("entry without a name");
            std::string val;
            if (value) {
                val = value.value();
            } else if (type == "string") {
                // The older edition kept string values as element text.
                val = child.child_value();
            } else {
                throw std::runtime_error("entry without a value");
            }
            ProcessSaveData(type, name.value(), val);
        }
        Append("\nSucessfully Applied ...");
    } catch (const std::exception&) {
        Append("\nERROR: Native Exception for path = " + d + f);
        failed_ = true;
        if (label_) label_->color = engine::Color(1, 0, 0, 1);
    }
}

std::string LegacySaveImport::RemoveXmlHeader(const std::string& t) {
    bool started = false;
    size_t end = std::string::npos;
    for (size_t i = 0; i + 1 < t.size(); ++i) {
        if (!started) {
            if (t[i] == '<' && t[i + 1] == '?') started = true;
        } else if (t[i] == '?' && t[i + 1] == '>') {
            end = i;
            break;
        }
    }
    if (end != std::string::npos) return t.substr(end + 3);  // throws when nothing follows the '>'
    return t.substr(1);                                        // throws on an empty text
}

void LegacySaveImport::ProcessSaveData(const std::string& dataType, const std::string& key, const std::string& val) {
    Append("\nType: " + dataType + "   Key: " + key + "   value: " + val);
    engine::PrefStore& prefs = engine::Game::Current().prefs();
    if (dataType == "int") {
        prefs.SetInt(key, ParseIntOrZero(val));
    } else if (dataType == "float") {
        prefs.SetFloat(key, ParseFloatOrZero(val));
    } else if (dataType == "boolean") {
        if (val.find("true") != std::string::npos)
            prefs.SetInt(key, 1);
        else if (val.find("false") != std::string::npos)
            prefs.SetInt(key, 0);
    } else {
        prefs.SetString(key, val);
    }
}
