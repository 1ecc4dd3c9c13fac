// The house-ad card: readiness, the start and finish reports, the countdown, when Skip may be used,
// and that the card takes the screen while it shows and leaves nothing behind.
#include "engine/ads/HouseAdService.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Game.h"
#include "engine/ads/HouseAdCard.h"
#include "engine/ads/ScriptedAdService.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprites.h"
#include "engine/scene/Button.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "engine/scene/World.h"

using engine::HouseAdService;
using engine::ShowResult;

namespace {

// One report as the listener heard it, stamped with the game time. Only finish reports carry a
// real result; ready and start reports fill that field with Failed, so check what before reading
// result.
struct Report {
    std::string what;  // "start" or "finish"
    std::string placement;
    ShowResult result = ShowResult::Failed;
    double time = 0;
};

// Keeps the reports in the order they arrive, which lets the tests check order by index and count
// by size.
class Recorder : public engine::AdListener {
public:
    void OnAdReady(const std::string& p) override { reports.push_back({"ready", p, ShowResult::Failed, Now()}); }
    void OnAdStart(const std::string& p) override { reports.push_back({"start", p, ShowResult::Failed, Now()}); }
    void OnAdFinish(const std::string& p, ShowResult r) override { reports.push_back({"finish", p, r, Now()}); }
    // Reads the running game's clock, so a report can only be recorded while a Game exists.
    static double Now() { return engine::Game::Current().clock().time; }
    std::vector<Report> reports;
};

// Member order matters here: game is built first because ads is bound to the service it holds, and
// it is destroyed last, after recorder.
class HouseAdServiceTest : public ::testing::Test {
protected:
    // The cast to a reference throws if the game's default service is of another type. The
    // listener goes in before Initialize so that no report of the first warm-up is missed.
    HouseAdServiceTest() : ads(dynamic_cast<HouseAdService&>(game.ads())) {
        ads.AddListener(&recorder);
        ads.Initialize("house", true);
    }
    // The service may have been replaced by then.
    ~HouseAdServiceTest() override { game.ads().RemoveListener(&recorder); }

    // Runs a whole warm-up, then shows "video" and notes the time that the tests measure from. A
    // failed ASSERT here leaves only this helper, not the test that called it.
    void ShowWhenReady() {
        game.RunFor(HouseAdService::kWarmUp);
        ASSERT_TRUE(ads.IsReady("video"));
        ads.Show("video");
        ASSERT_NE(ads.Card(), nullptr);
        shownAt = game.clock().time;
    }
    // Press and release go into separate fixed steps, so the game sees the button go down in one
    // and up in the next. A tap therefore moves the clock on by two fixed steps.
    void Tap(engine::Vec2 canvas) {
        engine::Vec2 p = engine::Input::CanvasToScreen(canvas);
        game.input().PushDown(p);
        game.Step(engine::Clock::kFixedDelta);
        game.input().PushUp(p);
        game.Step(engine::Clock::kFixedDelta);
    }
    engine::Vec2 SkipPlace() { return ads.Card()->SkipButton()->WorldPosition(); }
    // The card hangs under the persistent root, not the scene root; null means no card is there.
    engine::Node* CardNode() { return game.world().PersistentRoot()->Find("HouseAd"); }
    std::vector<Report> Finishes() const {
        std::vector<Report> out;
        for (const Report& r : recorder.reports)
            if (r.what == "finish") out.push_back(r);
        return out;
    }

    engine::Game game;
    // Bound once to the first service. A test that calls SetAdService must not use it afterwards
    // and has to go through game.ads().
    HouseAdService& ads;
    Recorder recorder;
    double shownAt = 0;
};

TEST_F(HouseAdServiceTest, ReadyAfterWarmUpAndNotWhileShowing) {
    EXPECT_FALSE(ads.IsReady("video"));
    // Stops just short of the warm-up. ShowWhenReady then adds a full one, which is more than
    // enough to be ready.
    game.RunFor(HouseAdService::kWarmUp - 0.1);
    EXPECT_FALSE(ads.IsReady("rewardedVideo"));
    ShowWhenReady();
    ASSERT_EQ(recorder.reports.size(), 3u);  // both placements reported ready, then the start
    EXPECT_EQ(recorder.reports[0].what, "ready");
    EXPECT_EQ(recorder.reports[2].what, "start");
    EXPECT_EQ(recorder.reports[2].placement, "video");
    EXPECT_TRUE(ads.Showing());
    EXPECT_FALSE(ads.IsReady("video"));
    EXPECT_FALSE(ads.IsReady("rewardedVideo"));
    ASSERT_NE(CardNode(), nullptr);

    ads.Show("rewardedVideo");  // a second show while one runs fails and leaves the first alone
    // No step has run since the call, so the failure is reported from within Show itself.
    ASSERT_EQ(Finishes().size(), 1u);
    EXPECT_EQ(Finishes()[0].placement, "rewardedVideo");
    EXPECT_EQ(Finishes()[0].result, ShowResult::Failed);
    EXPECT_TRUE(ads.Showing());
}

TEST_F(HouseAdServiceTest, ShowBeforeInitializeFails) {
    game.SetAdService(std::make_unique<HouseAdService>());
    auto& fresh = dynamic_cast<HouseAdService&>(game.ads());
    // The fixture's recorder was added to the service just replaced, so the new one needs its own.
    Recorder r;
    fresh.AddListener(&r);
    // Time alone must not make a service ready that was never initialized.
    game.RunFor(2);
    fresh.Show("video");
    ASSERT_EQ(r.reports.size(), 1u);
    EXPECT_EQ(r.reports[0].result, ShowResult::Failed);
    EXPECT_EQ(fresh.Card(), nullptr);
    EXPECT_EQ(game.world().PersistentRoot()->ChildCount(), 0u);
    // The service holds a pointer to r and outlives it, so r has to be taken out before the test
    // returns.
    fresh.RemoveListener(&r);
}

TEST_F(HouseAdServiceTest, CardCountsDownThenWaitsToBeClosed) {
    ShowWhenReady();
    struct Step {
        double at;  // seconds after the show
        const char* countdown;
        bool skippable;
    };
    // The countdown shows the seconds left, rounded up from five: at 1.5 there are 3.5 left and it
    // reads "4", at 4.5 there is 0.5 left and it reads "1". The row at 2.05 lies just past the
    // moment Skip appears.
    const Step steps[] = {
        {0.05, "5", false}, {0.95, "5", false}, {1.5, "4", false}, {2.05, "3", true}, {4.5, "1", true}};
    for (const Step& s : steps) {
        // Each time is counted from the show, so the rounding of one run to whole steps does not
        // add up over the rows.
        game.RunUntil(shownAt + s.at);
        ASSERT_NE(ads.Card(), nullptr) << s.at;
        EXPECT_EQ(ads.Card()->Countdown()->text, s.countdown) << s.at;
        EXPECT_EQ(ads.Card()->Skippable(), s.skippable) << s.at;
        EXPECT_EQ(ads.Card()->SkipButton()->ActiveInHierarchy(), s.skippable) << s.at;
        EXPECT_FALSE(ads.Card()->Closable()) << s.at;
    }
    ads.Card()->CloseWatched();  // not before its time
    // Its time is up: Close replaces the countdown and Skip, and nothing is reported until it is used.
    game.RunUntil(shownAt + HouseAdService::kLength + 0.05);
    ASSERT_NE(ads.Card(), nullptr);
    EXPECT_TRUE(ads.Card()->Closable());
    EXPECT_FALSE(ads.Card()->Skippable());
    EXPECT_FALSE(ads.Card()->Countdown()->node()->ActiveInHierarchy());
    game.RunFor(10);
    EXPECT_TRUE(Finishes().empty());
    Tap(ads.Card()->CloseButton()->WorldPosition());
    ASSERT_EQ(Finishes().size(), 1u);
    EXPECT_EQ(Finishes()[0].result, ShowResult::Finished);
    EXPECT_EQ(Finishes()[0].placement, "video");
    EXPECT_FALSE(ads.Showing());
    EXPECT_EQ(CardNode(), nullptr);  // destroyed with the frame that finished it
    EXPECT_EQ(ads.Card(), nullptr);

    // Ready again after the warm-up, and a second card works the same.
    EXPECT_FALSE(ads.IsReady("video"));
    // A small margin, so that readiness does not hang on the exact step in which the warm-up ends.
    game.RunFor(0.1);
    ShowWhenReady();
    game.RunFor(HouseAdService::kLength + 0.05);
    ASSERT_NE(ads.Card(), nullptr);
    ads.Card()->CloseWatched();
    EXPECT_EQ(Finishes().size(), 2u);
    game.RunFor(1);
    EXPECT_EQ(Finishes().size(), 2u);
}

TEST_F(HouseAdServiceTest, ReadyReportsAfterTheWarmUpAndAfterEachCard) {
    auto readies = [&] {
        std::vector<std::string> out;
        for (const Report& r : recorder.reports)
            if (r.what == "ready") out.push_back(r.placement);
        return out;
    };
    game.RunFor(HouseAdService::kWarmUp - 0.1);
    EXPECT_TRUE(readies().empty());
    // Now 0.1 past the warm-up: both placements are reported, "video" first.
    game.RunFor(0.2);
    EXPECT_EQ(readies(), (std::vector<std::string>{"video", "rewardedVideo"}));
    ads.Show("rewardedVideo");
    game.RunFor(HouseAdService::kSkippableAfter + 0.1);
    ads.Card()->Skip();
    // Ending a card does not report ready by itself; the next two reports come after another
    // warm-up.
    EXPECT_EQ(readies().size(), 2u);
    game.RunFor(HouseAdService::kWarmUp + 0.1);
    EXPECT_EQ(readies().size(), 4u);
    // Starting the service again restarts the warm-up; one report per warm-up.
    ads.Initialize("house", true);
    game.RunFor(0.5);
    ads.Initialize("house", true);
    game.RunFor(HouseAdService::kWarmUp + 0.1);
    // Each completed warm-up adds two reports, giving 2, 4 and 6. The one cut short by the second
    // Initialize adds none, or there would be 8.
    EXPECT_EQ(readies().size(), 6u);
}

TEST_F(HouseAdServiceTest, AListenerRegisteredTwiceHearsEachReportOnce) {
    ads.AddListener(&recorder);
    ShowWhenReady();
    game.RunFor(HouseAdService::kSkippableAfter + 0.1);
    ads.Card()->Skip();
    EXPECT_EQ(Finishes().size(), 1u);
    ads.RemoveListener(&recorder);
    // One removal is enough even after two additions.
    EXPECT_FALSE(ads.HasListener(&recorder));
    ads.AddListener(&recorder);  // the fixture removes it at the end
}

TEST_F(HouseAdServiceTest, SkipWorksOnlyAfterTwoSeconds) {
    ShowWhenReady();
    // Read while the button is still hidden, so that the early and the late tap hit the same spot.
    const engine::Vec2 skip = SkipPlace();
    game.RunUntil(shownAt + 1.5);
    Tap(skip);
    ads.Card()->Skip();  // nor from code
    EXPECT_TRUE(Finishes().empty());
    EXPECT_TRUE(ads.Showing());

    game.RunUntil(shownAt + HouseAdService::kSkippableAfter + 0.1);
    Tap(skip);
    ASSERT_EQ(Finishes().size(), 1u);
    EXPECT_EQ(Finishes()[0].result, ShowResult::Skipped);
    // The tap starts 0.1 after Skip opens, so this bound shows that the report came with the tap
    // and not at the end of the countdown.
    EXPECT_LT(Finishes()[0].time, shownAt + HouseAdService::kSkippableAfter + 0.2);
    EXPECT_EQ(CardNode(), nullptr);
    game.RunFor(HouseAdService::kLength);
    EXPECT_EQ(Finishes().size(), 1u);  // the countdown does not report again
}

TEST_F(HouseAdServiceTest, TheCardWearsTheFaceTheGameGivesItElseAPlainPanel) {
    // The game's face: its own panel picture, and what it puts on it under the countdown and buttons.
    const auto show = [&] {
        ShowWhenReady();
        engine::Node* card = CardNode();
        // ASSERT_NE cannot be used in a lambda that returns a value, hence EXPECT_NE.
        EXPECT_NE(card, nullptr);
        return card;
    };
    engine::Node* plain = show();
    EXPECT_EQ(plain->GetComponent<engine::Image>()->picture(), engine::HouseAdCard::kPanelPicture);
    EXPECT_EQ(plain->Find("Title"), nullptr);
    game.RunFor(HouseAdService::kSkippableAfter + 0.1);
    ads.Card()->Skip();
    game.RunFor(0.1);  // the next card is ready a warm-up after this one ends

    // The face is a shared service that the card takes its look from, so it is changed before the
    // next card is shown.
    engine::HouseAdFace& face = game.services().Get<engine::HouseAdFace>();
    face.panelPicture = "own_panel";
    face.decorate = [](engine::Node* card) { card->CreateChild("Title"); };
    engine::Node* own = show();
    EXPECT_EQ(own->GetComponent<engine::Image>()->picture(), "own_panel");
    ASSERT_NE(own->Find("Title"), nullptr);
    EXPECT_EQ(own->Child(0)->name, "Title");  // drawn first, under the countdown and buttons
}

TEST_F(HouseAdServiceTest, CardCoversTheScreenAndTakesItsTouches) {
    game.EnsureRenderer();
    engine::Renderer& r = *game.renderer();
    // A scene button under the card.
    int clicks = 0;
    engine::Node* below = game.world().SceneRoot()->CreateChild("below");
    below->AddComponent<engine::Button>()->size = {540, 960};
    below->GetComponent<engine::Button>()->onClick = [&] { ++clicks; };
    Tap({0, -200});
    // Proves that the button can be reached at this spot; otherwise the unchanged count under the
    // card would prove nothing.
    ASSERT_EQ(clicks, 1);

    ShowWhenReady();
    game.RunFor(HouseAdService::kSkippableAfter + 0.1);
    Tap({0, -200});
    EXPECT_EQ(clicks, 1);
    r.Draw(game.world());
    r.SavePNG("/tmp/rc/housead.png");
    // The dark panel, not the letterbox colour, fills the corners.
    for (engine::Vec2 corner : {engine::Vec2{5, 5}, engine::Vec2{534, 954}}) {
        // Both points lie five pixels in from opposite corners of a 540 by 960 picture.
        engine::Color c = r.ReadPixel(int(corner.x), int(corner.y));
        EXPECT_FALSE(c == r.clearColor);
        EXPECT_LT(c.r + c.g + c.b, 0.8f);
    }
    EXPECT_TRUE(game.services().Get<engine::SpriteRegistry>().Has(engine::HouseAdCard::kPanelPicture));
}

TEST_F(HouseAdServiceTest, ReplacingTheServiceWhileShowingTakesTheCardAway) {
    ShowWhenReady();
    game.SetAdService(std::make_unique<engine::ScriptedAdService>());
    game.RunFor(0.1);
    EXPECT_EQ(CardNode(), nullptr);
    game.RunFor(HouseAdService::kLength);
    // A card taken away with its service reports no finish, not even once its full length has
    // passed.
    EXPECT_TRUE(Finishes().empty());
}

}  // namespace
