// Touch phases over frames, scripted input, and buttons and drag handles fed by touches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Game.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/scene/Button.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/sched/Clock.h"

using namespace engine;

namespace {

// The first touch's phase after each frame, or "none".
std::string Phase(const Input& in) { return in.touchCount() == 0 ? "none" : TouchPhaseName(in.GetTouch(0).phase); }

// Pushed events wait in a queue until BeginFrame turns them into the state of one frame, so each
// BeginFrame here stands for a rendered frame and adds one phase to the list compared at the end.
TEST(InputTouches, PhasesOverFrames) {
    Input in;
    std::vector<std::string> seen;
    in.PushDown({100, 100});
    in.BeginFrame();
    seen.push_back(Phase(in));
    in.BeginFrame();
    seen.push_back(Phase(in));
    // Both moves fall into the same frame and merge: the touch shows the last position, and its
    // delta spans the whole way from the frame before, (120,150) - (100,100) = (20,50).
    in.PushMove({110, 130});
    in.PushMove({120, 150});
    in.BeginFrame();
    seen.push_back(Phase(in));
    EXPECT_EQ(in.GetTouch(0).position, (Vec2{120, 150}));
    EXPECT_EQ(in.GetTouch(0).deltaPosition, (Vec2{20, 50}));
    in.BeginFrame();
    seen.push_back(Phase(in));
    // With no move queued the delta has to drop back to zero; a leftover (20,50) would keep a drag
    // going under a resting finger.
    EXPECT_EQ(in.GetTouch(0).deltaPosition, (Vec2{0, 0}));
    in.PushUp({125, 150});
    in.BeginFrame();
    seen.push_back(Phase(in));
    // The up event carries a position of its own, so the last step from x 120 to 125 arrives with
    // Ended, without a Moved frame before it.
    EXPECT_EQ(in.GetTouch(0).position, (Vec2{125, 150}));
    in.BeginFrame();
    seen.push_back(Phase(in));
    EXPECT_EQ(seen, (std::vector<std::string>{"Began", "Stationary", "Moved", "Stationary", "Ended", "none"}));
}

TEST(InputTouches, ATouchWithinOneFrameIsStillSeenToBeginAndEnd) {
    struct Case {
        const char* what;
        std::vector<RawTouchEvent> events;
        std::vector<std::string> phases;
        Vec2 endsAt;
    };
    const std::vector<Case> cases = {
        {"down up",
         {{RawTouchEvent::Down, 0, {10, 10}}, {RawTouchEvent::Up, 0, {10, 10}}},
         {"Began", "Ended", "none"},
         {10, 10}},
        {"down move up",
         {{RawTouchEvent::Down, 0, {10, 10}}, {RawTouchEvent::Move, 0, {30, 40}}, {RawTouchEvent::Up, 0, {50, 60}}},
         {"Began", "Ended", "none"},
         {50, 60}},
        {"two taps",
         {{RawTouchEvent::Down, 0, {1, 1}},
          {RawTouchEvent::Up, 0, {1, 1}},
          {RawTouchEvent::Down, 0, {2, 2}},
          {RawTouchEvent::Up, 0, {2, 2}}},
         {"Began", "Ended", "Began", "Ended", "none"},
         {2, 2}},
        {"cancel",
         {{RawTouchEvent::Down, 0, {5, 5}}, {RawTouchEvent::Cancel, 0, {5, 5}}},
         {"Began", "Canceled", "none"},
         {5, 5}},
        {"up of no touch", {{RawTouchEvent::Up, 0, {5, 5}}}, {"none"}, {0, 0}},
    };
    for (const Case& c : cases) {
        Input in;
        for (const auto& e : c.events) in.Push(e);
        std::vector<std::string> phases;
        Vec2 last;
        for (size_t i = 0; i < c.phases.size(); ++i) {
            in.BeginFrame();
            phases.push_back(Phase(in));
            if (in.touchCount() > 0) last = in.GetTouch(0).position;
        }
        EXPECT_EQ(phases, c.phases) << c.what;
        EXPECT_EQ(last, c.endsAt) << c.what;
    }
}

// A whole swipe queued before one frame must not collapse into its end point, or whatever lies
// under the starting point would miss the touch.
TEST(InputTouches, AQuickSwipeBeginsWhereItWentDown) {
    Input in;
    in.PushDown({100, 100});
    in.PushMove({100, 300});
    in.PushMove({100, 500});
    in.PushUp({100, 520});
    in.BeginFrame();
    EXPECT_EQ(Phase(in), "Began");
    EXPECT_EQ(in.GetTouch(0).position, (Vec2{100, 100}));
    in.BeginFrame();
    EXPECT_EQ(Phase(in), "Ended");
    EXPECT_EQ(in.GetTouch(0).position, (Vec2{100, 520}));
    // The two moves get no frame of their own. Their distance is folded into the Ended frame,
    // measured from where the touch began: 520 - 100 = 420.
    EXPECT_EQ(in.GetTouch(0).deltaPosition, (Vec2{0, 420}));
}

// The back key is a one-frame signal, while touches persist until they end. The second argument of
// PushDown and PushUp tells the fingers apart.
TEST(InputTouches, BackKeyAndSecondFinger) {
    Input in;
    in.PushBack();
    in.PushDown({1, 1}, 0);
    in.PushDown({2, 2}, 1);
    in.BeginFrame();
    EXPECT_TRUE(in.backPressed());
    EXPECT_EQ(in.touchCount(), 2);
    in.PushUp({2, 2}, 1);
    in.BeginFrame();
    EXPECT_FALSE(in.backPressed());
    // Finger 0 had no event in this frame, so it rests while finger 1 ends; one finger's event
    // must not change the phase of the other.
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(in.GetTouch(1).phase, TouchPhase::Ended);
    in.BeginFrame();
    // The ended finger stays readable for the one frame that reports its end, then it drops out
    // and leaves the finger that is still down.
    EXPECT_EQ(in.touchCount(), 1);
}

TEST(InputTouches, PressesActWhenTheirTimeIsDueAndTouchesCarryIt) {
    Input in;
    in.PushDown({10, 10}, 0, 0.50);
    in.PushUp({30, 10}, 0, 0.58);
    in.PushMove({20, 10}, 0, 0.54);  // pushed late, it still goes before the Up
    in.Step(0.48);
    EXPECT_EQ(in.touchCount(), 0) << "not yet due";
    in.Step(0.50);
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_DOUBLE_EQ(in.GetTouch(0).time, 0.50);
    in.Step(0.56);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_DOUBLE_EQ(in.GetTouch(0).time, 0.54);
    in.PushBack();  // no time of its own: as soon as the game looks
    in.Step(0.60);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_DOUBLE_EQ(in.GetTouch(0).time, 0.58) << "the moment the finger left, not the step's";
    EXPECT_TRUE(in.backPressed());

    // A backend's wall clock: stamps land after the last frame's game time, at most a clamped frame on.
    in.SetWallClock(10000, 2.0);
    EXPECT_DOUBLE_EQ(in.GameTimeOfWall(10016), 2.016);
    EXPECT_DOUBLE_EQ(in.GameTimeOfWall(9990), 2.0);
    EXPECT_DOUBLE_EQ(in.GameTimeOfWall(15000), 2.0 + Clock::kMaxFrameDelta);
}

TEST(InputScriptParse, TapSwipeAndBack) {
    std::string error;
    // The tap at t = 2 is written before the swipe at t = 1 to prove the sorting, and the comment
    // and the blank line must yield no events.
    auto script = InputScript::Parse(
        "# a comment\n"
        "\n"
        "{\"t\":2,\"type\":\"tap\",\"x\":270,\"y\":480}\n"
        "{\"t\":1,\"type\":\"swipe\",\"x\":100,\"y\":200,\"x2\":100,\"y2\":500,\"duration\":0.1}\n"
        "{\"t\":3,\"type\":\"back\"}\n",
        error);
    ASSERT_TRUE(script) << error;
    const auto& ev = script->Events();
    // The least that can come out is down, one move and up for the swipe, down and up for the tap,
    // and one back event: 3 + 2 + 1 = 6.
    ASSERT_GE(ev.size(), 6u);
    // Sorted by time: the swipe first.
    EXPECT_EQ(ev.front().event.kind, RawTouchEvent::Down);
    EXPECT_DOUBLE_EQ(ev.front().t, 1.0);
    EXPECT_EQ(ev.front().event.position, (Vec2{100, 200}));
    // Walks over the swipe's moves so that `up` ends at the index of its Up event. The later
    // checks count from there, because the number of moves is left to the parser.
    size_t up = 1;
    while (up < ev.size() && ev[up].event.kind == RawTouchEvent::Move) {
        EXPECT_GE(ev[up].t, ev[up - 1].t);
        // x is the same at both ends of this swipe, so progress shows in y alone, which must rise
        // strictly from 200 to 500.
        EXPECT_GT(ev[up].event.position.y, ev[up - 1].event.position.y);
        ++up;
    }
    EXPECT_GE(up, 3u) << "a swipe moves in steps";
    ASSERT_EQ(ev[up].event.kind, RawTouchEvent::Up);
    EXPECT_EQ(ev[up].event.position, (Vec2{100, 500}));
    EXPECT_NEAR(ev[up].t, 1.1, 0.01);
    // The last move already reaches the end point, so the up that follows adds no jump.
    EXPECT_EQ(ev[up - 1].event.position, (Vec2{100, 500}));
    // Four events remain from index `up` on: the swipe's up, the tap's down and up, and back.
    ASSERT_EQ(ev.size(), up + 4);
    EXPECT_EQ(ev[up + 1].event.kind, RawTouchEvent::Down);
    EXPECT_DOUBLE_EQ(ev[up + 1].t, 2.0);
    EXPECT_EQ(ev[up + 2].event.kind, RawTouchEvent::Up);
    EXPECT_GT(ev[up + 2].t, 2.0);
    EXPECT_EQ(ev[up + 2].event.position, (Vec2{270, 480}));
    EXPECT_EQ(ev[up + 3].event.kind, RawTouchEvent::Back);

    // Feeding hands over only what is due.
    Input in;
    // The swipe's down is stamped exactly 1.0, so this also shows that the time limit is
    // inclusive.
    script->FeedUntil(1.0, in);
    in.BeginFrame();
    EXPECT_EQ(Phase(in), "Began");
    script->FeedUntil(10, in);
    EXPECT_TRUE(script->Finished());
}

TEST(InputScriptParse, BadLinesNameTheirLine) {
    struct Case {
        std::string text;
        std::string line;
    };
    const std::vector<Case> cases = {
        {"not json", "line 1"},
        {"{\"t\":1,\"type\":\"tap\",\"x\":1,\"y\":1}\n{\"t\":2,\"type\":\"jump\"}", "line 2"},
        {"# c\n\n{\"t\":1,\"type\":\"tap\",\"x\":1}", "line 3"},
        {"{\"type\":\"back\"}", "line 1"},
        {"{\"t\":\"soon\",\"type\":\"back\"}", "line 1"},
        {"[1,2]", "line 1"},
        // Times and durations past their bounds would ask for unbounded memory or overflow.
        {"{\"t\":1,\"type\":\"back\"}\n{\"t\":1,\"type\":\"swipe\",\"x\":1,\"y\":1,\"x2\":2,\"y2\":2,\"duration\":1e6}",
         "line 2"},
        {"{\"t\":1,\"type\":\"swipe\",\"x\":1,\"y\":1,\"x2\":2,\"y2\":2,\"duration\":1e8}", "line 1"},
        {"{\"t\":1,\"type\":\"swipe\",\"x\":1,\"y\":1,\"x2\":2,\"y2\":2,\"duration\":-1}", "line 1"},
        {"{\"t\":1,\"type\":\"tap\",\"x\":1,\"y\":1,\"duration\":1e9}", "line 1"},
        {"{\"t\":1e12,\"type\":\"back\"}", "line 1"},
        {"{\"t\":-5,\"type\":\"back\"}", "line 1"},
        {"{\"t\":1,\"type\":\"back\",\"finger\":1e300}", "line 1"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(InputScript::Parse(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.line), std::string::npos) << c.text << " gave: " << error;
    }
    // The longest swipe allowed parses into a bounded number of moves.
    std::string error;
    auto longest =
        InputScript::Parse("{\"t\":1,\"type\":\"swipe\",\"x\":1,\"y\":1,\"x2\":2,\"y2\":2,\"duration\":60}", error);
    ASSERT_TRUE(longest) << error;
    EXPECT_LT(longest->Events().size(), 4000u);
    EXPECT_FALSE(InputScript::Load("/nonexistent/input.jsonl", error));
    EXPECT_FALSE(error.empty());
}

// A game with a button at the canvas centre and a drag handle above it.
struct UiFixture : ::testing::Test {
    Game game;
    Button* button = nullptr;
    DragHandle* handle = nullptr;
    int clicks = 0;
    std::vector<std::string> drags;

    void SetUp() override {
        Node* root = game.world().SceneRoot();
        Node* b = root->CreateChild("button");
        button = b->AddComponent<Button>();
        button->size = {100, 60};
        button->onClick = [this] { ++clicks; };
        Node* h = root->CreateChild("handle");
        h->localPosition = {0, 200, 0};
        handle = h->AddComponent<DragHandle>();
        handle->size = {80, 80};
        handle->onDragBegin = [this](Vec2 p) { drags.push_back("begin " + Text(p)); };
        handle->onDrag = [this](Vec2 p, Vec2 d) { drags.push_back("drag " + Text(p) + " by " + Text(d)); };
        handle->onDragEnd = [this](Vec2 p) { drags.push_back("end " + Text(p)); };
    }
    static std::string Text(Vec2 p) { return std::to_string(int(p.x)) + "," + std::to_string(int(p.y)); }
    // Feeds one event at a canvas point, then runs a frame.
    void At(RawTouchEvent::Kind kind, Vec2 canvas) {
        game.input().Push({kind, 0, Input::CanvasToScreen(canvas)});
        game.Step(Clock::kFixedDelta);  // touches act at the next tick
    }
};

TEST_F(UiFixture, AButtonFiresOnlyWhenTheTouchBeganAndEndedOnIt) {
    struct Case {
        const char* what;
        std::vector<std::pair<RawTouchEvent::Kind, Vec2>> touch;
        int clicks;
    };
    const Vec2 on{10, 10}, edge{50, 30}, off{200, -200};
    const std::vector<Case> cases = {
        {"began and ended on it", {{RawTouchEvent::Down, on}, {RawTouchEvent::Up, on}}, 1},
        {"on its edge", {{RawTouchEvent::Down, edge}, {RawTouchEvent::Up, edge}}, 1},
        {"slid off", {{RawTouchEvent::Down, on}, {RawTouchEvent::Move, off}, {RawTouchEvent::Up, off}}, 0},
        {"slid on", {{RawTouchEvent::Down, off}, {RawTouchEvent::Move, on}, {RawTouchEvent::Up, on}}, 0},
        {"off and back",
         {{RawTouchEvent::Down, on}, {RawTouchEvent::Move, off}, {RawTouchEvent::Move, on}, {RawTouchEvent::Up, on}},
         1},
        {"cancelled", {{RawTouchEvent::Down, on}, {RawTouchEvent::Cancel, on}}, 0},
    };
    for (const Case& c : cases) {
        clicks = 0;
        for (auto [kind, p] : c.touch) At(kind, p);
        game.Step(1.0 / 60);
        EXPECT_EQ(clicks, c.clicks) << c.what;
        EXPECT_FALSE(button->pressed()) << c.what;
    }
    // Down and up inside one frame is a tap.
    clicks = 0;
    game.input().PushDown(Input::CanvasToScreen(on));
    game.input().PushUp(Input::CanvasToScreen(on));
    game.Step(Clock::kFixedDelta);
    EXPECT_TRUE(button->pressed());
    game.Step(Clock::kFixedDelta);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiFixture, APressedOrHeldButtonShrinksItsNodeAndKeepsItsRestingHitArea) {
    button->pressedScale = 0.5f;
    Node* node = button->node();
    // A button on the pressed one, at its right edge: drawn nearer the centre while that is pressed.
    Node* innerNode = node->CreateChild("inner");
    innerNode->localPosition = {40, 0, 0};
    auto* inner = innerNode->AddComponent<Button>();
    inner->size = {10, 10};
    const Vec2 edge{48, 28};  // inside the resting 100 x 60, outside the pressed 50 x 30

    At(RawTouchEvent::Down, {0, 0});
    EXPECT_FLOAT_EQ(node->GetWorldTransform().scale.x, 0.5f);
    EXPECT_FLOAT_EQ(innerNode->GetWorldTransform().position.x, 20);
    EXPECT_FLOAT_EQ(node->GetRestingTransform().scale.x, 1);
    At(RawTouchEvent::Move, edge);
    EXPECT_TRUE(button->pressed()) << "the hit area does not shrink with the press";
    At(RawTouchEvent::Up, edge);
    EXPECT_EQ(clicks, 1);
    EXPECT_FLOAT_EQ(node->GetWorldTransform().scale.x, 1);

    // Held: shown pressed until let go; a tween of the node's own scale goes on under the press, and
    // a touch finds the inner button where it rests.
    button->SetHeld(true);
    node->localScale = {1.06f, 1.06f, 1};
    EXPECT_FLOAT_EQ(node->GetWorldTransform().scale.x, 0.53f);
    int innerClicks = 0;
    inner->onClick = [&] { ++innerClicks; };
    At(RawTouchEvent::Down, {42.4f, 0});
    At(RawTouchEvent::Up, {42.4f, 0});
    EXPECT_EQ(innerClicks, 1);
    button->SetHeld(false);
    EXPECT_FLOAT_EQ(node->GetWorldTransform().scale.x, 1.06f);
}

TEST_F(UiFixture, HiddenOrDisabledButtonsDoNotFireAndTheTopmostTakesTheTouch) {
    button->node()->SetActive(false);
    At(RawTouchEvent::Down, {0, 0});
    At(RawTouchEvent::Up, {0, 0});
    button->node()->SetActive(true);
    button->interactable = false;
    At(RawTouchEvent::Down, {0, 0});
    At(RawTouchEvent::Up, {0, 0});
    // Checked once for both taps above: neither the hidden nor the disabled button may have
    // counted.
    EXPECT_EQ(clicks, 0);
    button->interactable = true;

    // A later sibling is drawn on top and takes the touch.
    int topClicks = 0;
    auto* top = game.world().SceneRoot()->CreateChild("top")->AddComponent<Button>();
    // The new button covers x -20 to 20 and the old one x -50 to 50, so (0,0) lies on both and
    // (45,0) on the old one alone.
    top->size = {40, 40};
    top->onClick = [&] { ++topClicks; };
    At(RawTouchEvent::Down, {0, 0});
    At(RawTouchEvent::Up, {0, 0});
    EXPECT_EQ(topClicks, 1);
    EXPECT_EQ(clicks, 0);
    // Outside the top one, the one below still gets it; raw touches stay readable meanwhile.
    At(RawTouchEvent::Down, {45, 0});
    EXPECT_EQ(game.input().touchCount(), 1);
    At(RawTouchEvent::Up, {45, 0});
    EXPECT_EQ(clicks, 1);

    // An image that catches touches shields what lies below it; one that does not lets them through.
    auto* cover = game.world().PersistentRoot()->CreateChild("cover")->AddComponent<Image>();
    // Large enough to cover (45,0). Its raycastTarget is still at its default here, and the tap
    // must go through, taking the count from 1 to 2.
    cover->setSize({540, 960});
    At(RawTouchEvent::Down, {45, 0});
    At(RawTouchEvent::Up, {45, 0});
    EXPECT_EQ(clicks, 2);
    cover->raycastTarget = true;
    At(RawTouchEvent::Down, {45, 0});
    At(RawTouchEvent::Up, {45, 0});
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiFixture, ADragHandleGetsDragAndDragEnd) {
    At(RawTouchEvent::Down, {0, 200});
    At(RawTouchEvent::Move, {30, 220});
    game.Step(1.0 / 60);                  // stationary: nothing
    At(RawTouchEvent::Move, {130, 300});  // off the handle: the drag goes on
    At(RawTouchEvent::Up, {130, 300});
    EXPECT_EQ(drags, (std::vector<std::string>{"begin 0,200", "drag 30,220 by 30,20", "drag 130,300 by 100,80",
                                               "end 130,300"}));
    EXPECT_EQ(clicks, 0);
    // A drag that begins elsewhere is not the handle's.
    drags.clear();
    At(RawTouchEvent::Down, {0, 0});
    At(RawTouchEvent::Move, {0, 200});
    At(RawTouchEvent::Up, {0, 200});
    EXPECT_TRUE(drags.empty());
}

TEST_F(UiFixture, TheTopmostIsFoundByDrawingOrderThroughTheTree) {
    // Three buttons over the same point: inside a panel, the panel's later child; after the panel,
    // its sibling; then reordered, destroyed and added again.
    Node* root = game.world().SceneRoot();
    std::string hit;
    auto make = [&](Node* parent, const char* name) {
        auto* b = parent->CreateChild(name)->AddComponent<Button>();
        b->size = {50, 50};
        // `name` is captured by value, since the parameter is gone once make returns; `hit` lives
        // in the test body and is shared by reference.
        b->onClick = [&hit, name] { hit = name; };
        return b;
    };
    Node* panel = root->CreateChild("panel");
    // Two levels deeper than "inner" but under an earlier child of the panel, so it is drawn
    // first. Order in the tree decides, not depth.
    make(panel->CreateChild("deep")->CreateChild("deeper"), "deep");
    make(panel, "inner");
    Button* after = make(root, "after");
    auto tap = [&] {
        // Cleared first, so an empty result means that none of the buttons from make took the tap.
        hit.clear();
        At(RawTouchEvent::Down, {0, 0});
        At(RawTouchEvent::Up, {0, 0});
        return hit;
    };
    EXPECT_EQ(tap(), "after");
    after->node()->SetSiblingIndex(0);  // now drawn first, below the panel
    EXPECT_EQ(tap(), "inner");
    // Child 0 is the "deep" node and child 1 the "inner" button. The step after this is needed
    // because the node is still there until the frame ends.
    panel->Child(1)->Destroy();  // the inner button goes at the end of the frame
    game.Step(1.0 / 60);
    EXPECT_EQ(tap(), "deep");
    panel->SetActive(false);
    const int before = clicks;
    EXPECT_EQ(tap(), "");  // the fixture's own button, drawn after "after" now
    // Compared with a count taken just before, so the earlier taps of this test do not matter.
    EXPECT_EQ(clicks, before + 1);
    panel->SetActive(true);
    Node* copy = panel->Clone(root);  // the copy's button is a target too, on top
    ASSERT_NE(copy, nullptr);
    // With "inner" destroyed, "deep" is the one button the panel had left to copy, and its name is
    // the one expected.
    EXPECT_EQ(tap(), "deep");
}

}  // namespace

// Touches are made as they are replayed, in the order a script of every touch sorted by time (line
// order kept for equal times) would give: overlapping swipes, taps of no length, lines out of order.
TEST(InputScriptParse, TouchesAreMadeAsTheyAreReplayedInTimeOrder) {
    const std::string text =
        "{\"t\":1.5,\"type\":\"down\",\"x\":1,\"y\":1}\n"
        "{\"t\":1.0,\"type\":\"swipe\",\"x\":0,\"y\":0,\"x2\":100,\"y2\":100,\"duration\":1.0}\n"
        "{\"t\":1.2,\"type\":\"swipe\",\"x\":5,\"y\":5,\"x2\":50,\"y2\":500,\"duration\":0.3,\"finger\":2}\n"
        "{\"t\":1.5,\"type\":\"tap\",\"x\":7,\"y\":7,\"duration\":0}\n"
        "{\"t\":0.5,\"type\":\"back\"}\n"
        "{\"t\":2.001,\"type\":\"up\",\"x\":1,\"y\":1}\n";
    // The reference: every touch of every line, then a stable sort by time.
    std::vector<InputScript::Timed> expected;
    auto add = [&](double t, RawTouchEvent::Kind k, int64_t f, Vec2 p) { expected.push_back({t, {k, f, p}}); };
    add(1.5, RawTouchEvent::Down, 0, {1, 1});
    auto swipe = [&](double t, Vec2 a, Vec2 b, double d, int64_t f) {
        const int steps = std::max(2, int(d / 0.016));
        add(t, RawTouchEvent::Down, f, a);
        for (int i = 1; i <= steps; ++i)
            add(t + d * i / steps, RawTouchEvent::Move, f, a + (b - a) * (float(i) / float(steps)));
        add(t + d + 0.001, RawTouchEvent::Up, f, b);
    };
    swipe(1.0, {0, 0}, {100, 100}, 1.0, 0);
    swipe(1.2, {5, 5}, {50, 500}, 0.3, 2);
    add(1.5, RawTouchEvent::Down, 0, {7, 7});
    add(1.5, RawTouchEvent::Up, 0, {7, 7});
    add(0.5, RawTouchEvent::Back, 0, {});
    add(2.001, RawTouchEvent::Up, 0, {1, 1});
    std::stable_sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) { return a.t < b.t; });

    std::string error;
    auto script = InputScript::Parse(text, error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->LineCount(), 6u);
    const auto events = script->Events();
    ASSERT_EQ(events.size(), expected.size());
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].t, expected[i].t) << i;
        EXPECT_EQ(events[i].event.kind, expected[i].event.kind) << i;
        EXPECT_EQ(events[i].event.fingerId, expected[i].event.fingerId) << i;
        EXPECT_EQ(events[i].event.position, expected[i].event.position) << i;
    }
    // Fed frame by frame, the same touches arrive, each by its frame.
    size_t fed = 0;
    for (double time = 0; !script->Finished(); time += 1.0 / 60) {
        Input in;
        script->FeedUntil(time, in);
        while (fed < expected.size() && expected[fed].t <= time + 1e-9) ++fed;
        EXPECT_EQ(script->Events().size(), expected.size() - fed) << time;
    }
    EXPECT_EQ(fed, expected.size());
}
