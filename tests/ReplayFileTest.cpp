// Replay files: what is written reads back the same, a damaged file is refused whole, and the
// folder keeps only the newest files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/flow/ReplayFile.h"
#include "app/flow/ReplayRecorder.h"

namespace {

namespace fs = std::filesystem;

// These tests write a replay to text, read it back, and thin out a folder of replay files. One
// sample replay, with values picked to be hard to carry through text, feeds both parsing tests:
// the first compares the parsed fields with the sample's, the second damages the written text in
// one way per case and expects a refusal with a message. The folder test doesn't use the sample;
// it works on dummy files in a temporary directory of its own.
ReplayFile Sample() {
    ReplayFile r;
    r.version = "1.2.3";
    // The largest 64-bit unsigned value. Read through a double it would round up to 2^64, so only
    // a true integer path brings it back.
    r.seed = 18446744073709551615ull;
    r.random = {1, 2, 3, 0xFFFFFFFFFFFFFFFFull};
    r.clock.frameTime = r.clock.time = 12.345678901234;
    r.clock.tickCount = 617;
    r.clock.frameCount = 741;
    r.accumulator = 0.0056789;
    r.match = 3;
    r.challenge.ballToFace = 30;
    r.challenge.runsToMake = 42;
    r.challenge.battingTeamId = TEAM_IDS::INDIA;
    r.challenge.bowlingTeamId = TEAM_IDS::NEPAL;
    r.challenge.challengeID = MATCH_TYPE::IPL;
    r.prefs = {{"sfx_state", 0}, {"PW_Count_9", 6}};
    // Times may repeat (13.1 twice) but not go back. 1.0 / 3 + 13 has no short decimal form, so it
    // needs full precision in the text.
    r.touches = {{engine::RawTouchEvent::Down, 0, {270.5f, 100.25f}, 13.1},
                 {engine::RawTouchEvent::Move, 0, {300, 400}, 13.1},
                 {engine::RawTouchEvent::Up, 0, {300, 400}, 1.0 / 3 + 13},
                 {engine::RawTouchEvent::Back, 0, {}, 20}};
    // Covers both written forms: three equal steps become the run [0.016666666666666666,3], while
    // 0.0167 is written as 167, in ten-thousandths. The damage cases search for these exact texts,
    // so changing the steps here breaks them.
    r.steps = {1.0 / 60, 1.0 / 60, 1.0 / 60, 0.0167, 0.0166, 1.0 / 60};
    r.focusLost = {4};
    r.finished = true;
    return r;
}

TEST(ReplayFileTest, WhatIsWrittenReadsBackExactly) {
    const ReplayFile a = Sample();
    std::string error;
    const std::optional<ReplayFile> b = ReplayFile::Parse(a.Serialize(), "1.2.3", error);
    ASSERT_TRUE(b) << error;
    EXPECT_EQ(b->seed, a.seed);
    EXPECT_EQ(b->random, a.random);
    EXPECT_EQ(b->clock.frameTime, a.clock.frameTime);
    EXPECT_EQ(b->clock.tickCount, a.clock.tickCount);
    EXPECT_EQ(b->clock.frameCount, a.clock.frameCount);
    EXPECT_EQ(b->accumulator, a.accumulator);
    EXPECT_EQ(b->match, 3);
    EXPECT_EQ(b->challenge, a.challenge);
    EXPECT_EQ(b->prefs, a.prefs);
    // Must stop the test on a mismatch, because the loop indexes both lists by a's size.
    ASSERT_EQ(b->touches.size(), a.touches.size());
    for (size_t i = 0; i < a.touches.size(); ++i) {
        EXPECT_EQ(b->touches[i].kind, a.touches[i].kind);
        EXPECT_EQ(b->touches[i].time, a.touches[i].time);
        EXPECT_EQ(b->touches[i].position.x, a.touches[i].position.x);
        EXPECT_EQ(b->touches[i].position.y, a.touches[i].position.y);
    }
    EXPECT_EQ(b->steps, a.steps);  // to the last bit
    EXPECT_EQ(b->focusLost, a.focusLost);
    EXPECT_TRUE(b->finished);
}

TEST(ReplayFileTest, AnotherVersionOrADamagedFileIsRefused) {
    const std::string good = Sample().Serialize();
    // Changes the first match only. If the text isn't found, the check fails here, so a change of
    // format can't leave a case testing nothing.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        const size_t at = s.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) s.replace(at, from.size(), to);
        return s;
    };
    // The text ends in a newline, so the search starts just before it: for "a\nb\n" it begins at
    // index 2, finds the newline at 1 and yields "b\n".
    const std::string lastLine = good.substr(good.rfind('\n', good.size() - 2) + 1);
    const std::pair<const char*, std::string> cases[] = {
        {"another version", replaced("\"version\":\"1.2.3\"", "\"version\":\"1.2.4\"")},
        {"another format", replaced("\"replay\":1", "\"replay\":2")},
        {"no end line", good.substr(0, good.size() - lastLine.size())},
        {"a line after the end", good + "{\"focus_lost\":1}\n"},
        {"touches lost", replaced("\"touches\":4", "\"touches\":5")},
        {"not JSON", replaced("\"touch\":\"move\"", "\"touch\":move")},
        {"an unknown line", replaced("{\"focus_lost\":4}", "{\"jump\":4}")},
        {"a step too long", replaced(",167,", ",50000,")},
        {"a run of no steps", replaced("[0.016666666666666666,3]", "[0.016666666666666666,0]")},
        {"a step of no number", replaced(",167,", ",\"167\",")},
        {"touches out of order", replaced("\"t\":20.0", "\"t\":2.0")},
        {"an unknown saved value", replaced("\"sfx_state\"", "\"application_identifier\"")},
        {"a saved value out of range", replaced("\"PW_Count_9\":6", "\"PW_Count_9\":-6")},
        {"an unknown team", replaced("\"NEPAL\"", "\"ATLANTIS\"")},
        {"a time out of range", replaced("\"t\":20.0", "\"t\":1e300")},
        {"empty", ""},
    };
    for (const auto& [what, text] : cases) {
        // Fresh for each case, so a message left by an earlier one can't satisfy the check below.
        std::string error;
        EXPECT_FALSE(ReplayFile::Parse(text, "1.2.3", error)) << what;
        EXPECT_FALSE(error.empty()) << what;
    }
}

TEST(ReplayFileTest, TheFolderKeepsTheNewestFilesAndNothingElseIsTouched) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("runchase_replays_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (int i = 0; i < 25; ++i) {
        char name[64];
        // Zero-padded seconds 00 to 24 make name order the same as time order.
        std::snprintf(name, sizeof name, "replay-20270104-0930%02d-000-001.jsonl", i);
        std::ofstream(dir / name) << "x";
    }
    std::ofstream(dir / "notes.txt") << "mine";
    ReplayRecorder::Prune(dir.string(), ReplayRecorder::kKeep);
    int left = 0;
    for (const auto& e : fs::directory_iterator(dir)) left += e.path().extension() == ".jsonl";
    // Of 25 files the five oldest go, seconds 00 to 04, so 04 and 05 sit on either side of the
    // cut.
    EXPECT_EQ(left, 20);
    EXPECT_FALSE(fs::exists(dir / "replay-20270104-093004-000-001.jsonl"));
    EXPECT_TRUE(fs::exists(dir / "replay-20270104-093005-000-001.jsonl"));
    EXPECT_TRUE(fs::exists(dir / "notes.txt"));
    fs::remove_all(dir);
}

}  // namespace
