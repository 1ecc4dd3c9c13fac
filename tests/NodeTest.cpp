// The node tree: component hooks, finding components, clones, deferred destroy and transforms.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Game.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

// Notes every hook it gets, with its tag, into a shared log.
class Hooks : public ComponentOf<Hooks> {
public:
    // A null log is allowed: Note then records nothing, which suits tests that only need the tag
    // to tell components apart.
    Hooks(std::vector<std::string>* log, std::string t) : tag(std::move(t)), log_(log) {}
    std::string tag;
    int value = 0;
    // Both counters go on rising after the log has noted the first call, so a test can compare the
    // log exactly without depending on how many ticks or frames a step runs, and still check the
    // counts where they matter.
    int fixedUpdates = 0;
    int updates = 0;
    void Awake() override { Note("Awake"); }
    void Start() override { Note("Start"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void FixedUpdate() override {
        // The old value is compared, so only the call that raises the counter from 0 to 1 is
        // noted; later calls just count.
        if (fixedUpdates++ == 0) Note("first FixedUpdate");
    }
    void Update() override {
        if (updates++ == 0) Note("first Update");
    }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* hook) {
        if (log_) log_->push_back(tag + " " + hook);
    }
    std::vector<std::string>* log_;
};

// A component with no clone copy: clones leave it out.
class NotCopied : public Component {};

using Log = std::vector<std::string>;

// Adding a component to a shown node runs Awake and OnEnable inside AddComponent, before any step.
// Start waits for the next step and comes ahead of the first FixedUpdate, which in turn comes
// ahead of the first Update.
TEST(NodeHooks, LifecycleOfAShownComponent) {
    Game game;
    Log log;
    Node* n = game.world().SceneRoot()->CreateChild("n");
    n->AddComponent<Hooks>(&log, "c");
    EXPECT_EQ(log, (Log{"c Awake", "c OnEnable"}));
    game.Step(0.02);
    EXPECT_EQ(log, (Log{"c Awake", "c OnEnable", "c Start", "c first FixedUpdate", "c first Update"}));
    log.clear();
    n->SetActive(false);
    n->SetActive(false);  // no change, no hook
    EXPECT_EQ(log, (Log{"c OnDisable"}));
    // Shown again before the destroy, so the component is enabled when it ends. That is why
    // OnDisable is expected once more ahead of OnDestroy.
    n->SetActive(true);
    log.clear();
    n->Destroy();
    game.Step(0.02);
    EXPECT_EQ(log, (Log{"c OnDisable", "c OnDestroy"}));
}

TEST(NodeHooks, StartOfAHiddenComponentWaitsUntilItIsShown) {
    // The hidden one is hidden by its own flag or by a parent's; a shown component added first
    // must not make the waiting one start twice.
    for (bool hideParent : {false, true}) {
        Game game;
        Log log;
        Node* parent = game.world().SceneRoot()->CreateChild("parent");
        Node* n = parent->CreateChild("n");
        // Added before the hidden component, so it is started in the first step while the other
        // still waits. Its hooks share the log, which shows the two interleaved.
        auto* shown = game.world().SceneRoot()->CreateChild("shown")->AddComponent<Hooks>(&log, "shown");
        (hideParent ? parent : n)->SetActive(false);
        // Awake does not depend on being shown: it runs here, although the node is hidden, and is
        // the only hook expected until the node is shown.
        auto* hidden = n->AddComponent<Hooks>(&log, "hidden");
        game.Step(0.02);
        // The second step would reveal a Start or an update that slipped through to the hidden
        // component one frame late.
        game.Step(0.02);
        EXPECT_EQ(log, (Log{"shown Awake", "shown OnEnable", "hidden Awake", "shown Start", "shown first FixedUpdate",
                            "shown first Update"}));
        EXPECT_EQ(hidden->fixedUpdates + hidden->updates, 0);
        log.clear();
        (hideParent ? parent : n)->SetActive(true);
        game.Step(0.02);
        game.Step(0.02);
        // OnEnable comes from SetActive itself and Start from the first step after it. The log was
        // cleared and two steps have run, so a second Start of either component would show up here
        // as an extra entry.
        EXPECT_EQ(log, (Log{"hidden OnEnable", "hidden Start", "hidden first FixedUpdate", "hidden first Update"}))
            << (hideParent ? "parent hidden" : "node hidden");
        EXPECT_GT(shown->updates, 0);
    }
}

TEST(NodeTree, GetComponentsInChildrenIsDepthFirstInSceneOrder) {
    Game game;
    Node* root = game.world().SceneRoot()->CreateChild("root");
    Node* a = root->CreateChild("a");
    Node* a1 = a->CreateChild("a1");
    Node* a2 = a->CreateChild("a2");
    Node* b = root->CreateChild("b");
    Node* b1 = b->CreateChild("b1");
    for (Node* n : {root, a, a1, a2, b, b1}) n->AddComponent<Hooks>(nullptr, n->name);
    a1->AddComponent<NotCopied>();
    // Hiding a also hides a1 and a2, whose own flags stay on, while b1 is hidden by its own flag.
    // Without the true argument the search should therefore return just root and b.
    a->SetActive(false);
    b1->SetActive(false);
    auto tags = [](const std::vector<Hooks*>& found) {
        std::vector<std::string> t;
        for (auto* h : found) t.push_back(h->tag);
        return t;
    };
    // Passing true includes hidden nodes. The order is each node before its children and siblings
    // by index, so a's whole branch comes before b.
    EXPECT_EQ(tags(root->GetComponentsInChildren<Hooks>(true)),
              (std::vector<std::string>{"root", "a", "a1", "a2", "b", "b1"}));
    EXPECT_EQ(tags(root->GetComponentsInChildren<Hooks>()), (std::vector<std::string>{"root", "b"}));
    EXPECT_EQ(root->GetComponentsInChildren<NotCopied>().size(), 0u);
    EXPECT_EQ(root->GetComponentsInChildren<NotCopied>(true).size(), 1u);
    // The search begins with the node itself, so root's own component wins over those of its
    // children.
    EXPECT_EQ(root->GetComponentInChildren<Hooks>()->tag, "root");
    // Here the starting node is itself hidden, so nothing qualifies unless hidden nodes are asked
    // for.
    EXPECT_EQ(a->GetComponentInChildren<Hooks>(), nullptr);
    EXPECT_EQ(a->GetComponentInChildren<Hooks>(true)->tag, "a");
    // Moving a child changes the order.
    b->SetSiblingIndex(0);
    EXPECT_EQ(tags(root->GetComponentsInChildren<Hooks>(true)),
              (std::vector<std::string>{"root", "b", "b1", "a", "a1", "a2"}));
    // Find follows the path one child at a time from the node it is called on, while FindDeep
    // looks at any depth below. Both reach hidden nodes: a and b1 are still hidden here.
    EXPECT_EQ(root->Find("a/a2"), a2);
    EXPECT_EQ(root->FindDeep("b1"), b1);
    EXPECT_EQ(root->Find("a/zz"), nullptr);
}

TEST(NodeTree, CloneCopiesTheSubtreeAndItsComponents) {
    Game game;
    Log log;
    Node* scene = game.world().SceneRoot();
    Node* tmpl = scene->CreateChild("template");
    tmpl->localPosition = {10, 20, 3};
    // The negative scale checks that a mirrored template is copied with its sign.
    tmpl->localScale = {-1, 2, 1};
    tmpl->localRotation = 30;
    auto* top = tmpl->AddComponent<Hooks>(&log, "top");
    top->value = 7;
    tmpl->AddComponent<NotCopied>();
    Node* shownChild = tmpl->CreateChild("shown");
    shownChild->AddComponent<Hooks>(&log, "shown")->value = 8;
    Node* hiddenChild = tmpl->CreateChild("hidden");
    hiddenChild->AddComponent<Hooks>(&log, "hidden");
    hiddenChild->SetActive(false);
    Node* target = scene->CreateChild("target");
    // Drops the hooks of building the template, so whatever the log holds after Clone was caused
    // by the cloning alone.
    log.clear();

    Node* copy = tmpl->Clone(target);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Parent(), target);
    EXPECT_EQ(copy->name, "template");
    EXPECT_EQ(copy->localPosition, (Vec3{10, 20, 3}));
    EXPECT_EQ(copy->localScale, (Vec3{-1, 2, 1}));
    EXPECT_EQ(copy->localRotation, 30);
    ASSERT_EQ(copy->ChildCount(), 2u);
    EXPECT_EQ(copy->Child(0)->name, "shown");
    EXPECT_FALSE(copy->Child(1)->ActiveSelf());
    // The template has two components, Hooks and NotCopied, and only the first can be copied.
    EXPECT_EQ(copy->ComponentCount(), 1u) << "a component without a copy is left out";
    auto* topCopy = copy->GetComponent<Hooks>();
    ASSERT_NE(topCopy, nullptr);
    EXPECT_NE(topCopy, top);
    EXPECT_EQ(topCopy->node(), copy);
    EXPECT_EQ(topCopy->value, 7);
    EXPECT_EQ(copy->Child(0)->GetComponent<Hooks>()->value, 8);
    EXPECT_EQ(top->node(), tmpl);
    // Every copy wakes; the shown ones are enabled; the template hears nothing.
    EXPECT_EQ(log, (Log{"top Awake", "shown Awake", "hidden Awake", "top OnEnable", "shown OnEnable"}));

    // The copy lives on its own: destroying the template leaves it.
    tmpl->Destroy();
    game.Step(0.02);
    EXPECT_EQ(scene->Find("template"), nullptr);
    EXPECT_EQ(target->Find("template/shown"), copy->Child(0));
    // This was the first step of the game, so a count of 1 shows that the copy is ticked in its
    // own right, once per tick, while its template is on its way out.
    EXPECT_EQ(topCopy->fixedUpdates, 1);

    // Cloning without a parent places the copy beside the original.
    Node* again = copy->Clone();
    EXPECT_EQ(again->Parent(), target);
    // The two children are the first copy and the new one.
    EXPECT_EQ(target->ChildCount(), 2u);

    // A copy placed inside its own template copies the template as it was.
    Node* inside = again->Clone(again);
    EXPECT_EQ(inside->Parent(), again);
    // The node had the children shown and hidden, and the new copy makes three. The copy itself
    // has just the first two: the subtree to copy must be settled before the copy is attached, or
    // it would contain itself.
    EXPECT_EQ(again->ChildCount(), 3u);
    EXPECT_EQ(inside->ChildCount(), 2u);
    Node* deeper = again->Clone(again->Child(0));
    EXPECT_EQ(deeper->Parent(), again->Child(0));
    // By now the source has three children, shown, hidden and the earlier inside copy, so the new
    // copy gets three as well, although it hangs two levels down in the tree being copied.
    EXPECT_EQ(deeper->ChildCount(), 3u);
}

// Adds a helper component the first time it is enabled, and can hide its node from OnEnable.
class Adder : public Component {
public:
    Adder(std::vector<std::string>* log, bool hideAgain) : log_(log), hideAgain_(hideAgain) {}
    void OnEnable() override {
        log_->push_back("adder OnEnable");
        if (!added_) {
            // Keeps a later OnEnable from adding a second helper.
            added_ = true;
            node()->AddComponent<Hooks>(log_, "added");
        }
        // Hides the node while the SetActive(true) that led here is still running, so the
        // remaining components must not be enabled afterwards.
        if (hideAgain_) node()->SetActive(false);
    }
    void OnDisable() override { log_->push_back("adder OnDisable"); }

private:
    std::vector<std::string>* log_;
    bool hideAgain_;
    bool added_ = false;
};

TEST(NodeHooks, HooksThatChangeTheNodeWhileItIsShown) {
    Game game;
    Log log;
    Node* n = game.world().SceneRoot()->CreateChild("n");
    n->SetActive(false);
    n->AddComponent<Adder>(&log, false);
    n->SetActive(true);
    // The node already counts as shown during OnEnable, so AddComponent wakes and enables the
    // helper on the spot. The pass that is enabling the node's components must not enable it
    // again.
    EXPECT_EQ(log, (Log{"adder OnEnable", "added Awake", "added OnEnable"})) << "the added one is enabled once";

    log.clear();
    Node* m = game.world().SceneRoot()->CreateChild("m");
    m->SetActive(false);
    m->AddComponent<Adder>(&log, true);
    m->AddComponent<Hooks>(&log, "second");
    // Adding to a hidden node still ran Awake on the second component; clearing leaves only what
    // showing the node causes.
    log.clear();
    m->SetActive(true);
    EXPECT_FALSE(m->ActiveInHierarchy());
    // The second component never hears of a show that was undone before its turn.
    EXPECT_EQ(log, (Log{"adder OnEnable", "added Awake", "added OnEnable", "adder OnDisable", "added OnDisable"}));
}

// Destroys a node from its Update and checks that it still stands until the frame ends.
class Destroyer : public Component {
public:
    // Used for one frame: Update clears it after asking for the destroy, because the node is gone
    // once the frame ends and the pointer would dangle.
    Node* victim = nullptr;
    bool stillThere = false;
    void Update() override {
        if (!victim) return;
        victim->Destroy();
        victim->Destroy();  // twice is harmless
        // Read after both Destroy calls: the node must still hang below its parent and keep its
        // component for the rest of the frame.
        stillThere = victim->Parent() && victim->GetComponent<Hooks>() != nullptr;
        victim = nullptr;
    }
};

TEST(NodeTree, DestroyIsDeferredToTheEndOfTheFrame) {
    Game game;
    Log log;
    Node* scene = game.world().SceneRoot();
    auto* destroyer = scene->CreateChild("destroyer")->AddComponent<Destroyer>();
    Node* victim = scene->CreateChild("victim");
    auto* hooks = victim->AddComponent<Hooks>(&log, "victim");
    auto* childHooks = victim->CreateChild("child")->AddComponent<Hooks>(&log, "child");
    auto* later = scene->CreateChild("later")->AddComponent<Hooks>(&log, "later");
    // Weak handles report the end of a component without touching freed memory, which the plain
    // pointers hooks and childHooks could not do after the steps.
    Weak<Hooks> weak(hooks);
    Weak<Hooks> weakChild(childHooks);
    destroyer->victim = victim;
    game.Step(0.02);
    game.Step(0.02);  // the destroy is asked for in the first frame's Update

    EXPECT_TRUE(destroyer->stillThere);
    // What remains is the destroyer and later, each with one component, which also gives the
    // component count of 2 checked at the end.
    EXPECT_EQ(scene->ChildCount(), 2u);
    EXPECT_EQ(scene->Find("victim"), nullptr);
    EXPECT_FALSE(weak);
    EXPECT_EQ(weak.get(), nullptr);
    EXPECT_FALSE(weakChild);
    // Destroy was called twice, yet OnDestroy must run once; the child has its own OnDestroy
    // although only its parent was destroyed.
    EXPECT_EQ(std::count(log.begin(), log.end(), "victim OnDestroy"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "child OnDestroy"), 1);
    EXPECT_TRUE(Weak<Hooks>(later));
    EXPECT_EQ(game.world().ComponentCount(), 2u);
}

// Asks for more destroys from its OnDestroy.
class Chain : public Component {
public:
    Chain(std::vector<std::string>* log, std::string name, Node* next)
        : log_(log), name_(std::move(name)), next_(next) {}
    void OnDestroy() override {
        log_->push_back(name_);
        // Runs while the world is already carrying out destroys, so the queue grows during its own
        // processing.
        if (next_) next_->Destroy();
    }

private:
    std::vector<std::string>* log_;
    std::string name_;
    Node* next_;
};

TEST(NodeTree, DestroysOfNodesAndTheirAncestorsInOneFrame) {
    // Orders of asking that mix a node, its descendants and nodes destroyed from OnDestroy.
    struct Case {
        const char* what;
        std::vector<std::string> order;
    };
    const std::vector<Case> cases = {
        {"parent first", {"a", "a/b", "a/b/c"}},
        {"child first", {"a/b/c", "a/b", "a"}},
        {"mixed", {"a/b", "d", "a", "a/b/c"}},
    };
    for (const Case& c : cases) {
        Game game;
        Log log;
        Node* scene = game.world().SceneRoot();
        Node* a = scene->CreateChild("a");
        Node* b = a->CreateChild("b");
        Node* cc = b->CreateChild("c");
        Node* d = scene->CreateChild("d");
        Node* e = scene->CreateChild("e");
        Node* f = scene->CreateChild("f");
        a->AddComponent<Chain>(&log, "a", nullptr);
        b->AddComponent<Chain>(&log, "b", nullptr);
        cc->AddComponent<Chain>(&log, "c", nullptr);
        d->AddComponent<Chain>(&log, "d", e);  // d's end takes e, and e's takes f
        e->AddComponent<Chain>(&log, "e", f);
        f->AddComponent<Chain>(&log, "f", nullptr);
        // All paths are looked up before the step. In the parent first case, a/b and a/b/c are
        // still found after a was asked to go, because destroying is deferred; otherwise Find
        // would give null here.
        for (const std::string& path : c.order) scene->Find(path)->Destroy();
        // A single step has to finish the whole chain, including the nodes that are asked for only
        // from another node's OnDestroy.
        game.Step(0.02);
        // The order of the hooks is not under test. Sorting keeps duplicates, so a node destroyed
        // twice still makes the comparison fail.
        std::sort(log.begin(), log.end());
        bool withD = std::find(c.order.begin(), c.order.end(), "d") != c.order.end();
        EXPECT_EQ(log, withD ? (Log{"a", "b", "c", "d", "e", "f"}) : (Log{"a", "b", "c"})) << c.what;
        // With d gone, e and f follow and the scene is empty. Without it only a's branch goes, and
        // d, e and f remain.
        EXPECT_EQ(scene->ChildCount(), withD ? 0u : 3u) << c.what;
    }
}

// Affine map of the plane, for checking transforms against plain matrix products.
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;  // x' = a x + b y + tx, y' = c x + d y + ty
    // Scales first, then turns, then moves. With position (100, 50), 90 degrees and scale 2, the
    // point (10, 0) becomes (20, 0), then (0, 20), then (100, 70).
    static Affine TRS(Vec3 pos, float deg, Vec3 scale) {
        double r = deg * 3.14159265358979323846 / 180.0, cs = std::cos(r), sn = std::sin(r);
        return {cs * scale.x, -sn * scale.y, sn * scale.x, cs * scale.y, pos.x, pos.y};
    }
    // The product applies the right-hand map first, so a parent's map stands on the left of its
    // child's.
    Affine operator*(const Affine& o) const {
        return {a * o.a + b * o.c, a * o.b + b * o.d,        c * o.a + d * o.c,
                c * o.b + d * o.d, a * o.tx + b * o.ty + tx, c * o.tx + d * o.ty + ty};
    }
    Vec2 Apply(Vec2 p) const { return {float(a * p.x + b * p.y + tx), float(c * p.x + d * p.y + ty)}; }
};

TEST(NodeTransform, WorldTransformsFollowTheParents) {
    struct Level {
        Vec3 pos;
        float rot;
        Vec3 scale;
    };
    struct Case {
        const char* what;
        std::vector<Level> chain;
    };
    // Each chain runs from the outermost node to the innermost. Mirrored parents matter because a
    // negative scale reverses the sense of a child's rotation, which adding up angles alone would
    // miss.
    const std::vector<Case> cases = {
        {"moved", {{{100, 50}, 0, {1, 1, 1}}, {{10, 0}, 0, {1, 1, 1}}}},
        {"scaled and turned", {{{100, 50}, 90, {2, 2, 1}}, {{10, 0}, 0, {1, 1, 1}}}},
        {"child turned", {{{0, 0}, 30, {1.5f, 1.5f, 1}}, {{5, 5}, 45, {1, 3, 1}}}},
        {"mirrored parent", {{{-40, 20}, 0, {-1, 1, 1}}, {{10, 5}, 30, {1, 1, 1}}}},
        {"mirrored and turned", {{{0, 0}, 20, {-2, 2, 1}}, {{10, 0}, 40, {0.5f, 0.5f, 1}}, {{3, 4}, -15, {1, 1, 1}}}},
        {"mirrored twice", {{{7, 7}, 10, {-1, 1, 1}}, {{1, 2}, 25, {-1, 1, 1}}, {{4, -3}, 60, {2, 1, 1}}}},
        {"turned upside down", {{{0, 0}, 0, {-1, -1, 1}}, {{10, 0}, 30, {1, 1, 1}}}},
    };
    for (const Case& c : cases) {
        Game game;
        Node* n = game.world().SceneRoot();
        Affine expected;
        for (const Level& l : c.chain) {
            n = n->CreateChild("level");
            n->localPosition = l.pos;
            n->localRotation = l.rot;
            n->localScale = l.scale;
            // Extends the product by one level on the right, so after the loop it maps the
            // innermost node's space to the world.
            expected = expected * Affine::TRS(l.pos, l.rot, l.scale);
        }
        // The origin shows the translation, the two unit points show the axes, and the last point
        // mixes them all.
        for (Vec2 p : {Vec2{0, 0}, Vec2{1, 0}, Vec2{0, 1}, Vec2{-3, 7}}) {
            Vec2 want = expected.Apply(p);
            Vec2 got = n->LocalToWorld(p);
            EXPECT_NEAR(got.x, want.x, 1e-3) << c.what;
            EXPECT_NEAR(got.y, want.y, 1e-3) << c.what;
            // The way back must undo the whole chain; no case has a zero scale in x or y, for
            // which there would be no inverse.
            Vec2 back = n->WorldToLocal(got);
            EXPECT_NEAR(back.x, p.x, 1e-3) << c.what;
            EXPECT_NEAR(back.y, p.y, 1e-3) << c.what;
        }
        Vec2 origin = expected.Apply({0, 0});
        EXPECT_NEAR(n->WorldPosition().x, origin.x, 1e-3) << c.what;
        EXPECT_NEAR(n->WorldPosition().y, origin.y, 1e-3) << c.what;
        // The target is in world space, so the node's local position has to be worked out through
        // the inverse of its parents, turned and mirrored ones included.
        n->SetWorldPosition({12, -34});
        EXPECT_NEAR(n->WorldPosition().x, 12, 1e-3) << c.what;
        EXPECT_NEAR(n->WorldPosition().y, -34, 1e-3) << c.what;
    }
}

TEST(NodeTree, ReparentingShowsAndHides) {
    Game game;
    Log log;
    Node* scene = game.world().SceneRoot();
    Node* hiddenParent = scene->CreateChild("hidden");
    hiddenParent->SetActive(false);
    Node* n = scene->CreateChild("n");
    n->AddComponent<Hooks>(&log, "c");
    log.clear();
    // Moving below a hidden parent disables the component at once, without a step, though the
    // node's own flag stays on. Moving back enables it again for the same reason.
    n->SetParent(hiddenParent);
    EXPECT_FALSE(n->ActiveInHierarchy());
    // The second argument is the place among the siblings, so n now comes before the hidden node
    // that was created first.
    n->SetParent(scene, 0);
    EXPECT_TRUE(n->ActiveInHierarchy());
    EXPECT_EQ(n->SiblingIndex(), 0);
    EXPECT_EQ(log, (Log{"c OnDisable", "c OnEnable"}));
    // A node cannot go below itself, and a root does not move.
    Node* below = n->CreateChild("below");
    // A refused move leaves the tree as it was; accepting it would cut n and its child off from
    // the scene as a loop.
    n->SetParent(below);
    EXPECT_EQ(n->Parent(), scene);
    scene->SetParent(below);
    EXPECT_EQ(scene->Parent(), nullptr);
    EXPECT_EQ(below->Parent(), n);
}

}  // namespace
