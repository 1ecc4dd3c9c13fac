// The event log: JSON lines with game time and event name, identical for identical runs.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Game.h"
#include "engine/core/EventLog.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Emits events from random draws, touches and a step sequence.
class Chatter : public Component {
public:
    // The sequence, the fixed ticks and the input callback all draw from the game's one random
    // generator, so the order in which they interleave shapes the values in the log.
    void Start() override { StartSequence(Every()); }
    void FixedUpdate() override {
        // Emits on tick counts divisible by 7, such as 7, 14 and 21, which ties these draws to
        // simulation ticks and not to rendered frames.
        if (game().clock().tickCount % 7 == 0)
            game().events().Emit("draw", {{"value", game().random().Range(0, 1000)}});
    }
    void ReadInput() override {
        Input& in = game().input();
        if (in.touchCount() == 0) return;
        const Touch& t = in.GetTouch(0);
        // Other phases are dropped, so a long swipe logs two events just as a tap does. The luck
        // draw also advances the shared generator, so a touch that lands elsewhere in the run
        // changes the later draws.
        if (t.phase == TouchPhase::Began || t.phase == TouchPhase::Ended)
            game().events().Emit("touch", {{"phase", TouchPhaseName(t.phase)},
                                           {"x", t.position.x},
                                           {"y", t.position.y},
                                           {"luck", game().random().Range(0.0f, 1.0f)}});
    }
    Sequence Every() {
        // The loop has no exit; each co_await suspends it, so it hands control back to the game
        // between beats.
        for (;;) {
            co_await WaitSeconds(game().random().Range(0.1f, 0.4f));
            game().events().Emit("beat");
        }
    }
};

// Down and up share the time 1.7, so the last touch begins and ends at the same instant and both
// phases must still reach the log.
const char* kScript =
    "{\"t\":0.3,\"type\":\"tap\",\"x\":100,\"y\":200}\n"
    "{\"t\":1.0,\"type\":\"swipe\",\"x\":270,\"y\":100,\"x2\":300,\"y2\":600,\"duration\":0.2}\n"
    "{\"t\":1.7,\"type\":\"down\",\"x\":10,\"y\":10}\n"
    "{\"t\":1.7,\"type\":\"up\",\"x\":10,\"y\":10}\n";

struct EventLogTest : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and dir
        // can be taken from the string only after the call.
        std::string tmpl = (fs::temp_directory_path() / "runchase-events-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
    }
    void TearDown() override {
        // With an error code, remove_all reports trouble without throwing, so a failed cleanup
        // does not fail the test.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Plays three seconds headless with the script and returns the log's lines.
    std::vector<std::string> Play(uint64_t seed, const std::string& name) {
        std::string path = (dir / name).string();
        {
            // The game lives in an inner scope, so it is destroyed before the log is read back.
            GameOptions o;
            o.seed = seed;
            o.eventsPath = path;
            Game game(o);
            game.world().SceneRoot()->CreateChild("chatter")->AddComponent<Chatter>();
            std::string error;
            auto script = InputScript::Parse(kScript, error);
            EXPECT_TRUE(script) << error;
            // A constant step in place of measured time keeps frame boundaries equal between runs.
            const double dt = o.headlessFrameDelta;
            while (game.clock().frameTime < 3.0) {
                // Feeds input up to the end of the coming frame before stepping it, so a touch is
                // queued by the time its frame runs.
                script->FeedUntil(game.clock().frameTime + dt, game.input());
                game.Step(dt);
            }
        }
        std::vector<std::string> lines;
        std::ifstream in(path);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
};

TEST_F(EventLogTest, EventsAreJsonLinesWithTimeAndName) {
    std::vector<std::string> lines = Play(5, "events.jsonl");
    ASSERT_GT(lines.size(), 20u);
    double last = 0;
    int touches = 0;
    for (const std::string& line : lines) {
        nlohmann::json j = nlohmann::json::parse(line);
        ASSERT_TRUE(j.is_object()) << line;
        ASSERT_TRUE(j.contains("t") && j["t"].is_number()) << line;
        ASSERT_TRUE(j.contains("event") && j["event"].is_string()) << line;
        double t = j["t"].get<double>();
        // Equal times are allowed, since several events can fall at the same moment.
        EXPECT_GE(t, last) << line;
        // The tolerance absorbs binary rounding, as a decimal such as 1.235 has no exact double.
        EXPECT_NEAR(t * 1000, std::round(t * 1000), 1e-6) << "time in whole milliseconds: " << line;
        last = t;
        if (j["event"] == "touch") ++touches;
    }
    EXPECT_EQ(touches, 6) << "three touches, each begins and ends";
    EXPECT_LE(last, 3.0);
}

TEST_F(EventLogTest, TheSameSeedAndScriptGiveTheSameLog) {
    std::vector<std::string> a = Play(77, "a.jsonl");
    std::vector<std::string> b = Play(77, "b.jsonl");
    // Only the seed differs here, which shows that the random values really reach the log.
    std::vector<std::string> c = Play(78, "c.jsonl");
    // Two empty logs would compare equal, so the match below means something only once there are
    // lines.
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST(EventLog, ListenerSeesEventsAndAnUnopenableFileIsLogged) {
    double now = 1.23456;
    EventLog quiet("", [&] { return now; });
    EXPECT_FALSE(quiet.Enabled());
    std::vector<nlohmann::json> seen;
    quiet.SetListener([&](const nlohmann::json& j) { seen.push_back(j); });
    // The listener gets the event even though the log is not enabled.
    quiet.Emit("ball_bowled", {{"speed", 120}});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0]["event"], "ball_bowled");
    // 1.23456 is rounded to the nearest millisecond, giving 1.235, where cutting off digits would
    // give 1.234.
    EXPECT_DOUBLE_EQ(seen[0]["t"].get<double>(), 1.235);
    EXPECT_EQ(seen[0]["speed"], 120);

    EventLog broken("/nonexistent-dir/events.jsonl", [] { return 0.0; });
    EXPECT_FALSE(broken.Enabled());
    broken.Emit("nothing");  // no crash
}

TEST(EventLog, EachLineIsOnDiskWholeAsSoonAsItIsWritten) {
    std::string tmpl = (fs::temp_directory_path() / "runchase-events-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    const std::string path = tmpl + "/events.jsonl";
    {
        EventLog log(path, [] { return 1.5; });
        log.Emit("ball_result", {{"runs", 4}});
        log.Emit("match_end");
        // Read while the log is still open, as after a kill.
        std::ifstream in(path);
        // The log's destructor has not run yet, so the text found here was written out by Emit
        // itself.
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The JSON library sorts object keys by default, which puts event before runs and t
        // whatever the order of insertion.
        EXPECT_EQ(text, "{\"event\":\"ball_result\",\"runs\":4,\"t\":1.5}\n{\"event\":\"match_end\",\"t\":1.5}\n");
        EXPECT_FALSE(log.Failed());
        EXPECT_TRUE(log.Close());
    }
    fs::remove_all(tmpl);
}

TEST(EventLog, AWriteThatFailsIsSaidOnceAndMakesTheLogFailed) {
    {
        // Not enabled and failed are separate states: this log has no file, yet it closes
        // successfully.
        EventLog log("", [] { return 0.0; });
        EXPECT_FALSE(log.Failed()) << "no events asked for is no failure";
        EXPECT_TRUE(log.Close());
    }
    EventLog unopenable("/nonexistent-dir/events.jsonl", [] { return 0.0; });
    EXPECT_TRUE(unopenable.Failed());
    EXPECT_FALSE(unopenable.Close());

    // The kernel's always-full device takes the open but no line.
    Log::BeginCapture();
    // Capture is already on when the log is built, so a message from opening would count towards
    // the single one expected below.
    EventLog full("/dev/full", [] { return 0.0; });
    int seen = 0;
    full.SetListener([&](const nlohmann::json&) { ++seen; });
    // Opening succeeds, so the failure shows only once a line is written.
    EXPECT_FALSE(full.Failed());
    full.Emit("a");
    full.Emit("b");
    std::vector<std::string> lines = Log::EndCapture();
    EXPECT_TRUE(full.Failed());
    EXPECT_FALSE(full.Close());
    EXPECT_EQ(seen, 2) << "listeners still see every event";
    // Two events fail to be written but one message appears, so a full disk does not flood the
    // log.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("/dev/full"), std::string::npos) << lines[0];
}

}  // namespace
