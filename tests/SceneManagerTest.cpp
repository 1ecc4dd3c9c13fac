// Scenes by name: asynchronous loads, what goes and what stays, and the pause source.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Game.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

// Notes its destruction and counts its frames.
class Member : public Component {
public:
    // The log pointer is borrowed, so members share one list and the order of their destruction
    // can be compared.
    Member(std::vector<std::string>* log, std::string name) : log_(log), name_(std::move(name)) {}
    int updates = 0;
    // An empty name switches this off. Otherwise the second Update loads the named scene at once,
    // in the middle of the world's pass over its components.
    std::string loadOnSecondFrame;
    void Update() override {
        ++updates;
        // The test is for equality, so the load is asked for once and a kept component does not
        // repeat it on its third frame.
        if (updates == 2 && !loadOnSecondFrame.empty()) game().scenes().LoadSceneNow(loadOnSecondFrame);
    }
    void OnDestroy() override { log_->push_back("destroyed " + name_); }

private:
    std::vector<std::string>* log_;
    std::string name_;
};

// Two scenes are registered but none is loaded. Menu holds two members, "title" and "button", the
// latter one level deeper; Game holds one, "pitch". The log and component counts in the tests
// follow from these three.
struct SceneManagerTest : ::testing::Test {
    Game game;
    std::vector<std::string> log;
    bool paused = true;

    void SetUp() override {
        SceneManager& scenes = game.scenes();
        scenes.Register("Menu", [this](Node* root) {
            root->CreateChild("title")->AddComponent<Member>(&log, "title");
            root->CreateChild("panel")->CreateChild("button")->AddComponent<Member>(&log, "button");
            // The source reads the fixture's flag at each call, so a test can flip paused without
            // installing the source again. Only Menu installs one.
            game.scenes().SetPauseSource([this] { return paused; });
        });
        scenes.Register("Game",
                        [this](Node* root) { root->CreateChild("pitch")->AddComponent<Member>(&log, "pitch"); });
    }
};

TEST_F(SceneManagerTest, AnAsynchronousLoadSpansFramesAndReportsProgress) {
    ASSERT_TRUE(game.scenes().LoadSceneNow("Menu"));
    EXPECT_EQ(game.scenes().ActiveScene(), "Menu");
    // The node starts out under the scene root and would go with Menu. KeepAcrossScenes moves it
    // under the persistent root, where it is looked up after the change.
    Node* music = game.world().SceneRoot()->CreateChild("music");
    auto* kept = music->AddComponent<Member>(&log, "music");
    game.world().KeepAcrossScenes(music);
    game.Step(1.0 / 60);

    auto load = game.scenes().LoadSceneAsync("Game");
    ASSERT_NE(load, nullptr);
    int doneCalls = 0;
    // The callback is set after the call has returned, which works only because the load does not
    // finish inside LoadSceneAsync.
    load->onDone = [&] { ++doneCalls; };
    EXPECT_TRUE(game.scenes().Loading());
    EXPECT_FALSE(load->done);

    bool sawProgress = false;
    int frames = 0;
    // The limit of 100 frames makes a load that never ends fail at the assertion below instead of
    // hanging the test.
    while (!load->done && frames < 100) {
        game.Step(1.0 / 60);
        ++frames;
        if (!load->done) {
            EXPECT_GT(load->progress, 0.0f);
            EXPECT_LT(load->progress, 1.0f);
            EXPECT_EQ(game.scenes().ActiveScene(), "Menu") << "the old scene stands while loading";
            // An empty log shows that nothing of Menu is torn down before the switch itself.
            EXPECT_TRUE(log.empty());
            sawProgress = true;
        }
    }
    EXPECT_TRUE(sawProgress) << "the load spans at least one frame";
    ASSERT_TRUE(load->done);
    EXPECT_EQ(load->progress, 1.0f);
    EXPECT_EQ(doneCalls, 1);
    EXPECT_FALSE(game.scenes().Loading());
    EXPECT_EQ(game.scenes().ActiveScene(), "Game");

    // The old scene's nodes are gone; the kept one survives and keeps running.
    std::sort(log.begin(), log.end());
    // The log is sorted because the order of destruction within a scene is not part of what is
    // tested. The absence of "destroyed music" matters as much as the two entries.
    EXPECT_EQ(log, (std::vector<std::string>{"destroyed button", "destroyed title"}));
    EXPECT_EQ(game.world().SceneRoot()->Find("title"), nullptr);
    EXPECT_NE(game.world().SceneRoot()->Find("pitch"), nullptr);
    EXPECT_EQ(game.world().PersistentRoot()->Find("music"), music);
    // The count is compared with itself one frame later, since the number of frames the load took
    // is left open.
    int before = kept->updates;
    game.Step(1.0 / 60);
    EXPECT_EQ(kept->updates, before + 1);
    // The two are "music", which was kept, and "pitch", which Game brought in.
    EXPECT_EQ(game.world().ComponentCount(), 2u);
}

TEST_F(SceneManagerTest, AnUnknownSceneGivesNothingAndALogLine) {
    game.scenes().LoadSceneNow("Menu");
    Log::BeginCapture();
    auto load = game.scenes().LoadSceneAsync("Nowhere");
    bool now = game.scenes().LoadSceneNow("Nowhere");
    std::vector<std::string> lines = Log::EndCapture();
    EXPECT_EQ(load, nullptr);
    EXPECT_FALSE(now);
    // One line comes from each failed call, first the asynchronous and then the immediate one.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("Nowhere"), std::string::npos);
    EXPECT_EQ(game.scenes().ActiveScene(), "Menu");
    EXPECT_FALSE(game.scenes().Loading());
    EXPECT_TRUE(log.empty());
}

TEST_F(SceneManagerTest, ANewerLoadReplacesOneStillRunning) {
    game.scenes().LoadSceneNow("Game");
    auto first = game.scenes().LoadSceneAsync("Menu");
    auto second = game.scenes().LoadSceneAsync("Game");
    for (int i = 0; i < 5; ++i) game.Step(1.0 / 60);
    EXPECT_TRUE(second->done);
    // A replaced load never reports done, so code that waits on the first handle would wait
    // forever. Game is active from the start here, which makes second->done the real proof that
    // the newer load ran.
    EXPECT_FALSE(first->done);
    EXPECT_EQ(game.scenes().ActiveScene(), "Game");
}

TEST_F(SceneManagerTest, NodesWaitingToBeDestroyedGoWithTheirScene) {
    game.scenes().LoadSceneNow("Menu");
    // Destroy only marks a node until the end of the frame. With no Step before the load, both
    // nodes are still waiting when their scene is torn down.
    game.world().SceneRoot()->Find("panel/button")->Destroy();
    game.world().SceneRoot()->Find("title")->Destroy();
    game.scenes().LoadSceneNow("Game");
    // This frame's end handles waiting destroys. A node left in that queue by the scene change
    // would be destroyed a second time here.
    game.Step(1.0 / 60);
    std::sort(log.begin(), log.end());
    EXPECT_EQ(log, (std::vector<std::string>{"destroyed button", "destroyed title"})) << "each destroyed once";
    EXPECT_NE(game.world().SceneRoot()->Find("pitch"), nullptr);
}

TEST_F(SceneManagerTest, ThePauseSourceResetsOnSceneChange) {
    EXPECT_FALSE(game.scenes().IsPaused()) << "no scene, no pause";
    game.scenes().LoadSceneNow("Menu");
    EXPECT_TRUE(game.scenes().IsPaused());
    paused = false;
    EXPECT_FALSE(game.scenes().IsPaused());
    // The flag goes back to true, so the false at the end can only mean that the source itself was
    // dropped.
    paused = true;
    auto load = game.scenes().LoadSceneAsync("Game");
    while (!load->done) game.Step(1.0 / 60);
    EXPECT_FALSE(game.scenes().IsPaused());
}

TEST_F(SceneManagerTest, ASceneReplacedFromAnUpdateLeavesTheFrameLoopSound) {
    // Kept objects before and after the scene's own in the component list.
    Node* before = game.world().PersistentRoot()->CreateChild("before");
    // The loader updates before Menu's members and the counter after them. In frame two the loader
    // removes the members between them while the pass is under way, and the counter must be
    // neither skipped nor run twice.
    auto* loader = before->AddComponent<Member>(&log, "loader");
    loader->loadOnSecondFrame = "Game";
    game.scenes().LoadSceneNow("Menu");
    Node* after = game.world().PersistentRoot()->CreateChild("after");
    auto* counter = after->AddComponent<Member>(&log, "counter");
    for (int i = 0; i < 3; ++i) game.Step(1.0 / 60);
    EXPECT_EQ(counter->updates, 3) << "one Update per frame, scene change or not";
    EXPECT_EQ(loader->updates, 3);
    EXPECT_EQ(game.scenes().ActiveScene(), "Game");
    // The three are the loader, the counter and Game's "pitch".
    EXPECT_EQ(game.world().ComponentCount(), 3u);
}

// Replaces the scene it belongs to from one of its own sequences.
class Switcher : public Component {
public:
    void Start() override { StartSequence(SwitchSoon()); }
    // Once LoadSceneNow returns, this component is gone. The coroutine must not read a member or
    // call a method of its owner from then on.
    Sequence SwitchSoon() {
        co_await WaitFrame();
        Game::Current().scenes().LoadSceneNow("Game");  // deletes this component
        co_await WaitFrame();                           // the sequence ends here without touching its owner
    }
};

TEST_F(SceneManagerTest, ASequenceMayReplaceTheSceneOfItsOwnOwner) {
    game.scenes().Register("Switch", [](Node* root) { root->CreateChild("switcher")->AddComponent<Switcher>(); });
    game.scenes().LoadSceneNow("Switch");
    for (int i = 0; i < 5; ++i) game.Step(1.0 / 60);
    EXPECT_EQ(game.scenes().ActiveScene(), "Game");
    // Zero shows that the scheduler let go of a sequence whose owner died while its own step was
    // running.
    EXPECT_EQ(game.scheduler().RunningCount(), 0u);
}

}  // namespace
