/*
 * Copies the entries of an older XML preference file into the current store and keeps a bounded
 * text log of the attempt for a label. Start goes no further than a message once the checked
 * marker is set; otherwise CheckOldData reads the file, strips its header and hands each child of
 * the root to ProcessSaveData, which converts, checks and stores it. SetText and Append build the
 * log, DebugText joins its parts, and Publish comes last on each path because it copies the
 * finished text. An exception during the import ends the walk and becomes a log line.
 */
#include "progression/LegacySaveImport.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <filesystem>
#include <optional>
#include <stdexcept>

#include "engine/Game.h"
#include "engine/core/Log.h"
#include "engine/core/ParseFloat.h"
#include "engine/core/Utf8.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PrefStore.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "progression/PowerUpData.h"

namespace {
std::string Trim(const std::string& s) {
    // The range [b, e) shrinks from both ends; a text of blanks only ends with b == e and gives an
    // empty string.
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

// Decimal integer with optional sign and surrounding blanks; 0 for anything else (or out of range).
int ParseIntOrZero(const std::string& text) {
    std::string t = Trim(text);
    // from_chars accepts a leading minus but no plus, so the plus is removed first.
    if (!t.empty() && t[0] == '+') t.erase(0, 1);
    long long v = 0;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // The wider type lets the range test see the real number: "3000000000" parses but exceeds
    // INT_MAX and gives 0. Requiring p at the end turns "12abc" into 0 instead of 12.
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

void LegacySaveImport::SetText(const std::string& text) {
    head_.clear();
    tail_.clear();
    hiddenLines_ = 0;
    tailOpen_ = false;
    Append(text);
}

void LegacySaveImport::Append(const std::string& text) {
    // SetText also ends here, so each change of the log makes DebugText rebuild its cached text.
    stale_ = true;
    size_t i = 0;
    if (!tailOpen_) {
        // The head never grows beyond kHeadBytes, so this subtraction cannot wrap. Once the tail
        // is open the head stays fixed, even if a few bytes were left free.
        const size_t room = kHeadBytes - head_.size();
        if (text.size() <= room) {
            head_ += text;
            return;
        }
        const size_t fit = engine::TruncateUtf8(text, room).size();
        head_.append(text, 0, fit);
        i = fit;
        tailOpen_ = true;
        tail_.emplace_back();  // the rest of the head's last line
    }
    // Past the head only the last lines are kept, each cut to kLineBytes.
    while (i < text.size()) {
        const size_t nl = text.find('\n', i);
        const size_t end = nl == std::string::npos ? text.size() : nl;
        std::string& line = tail_.back();
        // Bytes beyond kLineBytes are dropped, but the scan still moves to the line's real end.
        // The cut may split a character; DebugText passes the joined text through ValidUtf8.
        if (line.size() < kLineBytes) line.append(text, i, std::min(end - i, kLineBytes - line.size()));
        // Without a line break the last line stays open, and the next Append continues it.
        if (nl == std::string::npos) break;
        tail_.emplace_back();
        if (tail_.size() > kTailLines) {
            tail_.pop_front();
            ++hiddenLines_;
        }
        i = nl + 1;
    }
}

const std::string& LegacySaveImport::DebugText() const {
    if (!stale_) return text_;
    std::string t = head_;
    if (hiddenLines_ > 0) t += "\n[" + std::to_string(hiddenLines_) + " lines not shown]";
    for (size_t k = 0; k < tail_.size(); ++k) {
        // The first tail entry continues the head's last line, so it joins without a break. Once
        // lines have been dropped, that entry is gone and the first one left starts a line of its
        // own.
        if (k > 0 || hiddenLines_ > 0) t += '\n';
        t += tail_[k];
    }
    text_ = engine::ValidUtf8(t);
    stale_ = false;
    return text_;
}

void LegacySaveImport::Publish() {
    if (!label_) return;
    label_->text = DebugText();
    // The label's node is active only when this run found an older file and tried to import it.
    if (engine::Node* n = label_->node()) n->SetActive(ran_);
}

// These keys must not come from the older file: a checked marker of 0, for instance, would make
// the next Start import again.
bool LegacySaveImport::IsControlKey(const std::string& key) {
    return key == kCheckedKey || key == kRootKey || key == kAppIdKey;
}

std::string LegacySaveImport::OldPrefsDirectory() {
    engine::Game& game = engine::Game::Current();
    return game.prefs().GetString(kRootKey, kDefaultRoot) + game.platform().ApplicationIdentifier() + "/shared_prefs/";
}

void LegacySaveImport::Start() {
    if (engine::Game::Current().prefs().GetInt(kCheckedKey, 0) != 0) {
        SetText("Old data already applied");
        Publish();
        return;
    }
    CheckOldData();
}

void LegacySaveImport::CheckOldData() {
    engine::PrefStore& prefs = engine::Game::Current().prefs();
    // The attempt is on disk before the file is touched, so a start that dies in the import does not
    // run it again.
    prefs.SetInt(kCheckedKey, 1);
    prefs.Flush();
    const std::string d = OldPrefsDirectory();
    const std::string f = kFileName;
    SetText("Checking Old pref ...");
    std::error_code ec;
    // The error_code overload does not throw; a failed lookup counts as no file. The marker is
    // already set, so a file that appears later is not picked up by Start.
    if (!std::filesystem::exists(d + f, ec)) {
        Append("\nNo older save at " + d + f);
        engine::Log::Info("Legacy import: " + DebugText());
        Publish();
        return;
    }
    ran_ = true;
    try {
        // Read only: the older file is never moved or changed, whatever it holds.
        auto text = engine::Platform::ReadAllText(d + f, kMaxFileBytes);
        if (!text) throw std::runtime_error("cannot read the file");
        // Stays inside the try because RemoveXmlHeader throws std::out_of_range on a text that is
        // too short.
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
            // One malformed entry ends the whole walk; the entries before it stay in the store.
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
    // Runs after success and failure alike, so entries stored before an exception reach the disk
    // too.
    prefs.Flush();
    Publish();
}

std::string LegacySaveImport::RemoveXmlHeader(const std::string& t) {
    bool started = false;
    size_t end = std::string::npos;
    // Comparing i + 1 with the size keeps the look-ahead in bounds and skips the loop for an empty
    // text.
    for (size_t i = 0; i + 1 < t.size(); ++i) {
        if (!started) {
            if (t[i] == '<' && t[i + 1] == '?') started = true;
        } else if (t[i] == '?' && t[i + 1] == '>') {
            end = i;
            break;
        }
    }
    // Skips the "?>" and one more character, the line break after the header: in "<?xml?>\n<map>"
    // end is 5, and the result starts at 8 with "<map>".
    if (end != std::string::npos) return t.substr(end + 3);  // throws when nothing follows the '>'
    return t.substr(1);                                      // throws on an empty text
}

void LegacySaveImport::ProcessSaveData(const std::string& dataType, const std::string& key, const std::string& val) {
    Append("\nType: " + dataType + "   Key: " + key + "   value: " + val);
    if (IsControlKey(key)) {
        engine::Log::Warning("Legacy import: the older file's \"" + engine::ValidUtf8(key) + "\" is not imported");
        return;
    }
    engine::PrefStore& prefs = engine::Game::Current().prefs();
    std::optional<engine::PrefStore::Value> value;
    if (dataType == "int") {
        value = ParseIntOrZero(val);
    } else if (dataType == "float") {
        value = ParseFloatOrZero(val);
    } else if (dataType == "boolean") {
        // A boolean is stored as the integer 1 or 0; text containing neither word leaves value
        // empty, and the entry is skipped.
        if (val.find("true") != std::string::npos) value = 1;
        else if (val.find("false") != std::string::npos) value = 0;
    } else {
        value = val;
    }
    if (!value) return;
    // The older file is outside data: a known key keeps its type and a count its range, as in the save.
    std::string why;
    if (!prefs.Accepts(key, *value, &why)) {
        engine::Log::Warning("Legacy import: \"" + engine::ValidUtf8(key) + "\" " + why + "; not imported");
        return;
    }
    // Must follow the Accepts check, since std::get<int> throws when the value holds a float or a
    // string.
    if (PowerUpData::IsCountKey(key) && std::get<int>(*value) < 0) {
        engine::Log::Warning("Legacy import: \"" + engine::ValidUtf8(key) +
                             "\" = " + std::to_string(std::get<int>(*value)) + " is below 0; imported as 0");
        value = 0;
    }
    // The type held by the variant picks the setter, so a converted boolean is saved as an
    // integer.
    if (const int* i = std::get_if<int>(&*value)) prefs.SetInt(key, *i);
    else if (const float* f = std::get_if<float>(&*value)) prefs.SetFloat(key, *f);
    else prefs.SetString(key, std::get<std::string>(*value));
}
