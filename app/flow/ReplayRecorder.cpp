/*
 * Captures a match while it is played and feeds a stored one back. BeginMatch takes a snapshot of
 * the starting state, the input observer, BeforeFrame and FocusLost add to it, and EndMatch writes
 * it out. For playback, StartPlayback sets the clocks and saved values, and three cursors then
 * move separately through touches, steps and focus losses. The step count ties both halves
 * together: a focus loss is stored and found again by the number of steps before it.
 */
#include "app/flow/ReplayRecorder.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <vector>

#include "engine/Game.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/prefs/PrefStore.h"
#include "progression/ChallengeManager.h"

namespace fs = std::filesystem;

ReplayRecorder* ReplayRecorder::GetInstance() { return &engine::Game::Current().services().Get<ReplayRecorder>(); }

void ReplayRecorder::BeginMatch(int match) {
    engine::Game& game = engine::Game::Current();
    if (playback_) {
        // The match goes on from the random state its recording started from.
        game.random().SetState(playback_->seed, playback_->random);
        // Leaves before any recording starts, so a replay is not recorded again.
        return;
    }
    if (!enabled) return;
    // A match still being recorded is written as unfinished before its place is taken.
    if (recording_) EndMatch(false);
    ReplayFile r;
    r.version = version;
    r.seed = game.random().GetSeed();
    // Numbers may have been drawn since seeding, so the seed alone would not bring back this point
    // in the sequence.
    r.random = game.random().GetState();
    r.clock = game.clock();
    r.accumulator = game.Accumulator();
    r.match = std::max(match, 1);
    r.challenge = ChallengeManager::GetInstance()->CurrentChallenge();
    // Values are clamped to the range Parse accepts; one outside it would make the whole file
    // unreadable.
    for (const std::string& key : ReplayFile::PrefKeys())
        if (game.prefs().HasKey(key))
            r.prefs[key] = std::clamp(game.prefs().GetInt(key, 0), 0, ReplayFile::kMaxPrefValue);
    recording_ = std::move(r);
    game.input().SetObserver([this](const engine::RawTouchEvent& e) {
        if (recording_) recording_->touches.push_back(e);
    });
}

// A second call finds no recording and does nothing. The recording is dropped whether or not the
// file could be written.
void ReplayRecorder::EndMatch(bool finished) {
    if (!recording_) return;
    engine::Game::Current().input().SetObserver(nullptr);
    recording_->finished = finished;
    Write(recording_->Serialize());
    recording_.reset();
}

void ReplayRecorder::BeforeFrame(double dt) {
    if (recording_) recording_->steps.push_back(dt);
}

void ReplayRecorder::FocusLost() {
    // After 120 reported steps this stores 120, the index from 0 of the frame about to run.
    if (recording_) recording_->focusLost.push_back(recording_->steps.size());
}

void ReplayRecorder::StartPlayback(ReplayFile file) {
    engine::Game& game = engine::Game::Current();
    playback_ = std::make_unique<ReplayFile>(std::move(file));
    nextTouch_ = nextStep_ = nextFocus_ = 0;
    game.RestoreClock(playback_->clock, playback_->accumulator);
    for (const auto& [key, value] : playback_->prefs.items()) game.prefs().SetInt(key, value.get<int>());
}

void ReplayRecorder::FeedUntil(double until) {
    if (!playback_) return;
    engine::Input& input = engine::Game::Current().input();
    // The small margin lets in a touch whose time is above `until` only by floating-point
    // rounding. The cursor stays where it stops, so the next call goes on from there.
    while (nextTouch_ < playback_->touches.size() && playback_->touches[nextTouch_].time <= until + 1e-9)
        input.Push(playback_->touches[nextTouch_++]);
}

std::optional<double> ReplayRecorder::NextStep() {
    if (!playback_ || nextStep_ >= playback_->steps.size()) return std::nullopt;
    // Moves nextStep_ on to the following frame, so a focus loss must be asked for before taking
    // that frame's step.
    return playback_->steps[nextStep_++];
}

bool ReplayRecorder::FocusLostBeforeNextFrame() const {
    return playback_ && nextFocus_ < playback_->focusLost.size() && playback_->focusLost[nextFocus_] == nextStep_;
}

bool ReplayRecorder::TakeFocusLost() {
    if (!FocusLostBeforeNextFrame()) return false;
    // Uses up one entry per call; two losses stored for the same frame need two calls.
    ++nextFocus_;
    return true;
}

namespace {
bool IsReplayName(const std::string& name) {
    // The prefix has 7 characters and the suffix 6, so more than 13 means something stands between
    // them.
    return name.size() > 13 && name.rfind("replay-", 0) == 0 && name.compare(name.size() - 6, 6, ".jsonl") == 0;
}
}  // namespace

void ReplayRecorder::Prune(const std::string& folder, int keep) {
    std::error_code ec;
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(folder, ec))
        if (e.is_regular_file(ec) && !e.is_symlink(ec) && IsReplayName(e.path().filename().string()))
            names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    // Sorted names put the oldest first: with 23 files and keep at 20, indexes 0 to 2 are removed.
    // A negative keep counts as 0.
    for (size_t i = 0; i + size_t(std::max(keep, 0)) < names.size(); ++i) fs::remove(fs::path(folder) / names[i], ec);
}

bool ReplayRecorder::Write(const std::string& text) {
    engine::Game& game = engine::Game::Current();
    if (game.options().dataDir.empty()) return false;
    const fs::path folder = fs::path(game.options().dataDir) / kFolder;
    std::error_code ec;
    // The folder is our own: a link or a file in its place is left alone.
    const fs::file_status st = fs::symlink_status(folder, ec);
    if (fs::exists(st) && !fs::is_directory(st)) {
        engine::Log::Warning("Not saving the replay: " + folder.string() + " is not a folder");
        return false;
    }
    fs::create_directory(folder, ec);
    // Names sort by when they were written: UTC date and time, milliseconds, then a count.
    const auto now = std::chrono::system_clock::now();
    const std::time_t secs = std::chrono::system_clock::to_time_t(now);
    const int ms = int(std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm utc{};
    gmtime_r(&secs, &utc);
    char stamp[48];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d-%03d-%03u", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, ms, ++written_ % 1000);
    const fs::path target = folder / ("replay-" + std::string(stamp) + ".jsonl");
    // Written under a temporary name in the same folder and renamed when complete, so no
    // half-written file bears a replay's name. The leading dot keeps Prune from counting it.
    const fs::path temp = folder / ("." + target.filename().string() + ".tmp");
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        engine::Log::Warning("Cannot save the replay " + temp.string() + ": " + std::strerror(errno));
        return false;
    }
    size_t done = 0;
    bool ok = true;
    while (ok && done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        // A write may take only part of the text; the loop goes on from there.
        if (ok) done += size_t(n);
    }
    // The call stands before `&& ok` so that it runs even after a failed write; likewise the close
    // below, which would otherwise leak the descriptor.
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (ok) fs::rename(temp, target, ec);
    if (!ok || ec) {
        fs::remove(temp, ec);
        engine::Log::Warning("Cannot save the replay " + target.string());
        return false;
    }
    lastWritten_ = target.string();
    engine::Log::Info("Replay saved as " + lastWritten_);
    // Runs after the rename, so the new file counts among those kept.
    Prune(folder.string(), kKeep);
    return true;
}
