#pragma once
// What the game asks of the device: whole files, XML documents, resource paths, the application
// identifier, opening an address, and quitting.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <pugixml.hpp>

namespace engine {

class Platform {
public:
    Platform();

    static constexpr size_t kMaxReadBytes = size_t(64) << 20;
    // The whole text of a regular file of at most `maxBytes`, or nothing (with a log line, and `why`
    // when asked) when it cannot be read. A FIFO, socket or device is refused without waiting.
    static std::optional<std::string> ReadAllText(const std::string& path, size_t maxBytes = kMaxReadBytes,
                                                  std::string* why = nullptr);
    // Parses XML text; nothing (with a log line) when it is not well-formed.
    static std::unique_ptr<pugi::xml_document> ParseXml(const std::string& text);

    // Resolves a resource path: "Sounds/..." under assets/, "ShaderAndMaterials/..." under data/,
    // anything else under data/. Empty when nothing exists there (logged).
    std::string ResolveResource(const std::string& resourcePath) const;
    // Where the game's assets/ and data/ folders are: $RUNCHASE_ROOT, the install prefix's
    // share/runchase, a folder above the binary, or the source tree.
    const std::string& Root() const { return root_; }
    // The same folder, found without a Platform (the command line checks paths before the game starts).
    static std::string FindRoot();
    void SetRoot(std::string root) { root_ = std::move(root); }

    // The installed game's identifier, from the setting "application_identifier".
    const std::string& ApplicationIdentifier() const { return applicationId_; }
    void SetApplicationIdentifier(std::string id) { applicationId_ = std::move(id); }

    // Opens an address in the browser or store; the address is passed as one argument, never through
    // a shell. Returns false when it could not be started. Tests see the last address asked for.
    bool OpenURL(const std::string& address);
    const std::string& LastOpenedURL() const { return lastUrl_; }
    void SetOpenURLEnabled(bool enabled) { openEnabled_ = enabled; }

    // Puts `text` on the system clipboard (the desktop's through SDL, the page's through the browser);
    // false, with a log line, when there is none to take it. Tests see the last text copied.
    bool CopyToClipboard(const std::string& text);
    const std::string& LastCopiedText() const { return lastCopied_; }
    void SetClipboardEnabled(bool enabled) { clipboardEnabled_ = enabled; }

    // Hands the file at `path` to the player as a download named by the file's own name: the page's
    // browser offers it (a desktop keeps its files in the data folder and offers none). False, with a
    // log line, when it could not be handed over. Tests see the last path handed over.
    bool OffersDownloads() const { return downloadsOffered_; }
    bool Download(const std::string& path);
    const std::string& LastDownloaded() const { return lastDownloaded_; }
    void SetDownloadsOffered(bool offered) { downloadsOffered_ = offered; }

    // Asks the game to end after the current frame.
    void Quit();

private:
    void ReapOpeners();
    std::vector<int> openers_;  // xdg-open processes not yet waited for
    std::string root_;
    std::string applicationId_;
    std::string lastUrl_;
    bool openEnabled_ = true;
    std::string lastCopied_;
    bool clipboardEnabled_ = true;
    std::string lastDownloaded_;
#ifdef __EMSCRIPTEN__
    bool downloadsOffered_ = true;
#else
    bool downloadsOffered_ = false;
#endif
};

}  // namespace engine
