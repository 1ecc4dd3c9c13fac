#pragma once
// The one-time import of the older edition's preferences: its key-value XML file is read once from the
// device and every entry is copied into the preference store. Progress is written to a diagnostic text
// (and to a label when one is attached), the way the splash screen shows it.
//
// The file is "<root><application identifier>/shared_prefs/Cocos2dxPrefsFile.xml". The root defaults
// to "/data/data/" (where the phone keeps it) and is read from the preference-store string
// "legacy_prefs_root", so desktop users can set it in their preferences file and tests can point it at a
// directory of their own. The application identifier is the platform's.
#include <string>

namespace engine {
class Text;
}

// Reads the older edition's preferences file once and copies its entries into the preference store.
class LegacySaveImport {
public:
    static constexpr const char* kCheckedKey = "OldPrefChecked";
    static constexpr const char* kRootKey = "legacy_prefs_root";
    static constexpr const char* kDefaultRoot = "/data/data/";
    static constexpr const char* kFileName = "Cocos2dxPrefsFile.xml";

    // Where progress goes besides `DebugText` (may stay null). The label turns red on failure.
    explicit LegacySaveImport(engine::Text* label = nullptr) : label_(label) {}

    // At splash start: "Old data already applied" when the import was attempted before, else the import.
    void Start();
    // The import: marks it attempted, reads the file and stores each entry; any failure ends it with the
    // error line (entries stored before stay stored).
    void CheckOldData();
    // `t` without its XML declaration (and the one character after it); without a declaration, `t`
    // without its first character. Throws std::out_of_range when the declaration closes at the very end.
    static std::string RemoveXmlHeader(const std::string& t);
    // Logs the entry on the diagnostic text and stores it by type ("int", "float", "boolean", other).
    void ProcessSaveData(const std::string& dataType, const std::string& key, const std::string& val);

    // The directory of the older file: root + application identifier + "/shared_prefs/".
    static std::string OldPrefsDirectory();

    const std::string& DebugText() const { return text_; }
    bool Failed() const { return failed_; }

private:
    void SetText(std::string text);
    void Append(const std::string& text) { SetText(text_ + text); }

    engine::Text* label_;
    std::string text_;
    bool failed_ = false;
};
