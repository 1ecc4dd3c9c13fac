#pragma once
// A match as a replay file: what the match started from (the game's version, its seed, the random
// source's state and the clocks at the moment the match scene was built, the challenge, the saved
// values that shape the match) and what happened to it (every touch with its game time, every
// frame's time step, the frames at which the window lost focus). Played back from the same start with
// the same touches and steps, the match gives the same outcomes and events.
//
// JSON lines: a header {"replay": kFormat, ...}, then {"touch": ...} lines, {"steps": [...]} lines
// (each step in seconds, or a whole number of tenths of a millisecond, or a run [step, count]), {"focus_lost": frame}
// lines and a last {"end": ...} line. A file of another format or game version, or one that is damaged anywhere, is
// refused as a whole.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/sched/Clock.h"
#include "progression/ChallengeManager.h"

struct ReplayFile {
    static constexpr int kFormat = 1;
    // Refused beyond this: a match of a few minutes is some tens of KB.
    static constexpr size_t kMaxBytes = 16u << 20;

    std::string version;
    uint64_t seed = 1;
    engine::Random::State random{};
    engine::Clock clock;  // the clocks as the match scene was built
    double accumulator = 0;
    int match = 1;  // the match's number in its run (as its match_start said)
    ChallengeDataBundle challenge;
    // Saved integers that shape the match (sound switches, power-up counts, coach hints, ...).
    nlohmann::json prefs = nlohmann::json::object();
    std::vector<engine::RawTouchEvent> touches;  // in the order they came due
    std::vector<double> steps;                   // each frame's time step, in seconds
    std::vector<uint64_t> focusLost;             // frames (from 0) before which the window lost focus
    bool finished = false;                       // the match ended (not cut short by quitting the game)

    // The saved integers a replay carries, each from 0 to kMaxPrefValue.
    static const std::vector<std::string>& PrefKeys();
    static constexpr int kMaxPrefValue = 1000000;

    std::string Serialize() const;
    // The file's text back; nothing (and `error` set to a short reason) when it is not a replay of
    // this version or is damaged.
    // Reads and parses the file at `path` (a regular file, only read).
    static std::optional<ReplayFile> Load(const std::string& path, const std::string& expectedVersion,
                                          std::string& error);
    static std::optional<ReplayFile> Parse(const std::string& text, const std::string& expectedVersion,
                                           std::string& error);
};
