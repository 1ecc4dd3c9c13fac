#pragma once
// The runchase command line: the flags, their checks and the one-line errors for bad ones.
#include <optional>
#include <string>
#include <vector>

namespace runchase {

struct CommandLine {
    bool headless = false;
    unsigned long long seed = 1;  // without --seed: SeedFromClock()
    bool seedGiven = false;
    std::string dataDir;
    std::string scene;
    std::optional<double> seconds;
    std::string events;
    std::string input;
    std::string screenshot;
    std::optional<double> at;
    // The match without menus.
    std::vector<std::string> teams;  // short names: the player's team, then the opponent
    int matches = 0;                 // 0: play on
    bool autoplay = false;
    std::string tournament;  // short name of the team whose season the bot plays
    double skill = 0.8;
    bool frameStats = false;           // report frame times at exit
    double frameRate = 60;             // headless: rendered frames per second of game time
    std::optional<int> inputOffsetMs;  // sets the input offset preference (0 to 200 ms)
    // Power-ups the bot chooses for each match (PW_ID names; the super shot is armed ball by ball).
    std::vector<std::string> powerups;
    // The daily chase of this date (YYYY-MM-DD) stands for today's; "" for the clock's date.
    std::string daily;
    // Print the fingerprint of the daily chases of this many dates from `daily` and exit (0: play).
    int dailyDigest = 0;
    // How the bot bats: "mixed" (its own choice ball by ball), "lofted", "grounded" or
    // "lofted-pull" (always the lofted pull) or "defensive", and its swipe length as a share of
    // full power (0: a little over full power).
    std::string botStyle = "mixed";
    double botPower = 0;
    // A replay file to play back (only read).
    std::string replay;
};

// Parses argv. On success returns the options; on --help or --version prints and sets `exitCode`
// to 0; on a bad flag or value writes one line to stderr and sets `exitCode` to 2.
std::optional<CommandLine> ParseCommandLine(int argc, char** argv, int& exitCode);

// A seed from the wall clock (microseconds since 1970), different on every launch and short enough
// to be given back with --seed.
unsigned long long SeedFromClock();

// $XDG_DATA_HOME/runchase, or ~/.local/share/runchase.
std::string DefaultDataDir();

}  // namespace runchase
