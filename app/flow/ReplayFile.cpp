/*
 * Turns a recorded match into lines of JSON and back. Serialize writes the header, touches, steps,
 * focus losses and a closing line with counts; Parse reads them into a fresh ReplayFile and checks
 * each value before storing it. The small readers at the top report a bad value by throwing, and
 * one catch in Parse turns that into an error text with the line reached. Load only fetches the
 * bytes and hands them to Parse. Writer and reader must change together: a key, name or unit
 * altered on one side makes the other refuse the file or misread it.
 */
#include "app/flow/ReplayFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <sstream>
#include <stdexcept>

#include "progression/ChallengeRecordJson.h"
#include "progression/PowerUpData.h"
#include "progression/TeamData.h"

namespace {

using nlohmann::json;

constexpr double kMaxTime = 1e7;  // game seconds: months of play
constexpr double kMaxPosition = 1e5;

// These names are the file's vocabulary: Parse compares against the same five strings. The return
// after the switch only serves a value outside the enum.
const char* KindName(engine::RawTouchEvent::Kind k) {
    switch (k) {
        case engine::RawTouchEvent::Down: return "down";
        case engine::RawTouchEvent::Move: return "move";
        case engine::RawTouchEvent::Up: return "up";
        case engine::RawTouchEvent::Cancel: return "cancel";
        case engine::RawTouchEvent::Back: return "back";
    }
    return "down";
}

// Ends the reading of the current line: the exception lands in Parse's catch, which adds the line
// number. Being noreturn, it can close a function or an if chain that would otherwise need a
// value.
[[noreturn]] void Bad(const std::string& why) { throw std::runtime_error(why); }

// Both bounds are included. A JSON integer is accepted too, so a time written as 3 reads as 3.0.
double Number(const json& j, const char* key, double lo, double hi) {
    if (!j.contains(key) || !j[key].is_number()) Bad(std::string("no number \"") + key + "\"");
    const double v = j[key].get<double>();
    if (!std::isfinite(v) || v < lo || v > hi) Bad(std::string("\"") + key + "\" out of range");
    return v;
}

// Stricter than Number: 3.0 is refused because JSON stores it as a float. An unsigned value too
// big for int64_t turns negative in the conversion and then fails the lower bound, which is 0 or 1
// for the callers here.
int64_t Whole(const json& j, const char* key, int64_t lo, int64_t hi) {
    if (!j.contains(key) || !j[key].is_number_integer()) Bad(std::string("no whole number \"") + key + "\"");
    const int64_t v = j[key].get<int64_t>();
    if (v < lo || v > hi) Bad(std::string("\"") + key + "\" out of range");
    return v;
}

// Reads the full 64-bit range, which the seed and random words need; going through Whole would
// lose the upper half. The second test admits a value held as signed, as long as it is not
// negative.
uint64_t Unsigned(const json& j) {
    if (!j.is_number_unsigned() && !(j.is_number_integer() && j.get<int64_t>() >= 0))
        Bad("not a whole number of zero or more");
    return j.get<uint64_t>();
}

bool Flag(const json& j, const char* key) {
    if (!j.contains(key) || !j[key].is_boolean()) Bad(std::string("no true/false \"") + key + "\"");
    return j[key].get<bool>();
}

// Reads back the object that Serialize gets from ChallengeRecordJson, so the keys must stay the
// same as there. A missing field is an error, not a default: a match rebuilt from a guessed value
// would play out differently.
ChallengeDataBundle ChallengeFromJson(const json& j) {
    if (!j.is_object()) Bad("no challenge");
    ChallengeDataBundle c;
    constexpr int64_t kMaxCount = 100000;
    c.ballToFace = int32_t(Whole(j, "ballToFace", 0, kMaxCount));
    c.runsToMake = int32_t(Whole(j, "runsToMake", 0, kMaxCount));
    c.currentBall = int32_t(Whole(j, "currentBall", 0, kMaxCount));
    c.currentRun = int32_t(Whole(j, "currentRun", 0, kMaxCount));
    // Ten wickets end an innings, so a higher count cannot be real; the same holds for oppWicket.
    c.currentWicket = int32_t(Whole(j, "currentWicket", 0, 10));
    c.oppRun = int32_t(Whole(j, "oppRun", 0, kMaxCount));
    c.oppBall = int32_t(Whole(j, "oppBall", 0, kMaxCount));
    c.oppWicket = int32_t(Whole(j, "oppWicket", 0, 10));
    c.isTournament = Flag(j, "isTournament");
    c.isFirstInnings = Flag(j, "isFirstInnings");
    c.isComplete = Flag(j, "isComplete");
    // Finds the id by trying each one from 0 up to TOTAL and comparing names. An empty name is
    // refused outright, so it cannot match an id that has no name.
    auto team = [&](const char* key) {
        if (!j.contains(key) || !j[key].is_string()) Bad(std::string("no team \"") + key + "\"");
        const std::string name = j[key].get<std::string>();
        for (int i = 0; i < int(TEAM_IDS::TOTAL); ++i)
            if (!name.empty() && TeamData::TeamIdName(TEAM_IDS(i)) == name) return TEAM_IDS(i);
        Bad(std::string("unknown team \"") + key + "\"");
    };
    c.battingTeamId = team("battingTeamId");
    c.bowlingTeamId = team("bowlingTeamId");
    if (!j.contains("challengeID") || !j["challengeID"].is_string()) Bad("no challengeID");
    const std::string type = j["challengeID"].get<std::string>();
    if (type == "QUICK_CHALLENGE") c.challengeID = MATCH_TYPE::QUICK_CHALLENGE;
    else if (type == "IPL") c.challengeID = MATCH_TYPE::IPL;
    else Bad("unknown challengeID");
    return c;
}

// The accumulator is kept outside the Clock but travels with it, since playback restores the two
// together. The JSON library prints doubles so that they read back to the same value, and the
// clocks therefore return exactly.
json ClockJson(const engine::Clock& c, double accumulator) {
    return {{"time", c.time},
            {"frame_time", c.frameTime},
            {"fixed_time", c.fixedTime},
            {"delta_time", c.deltaTime},
            {"time_scale", c.timeScale},
            {"frames", c.frameCount},
            {"ticks", c.tickCount},
            {"accumulator", accumulator}};
}

}  // namespace

// The list is built once, on the first call. The recorder saves the keys named here and Parse
// refuses others, so removing a key makes files that carry it unreadable. The power-up keys are
// KEY_PREFIX followed by 0 up to TOTAL_PW - 1.
const std::vector<std::string>& ReplayFile::PrefKeys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> k = {"sound_state",      "sfx_state",         "commentry_state",
                                      "coach_hints_done", "coach_hints_balls", "auto_replay_state"};
        for (int i = 0; i < int(PW_ID::TOTAL_PW); ++i) k.push_back(PowerUpData::KEY_PREFIX + std::to_string(i));
        return k;
    }();
    return keys;
}

// The order matters to Parse: the header must be the first line and the end line the last.
std::string ReplayFile::Serialize() const {
    std::string out;
    json header = {{"replay", kFormat},
                   {"version", version},
                   {"seed", seed},
                   {"random", json::array({random[0], random[1], random[2], random[3]})},
                   {"clock", ClockJson(clock, accumulator)},
                   {"match", match},
                   {"challenge", ChallengeRecordJson(challenge)},
                   {"prefs", prefs}};
    out += header.dump() + "\n";
    for (const engine::RawTouchEvent& e : touches) {
        json line = {{"touch", KindName(e.kind)}, {"t", e.time}};
        // A back key press has no position or finger, and Parse does not ask for them on such a
        // line.
        if (e.kind != engine::RawTouchEvent::Back) {
            line["x"] = e.position.x;
            line["y"] = e.position.y;
            line["finger"] = e.fingerId;
        }
        out += line.dump() + "\n";
    }
    // Steps a few hundred to a line; a step of whole tenths of a millisecond (a window's) as that
    // whole number, any other in seconds; a run of equal steps as [step, count].
    json runs = json::array();
    // Does nothing on an empty list, so the last call adds no empty line when the list was just
    // written or there were no steps.
    auto flush = [&] {
        if (runs.empty()) return;
        out += json{{"steps", runs}}.dump() + "\n";
        runs = json::array();
    };
    // Each round takes one run of equal steps and jumps past it. Only exactly equal doubles join a
    // run, so no step is altered by the packing.
    for (size_t i = 0; i < steps.size();) {
        size_t n = 1;
        while (i + n < steps.size() && steps[i + n] == steps[i]) ++n;
        // A step of 0.0167 gives 167, and 167 / 1e4 is the same double again, so 167 is written. A
        // step of 1/60 also rounds to 167, but 0.0167 differs from it, so it is written in
        // seconds. The test uses the same division as Parse, which makes the value read back
        // identical.
        const double tenths = std::round(steps[i] * 1e4);
        const json step = tenths / 1e4 == steps[i] ? json(int64_t(tenths)) : json(steps[i]);
        // Three steps of 0.0167 become [167, 3]; a single one stays a bare 167.
        runs.push_back(n == 1 ? step : json::array({step, n}));
        // The limit counts entries, not frames: a run of thousands of equal steps is one entry.
        if (runs.size() >= 1024) flush();
        i += n;
    }
    flush();
    for (uint64_t f : focusLost) out += json{{"focus_lost", f}}.dump() + "\n";
    // The two totals let Parse notice lines lost from the middle, which would otherwise still read
    // as valid JSON.
    out += json{{"end", {{"touches", touches.size()}, {"steps", steps.size()}, {"finished", finished}}}}.dump() + "\n";
    return out;
}

std::optional<ReplayFile> ReplayFile::Load(const std::string& path, const std::string& expectedVersion,
                                           std::string& error) {
    // Opened without blocking and read only if it is a regular file (not a pipe, a device or a folder).
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    // Asks the open descriptor, not the path, so the file checked is the one read even if the path
    // is replaced meanwhile.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error = "not a regular file";
        return std::nullopt;
    }
    if (size_t(st.st_size) > kMaxBytes) {
        ::close(fd);
        error = "too large for a replay";
        return std::nullopt;
    }
    std::string text;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A signal interrupted the read before any data came; it is simply tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = std::strerror(errno);
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        text.append(buffer, size_t(n));
        // The file may have grown since its size was taken. Reading stops at most one buffer past
        // the limit, and Parse then refuses the text for its size.
        if (text.size() > kMaxBytes) break;
    }
    ::close(fd);
    return Parse(text, expectedVersion, error);
}

// Fills a local ReplayFile and returns it only after the end line has matched, so a caller never
// gets half a match.
std::optional<ReplayFile> ReplayFile::Parse(const std::string& text, const std::string& expectedVersion,
                                            std::string& error) {
    if (text.size() > kMaxBytes) {
        error = "too large for a replay";
        return std::nullopt;
    }
    ReplayFile r;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    bool ended = false;
    try {
        while (std::getline(in, line)) {
            // Counted before parsing, so an error names the line being read. The number also
            // decides which line is the header. A blank line counts as damage, because it is not
            // JSON.
            ++number;
            if (ended) Bad("lines after the end");
            const json j = json::parse(line);  // throws on anything that is not JSON
            if (!j.is_object()) Bad("not an object");
            if (number == 1) {
                if (!j.contains("replay") || !j["replay"].is_number_integer()) Bad("not a replay file");
                // Format and version are checked before the other fields, which another format may
                // lay out differently. They return directly with their own message, so an intact
                // file from another version is not called damaged.
                if (j["replay"].get<int64_t>() != kFormat) {
                    error = "a replay of another format (" + j["replay"].dump() + ")";
                    return std::nullopt;
                }
                if (!j.contains("version") || !j["version"].is_string()) Bad("no version");
                r.version = j["version"].get<std::string>();
                if (r.version != expectedVersion) {
                    error = "recorded by version " + r.version + ", this is " + expectedVersion;
                    return std::nullopt;
                }
                if (!j.contains("seed")) Bad("no seed");
                r.seed = Unsigned(j["seed"]);
                if (!j.contains("random") || !j["random"].is_array() || j["random"].size() != 4) Bad("no random state");
                for (size_t i = 0; i < 4; ++i) r.random[i] = Unsigned(j["random"][i]);
                if (r.random == engine::Random::State{}) Bad("an empty random state");
                if (!j.contains("clock") || !j["clock"].is_object()) Bad("no clock");
                const json& c = j["clock"];
                r.clock.time = Number(c, "time", 0, kMaxTime);
                r.clock.frameTime = Number(c, "frame_time", 0, kMaxTime);
                r.clock.fixedTime = Number(c, "fixed_time", 0, kMaxTime);
                r.clock.deltaTime = Number(c, "delta_time", 0, engine::Clock::kMaxFrameDelta * 100);
                r.clock.timeScale = Number(c, "time_scale", 0, 100);
                r.clock.frameCount = uint64_t(Whole(c, "frames", 0, int64_t(1) << 40));
                r.clock.tickCount = uint64_t(Whole(c, "ticks", 0, int64_t(1) << 40));
                r.accumulator = Number(c, "accumulator", 0, engine::Clock::kFixedDelta * 2);
                r.match = int(Whole(j, "match", 1, 1000000000));
                if (!j.contains("challenge")) Bad("no challenge");
                r.challenge = ChallengeFromJson(j["challenge"]);
                if (!j.contains("prefs") || !j["prefs"].is_object()) Bad("no prefs");
                // StartPlayback writes each of these into the saved values, so a key outside
                // PrefKeys is refused rather than overwriting something unrelated. A key may be
                // absent: the recorder leaves out those that were never saved.
                for (const auto& [key, value] : j["prefs"].items()) {
                    bool known = false;
                    for (const std::string& k : PrefKeys()) known = known || k == key;
                    if (!known) Bad("an unknown saved value \"" + key + "\"");
                    // The upper bound also guarantees that StartPlayback can read the value as an
                    // int.
                    if (!value.is_number_integer() || value.get<int64_t>() < 0 || value.get<int64_t>() > kMaxPrefValue)
                        Bad("saved value \"" + key + "\" out of range");
                }
                r.prefs = j["prefs"];
            } else if (j.contains("touch")) {
                if (!j["touch"].is_string()) Bad("a touch of no kind");
                const std::string kind = j["touch"].get<std::string>();
                engine::RawTouchEvent e;
                if (kind == "down") e.kind = engine::RawTouchEvent::Down;
                else if (kind == "move") e.kind = engine::RawTouchEvent::Move;
                else if (kind == "up") e.kind = engine::RawTouchEvent::Up;
                else if (kind == "cancel") e.kind = engine::RawTouchEvent::Cancel;
                else if (kind == "back") e.kind = engine::RawTouchEvent::Back;
                else Bad("a touch of unknown kind");
                e.time = Number(j, "t", 0, kMaxTime);
                // Equal times are allowed. FeedUntil stops at the first touch not yet due, so an
                // earlier one placed behind it would arrive late.
                if (!r.touches.empty() && e.time < r.touches.back().time) Bad("touches out of time order");
                if (e.kind != engine::RawTouchEvent::Back) {
                    e.position = {float(Number(j, "x", -kMaxPosition, kMaxPosition)),
                                  float(Number(j, "y", -kMaxPosition, kMaxPosition))};
                    e.fingerId = Whole(j, "finger", 0, 1000000);
                }
                r.touches.push_back(e);
            } else if (j.contains("steps")) {
                if (!j["steps"].is_array()) Bad("steps not a list");
                for (const json& item : j["steps"]) {
                    // An entry is either a bare step or a pair of step and count: 167 adds one
                    // step of 0.0167 s, [167, 3] adds three.
                    const bool run = item.is_array();
                    if (run && item.size() != 2) Bad("a bad run of steps");
                    const json& value = run ? item[0] : item;
                    if (!value.is_number()) Bad("a step that is not a number");
                    // A whole number counts tenths of a millisecond.
                    const double dt =
                        value.is_number_integer() ? double(value.get<int64_t>()) / 1e4 : value.get<double>();
                    if (!std::isfinite(dt) || dt < 0 || dt > 1) Bad("a step out of range");
                    const uint64_t n = run ? Unsigned(item[1]) : 1;
                    // The count is bounded on its own first, so the sum with the steps already
                    // read cannot wrap around.
                    if (n == 0 || n > (uint64_t(1) << 30) || r.steps.size() + n > (size_t(1) << 30))
                        Bad("a run of steps out of range");
                    r.steps.insert(r.steps.end(), size_t(n), dt);
                }
            } else if (j.contains("focus_lost")) {
                r.focusLost.push_back(Unsigned(j["focus_lost"]));
            } else if (j.contains("end")) {
                const json& e = j["end"];
                if (!e.is_object()) Bad("a bad end");
                // If the end line says 40 touches and 39 were read, the file is refused.
                if (uint64_t(Whole(e, "touches", 0, int64_t(1) << 40)) != r.touches.size() ||
                    uint64_t(Whole(e, "steps", 0, int64_t(1) << 40)) != r.steps.size())
                    Bad("cut short");
                r.finished = Flag(e, "finished");
                ended = true;
            } else {
                Bad("an unknown line");
            }
        }
        // An empty text never enters the loop, so it is caught here.
        if (number == 0) Bad("empty");
        if (!ended) Bad("cut short (no end line)");
    } catch (const std::exception& e) {
        error = "damaged at line " + std::to_string(std::max(number, 1)) + " (" + e.what() + ")";
        return std::nullopt;
    }
    return r;
}
