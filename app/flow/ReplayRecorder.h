#pragma once
// Records every match into a replay file in <data>/replays/ (the newest kKeep are kept), and plays
// one back: the match scene is built from the file's start and fed its touches and frame steps.
//
// Recording starts as the match scene is built (BeginMatch) and ends as the match is left or the game
// ends (EndMatch). The frame loop reports each frame's step before running it (BeforeFrame) and the
// window's loss of focus (FocusLost); touches come from the input's observer, as they come due.
#include <memory>
#include <optional>
#include <string>

#include "app/flow/ReplayFile.h"

namespace engine {
class Game;
}

class ReplayRecorder {
public:
    static constexpr int kKeep = 20;
    static constexpr const char* kFolder = "replays";

    static ReplayRecorder* GetInstance();

    // The version written into the files (the game's own; set at start-up).
    std::string version = RUNCHASE_VERSION;
    // Recording on (a run with a data folder that is not itself a replay).
    bool enabled = false;

    // The match scene is being built (after its challenge was made): a replay of it starts here.
    void BeginMatch(int match);
    // The match was left or the game ends: the file is written (a match cut short says so).
    void EndMatch(bool finished);
    // Before every frame, with the step the frame will run.
    void BeforeFrame(double dt);
    void FocusLost();
    bool Recording() const { return recording_.has_value(); }
    // The path of the last file written ("" when none).
    const std::string& LastWritten() const { return lastWritten_; }

    // Playing back: `file` becomes the match to rebuild. Call before the game's first scene: sets the
    // clocks and the saved values; the match scene then takes its challenge and random state from it.
    void StartPlayback(ReplayFile file);
    bool PlayingBack() const { return playback_ != nullptr; }
    const ReplayFile* Playback() const { return playback_.get(); }
    // Feeds the touches due by game time `until` into the input.
    void FeedUntil(double until);
    // The next frame's step while the file has steps (the playback ends when it has none left).
    std::optional<double> NextStep();
    // The window lost focus before the frame about to run (Take: and that loss is used up).
    bool FocusLostBeforeNextFrame() const;
    bool TakeFocusLost();

    // Written files beyond the newest `keep` in `folder` are removed.
    static void Prune(const std::string& folder, int keep);

private:
    bool Write(const std::string& text);
    std::optional<ReplayFile> recording_;
    std::unique_ptr<ReplayFile> playback_;
    size_t nextTouch_ = 0;
    size_t nextStep_ = 0;
    size_t nextFocus_ = 0;
    std::string lastWritten_;
    unsigned written_ = 0;
};
