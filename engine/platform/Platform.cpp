#include "engine/platform/Platform.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>

#include "engine/Game.h"
#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

extern char** environ;

namespace engine {

namespace fs = std::filesystem;

namespace {
bool HoldsGameFiles(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p / "data", ec) && fs::is_directory(p / "assets", ec);
}
}  // namespace

// $RUNCHASE_ROOT; else the installed layout (<prefix>/bin/runchase beside <prefix>/share/runchase);
// else the nearest folder above the binary holding data/ and assets/ (a build inside the source
// tree); else the source tree the binary was built from.
std::string Platform::FindRoot() {
    if (const char* env = std::getenv("RUNCHASE_ROOT"); env && *env) return env;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const fs::path installed = exe.parent_path().parent_path() / "share" / "runchase";
        if (HoldsGameFiles(installed)) return installed.lexically_normal().string();
        for (fs::path p = exe.parent_path(); !p.empty() && p != p.root_path(); p = p.parent_path())
            if (HoldsGameFiles(p)) return p.string();
    }
    return RUNCHASE_SOURCE_DIR;
}

Platform::Platform() : root_(FindRoot()) { Log::Info("Game files from " + root_); }

std::optional<std::string> Platform::ReadAllText(const std::string& path, size_t maxBytes, std::string* why) {
    std::string text, error;
    switch (ReadRegularFile(path, maxBytes, text, error)) {
        case FileRead::Read: return text;
        case FileRead::Missing: error = "it does not exist"; break;
        case FileRead::TooLarge: error = "it is larger than " + std::to_string(maxBytes) + " bytes"; break;
        case FileRead::Unreadable: break;
    }
    Log::Warning("Cannot read " + path + " (" + error + ")");
    if (why) *why = error;
    return std::nullopt;
}

std::unique_ptr<pugi::xml_document> Platform::ParseXml(const std::string& text) {
    auto doc = std::make_unique<pugi::xml_document>();
    pugi::xml_parse_result r = doc->load_string(text.c_str());
    if (!r) {
        Log::Warning(std::string("XML is not well-formed: ") + r.description());
        return nullptr;
    }
    return doc;
}

std::string Platform::ResolveResource(const std::string& resourcePath) const {
    if (resourcePath.empty() || resourcePath.find("..") != std::string::npos || resourcePath.front() == '/') {
        Log::Warning("Refused resource path \"" + resourcePath + "\"");
        return {};
    }
    fs::path base = fs::path(root_) / (resourcePath.rfind("Sounds/", 0) == 0 ? "assets" : "data");
    std::error_code ec;
    fs::path p = base / resourcePath;
    if (fs::is_regular_file(p, ec)) return p.string();
    for (const char* ext : {".wav", ".ogg", ".json", ".mat"}) {
        fs::path q = p;
        q += ext;
        if (fs::is_regular_file(q, ec)) return q.string();
    }
    Log::Warning("Missing resource \"" + resourcePath + "\"");
    return {};
}

void Platform::ReapOpeners() {
    std::erase_if(openers_, [](int pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
}

bool Platform::OpenURL(const std::string& address) {
    lastUrl_ = address;
    if (!openEnabled_) return true;
#ifdef __EMSCRIPTEN__
    // In the browser a web address opens in a new tab (a blocked pop-up goes unreported: a tab
    // opened without a link back to the game tells nothing); nothing else is opened from the page.
    // The page's JavaScript, laid out as JavaScript (the C++ layout would break it).
    // clang-format off
    const bool opened = EM_ASM_INT({
        const url = UTF8ToString($0);
        if (!/^(https?:|mailto:)/i.test(url)) return 0;
        window.open(url, '_blank', 'noopener,noreferrer');
        return 1;
    }, address.c_str()) != 0;
    // clang-format on
    if (!opened) Log::Warning("Cannot open " + address);
    return opened;
#else
    ReapOpeners();
    const char* argv[] = {"xdg-open", address.c_str(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ);
    if (rc != 0) {
        Log::Warning("Cannot open " + address);
        return false;
    }
    openers_.push_back(pid);
    return true;
#endif
}

bool Platform::CopyToClipboard(const std::string& text) {
    lastCopied_ = text;
    if (!clipboardEnabled_) return true;
#ifdef __EMSCRIPTEN__
    // SDL's browser build has no clipboard; the page's asks the browser, which may refuse quietly.
    // The page's JavaScript, laid out as JavaScript (the C++ layout would break it).
    // clang-format off
    const bool asked = EM_ASM_INT({
        if (!navigator.clipboard || !navigator.clipboard.writeText) return 0;
        navigator.clipboard.writeText(UTF8ToString($0)).catch(function (e) { console.warn('runchase: clipboard: ' + e); });
        return 1;
    }, text.c_str()) != 0;
    // clang-format on
    if (!asked) Log::Warning("No clipboard in this browser");
    return asked;
#else
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_SetClipboardText(text.c_str()) != 0) {
        Log::Warning(std::string("Cannot copy to the clipboard: ") + SDL_GetError());
        return false;
    }
    return true;
#endif
}

bool Platform::Download(const std::string& path) {
    if (!downloadsOffered_) return false;
    lastDownloaded_ = path;
#ifdef __EMSCRIPTEN__
    // The page turns the file's bytes into a download under the file's plain name.
    // The page's JavaScript, laid out as JavaScript (the C++ layout would break it).
    // clang-format off
    const bool handed = EM_ASM_INT({
        const path = UTF8ToString($0);
        if (!Module.runchaseDownload) return 0;
        try {
            Module.runchaseDownload(path.substring(path.lastIndexOf('/') + 1), FS.readFile(path));
            return 1;
        } catch (e) {
            console.warn('runchase: download: ' + e);
            return 0;
        }
    }, path.c_str()) != 0;
    // clang-format on
    if (!handed) Log::Warning("Cannot hand " + path + " to the browser");
    return handed;
#else
    return true;
#endif
}

void Platform::Quit() {
    if (Game* g = Game::CurrentOrNull()) g->RequestQuit();
}

}  // namespace engine
