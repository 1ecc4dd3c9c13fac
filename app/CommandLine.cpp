/*
 * Turns argv into a CommandLine in three stages. CLI11 first parses the flags, running each
 * option's own validator on its text. Checks that span several options follow inside the same try
 * block, so they fail through the same handler. Last come the defaults for the seed and the data
 * folder, and the test that the output paths stay clear of what the game keeps. Every early exit
 * returns nullopt with `exitCode` set, 0 for help and version and 2 for bad input.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/GameSetup.h"
#include "engine/platform/Platform.h"
#include "progression/LegacySaveImport.h"
#include "progression/PowerUpData.h"
#include "progression/TeamData.h"
#include "progression/UtcDate.h"

namespace runchase {

const char* GameVersion();

namespace {
namespace fs = std::filesystem;

// `p` made absolute with every link that exists resolved, so that two names of one place compare equal.
fs::path Resolved(const std::string& p) {
    // weakly_canonical resolves the part of the path that exists and keeps the rest, so an output
    // file not yet created can still be compared. Each error falls back to a purely textual
    // clean-up instead of throwing.
    std::error_code ec;
    fs::path abs = fs::absolute(p, ec);
    if (ec) return fs::path(p).lexically_normal();
    fs::path r = fs::weakly_canonical(abs, ec);
    return ec ? abs.lexically_normal() : r;
}

// Compares whole path components, not characters: /a/data2 is not inside /a/data because data2
// differs from data. The folder itself counts as inside. Both paths must be resolved first, since
// links and .. are not followed here.
bool Inside(const fs::path& p, const fs::path& folder) {
    auto f = folder.begin(), q = p.begin();
    for (; f != folder.end(); ++f, ++q) {
        // The path /a/b/ iterates as /, a, b and an empty last part; that part names nothing, so
        // reaching it means every real component matched.
        if (f->empty() && std::next(f) == folder.end()) return true;  // a trailing separator
        if (q == p.end() || *q != *f) return false;
    }
    return true;
}

// Why the game must not write to `path` given to `flag`, or "" when it may: a file the game keeps
// (its saves and log in the data folder, its own data and sounds, the older edition's preferences),
// under any name, links and hard links included.
std::string ProtectedPathProblem(const std::string& flag, const std::string& path, const std::string& dataDir) {
    const fs::path target = Resolved(path);
    const std::string root = engine::Platform::FindRoot();
    const std::string legacy = std::string(LegacySaveImport::kDefaultRoot) + kApplicationIdentifier + "/shared_prefs";
    const std::pair<fs::path, const char*> kept[] = {
        {Resolved(dataDir), "the data folder"},
        {Resolved(root + "/data"), "the game's data"},
        {Resolved(root + "/assets"), "the game's sounds"},
        {Resolved(legacy), "the older edition's preferences"},
    };
    for (const auto& [folder, what] : kept)
        if (Inside(target, folder))
            return flag + ": " + path + " is inside " + what + " (" + folder.string() + "); give a path outside it";
    // A hard link to a saved file has a name of its own.
    struct stat t {};
    // A second name needs a link count above one, so a file with a single name skips the scan. A
    // path that does not exist yet fails stat and skips it too.
    if (::stat(path.c_str(), &t) == 0 && S_ISREG(t.st_mode) && t.st_nlink > 1) {
        std::error_code ec;
        for (fs::directory_iterator it(dataDir, ec), end; !ec && it != end; it.increment(ec)) {
            struct stat k {};
            if (::stat(it->path().c_str(), &k) == 0 && k.st_dev == t.st_dev && k.st_ino == t.st_ino)
                return flag + ": " + path + " is the game's own " + it->path().string() + "; give another file";
        }
    }
    return {};
}
}  // namespace

std::optional<CommandLine> ParseCommandLine(int argc, char** argv, int& exitCode) {
    CommandLine c;
    CLI::App app{"Run Chase: a cricket run chase for touch screens"};
    app.name("runchase");
    bool version = false;
    app.add_flag("--version", version, "Print the version and exit");
    // Messages of our own: CLI11's range texts print the largest double in full.
    // A number from `lo` (allowed when `loIncluded`) to `hi`.
    auto numberIn = [](double lo, bool loIncluded, double hi, std::string what, std::string name) {
        // CLI11 takes an empty string from a validator as accepted and any other string as the
        // error message. The limits and the text are captured by value because the validator
        // outlives this call.
        return CLI::Validator(
            [lo, loIncluded, hi, what](std::string& v) -> std::string {
                try {
                    // stod stops at the first character it cannot use, so comparing `used` with
                    // the length refuses 5abc. It throws when there is no number or the number is
                    // out of range, and both cases end in the message below. NaN fails every
                    // comparison and infinity lies outside the limits, so neither gets through.
                    size_t used = 0;
                    double d = std::stod(v, &used);
                    if (used == v.size() && (loIncluded ? d >= lo : d > lo) && d <= hi) return {};
                } catch (...) {}
                return "\"" + v + "\" is not " + what;
            },
            name);
    };
    auto numberFrom = [numberIn](double lo, double hi, std::string what, std::string name) {
        return numberIn(lo, true, hi, std::move(what), std::move(name));
    };
    // A whole number from `lo` to `hi`, written in digits only.
    auto wholeFrom = [](int lo, int hi, std::string what, std::string name) {
        return CLI::Validator(
            [lo, hi, what](std::string& v) -> std::string {
                // At most eight digits reach stoi, so it cannot overflow an int; the length test
                // must come first. Signs, points and exponents are refused: +5 and 1e3 fail here
                // though numberIn can take them. An upper limit above 99999999 would need a longer
                // length as well.
                if (!v.empty() && v.size() < 9 && v.find_first_not_of("0123456789") == std::string::npos &&
                    std::stoi(v) >= lo && std::stoi(v) <= hi)
                    return {};
                return "\"" + v + "\" is not " + what;
            },
            name);
    };
    const auto positive = numberIn(0, false, 1e9, "a positive number", "POSITIVE");
    const auto nonNegative = numberFrom(0, 1e9, "a number of zero or more", "NON-NEGATIVE");
    app.add_flag("--headless", c.headless, "Run without a window or audio device");
    auto* seed = app.add_option("--seed", c.seed, "Seed of the game's random source")
                     ->check(CLI::Validator(
                         [](std::string& v) -> std::string {
                             // Nineteen digits at most: 9999999999999999999 still fits 64 unsigned
                             // bits, while a number of twenty digits might not.
                             if (!v.empty() && v.size() <= 19 && v.find_first_not_of("0123456789") == std::string::npos)
                                 return {};
                             return "\"" + v + "\" is not a whole number of zero or more";
                         },
                         "SEED"));
    auto* dataDir =
        app.add_option("--data-dir", c.dataDir, "Folder for saves and logs (default: $XDG_DATA_HOME/runchase)");
    auto* scene = app.add_option("--scene", c.scene, "Start in the named scene");
    app.add_option("--seconds", c.seconds, "Run this many seconds of game time, then exit")->check(positive);
    auto* events = app.add_option("--events", c.events, "Write game events as JSON lines to FILE (- for stdout)");
    app.add_option("--input", c.input, "Play scripted touches from FILE (JSON lines)")->check(CLI::ExistingFile);
    auto* shot = app.add_option("--screenshot", c.screenshot, "Render a frame to this PNG file");
    app.add_option("--at", c.at, "Game time in seconds of the --screenshot frame")->check(nonNegative)->needs(shot);
    app.add_option("--teams", c.teams,
                   "Player's team and opponent by short name, e.g. KKR,MI (picked in the menus by the bot)")
        ->delimiter(',')
        ->expected(2)
        ->check(CLI::Validator(
            [](std::string& v) -> std::string {
                // Runs once for each name, after the comma has split the value. The comparison is
                // exact, so kkr does not match KKR.
                for (const auto& n : TeamData::TeamShortNameList)
                    if (n == v) return {};
                return "\"" + v + "\" is not a team's short name";
            },
            "TEAM"));
    app.add_option("--matches", c.matches,
                   "Exit after this many matches (from the menus: once the last result is seen)")
        ->check(wholeFrom(1, 99999999, "a whole number above zero", "N"));
    auto* autoplay =
        app.add_flag("--autoplay", c.autoplay, "Let the bot play: menus and batting, through touches on the screen");
    app.add_option("--tournament", c.tournament,
                   "With --autoplay: play the whole tournament season of this team (short name, one of the 16 "
                   "tournament teams), then exit")
        ->needs(autoplay)
        ->excludes("--teams")
        ->check(CLI::Validator(
            [](std::string& v) -> std::string {
                // The franchise teams 0 to 7 and the national teams 8 to 15 run seasons.
                for (size_t i = 0; i < 16 && i < TeamData::TeamShortNameList.size(); ++i)
                    if (TeamData::TeamShortNameList[i] == v) return {};
                return "\"" + v + "\" is not a tournament team's short name";
            },
            "TEAM"));
    app.add_option("--skill", c.skill, "The bot's skill, 0 (weak) to 1 (perfect)")
        ->check(numberFrom(0, 1, "a number from 0 to 1", "0..1"));
    app.add_option("--frame-rate", c.frameRate,
                   "Headless: frames per second of game time (default 60); the game plays the same at any rate")
        ->check(numberFrom(1, 100000, "a frame rate from 1 to 100000", "FPS"));
    app.add_option("--input-offset-ms", c.inputOffsetMs,
                   "Start every shot this many milliseconds before the swipe's end (0 to 200; saved as the "
                   "timing calibration's setting)")
        ->check(wholeFrom(0, 200, "a whole number of milliseconds from 0 to 200", "MS"));
    app.add_flag("--frame-stats", c.frameStats,
                 "At exit, print frame count, median, p99 and worst frame time (and log a frame_stats event)");
    app.add_option("--powerups", c.powerups,
                   "Power-ups the bot picks for every match, e.g. GOLD_TIMING,SUPER_SHOT (boosts on the start card, "
                   "the super shot armed before each ball)")
        ->delimiter(',')
        ->needs(autoplay)
        ->check(CLI::Validator(
            [](std::string& v) -> std::string {
                const PW_ID id = PowerUpData::FromName(v);
                if (id != PW_ID::NONE && id != PW_ID::REVERSE_BALL) return {};
                return "\"" + v + "\" is not a power-up the bot can use (GOLD_STRENGTH .. IRON_TIMING, SUPER_SHOT)";
            },
            "KIND"));
    app.add_option("--daily", c.daily,
                   "Take this date (YYYY-MM-DD) for today's daily chase; with --scene Game play its chase directly, "
                   "with --autoplay the bot plays it through the menus")
        ->excludes("--tournament")
        ->check(CLI::Validator(
            [](std::string& v) -> std::string {
                if (UtcDate::Parse(v)) return {};
                return "\"" + v + "\" is not a date YYYY-MM-DD from 1970 to 9999";
            },
            "DATE"));
    // needs and excludes look up an option given by name at once and throw if it is not defined
    // yet, so this must stay below --daily.
    app.add_option("--daily-digest", c.dailyDigest,
                   "For tests: print a daily_digest event with the fingerprint of the daily chases of this many dates "
                   "from the --daily date (1 to 100000), then exit")
        ->needs("--daily")
        ->check(wholeFrom(1, 100000, "a whole number of dates from 1 to 100000", "N"));
    app.add_option("--bot-style", c.botStyle,
                   "With --autoplay: how the bot bats, mixed (its own choice, the default), lofted, grounded, "
                   "lofted-pull (always the lofted pull) or defensive")
        ->needs(autoplay)
        ->check(CLI::IsMember({"mixed", "lofted", "grounded", "lofted-pull", "defensive"}));
    // Zero is refused here, which leaves 0 in botPower free to mean that the flag was not given.
    app.add_option("--bot-power", c.botPower,
                   "With --autoplay: the bot's swipe length as a share of a full-power swipe, above 0 and at most 1")
        ->needs(autoplay)
        ->check(numberIn(0, false, 1, "a number above 0 and at most 1", "0..1"));
    // Defined last because it names five earlier options. CLI11 makes an exclusion mutual, so the
    // order of the flags on the command line does not matter.
    app.add_option("--replay", c.replay,
                   "Play back a replay file (from the data folder's replays/): the same match, touches and outcomes")
        ->excludes("--autoplay")
        ->excludes("--input")
        ->excludes("--scene")
        ->excludes("--daily")
        ->excludes("--teams");
    try {
        app.parse(argc, argv);
        // An empty value would quietly mean the default or nothing at all.
        for (CLI::Option* o : {dataDir, scene, events, shot})
            if (o->count() > 0 && o->as<std::string>().empty())
                throw CLI::ValidationError(o->get_name(), "an empty value is not a value");
        if (c.teams.size() == 2 && c.teams[0] == c.teams[1])
            throw CLI::ValidationError("--teams", "the two teams must differ");
        // A quick challenge is between two national or two franchise sides, in the menus or not.
        auto national = [](const std::string& shortName) {
            // The list's order decides: an index from INDIA up is national, a lower one is a
            // franchise. Moving or inserting names in the list would change this answer.
            for (size_t i = 0; i < TeamData::TeamShortNameList.size(); ++i)
                if (TeamData::TeamShortNameList[i] == shortName) return int(i) >= int(TEAM_IDS::INDIA);
            return false;
        };
        if (!c.tournament.empty() && c.scene == "Game")
            throw CLI::ValidationError("--tournament", "a season is played through the menus, not with --scene Game");
        // The last date is the first plus the count minus one, in day numbers: from 9999-12-31 a
        // count of 1 passes and 2 fails.
        if (c.dailyDigest > 0 &&
            UtcDate::Parse(c.daily).value_or(UtcDate::kLastDay) + c.dailyDigest - 1 > UtcDate::kLastDay)
            throw CLI::ValidationError("--daily-digest", "the dates run past 9999-12-31");
        if (c.teams.size() == 2 && national(c.teams[0]) != national(c.teams[1]))
            throw CLI::ValidationError(
                "--teams", "a national and a franchise team cannot meet: give two national or two franchise teams");
    } catch (const CLI::CallForHelp& e) {
        // CallForHelp derives from ParseError, so it must be caught first; otherwise --help would
        // be reported as an error with exit code 2. app.exit prints the help text and returns 0.
        exitCode = app.exit(e);
        return std::nullopt;
    } catch (const CLI::ParseError& e) {
        // A message can span lines; line breaks become spaces so that stderr gets exactly one
        // line.
        std::string what = e.what();
        for (char& ch : what)
            if (ch == '\n') ch = ' ';
        std::fprintf(stderr, "runchase: %s (see --help)\n", what.c_str());
        exitCode = 2;
        return std::nullopt;
    }
    // Tested after the parse and the checks, so a bad flag next to --version still ends with exit
    // code 2.
    if (version) {
        std::printf("runchase %s\n", GameVersion());
        exitCode = 0;
        return std::nullopt;
    }
    // The count tells an explicit --seed 1 apart from the default value 1.
    c.seedGiven = seed->count() > 0;
    if (!c.seedGiven) c.seed = SeedFromClock();
    // Must be settled before the path check below, which compares against this folder.
    if (c.dataDir.empty()) c.dataDir = DefaultDataDir();
    // The paths the game writes to never point at what it keeps.
    const std::pair<const char*, const std::string*> written[] = {{"--events", &c.events},
                                                                  {"--screenshot", &c.screenshot}};
    for (const auto& [flag, path] : written) {
        // Comparing the pointer limits the - exception to --events; for --screenshot it is an
        // ordinary file name.
        if (path->empty() || (path == &c.events && *path == "-")) continue;
        const std::string problem = ProtectedPathProblem(flag, *path, c.dataDir);
        if (problem.empty()) continue;
        std::fprintf(stderr, "runchase: %s (see --help)\n", problem.c_str());
        exitCode = 2;
        return std::nullopt;
    }
    exitCode = 0;
    return c;
}

unsigned long long SeedFromClock() {
    using namespace std::chrono;
    // A present-day value has sixteen digits, so it passes the nineteen-digit limit of --seed.
    return (unsigned long long)duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

std::string DefaultDataDir() {
    // A variable that is set but empty counts as unset; otherwise the folder would become
    // /runchase at the root.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/runchase";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/runchase";
    // With neither variable the folder is relative to the working directory, so the saves depend
    // on where the game is started.
    return ".runchase";
}

}  // namespace runchase
