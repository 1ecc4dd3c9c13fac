#pragma once
// The one-time import of the older edition's preferences: its key-value XML file is read once from the
// device and every entry is copied into the preference store. Progress is written to a diagnostic text
// (and to a label when one is attached), the way the splash screen shows it. That text is bounded: its
// first kHeadBytes bytes, then the last kTailLines lines (each at most kLineBytes), so a file of any size
// shows a few lines and costs time in proportion to its size.
//
// The import's own control keys ("OldPrefChecked", "legacy_prefs_root", "application_identifier") are
// never copied from the older file, so the file cannot switch the import back on or move it.
//
// The file is "<root><application identifier>/shared_prefs/Cocos2dxPrefsFile.xml". The root defaults
// to "/data/data/" (where the phone keeps it) and is read from the preference-store string
// "legacy_prefs_root", so desktop users can set it in their preferences file and tests can point it at a
// directory of their own. The application identifier is the platform's.
#include <deque>
#include <string>

namespace engine {
class Text;
}

// Reads the older edition's preferences file once and copies its entries into the preference store.
class LegacySaveImport {
public:
    static constexpr const char* kCheckedKey = "OldPrefChecked";
    static constexpr const char* kRootKey = "legacy_prefs_root";
    static constexpr const char* kAppIdKey = "application_identifier";
    static constexpr const char* kDefaultRoot = "/data/data/";
    static constexpr const char* kFileName = "Cocos2dxPrefsFile.xml";
    static constexpr size_t kHeadBytes = 2048;
    static constexpr size_t kTailLines = 6;
    static constexpr size_t kLineBytes = 160;
    // A larger file is refused whole (and left as it is): the older edition kept a few dozen entries.
    static constexpr size_t kMaxFileBytes = size_t(4) << 20;

    // Where progress goes besides `DebugText` (may stay null). The label turns red on failure.
    explicit LegacySaveImport(engine::Text* label = nullptr) : label_(label) {}

    // At splash start: "Old data already applied" when the import was attempted before, else the import.
    void Start();
    // The import: marks it attempted, reads the file and stores each entry; any failure ends it with the
    // error line (entries stored before stay stored). No file at all is no failure: the note goes to
    // the log only.
    void CheckOldData();
    // `t` without its XML declaration (and the one character after it); without a declaration, `t`
    // without its first character. Throws std::out_of_range when the declaration closes at the very end.
    static std::string RemoveXmlHeader(const std::string& t);
    // Logs the entry on the diagnostic text and stores it by type ("int", "float", "boolean", other);
    // a control key of the import is shown but not stored.
    void ProcessSaveData(const std::string& dataType, const std::string& key, const std::string& val);

    // The directory of the older file: root + application identifier + "/shared_prefs/".
    static std::string OldPrefsDirectory();
    static bool IsControlKey(const std::string& key);

    // The diagnostic text, valid UTF-8.
    const std::string& DebugText() const;
    bool Failed() const { return failed_; }
    // The line is shown on screen: only when an import actually ran or actually failed. With no
    // older file, or an import done before, it stays hidden (the text still goes to the log).
    bool LineShown() const { return ran_; }

private:
    void SetText(const std::string& text);
    void Append(const std::string& text);
    // Shows the text on the label.
    void Publish();

    engine::Text* label_;
    std::string head_;              // the text up to kHeadBytes
    std::deque<std::string> tail_;  // the last lines after the head was full
    size_t hiddenLines_ = 0;        // lines between the head and the tail that are not kept
    bool tailOpen_ = false;         // the last tail line can still grow
    mutable std::string text_;
    mutable bool stale_ = false;
    bool failed_ = false;
    bool ran_ = false;  // an older file was there and the import read it (or failed on it)
};
