/*
 * Checks the game's data files by running their readers over them and lets the first
 * engine::DataError reach the caller. GameDataFiles lists the files, CheckDataFile checks one by
 * name and CheckGameData goes through them all. The three share the same name tables and folder
 * scan, so a new file has to be entered there to be listed and checked. Names are relative to
 * data/ under the platform's root, so a current game is needed.
 */
#include "scenes/DataCheck.h"

#include <algorithm>
#include <filesystem>

#include "app/ads/AdsIntegration.h"
#include "art/FlipBookLibrary.h"
#include "art/MatchArt.h"
#include "engine/Game.h"
#include "engine/platform/DataFile.h"
#include "engine/platform/Platform.h"
#include "progression/ChallengeManager.h"
#include "progression/TeamData.h"
#include "scenes/GameScene.h"
#include "scenes/MenuData.h"
#include "scenes/PowerUpInventoryLayout.h"

namespace runchase {

namespace {

namespace fs = std::filesystem;

const std::string& Root() { return engine::Game::Current().platform().Root(); }

// The flip-book files of one folder under data/, in the order the library loads them.
std::vector<std::string> BookFiles(const std::string& folder) {
    const fs::path dir = fs::path(Root()) / "data" / folder;
    // The error_code overloads keep filesystem calls from throwing their own exception type, so
    // that a failure can be reported as a DataError.
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) throw engine::DataError("data/" + folder + ": no such folder");
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(dir, ec))
        if (entry.path().extension() == ".json" && !entry.is_directory(ec))
            files.push_back(folder + "/" + entry.path().filename().string());
    // If the folder cannot be opened, the iterator starts at its end and the loop is skipped with
    // `ec` still set. Without this test an unreadable folder would look like an empty one.
    if (ec) throw engine::DataError("data/" + folder + ": cannot be read");
    // Directory iteration has no specified order; sorting makes the list the same on each run.
    std::sort(files.begin(), files.end());
    return files;
}

// The flip-book files the scenes need (a missing one is damage, not an empty folder), and any
// others the folders hold.
std::vector<std::string> AllBookFiles() {
    static const char* const kNeeded[] = {"flipbooks/demo_batsman.json",
                                          "flipbooks/match_batsman.json",
                                          "flipbooks/match_bowler.json",
                                          "flipbooks/match_fielders.json",
                                          "flipbooks/match_keeper.json",
                                          "flipbooks/match_others.json",
                                          "flipbooks/match_props/match_stumps.json"};
    std::vector<std::string> files = BookFiles("flipbooks");
    // BookFiles does not descend into subfolders, so the prop books need a scan of their own.
    for (const std::string& f : BookFiles("flipbooks/" + std::string(art::MatchArt::kPropBooksDirectory)))
        files.push_back(f);
    for (const char* needed : kNeeded)
        if (std::find(files.begin(), files.end(), needed) == files.end())
            throw engine::DataError("data/" + std::string(needed) + ": missing");
    return files;
}

// Adds one file's books to `library`, which the callers fill from several files before the match
// check. LoadText reports failure by its return value, and this turns it into the exception used
// elsewhere here.
void LoadBooks(art::FlipBookLibrary& library, const std::string& file) {
    std::string error;
    if (!library.LoadText(engine::DataFile::ReadText(Root(), file), "data/" + file, &error))
        throw engine::DataError(error);
}

const char* const kMatchFiles[] = {"match/scene.json",  "match/controller.json", "match/wickets.json",
                                   "match/bowler.json", "match/fielding.json",   "match/ball.json"};
const char* const kSettingFiles[] = {"menu/menu.json", "ads.json", "powerups.json", "challenges.json"};

// The values read are discarded; only an exception matters. A name without a branch does nothing,
// so a new entry in kSettingFiles needs a branch here too.
void CheckSetting(const std::string& file) {
    if (file == "menu/menu.json") MenuData::Load();
    else if (file == "ads.json") {
        const engine::DataFile settings = engine::DataFile::Load(file);
        AdsIntegration::ReadGameId(settings);
        AdsIntegration::ReadInterstitialEvery(settings);
    } else if (file == "powerups.json") PowerUpInventoryLayout::ReadAdsNeeded(engine::DataFile::Load(file));
    else if (file == "challenges.json") ChallengeCurve::Read(engine::DataFile::Load(file));
}

// Must build the same name that TeamData::ReadKitMaterial opens, since CheckDataFile finds the
// team by comparing this string.
std::string KitFile(int team) { return TeamData::TeamMaterialPathList[size_t(team)] + ".json"; }

}  // namespace

// Flip books come first, then 6 match files, 17 kits and 4 settings. It throws when a flip-book
// folder or a needed book is missing, so a caller may get no list at all.
std::vector<std::string> GameDataFiles() {
    std::vector<std::string> files = AllBookFiles();
    for (const char* f : kMatchFiles) files.emplace_back(f);
    for (int i = 0; i < TeamData::kTeamCount; ++i) files.push_back(KitFile(i));
    for (const char* f : kSettingFiles) files.emplace_back(f);
    return files;
}

void CheckGameData() {
    std::error_code ec;
    // Tested first so that a wrong root is reported as such, with its path, and not as a missing
    // flip-book folder.
    if (!fs::is_directory(fs::path(Root()) / "data", ec)) throw engine::DataError("data/: no such folder in " + Root());
    art::FlipBookLibrary books;
    // All books must be in the library before CheckMatchData receives it.
    for (const std::string& file : AllBookFiles()) LoadBooks(books, file);
    CheckMatchData(&books);
    for (int i = 0; i < TeamData::kTeamCount; ++i) TeamData::ReadKitMaterial(TEAM_IDS(i));
    for (const char* f : kSettingFiles) CheckSetting(f);
}

void CheckDataFile(const std::string& file) {
    // rfind with position 0 can match only at the start, so this is a prefix test.
    if (file.rfind("flipbooks/", 0) == 0) {
        // The books of all files together: names are unique across them, and the match needs some.
        // The file itself goes first, since its own damage is the usual finding.
        art::FlipBookLibrary books;
        LoadBooks(books, file);
        // The requested file is skipped because it is already loaded; its names would otherwise
        // clash with themselves.
        for (const std::string& f : AllBookFiles())
            if (f != file) LoadBooks(books, f);
        CheckMatchData(&books);
        return;
    }
    // CheckMatchData takes no file name, so each of these names runs the same check over the match
    // data. With nullptr no flip books are loaded, which keeps their damage from being reported
    // against a match file.
    if (std::find(std::begin(kMatchFiles), std::end(kMatchFiles), file) != std::end(kMatchFiles)) {
        CheckMatchData(nullptr);
        return;
    }
    for (int i = 0; i < TeamData::kTeamCount; ++i)
        if (file == KitFile(i)) {
            TeamData::ReadKitMaterial(TEAM_IDS(i));
            return;
        }
    if (std::find(std::begin(kSettingFiles), std::end(kSettingFiles), file) != std::end(kSettingFiles)) {
        CheckSetting(file);
        return;
    }
    // Reached when no table holds the name, so a misspelt file is an error and does not pass as
    // checked.
    throw engine::DataError("data/" + file + ": the game reads no such file");
}

}  // namespace runchase
